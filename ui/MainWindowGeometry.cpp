// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's label geometry: the printer's capabilities, the printed picture size and
// the positions typed in centimetres, converted into printer pixels.
#include "ui/MainWindow.h"

#include "formats/Error.h"

#include "model/LabelGeometry.h"
#include "model/NumberText.h"
#include "printing/Printer.h"
#include "ui/Platform.h"

namespace tessaroo {

using Text = Label::Text;

void MainWindow::showPrinterCapabilities()
{
    const DeviceCaps caps = platform().printer().deviceCaps();
    m_label.setText(Text::ResolutionX, QString::number(caps.logPixelsX));
    m_label.setText(Text::ResolutionY, QString::number(caps.logPixelsY));
    m_label.setText(Text::PrintableWidthPixels, QString::number(caps.horzRes));
    m_label.setText(Text::PrintableHeightPixels, QString::number(caps.vertRes));
    m_label.setText(Text::PrintableWidthMm, QString::number(caps.horzSize));
    m_label.setText(Text::PrintableHeightMm, QString::number(caps.vertSize));
    m_label.setPrintableOffset(caps.printableOffset);
    m_label.setPaperSize(caps.paperSize);
    m_label.setPrinterName(printerList->currentText());
}

void MainWindow::updatePrintedSize()
{
    const PhysicalSize size = modelSize(m_label.model());
    // Each axis is written as soon as it is computed: an error on the height leaves the new
    // width in place.
    const int width =
        printedPixels(numberFromText(m_label.text(Text::PrintableWidthPixels)),
                      numberFromText(m_label.text(Text::PrintableWidthMm)), size.widthCm);
    m_label.setText(Text::PrintedWidth, QString::number(width));
    const int height =
        printedPixels(numberFromText(m_label.text(Text::PrintableHeightPixels)),
                      numberFromText(m_label.text(Text::PrintableHeightMm)), size.heightCm);
    m_label.setText(Text::PrintedHeight, QString::number(height));
}

void MainWindow::convertPositions()
{
    // Validation: a point or a letter is refused with one message per field; setting "0"
    // runs that field's change handling, and with it a whole nested run, at once.
    for (Text position : {Text::X1Cm, Text::Y1Cm, Text::X2Cm, Text::Y2Cm}) {
        // Only the letters A to Z (either case) count as letters here. Any other character,
        // a Kelvin sign or a dotted capital I pasted in among them, is left to fail as a
        // number and keeps its text, rather than being lower-cased into an ASCII letter.
        const QString text = m_label.text(position);
        bool refused = false;
        for (QChar c : text) {
            if (c == QLatin1Char('.') || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
                refused = true;
                break;
            }
        }
        if (refused) {
            platform().showMessage(QStringLiteral("It is necessary to put a comma, not a point !"));
            m_label.setText(position, QStringLiteral("0"));
        }
    }
    const double perCmX = pixelsPerCmX(numberFromText(m_label.text(Text::PrintableWidthPixels)));
    const double perCmY = pixelsPerCmY(numberFromText(m_label.text(Text::PrintableHeightPixels)));
    const struct
    {
        Text position;
        Text pixels;
        double perCm;
        const char* name; // as the user finds the field: under its picture's caption, its row
    } pairs[] = {{Text::X1Cm, Text::X1Pixels, perCmX, "Picture N°1, X"},
                 {Text::Y1Cm, Text::Y1Pixels, perCmY, "Picture N°1, Y"},
                 {Text::X2Cm, Text::X2Pixels, perCmX, "Picture N°2, X"},
                 {Text::Y2Cm, Text::Y2Pixels, perCmY, "Picture N°2, Y"}};
    for (const auto& pair : pairs) {
        const QString text = m_label.text(pair.position);
        if (text.isEmpty() || text == QLatin1String("-"))
            continue;
        // The text may come from a parameter file rather than the keyboard: the message says
        // which field holds it.
        double cm = 0;
        try {
            cm = numberFromText(text);
        } catch (const Error& error) {
            throw Error(
                QStringLiteral("%1 (cm): %2").arg(QString::fromUtf8(pair.name), error.message()));
        }
        m_label.setText(pair.pixels, QString::number(positionPixels(pair.perCm, cm)));
    }
}

void MainWindow::printerChosen()
{
    platform().printer().setPrinterIndex(printerList->currentIndex());
    showPrinterCapabilities();
    updatePrintedSize();
    convertPositions();
}

void MainWindow::choosePrinter()
{
    if (!printersKnown())
        return;
    if (platform().printDialog())
        initialize();
}

void MainWindow::positionChanged(Text position)
{
    // A second comma empties the whole field; clearing is itself a change, whose own run
    // (over the empty text) converts the other fields.
    int commas = 0;
    const QString text = m_label.text(position);
    for (QChar c : text) {
        if (c == QLatin1Char(',') && ++commas == 2) {
            m_label.setText(position, QString());
            break;
        }
    }
    convertPositions();
}

} // namespace tessaroo
