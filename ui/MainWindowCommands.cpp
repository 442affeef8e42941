// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands that print, save and open parameters, and open the picture tools.
#include "ui/MainWindow.h"

#include "formats/JpegToBmp.h"
#include "model/CheckPage.h"
#include "model/FileNames.h"
#include "model/PageComposition.h"
#include "printing/PrintJob.h"
#include "printing/Printer.h"
#include "ui/CalibrateDialog.h"
#include "ui/GradientWindow.h"
#include "ui/OpenParametersDialog.h"
#include "ui/PagePreviewWindow.h"
#include "ui/Platform.h"
#include "ui/PrintWaitWindow.h"
#include "ui/SaveParametersDialog.h"
#include "ui/TextEditorWindow.h"
#include "ui/Windows.h"

#include <QDate>

namespace tessaroo {

namespace {
const QString kJobTitle = QStringLiteral("Tessaroo");
} // namespace

void MainWindow::print()
{
    if (!printersKnown())
        return;
    PrintWaitWindow& wait = m_windows.printWaitWindow();
    wait.centerOnScreen();
    // The wait window only tells: the keyboard stays with this window.
    wait.setAttribute(Qt::WA_ShowWithoutActivating);
    wait.show();
    wait.repaint();
    Printer& printer = m_printer;
    try {
        // The places are checked before any job begins; a position never converted is told
        // once the job has begun, as the page is composed.
        const PagePlaces places = placePictures(m_label, printedSize(m_label));
        checkCorrection(m_label, m_label.printerCorrection(), places, PageContent::Pictures);
        printer.setTitle(kJobTitle);
        platform().processMessages();
        PageComposition page;
        // The wait cursor goes up once the job has begun: not over the PDF printer's save
        // dialog, which comes first.
        std::optional<WaitCursor> busy;
        printPage(printer, [&] {
            busy.emplace(platform());
            page = composePage(m_label, places, PageContent::Pictures);
            return page;
        });
        busy.reset();
        if (page.skips(SkippedSlot::Reason::Jpeg))
            platform().showMessage(
                QStringLiteral("Print only [BITMAP] files ... Convert pictures"));
    } catch (...) {
        // The wait window goes before the error report: a job that never began never ends.
        wait.hide();
        throw;
    }
}

void MainWindow::printCalibration()
{
    if (!printersKnown())
        return;
    const PagePlaces places = placePictures(m_label, printedSize(m_label));
    checkCorrection(m_label, m_label.printerCorrection(), places, PageContent::CalibrationFrames);
    CalibrateDialog& dialog = m_windows.calibrateDialog();
    dialog.showModal();
    Printer& printer = m_printer;
    printer.setTitle(kJobTitle);
    platform().processMessages();
    if (!dialog.confirmed())
        return;
    std::optional<WaitCursor> busy;
    printPage(printer, [&] {
        busy.emplace(platform());
        return composePage(m_label, places, PageContent::CalibrationFrames);
    });
}

void MainWindow::printCheckPage()
{
    if (!printersKnown())
        return;
    // Composed before the job begins, so that a printer too small for it or a correction that
    // pushes it off the printable area is told without a job.
    const PageComposition page = composeCheckPage(m_label, QDate::currentDate());
    Printer& printer = m_printer;
    printer.setTitle(kJobTitle);
    platform().processMessages();
    std::optional<WaitCursor> busy;
    printPage(printer, [&] {
        busy.emplace(platform());
        return page;
    });
}

void MainWindow::saveParameters()
{
    SaveParametersDialog& dialog = m_windows.saveParametersDialog();
    dialog.showFolder(m_label.programDir());
    // The record goes into the buffer before the dialog shows, so a cancelled save still
    // leaves it there for the next confirmed one.
    for (const QString& line : m_label.record().lines)
        m_label.recordBuffer() << line;
    dialog.setWindowTitle(QStringLiteral("Save : ") + m_label.modelText());
    dialog.showModal();
}

void MainWindow::openParameters()
{
    OpenParametersDialog& dialog = m_windows.openParametersDialog();
    dialog.listFolder(m_label.programDir());
    dialog.showModal();
}

void MainWindow::openTextEditor()
{
    m_windows.textEditorWindow().openCurrentPicture();
}

void MainWindow::convertJpegToBmp()
{
    JpegToBmp converter;

    FileDialogRequest openPicture;
    openPicture.kind = FileDialogRequest::Kind::OpenPicture;
    openPicture.filters = {QStringLiteral("Jpg (*.jpg)")};
    const std::optional<QString> jpegPath = platform().fileDialog(openPicture);
    if (!jpegPath)
        return;
    if (!isJpegFileName(*jpegPath)) {
        platform().showMessage(QStringLiteral("You must choose a JPG file"));
        return;
    }
    // The header is read now: a file that is no JPEG fails before the save dialog.
    {
        WaitCursor wait(platform());
        converter.load(*jpegPath);
    }

    // The save dialog's one file type names no pattern of its own; it shows the BMP files.
    FileDialogRequest save;
    save.kind = FileDialogRequest::Kind::Save;
    save.filters = {QStringLiteral("BMP file (*.bmp)")};
    const std::optional<QString> bmpPath = platform().fileDialog(save);
    if (!bmpPath)
        return;
    WaitCursor wait(platform());
    converter.save(bmpFileName(*bmpPath));
}

void MainWindow::openGradient()
{
    if (m_label.model() != LabelModel::Cd) {
        platform().showMessage(QStringLiteral("Choose [CD] to start [Vorivadad]"));
        return;
    }
    m_windows.gradientWindow().showModal();
}

void MainWindow::openPagePreview()
{
    m_windows.pagePreviewWindow().showPreview();
}

} // namespace tessaroo
