// SPDX-License-Identifier: GPL-3.0-or-later
// Which picture slot the text editor works on, and how the editor shows it.
#pragma once

#include "model/LabelModels.h"

#include <QRect>
#include <optional>

namespace tessaroo {

struct EditorSlot
{
    LabelModel model;
    int picture;     // 1 or 2
    QRect placement; // the editor's picture view inside its frame
    bool cdMask;     // the picture is cut to the shape of a CD
    int bodyLineGap; // extra pixels between body lines
};

// The slot named by the main window's model text and current-picture text ("Image 1",
// "Image 2"), both compared exactly; none for any other text.
std::optional<EditorSlot> editorSlot(QStringView model, QStringView currentPicture);

// The message that refuses a JPEG picture. Its two lines are parted by a lone carriage return.
QString jpegRefusal(const EditorSlot& slot);

} // namespace tessaroo
