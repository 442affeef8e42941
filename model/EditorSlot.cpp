// SPDX-License-Identifier: GPL-3.0-or-later
// Which picture slot the text editor works on, and how the editor shows it.
#include "model/EditorSlot.h"

namespace tessaroo {

std::optional<EditorSlot> editorSlot(QStringView model, QStringView currentPicture)
{
    // A model text that names no model gives no slot.
    const std::optional<LabelModel> label = labelModelFromText(model);
    if (!label)
        return std::nullopt;
    int picture = 0;
    // Only these two exact texts name a picture, so "image 1" gives no slot.
    if (currentPicture == u"Image 1")
        picture = 1;
    else if (currentPicture == u"Image 2")
        picture = 2;
    else
        return std::nullopt;
    // The view, the CD mask and the line gap come from the model's row.
    const EditorPlacement& editor = labelModelRow(*label).editor;
    return EditorSlot{*label, picture, editor.view, editor.cdMask, editor.bodyLineGap};
}

QString jpegRefusal(const EditorSlot& slot)
{
    // Only picture 2 of the box back names the converter with a capital letter.
    const bool capital = slot.model == LabelModel::BoxBack && slot.picture == 2;
    return QStringLiteral("Your picture must be a [BITMAP] file !") + QChar(13) +
           QStringLiteral("Convert your [JPG] with ") +
           (capital ? QStringLiteral("[Converter]") : QStringLiteral("[converter]"));
}

} // namespace tessaroo
