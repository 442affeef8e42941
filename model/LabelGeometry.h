// SPDX-License-Identifier: GPL-3.0-or-later
// Label models, the printed size of their pictures and the conversion of positions in
// centimetres into printer pixels.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace tessaroo {

enum class LabelModel { Cd, BoxBack, BoxFront };

inline const QString kModelCd = QStringLiteral("CD");
inline const QString kModelBoxBack = QStringLiteral("CD BOX - BACK");
inline const QString kModelBoxFront = QStringLiteral("CD BOX - FRONT");

// The text that names a model.
const QString& labelModelText(LabelModel model);

// The model named by the exact, case-sensitive text; none for any other text.
std::optional<LabelModel> labelModelFromText(QStringView text);

// Physical size of both pictures of a model, in centimetres.
struct PhysicalSize
{
    double widthCm;
    double heightCm;
};
PhysicalSize modelSize(LabelModel model);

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
