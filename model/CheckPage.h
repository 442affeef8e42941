// SPDX-License-Identifier: GPL-3.0-or-later
// The check page: marks at known places of the printer's printable area, from which the user
// measures how far off and how large the printer puts a page.
#pragma once

#include "model/PageComposition.h"

#include <QDate>
#include <QStringList>

namespace tessaroo {

class Label;

// Where the marks go, in millimetres from the printable area's corner (a cross's centre, a
// line's start) and how long they are.
inline constexpr double kCheckCrossInsetMm = 10; // each cross's centre from the two nearest edges
inline constexpr double kCheckCrossArmMm = 5;    // from its centre to the end of each arm
inline constexpr double kCheckLineMm = 100;
inline constexpr double kCheckAcrossLineLeftMm = 30; // the line across: its left end
inline constexpr double kCheckAcrossLineTopMm = 26;  // the top of its tallest ticks
inline constexpr double kCheckDownLineLeftMm = 20;   // the line down: its left edge
inline constexpr double kCheckDownLineTopMm = 40;    // its top end
inline constexpr double kCheckTickMm = 4;            // the tallest tick, every 10 mm
// The smallest printable area that holds the marks apart.
inline constexpr double kCheckPageWidthMm = 140;
inline constexpr double kCheckPageHeightMm = 150;

// Millimetres at the resolution in whole device pixels, rounded as corrected pages are.
int checkPixels(double mm, int dpi);

// The small print: the printer's name, its resolution, the date, where the crosses should be
// on the sheet, the correction the page was printed with and how to measure it.
QStringList checkPageText(const Label& label, const QDate& date);

// The check page for the label's printer, as its correction puts it on paper. Throws Error
// while no printer is known, when its printable area is smaller than the marks need, and when
// its correction would push a mark off the printable area.
PageComposition composeCheckPage(const Label& label, const QDate& date);

} // namespace tessaroo
