// SPDX-License-Identifier: GPL-3.0-or-later
// The label models, one row each: the text that names the model, the physical size of its
// two pictures and how the text editor shows them.
#pragma once

#include <QRect>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace tessaroo {

// A new model is a new enumerator here and its row in labelModelTable().
enum class LabelModel { Cd, BoxBack, BoxFront };
inline constexpr int kLabelModelCount = 3;

// Every model has two pictures, picture 1 and picture 2.
inline constexpr int kPicturesPerModel = 2;

inline const QString kModelCd = QStringLiteral("CD");
inline const QString kModelBoxBack = QStringLiteral("CD BOX - BACK");
inline const QString kModelBoxFront = QStringLiteral("CD BOX - FRONT");

// Physical size of both pictures of a model, in centimetres.
struct PhysicalSize
{
    double widthCm;
    double heightCm;
};

// How the text editor shows a picture of the model.
struct EditorPlacement
{
    QRect view;      // the editor's picture view inside its frame
    bool cdMask;     // the picture is cut to the shape of a CD
    int bodyLineGap; // extra pixels between body lines
};

struct LabelModelRow
{
    LabelModel model;
    QString text; // as the model list shows it and parameter files name it
    PhysicalSize size;
    EditorPlacement editor;
};

// Every model in the order of the model list: a model's row is at its own index.
const std::array<LabelModelRow, kLabelModelCount>& labelModelTable();
const LabelModelRow& labelModelRow(LabelModel model);

// The text that names a model.
const QString& labelModelText(LabelModel model);

// The model named by the exact, case-sensitive text; none for any other text.
std::optional<LabelModel> labelModelFromText(QStringView text);

PhysicalSize modelSize(LabelModel model);

} // namespace tessaroo
