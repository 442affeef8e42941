// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's picture slots, one row each: the model and picture the slot holds, its
// panel in the picture area with the caption seen while it is empty, and its picture view in
// the panel. The panels, the picture switches, the model switch and the rule that shows one
// slot at a time all come from this table.
#pragma once

#include "model/LabelModels.h"

#include <QRect>
#include <array>

namespace tessaroo {

struct SlotRow
{
    LabelModel model;
    int picture; // 1 or 2
    const char* panelName;
    QRect panelPlace; // in the picture area
    const char* caption;
    const char* viewName;
    QRect viewPlace; // in the panel
};

inline constexpr size_t kSlotRowCount = size_t(kLabelModelCount) * kPicturesPerModel;

// Every model's picture 1 and picture 2, in the order of the model list.
const std::array<SlotRow, kSlotRowCount>& slotTable();

} // namespace tessaroo
