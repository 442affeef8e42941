// SPDX-License-Identifier: GPL-3.0-or-later
// The label models.
#include "model/LabelModels.h"

namespace tessaroo {

const std::array<LabelModelRow, kLabelModelCount>& labelModelTable()
{
    // The rows must stay in enumerator order, because labelModelRow indexes this table by the
    // enumerator's value. A row out of order would give one model another model's text, size and
    // editor placement.
    static const std::array<LabelModelRow, kLabelModelCount> table = {{
        {LabelModel::Cd, kModelCd, {12.0, 12.0}, {QRect(40, 1, 450, 450), true, 2}},
        {LabelModel::BoxBack, kModelBoxBack, {15.1, 11.9}, {QRect(8, 24, 505, 409), false, 1}},
        {LabelModel::BoxFront, kModelBoxFront, {12.1, 12.0}, {QRect(40, 2, 450, 450), false, 1}},
    }};
    return table;
}

const LabelModelRow& labelModelRow(LabelModel model)
{
    return labelModelTable()[size_t(model)];
}

const QString& labelModelText(LabelModel model)
{
    return labelModelRow(model).text;
}

std::optional<LabelModel> labelModelFromText(QStringView text)
{
    for (const LabelModelRow& row : labelModelTable()) {
        // The comparison is exact, so "cd", or a name with trailing spaces, finds no model and
        // gives none.
        if (text == row.text)
            return row.model;
    }
    return std::nullopt;
}

PhysicalSize modelSize(LabelModel model)
{
    return labelModelRow(model).size;
}

} // namespace tessaroo
