// SPDX-License-Identifier: GPL-3.0-or-later
// A printer's correction: how far every page printed on it is moved, and how much it is
// scaled, to make up for the way that printer feeds and prints the paper.
#pragma once

#include <QRect>
#include <QString>
#include <optional>

namespace tessaroo {

struct PrinterCorrection
{
    // How far everything on the page is moved, in millimetres: to the right and downwards.
    double acrossMm = 0;
    double downMm = 0;
    // How large everything is printed, in per cent of its size, from the printable area's
    // corner: a 100 mm line that printed 100.5 mm long wants 100 × 100 / 100.5 = 99.5 %.
    double scaleAcrossPercent = 100;
    double scaleDownPercent = 100;

    // A printer without a correction prints its pages as they are composed.
    bool isNone() const
    {
        return acrossMm == 0 && downMm == 0 && scaleAcrossPercent == 100 && scaleDownPercent == 100;
    }
    bool operator==(const PrinterCorrection&) const = default;
};

// What a correction may be: a few millimetres of feed and a few per cent of scale are what
// printers get wrong; beyond these bounds the numbers are mistyped.
inline constexpr double kMaxCorrectionMm = 25;
inline constexpr double kMinCorrectionScale = 90;
inline constexpr double kMaxCorrectionScale = 110;

// Why a correction cannot be one, or nothing: a number outside the bounds above (or no
// number at all).
std::optional<QString> correctionOutOfBounds(const PrinterCorrection& correction);

// A rectangle of device pixels from the printable area's corner as the corrected page puts
// it: each edge scaled from the corner and moved, then rounded once to the nearest pixel
// (halves upwards, so that a correction that only moves keeps every size).
QRect correctedRect(const QRect& rect, const PrinterCorrection& correction, int dpiX, int dpiY);

// The note the preview shows: "Printer correction: +0.8 mm across, -1.2 mm down", the scale
// added when there is one.
QString correctionNote(const PrinterCorrection& correction);

// A length of the correction as the program writes it: a sign, and one or two decimals.
QString signedMm(double mm);

} // namespace tessaroo
