// SPDX-License-Identifier: GPL-3.0-or-later
// The check page.
#include "model/CheckPage.h"

#include "formats/Error.h"
#include "model/Label.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace tessaroo {

namespace {

// A stroke a quarter of a millimetre wide, an odd number of pixels so that it has a middle
// pixel where the mark's exact place is.
int strokePixels(int dpi)
{
    return 2 * checkPixels(0.125, dpi) + 1;
}

QImage blankMark(int width, int height)
{
    QImage mark(std::max(1, width), std::max(1, height), QImage::Format_Mono);
    mark.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mark.fill(1);
    return mark;
}

void blacken(QImage& mark, const QRect& area)
{
    const QRect inside = area.intersected(mark.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            mark.setPixel(x, y, 0);
}

// A cross of two strokes, centred on the middle pixel of an odd-sided square.
QImage crossMark(int armX, int armY, int strokeX, int strokeY)
{
    QImage mark = blankMark(2 * armX + 1, 2 * armY + 1);
    blacken(mark, QRect(armX - strokeX / 2, 0, strokeX, mark.height()));
    blacken(mark, QRect(0, armY - strokeY / 2, mark.width(), strokeY));
    return mark;
}

// A 100 mm line with a tick at every millimetre: 1.5 mm high, 2.5 mm every 5 mm, 4 mm every
// 10 mm. The first and the last tick are the line's ends. Across, the ticks rise from the
// line; down, they reach right from it.
QImage lineMark(bool across, int dpiAlong, int dpiAcross)
{
    const int length = checkPixels(kCheckLineMm, dpiAlong);
    const int tickStroke = strokePixels(dpiAlong);
    const int lineStroke = strokePixels(dpiAcross);
    const int tall = checkPixels(kCheckTickMm, dpiAcross);
    const int depth = tall + lineStroke;
    QImage mark = across ? blankMark(length, depth) : blankMark(depth, length);
    const auto area = [&](int along, int from, int alongSize, int fromSize) {
        // along: position on the line; from: distance from the line's outer edge
        return across ? QRect(along, depth - from - fromSize, alongSize, fromSize)
                      : QRect(from, along, fromSize, alongSize);
    };
    blacken(mark, area(0, 0, length, lineStroke));
    const int mmCount = int(kCheckLineMm);
    for (int mm = 0; mm <= mmCount; ++mm) {
        const double height = mm % 10 == 0 ? kCheckTickMm : mm % 5 == 0 ? 2.5 : 1.5;
        const int at = int(std::floor(double(mm) * (length - tickStroke) / mmCount + 0.5));
        blacken(mark, area(at, lineStroke, tickStroke, checkPixels(height, dpiAcross)));
    }
    return mark;
}

// The small print in grey levels, its letters about 2.2 mm high in pixels as tall as the
// printer's pixels down.
QImage textMark(const QStringList& lines, int dpiY)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(6, checkPixels(2.2, dpiY)));
    const QFontMetrics metrics(font);
    int width = 1;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const int lineHeight = metrics.lineSpacing();
    QImage text(width + 2, lineHeight * int(lines.size()) + 2, QImage::Format_Grayscale8);
    text.fill(Qt::white);
    QPainter painter(&text);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < int(lines.size()); ++i)
        painter.drawText(QPoint(1, 1 + i * lineHeight + metrics.ascent()), lines[i]);
    painter.end();
    return text;
}

QString mmText(double mm)
{
    return QString::number(mm, 'f', 1);
}

} // namespace

int checkPixels(double mm, int dpi)
{
    return int(std::floor(mm * dpi / 25.4 + 0.5));
}

QStringList checkPageText(const Label& label, const QDate& date)
{
    QStringList lines;
    lines << QStringLiteral("Tessaroo check page");
    lines << QStringLiteral("Printer: %1").arg(label.printerName());
    if (!label.printerPage())
        return lines;
    const PrinterPage& printer = *label.printerPage();
    lines << QStringLiteral("Resolution: %1 × %2 dpi").arg(printer.dpiX).arg(printer.dpiY);
    lines << QStringLiteral("Printed on %1").arg(date.toString(Qt::ISODate));
    // A cross's middle pixel, measured from the sheet's edges to that pixel's centre.
    const auto fromSheet = [](int offset, int pixel, int dpi) {
        return dpi > 0 ? (offset + pixel + 0.5) * 25.4 / dpi : 0.0;
    };
    const QPoint offset = printer.printableOffset;
    const int left = checkPixels(kCheckCrossInsetMm, printer.dpiX);
    const int right = printer.printablePixels.width() - 1 - left;
    const int top = checkPixels(kCheckCrossInsetMm, printer.dpiY);
    const int bottom = printer.printablePixels.height() - 1 - top;
    lines << QStringLiteral("Cross centres from the sheet's left edge: %1 mm and %2 mm")
                 .arg(mmText(fromSheet(offset.x(), left, printer.dpiX)),
                      mmText(fromSheet(offset.x(), right, printer.dpiX)));
    lines << QStringLiteral("Cross centres from the sheet's top edge: %1 mm and %2 mm")
                 .arg(mmText(fromSheet(offset.y(), top, printer.dpiY)),
                      mmText(fromSheet(offset.y(), bottom, printer.dpiY)));
    lines << QStringLiteral("Lines: 100 mm, a tick every millimetre");
    const PrinterCorrection& correction = label.printerCorrection();
    lines << (correction.isNone() ? QStringLiteral("Printer correction: none")
                                  : correctionNote(correction));
    lines << QStringLiteral("New correction: the one printed here, plus where the top-left");
    lines << QStringLiteral("cross belongs minus where it landed (right and down positive).");
    lines << QStringLiteral("Scale: the one printed here (100 % if none) × 100 / the length");
    lines << QStringLiteral("a line measures in millimetres.");
    return lines;
}

PageComposition composeCheckPage(const Label& label, const QDate& date)
{
    if (!label.printerPage())
        throw Error(QStringLiteral("The check page needs a printer."));
    const PrinterPage& printer = *label.printerPage();
    const int dpiX = printer.dpiX;
    const int dpiY = printer.dpiY;
    const QSize area = printer.printablePixels;
    if (dpiX <= 0 || dpiY <= 0 || area.width() < checkPixels(kCheckPageWidthMm, dpiX) ||
        area.height() < checkPixels(kCheckPageHeightMm, dpiY))
        throw Error(QStringLiteral("The check page needs a printable area of %1 × %2 mm; this "
                                   "printer's is %3 × %4 mm.")
                        .arg(kCheckPageWidthMm)
                        .arg(kCheckPageHeightMm)
                        .arg(printer.printableMm.width())
                        .arg(printer.printableMm.height()));

    PageComposition page;
    page.printableOffset = printer.printableOffset;
    const auto mark = [&](const QPoint& at, const QImage& image) {
        page.items.push_back(
            {PageItem::Kind::Mark, QRect(at, image.size()), Picture::fromImage(image), 0});
    };
    const int armX = checkPixels(kCheckCrossArmMm, dpiX);
    const int armY = checkPixels(kCheckCrossArmMm, dpiY);
    const QImage cross = crossMark(armX, armY, strokePixels(dpiX), strokePixels(dpiY));
    const int left = checkPixels(kCheckCrossInsetMm, dpiX);
    const int top = checkPixels(kCheckCrossInsetMm, dpiY);
    for (const int x : {left, area.width() - 1 - left})
        for (const int y : {top, area.height() - 1 - top})
            mark(QPoint(x - armX, y - armY), cross);
    mark(
        QPoint(checkPixels(kCheckAcrossLineLeftMm, dpiX), checkPixels(kCheckAcrossLineTopMm, dpiY)),
        lineMark(true, dpiX, dpiY));
    const QImage down = lineMark(false, dpiY, dpiX);
    const QPoint downAt(checkPixels(kCheckDownLineLeftMm, dpiX),
                        checkPixels(kCheckDownLineTopMm, dpiY));
    mark(downAt, down);
    // The small print beside the line down, as wide across as its letters are on paper
    // whatever the printer's pixels across, and made smaller when a long name would take it off
    // the printable area.
    const QImage text = textMark(checkPageText(label, date), dpiY);
    const QPoint textAt(downAt.x() + down.width() + checkPixels(6, dpiX), downAt.y());
    QSize textSize(int(std::lround(double(text.width()) * dpiX / dpiY)), text.height());
    const int room = area.width() - checkPixels(kCheckCrossArmMm, dpiX) - textAt.x();
    if (textSize.width() > room)
        textSize = QSize(room, std::max(1, int(std::lround(double(textSize.height()) * room /
                                                           textSize.width()))));
    page.items.push_back(
        {PageItem::Kind::Mark, QRect(textAt, textSize), Picture::fromImage(text), 0});

    const PageComposition corrected = correctedPage(label, page);
    const QRect printable(QPoint(0, 0), area);
    for (const PageItem& item : corrected.items) {
        if (!printable.contains(item.rect.normalized()))
            throw Error(QStringLiteral("The printer correction would push the check page off "
                                       "the printable area."));
    }
    return corrected;
}

} // namespace tessaroo
