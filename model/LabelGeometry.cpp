// SPDX-License-Identifier: GPL-3.0-or-later
// Printed sizes and position conversion.
#include "model/LabelGeometry.h"

#include "formats/Error.h"
#include "model/NumberText.h"

namespace tessaroo {

int printedPixels(double printablePixels, double printableMm, double sizeCm)
{
    if (printableMm == 0)
        throw Error(QStringLiteral("Floating point division by zero (the printable size is 0 mm)"));
    const double perMm = printablePixels / printableMm;
    // Example: 4800 pixels across 200 mm gives 24 pixels per mm, and a size of 12 cm then gives 24
    // × 12 × 10 = 2880 pixels.
    return roundHalfEvenToInt32((perMm * sizeCm) * 10);
}

double pixelsPerCmX(double horzRes)
{
    // The page is taken as 21 cm across, so 2480 pixels across gives about 118.1 pixels per
    // centimetre.
    return horzRes * (1.0 / 21);
}

double pixelsPerCmY(double vertRes)
{
    return vertRes * (1.0 / 29.7);
}

int positionPixels(double pixelsPerCm, double positionCm)
{
    return roundHalfEvenToInt32(pixelsPerCm * positionCm);
}

} // namespace tessaroo
