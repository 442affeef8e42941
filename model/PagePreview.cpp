// SPDX-License-Identifier: GPL-3.0-or-later
// The previewed page: the sheet, the composed page placed on it, and its figures.
#include "model/PagePreview.h"

#include "formats/Error.h"
#include "model/CheckPage.h"
#include "model/Label.h"

#include <QDate>

#include <cmath>

namespace tessaroo {

using Entry = Label::Entry;

namespace {

// The printer's figures as the main window shows them: empty while no printer is known.
struct SetupFigures
{
    // Each figure is already text, ready to drop into the figure lines. All six are empty with no
    // printer page.
    QString dpiX, dpiY, widthPixels, heightPixels, widthMm, heightMm;
};

SetupFigures setupFigures(const Label& label)
{
    // With no printer page, all six stay empty and the figure lines below print blanks in their
    // place.
    if (!label.printerPage())
        return {};
    const PrinterPage& s = *label.printerPage();
    return {QString::number(s.dpiX),
            QString::number(s.dpiY),
            QString::number(s.printablePixels.width()),
            QString::number(s.printablePixels.height()),
            QString::number(s.printableMm.width()),
            QString::number(s.printableMm.height())};
}

// A length with a decimal comma, as the program writes numbers for people.
QString decimal(double value, int digits = 2)
{
    // The number is fixed to the given digits, then its point is swapped for a comma: 3.5 gives
    // "3,50".
    return QString::number(value, 'f', digits).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString cmAcross(const SheetGeometry& sheet, double pixels)
{
    // A resolution of 0, from no printer or from a negative value clamped in sheetGeometry, shows
    // "?" instead of a length.
    return sheet.dpiX > 0 ? decimal(pixels / sheet.pixelsPerCmX()) : QStringLiteral("?");
}

QString cmDown(const SheetGeometry& sheet, double pixels)
{
    return sheet.dpiY > 0 ? decimal(pixels / sheet.pixelsPerCmY()) : QStringLiteral("?");
}

} // namespace

SheetGeometry sheetGeometry(const Label& label)
{
    SheetGeometry sheet;
    const PrinterPage setup = label.printerPage().value_or(PrinterPage());
    // Negative resolutions or sizes are clamped to 0. The later dpi > 0 tests then treat them as
    // unknown and avoid dividing by them.
    sheet.dpiX = std::max(0, setup.dpiX);
    sheet.dpiY = std::max(0, setup.dpiY);
    const QSize printable(std::max(0, setup.printablePixels.width()),
                          std::max(0, setup.printablePixels.height()));
    const QPoint offset = label.printableOffset();
    sheet.printable = QRect(offset, printable);
    sheet.paper = label.paperSize();
    // With no known paper size, the sheet is guessed as the printable area with equal margins on
    // both sides. Example: 4800 × 6800 pixels at offset 100, 120 gives 5000 × 7040.
    if (sheet.paper.isEmpty()) {
        sheet.paper =
            QSize(printable.width() + 2 * offset.x(), printable.height() + 2 * offset.y());
        sheet.paperGuessed = true;
    }
    return sheet;
}

PagePreview describePage(const Label& label, PageContent content)
{
    PagePreview preview;
    preview.content = content;
    const SheetGeometry sheet = sheetGeometry(label);
    preview.sheet = sheet;
    // Page rectangles are relative to the printable area. Shifting them by this corner places them
    // on the sheet for the preview.
    const QPoint offset = sheet.printable.topLeft();

    const SetupFigures printer = setupFigures(label);
    QStringList& figures = preview.figures;
    figures << QStringLiteral("Printer: %1")
                   .arg(label.printerName().isEmpty() ? QStringLiteral("(none)")
                                                      : label.printerName());
    figures << QStringLiteral("Resolution: %1 × %2 dpi").arg(printer.dpiX, printer.dpiY);
    figures << QStringLiteral("Sheet: %1 × %2 px = %3 × %4 cm%5")
                   .arg(sheet.paper.width())
                   .arg(sheet.paper.height())
                   .arg(cmAcross(sheet, sheet.paper.width()), cmDown(sheet, sheet.paper.height()),
                        sheet.paperGuessed ? QStringLiteral(" (margins taken as even)")
                                           : QString());
    figures << QStringLiteral("Printable area: %1 × %2 px = %3 × %4 mm, from %5, %6 px")
                   .arg(printer.widthPixels, printer.heightPixels, printer.widthMm,
                        printer.heightMm)
                   .arg(offset.x())
                   .arg(offset.y());
    // The correction line appears only when the label has a correction, and the same note is kept
    // in correctionNote.
    if (!label.printerCorrection().isNone()) {
        preview.correctionNote = correctionNote(label.printerCorrection());
        figures << preview.correctionNote;
    }

    // The check page is composed with today's date and its marks are shown as they are. No printed
    // size is read, and no per-picture lines follow.
    if (content == PageContent::CheckPage) {
        try {
            const PageComposition page = composeCheckPage(label, QDate::currentDate());
            for (const PageItem& item : page.items) {
                PreviewItem shown;
                shown.kind = PreviewItem::Kind::Mark;
                shown.pageRect = item.rect;
                shown.rect = item.rect.translated(offset);
                shown.picture = item.picture;
                preview.items.push_back(shown);
            }
        } catch (const Error& error) {
            preview.problem = error.message();
            figures << QStringLiteral("The page cannot be laid out: %1").arg(error.message());
        }
        return preview;
    }

    QSize size;
    PageComposition page;
    try {
        // Both printedSize and composePage throw Error. Either leaves the preview with its printer
        // figures and the problem, but no items and no printed-size line.
        size = printedSize(label);
        page = composePage(label, size, content);
    } catch (const Error& error) {
        preview.problem = error.message();
        figures << QStringLiteral("The page cannot be laid out: %1").arg(error.message());
        return preview;
    }
    figures << QStringLiteral("Printed size: %1 × %2 px = %3 × %4 cm")
                   .arg(size.width())
                   .arg(size.height())
                   .arg(cmAcross(sheet, size.width()), cmDown(sheet, size.height()));

    // Both places in the model's order, whether printed or left out.
    for (int slotPicture : {1, 2}) {
        for (const PageItem& item : page.items) {
            if (item.slotPicture != slotPicture)
                continue;
            PreviewItem shown;
            // Only Frame items come from a calibration page. Every other item here is a slot's
            // picture.
            shown.kind = item.kind == PageItem::Kind::Frame ? PreviewItem::Kind::Frame
                                                            : PreviewItem::Kind::Picture;
            shown.slotPicture = slotPicture;
            shown.pageRect = item.rect;
            shown.rect = item.rect.translated(offset);
            shown.picture = item.picture;
            if (shown.kind == PreviewItem::Kind::Picture) {
                shown.pictureSize = item.picture.size();
                shown.screenCopy = label.screenCopy(label.model(), slotPicture);
                // Picture pixels over the printed inches they are stretched across; a drawing
                // has no pixels of its own on paper.
                shown.drawing = item.picture.kind() == Picture::Kind::Metafile;
                // Zero dpi, or a rectangle of zero width or height, leaves dpiOnPaper empty. That
                // also leaves out the pixel line below.
                if (!shown.drawing && sheet.dpiX > 0 && sheet.dpiY > 0 && item.rect.width() != 0 &&
                    item.rect.height() != 0) {
                    // abs() keeps the dpi of a mirrored rectangle positive. Example: a
                    // 1200-pixel-wide picture stretched over 600 printer pixels at 300 dpi prints
                    // at 1200 × 300 / 600 = 600 dpi.
                    shown.dpiOnPaper = QSizeF(
                        shown.pictureSize.width() * sheet.dpiX / std::abs(item.rect.width()),
                        shown.pictureSize.height() * sheet.dpiY / std::abs(item.rect.height()));
                    // Either axis under kLowResolutionDpi is enough to flag the picture as
                    // printing blurred.
                    shown.lowResolution = shown.dpiOnPaper.width() < kLowResolutionDpi ||
                                          shown.dpiOnPaper.height() < kLowResolutionDpi;
                }
            }
            preview.items.push_back(shown);
        }
        for (const SkippedSlot& skipped : page.skipped) {
            if (skipped.slotPicture != slotPicture)
                continue;
            PreviewItem shown;
            shown.kind = PreviewItem::Kind::Skipped;
            shown.slotPicture = slotPicture;
            shown.pageRect = skipped.rect;
            shown.rect = skipped.rect.translated(offset);
            // An empty slot reads just "Empty", while a JPEG file tells the user to convert it
            // before it can print.
            shown.reason = skipped.reason == SkippedSlot::Reason::Empty
                               ? QStringLiteral("Empty")
                               : QStringLiteral("JPEG: convert it to print");
            preview.items.push_back(shown);
        }
    }

    // Each item has slotPicture 1 or 2, because the check page returned earlier. Index slotPicture
    // - 1 therefore picks X1Cm and Y1Cm for picture 1 and X2Cm and Y2Cm for picture 2.
    const struct
    {
        Entry xCm, yCm;
    } positions[] = {{Entry::X1Cm, Entry::Y1Cm}, {Entry::X2Cm, Entry::Y2Cm}};
    for (const PreviewItem& item : preview.items) {
        const auto& place = positions[item.slotPicture - 1];
        // The pixels of the position typed, as the main window shows them; on the sheet, where
        // the printer's correction puts the picture.
        const QPoint pixels =
            label.picturePlace(item.slotPicture).value_or(item.pageRect.topLeft());
        // The sheet figures use the shifted rectangle, so they measure from the paper's left and
        // top edges rather than from the printable area.
        figures << QStringLiteral("Picture %1: %2 cm, %3 cm = %4, %5 px; on the sheet %6 cm, %7 cm "
                                  "from the left and top edges")
                       .arg(item.slotPicture)
                       .arg(label.entry(place.xCm), label.entry(place.yCm))
                       .arg(pixels.x())
                       .arg(pixels.y())
                       .arg(cmAcross(sheet, item.rect.x()), cmDown(sheet, item.rect.y()));
        // A drawing gets its own line. A raster picture gets its pixel and dpi line only when
        // dpiOnPaper was worked out above, and skipped places get neither.
        if (item.kind == PreviewItem::Kind::Picture && item.drawing)
            figures << QStringLiteral("Picture %1: a drawing, printed as vectors")
                           .arg(item.slotPicture);
        else if (item.kind == PreviewItem::Kind::Picture && !item.dpiOnPaper.isEmpty())
            figures << QStringLiteral("Picture %1: %2 × %3 pixels, %4 × %5 dpi on paper%6")
                           .arg(item.slotPicture)
                           .arg(item.pictureSize.width())
                           .arg(item.pictureSize.height())
                           .arg(qRound(item.dpiOnPaper.width()))
                           .arg(qRound(item.dpiOnPaper.height()))
                           .arg(item.lowResolution ? QStringLiteral(": prints blurred")
                                                   : QString());
    }
    // The items list skipped places alongside printed ones, and problem stays empty when the page
    // was laid out.
    return preview;
}

} // namespace tessaroo
