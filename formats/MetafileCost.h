// SPDX-License-Identifier: GPL-3.0-or-later
// The work a metafile's drawing gives a raster painter, measured once at load by playing it
// onto a device that draws nothing.
#pragma once

#include <QSize>

namespace tessaroo {

class VectorPicture;

// The painter's work on an outline grows with its edges times the rows each crosses: a path of
// 300,000 points whose every edge spans the picture takes seconds at the size of a slot. The
// measure is that sum (a stroked outline counting three times, for the outline of its pen) at
// the size the program shows a picture on screen.
constexpr double kMaxMetafileEdgeRows = 30'000'000;
constexpr int kMetafileShownSide = 480;

// Throws Error with a message for the user when drawing the picture at kMetafileShownSide on
// its longer side passes kMaxMetafileEdgeRows.
void checkDrawingCost(const VectorPicture& picture);

} // namespace tessaroo
