// SPDX-License-Identifier: GPL-3.0-or-later
// The owner of the program's windows: one of each, created hidden at start-up with the main
// window first, each given the label, the platform, the printer and the other windows it
// works with, and destroyed together at the end of the run.
#pragma once

#include "model/Label.h"
#include "model/PrinterCorrectionStore.h"

#include <memory>

namespace tessaroo {

class MainWindow;
class Platform;
class Printer;
class CalibrateDialog;
class PrintWaitWindow;
class SplashWindow;
class SaveParametersDialog;
class OpenParametersDialog;
class TextEditorWindow;
class GradientWindow;
class InsertTextWindow;
class PagePreviewWindow;

class Windows
{
public:
    // Every window's dialogs go through the platform; the main window and the wait window use
    // the printer. The printers' corrections are kept in corrections, by default in the
    // program's settings.
    Windows(Platform& platform, Printer& printer,
            std::unique_ptr<PrinterCorrectionStore> corrections = nullptr);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    Label& label() { return m_label; }

    // Creates the windows after the main window and the splash window, once, in their fixed
    // order. The main window asks for it after its first paint, so that it shows without
    // waiting for windows nobody sees yet; the first use of any of them creates them all.
    void createTheOthers();

    MainWindow& mainWindow() { return *m_main; }
    CalibrateDialog& calibrateDialog()
    {
        createTheOthers();
        return *m_calibrate;
    }
    PrintWaitWindow& printWaitWindow()
    {
        createTheOthers();
        return *m_printWait;
    }
    // Made at its first use, which is normally right after the main window's first paint.
    SplashWindow& splashWindow();
    SaveParametersDialog& saveParametersDialog()
    {
        createTheOthers();
        return *m_saveParameters;
    }
    OpenParametersDialog& openParametersDialog()
    {
        createTheOthers();
        return *m_openParameters;
    }
    TextEditorWindow& textEditorWindow()
    {
        createTheOthers();
        return *m_textEditor;
    }
    GradientWindow& gradientWindow()
    {
        createTheOthers();
        return *m_gradient;
    }
    InsertTextWindow& insertTextWindow()
    {
        createTheOthers();
        return *m_insertText;
    }
    PagePreviewWindow& pagePreviewWindow()
    {
        createTheOthers();
        return *m_pagePreview;
    }

private:
    Platform& m_platform;
    Printer& m_printer;
    // The corrections outlive the label that keeps them there, and the label every window
    // that shows it.
    std::unique_ptr<PrinterCorrectionStore> m_corrections;
    Label m_label;
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<CalibrateDialog> m_calibrate;
    std::unique_ptr<PrintWaitWindow> m_printWait;
    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<SaveParametersDialog> m_saveParameters;
    std::unique_ptr<OpenParametersDialog> m_openParameters;
    std::unique_ptr<TextEditorWindow> m_textEditor;
    std::unique_ptr<GradientWindow> m_gradient;
    std::unique_ptr<InsertTextWindow> m_insertText;
    std::unique_ptr<PagePreviewWindow> m_pagePreview;
};

} // namespace tessaroo
