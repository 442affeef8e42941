// SPDX-License-Identifier: GPL-3.0-or-later
// Label models, printed sizes and position conversion.
#include "model/LabelGeometry.h"

#include "formats/Error.h"
#include "model/NumberText.h"

namespace tessaroo {

const QString& labelModelText(LabelModel model)
{
    switch (model) {
    case LabelModel::BoxBack:
        return kModelBoxBack;
    case LabelModel::BoxFront:
        return kModelBoxFront;
    case LabelModel::Cd:
        break;
    }
    return kModelCd;
}

std::optional<LabelModel> labelModelFromText(QStringView text)
{
    if (text == kModelCd)
        return LabelModel::Cd;
    if (text == kModelBoxBack)
        return LabelModel::BoxBack;
    if (text == kModelBoxFront)
        return LabelModel::BoxFront;
    return std::nullopt;
}

PhysicalSize modelSize(LabelModel model)
{
    switch (model) {
    case LabelModel::Cd:
        return {12.0, 12.0};
    case LabelModel::BoxBack:
        return {15.1, 11.9};
    case LabelModel::BoxFront:
        return {12.1, 12.0};
    }
    return {0, 0};
}

int printedPixels(double printablePixels, double printableMm, double sizeCm)
{
    if (printableMm == 0)
        throw Error(QStringLiteral("Floating point division by zero (the printable size is 0 mm)"));
    const double perMm = printablePixels / printableMm;
    return roundHalfEvenToInt32((perMm * sizeCm) * 10);
}

double pixelsPerCmX(double horzRes)
{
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
