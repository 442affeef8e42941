// SPDX-License-Identifier: GPL-3.0-or-later
// The printed size of a model's pictures and the conversion of positions in centimetres into
// printer pixels.
#pragma once

#include "model/LabelModels.h"

namespace tessaroo {

// Printed size along one axis: the printer's own pixels per millimetre (pixels / mm) times
// the size in millimetres, formed as (pixels / mm x cm) x 10 and rounded half to even.
// Throws Error when mm is 0.
int printedPixels(double printablePixels, double printableMm, double sizeCm);

// Pixels per centimetre across and down an A4 page whose printable area is the whole page.
// The divisions are multiplications by the reciprocals, as the conversion has always done.
double pixelsPerCmX(double horzRes);
double pixelsPerCmY(double vertRes);

// A position in centimetres in printer pixels, rounded half to even; Error past 32 bits.
int positionPixels(double pixelsPerCm, double positionCm);

} // namespace tessaroo
