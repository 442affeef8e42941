// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows and their creation order.
#include "ui/Windows.h"

#include "ui/CalibrateDialog.h"
#include "ui/GradientWindow.h"
#include "ui/InsertTextWindow.h"
#include "ui/MainWindow.h"
#include "ui/OpenParametersDialog.h"
#include "ui/PagePreviewWindow.h"
#include "ui/Platform.h"
#include "ui/PrintWaitWindow.h"
#include "ui/SaveParametersDialog.h"
#include "ui/SplashWindow.h"
#include "ui/TextEditorWindow.h"

namespace tessaroo {

Windows::Windows(Platform& platform, Printer& printer,
                 std::unique_ptr<PrinterCorrectionStore> corrections)
    : m_platform(platform), m_printer(printer),
      m_corrections(corrections ? std::move(corrections)
                                : std::make_unique<SettingsCorrectionStore>())
{
    m_label.keepCorrectionsIn(m_corrections.get());
    // The main window sets up the label when it is created, before any other window exists.
    // The splash window is made when it first shows, right after the main window's first
    // paint, so that drawing its picture does not hold that paint back.
    m_main = std::make_unique<MainWindow>(m_label, *this, m_platform, m_printer);
}

SplashWindow& Windows::splashWindow()
{
    if (!m_splash)
        m_splash = std::make_unique<SplashWindow>(m_platform);
    return *m_splash;
}

void Windows::createTheOthers()
{
    if (m_calibrate)
        return;
    m_calibrate = std::make_unique<CalibrateDialog>(m_platform);
    m_printWait = std::make_unique<PrintWaitWindow>(m_platform, m_printer);
    m_saveParameters = std::make_unique<SaveParametersDialog>(m_label, m_platform);
    m_openParameters = std::make_unique<OpenParametersDialog>(m_label, m_platform);
    m_textEditor = std::make_unique<TextEditorWindow>(m_label, m_platform);
    m_gradient = std::make_unique<GradientWindow>(m_label, m_platform);
    // The insert-text window belongs to the editor, so that it stays usable while the editor
    // is shown modally.
    m_insertText = std::make_unique<InsertTextWindow>(*m_textEditor, m_platform);
    m_textEditor->setInsertTextWindow(m_insertText.get());
    m_pagePreview = std::make_unique<PagePreviewWindow>(m_label, m_platform);
    // The check page prints as every print does, from the main window with its printer.
    QObject::connect(m_pagePreview.get(), &PagePreviewWindow::checkPageRequested, m_main.get(),
                     guarded(m_main.get(), &MainWindow::printCheckPage));
}

Windows::~Windows()
{
    // The main window last, as it was created first.
    m_pagePreview.reset();
    m_insertText.reset();
    m_gradient.reset();
    m_textEditor.reset();
    m_openParameters.reset();
    m_saveParameters.reset();
    m_splash.reset();
    m_printWait.reset();
    m_calibrate.reset();
    m_main.reset();
}

} // namespace tessaroo
