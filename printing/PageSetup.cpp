// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets in device pixels.
#include "printing/PageSetup.h"

#include <QLocale>
#include <cmath>

namespace tessaroo {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// Rounds to the nearest whole device pixel, halves away from zero: 595.28 points at 300 dpi is
// 2480.3, so 2480.
int pixels(double points, int resolution)
{
    return int(std::lround(points * resolution / 72.0));
}

} // namespace

QSize PageSetup::sheetPixels() const
{
    return {pixels(sheetPoints.width(), resolution), pixels(sheetPoints.height(), resolution)};
}

QRect PageSetup::printablePixels() const
{
    const int left = pixels(printablePoints.left(), resolution);
    const int top = pixels(printablePoints.top(), resolution);
    // Width and height are differences of rounded edges, not rounded sizes: edges at 12.3 and 583
    // points at 300 dpi give 51 and 2429, so a width of 2378.
    return QRect(left, top, pixels(printablePoints.right(), resolution) - left,
                 pixels(printablePoints.bottom(), resolution) - top);
}

double PageSetup::layoutHeightPoints() const
{
    // For A4, 841.89 points becomes 842, which is the 0.11-point raise that JobPage::write shifts
    // the drawing by.
    return wholePointRaster ? std::round(sheetPoints.height()) : sheetPoints.height();
}

PageSetup wholeSheet(QSizeF sheetPoints, const QByteArray& media, int resolution)
{
    return {sheetPoints, QRectF(QPointF(), sheetPoints), resolution, media, false};
}

PageSetup pdfFileSheet(int resolution)
{
    // Built from millimetres and left unrounded, so the width is 595.28 points.
    return wholeSheet(QSizeF(210, 297) * kPointsPerMm, "iso_a4_210x297mm", resolution);
}

PageSetup localeDefaultSheet(int resolution)
{
    if (QLocale().measurementSystem() == QLocale::ImperialUSSystem)
        return wholeSheet(QSizeF(612, 792), "na_letter_8.5x11in", resolution);
    return pdfFileSheet(resolution);
}

DeviceCaps deviceCapsOf(const PageSetup& setup)
{
    const QRect printable = setup.printablePixels();
    DeviceCaps caps;
    caps.logPixelsX = setup.resolution;
    caps.logPixelsY = setup.resolution;
    caps.horzRes = printable.width();
    caps.vertRes = printable.height();
    // Sizes in whole millimetres of the printable area, while horzRes and vertRes count its
    // pixels.
    caps.horzSize = int(std::lround(setup.printablePoints.width() / kPointsPerMm));
    caps.vertSize = int(std::lround(setup.printablePoints.height() / kPointsPerMm));
    caps.printableOffset = printable.topLeft();
    // The whole sheet, margins included, unlike horzRes and vertRes.
    caps.paperSize = setup.sheetPixels();
    return caps;
}

} // namespace tessaroo
