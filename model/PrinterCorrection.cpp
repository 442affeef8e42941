// SPDX-License-Identifier: GPL-3.0-or-later
// A printer's correction and its arithmetic in device pixels.
#include "model/PrinterCorrection.h"

#include <cmath>

namespace tessaroo {

namespace {

// An edge at pixels from the corner, corrected: scaled, moved by the millimetres in pixels,
// and rounded once.
int correctedEdge(int pixels, double scalePercent, double mm, int dpi)
{
    const double at = pixels * (scalePercent / 100) + mm * dpi / 25.4;
    return int(std::floor(at + 0.5));
}

// A number with up to two decimals and at least one, a point between: 1.0, -0.5, 0.25.
QString twoDecimals(double value)
{
    QString text = QString::number(value, 'f', 2);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text == QLatin1String("-0.0") ? QStringLiteral("0.0") : text;
}

} // namespace

std::optional<QString> correctionOutOfBounds(const PrinterCorrection& correction)
{
    for (const double mm : {correction.acrossMm, correction.downMm}) {
        if (!(std::abs(mm) <= kMaxCorrectionMm))
            return QStringLiteral("A printer correction moves the page by %1 mm at most.")
                .arg(kMaxCorrectionMm);
    }
    for (const double scale : {correction.scaleAcrossPercent, correction.scaleDownPercent}) {
        if (!(scale >= kMinCorrectionScale && scale <= kMaxCorrectionScale))
            return QStringLiteral("A printer correction scales the page by %1 to %2 %.")
                .arg(kMinCorrectionScale)
                .arg(kMaxCorrectionScale);
    }
    return std::nullopt;
}

QRect correctedRect(const QRect& rect, const PrinterCorrection& c, int dpiX, int dpiY)
{
    if (c.isNone())
        return rect;
    // QRect's right and bottom are the last pixel inside; the edges are the pixel boundaries.
    const long long right = static_cast<long long>(rect.x()) + rect.width();
    const long long bottom = static_cast<long long>(rect.y()) + rect.height();
    const int left = correctedEdge(rect.x(), c.scaleAcrossPercent, c.acrossMm, dpiX);
    const int top = correctedEdge(rect.y(), c.scaleDownPercent, c.downMm, dpiY);
    const int newRight = correctedEdge(int(right), c.scaleAcrossPercent, c.acrossMm, dpiX);
    const int newBottom = correctedEdge(int(bottom), c.scaleDownPercent, c.downMm, dpiY);
    return QRect(left, top, newRight - left, newBottom - top);
}

QString signedMm(double mm)
{
    const QString text = twoDecimals(mm);
    return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char('+') + text;
}

QString correctionNote(const PrinterCorrection& c)
{
    QString note = QStringLiteral("Printer correction: %1 mm across, %2 mm down")
                       .arg(signedMm(c.acrossMm), signedMm(c.downMm));
    if (c.scaleAcrossPercent != 100 || c.scaleDownPercent != 100)
        note += QStringLiteral(", scaled %1 % across, %2 % down")
                    .arg(twoDecimals(c.scaleAcrossPercent), twoDecimals(c.scaleDownPercent));
    return note;
}

} // namespace tessaroo
