// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's picture slots.
#include "ui/SlotTable.h"

namespace tessaroo {

const std::array<SlotRow, kSlotRowCount>& slotTable()
{
    // A model's two panels lie at the same place, so that one shows at a time. The front
    // insert's second view sits lower and further right than its panel's inside: its lower
    // right part is cut off, as it always has been.
    static const std::array<SlotRow, kSlotRowCount> table = {{
        {LabelModel::Cd,
         1,
         "cd1Panel",
         {125, 28, 265, 265},
         "CD 1 - click here to load a picture !",
         "cd1View",
         {2, 2, 261, 261}},
        {LabelModel::Cd,
         2,
         "cd2Panel",
         {125, 28, 265, 265},
         "CD 2 - click here to load a picture !",
         "cd2View",
         {2, 2, 261, 261}},
        {LabelModel::BoxBack,
         1,
         "boxBack1Panel",
         {56, 8, 392, 305},
         "CD BOX - BACK 1 - click here to load a picture !",
         "boxBack1View",
         {2, 2, 388, 301}},
        {LabelModel::BoxBack,
         2,
         "boxBack2Panel",
         {56, 8, 392, 305},
         "CD BOX - BACK 2 - click here to load a picture !",
         "boxBack2View",
         {2, 2, 388, 301}},
        {LabelModel::BoxFront,
         1,
         "boxFront1Panel",
         {123, 24, 267, 264},
         "CD BOX - FRONT 1 - click here to load a picture !",
         "boxFront1View",
         {2, 2, 263, 260}},
        {LabelModel::BoxFront,
         2,
         "boxFront2Panel",
         {123, 24, 267, 264},
         "CD BOX - FRONT 2 - click here to load a picture !",
         "boxFront2View",
         {10, 26, 263, 260}},
    }};
    return table;
}

} // namespace tessaroo
