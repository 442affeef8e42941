// SPDX-License-Identifier: GPL-3.0-or-later
// Which picture slot the text editor works on, and how the editor shows it.
#include "model/EditorSlot.h"

namespace tessaroo {

std::optional<EditorSlot> editorSlot(QStringView model, QStringView currentPicture)
{
    const std::optional<LabelModel> label = labelModelFromText(model);
    if (!label)
        return std::nullopt;
    int picture = 0;
    if (currentPicture == u"Image 1")
        picture = 1;
    else if (currentPicture == u"Image 2")
        picture = 2;
    else
        return std::nullopt;
    switch (*label) {
    case LabelModel::Cd:
        return EditorSlot{*label, picture, QRect(40, 1, 450, 450), true, 2};
    case LabelModel::BoxBack:
        return EditorSlot{*label, picture, QRect(8, 24, 505, 409), false, 1};
    case LabelModel::BoxFront:
        return EditorSlot{*label, picture, QRect(40, 2, 450, 450), false, 1};
    }
    return std::nullopt;
}

QString jpegRefusal(const EditorSlot& slot)
{
    const bool capital = slot.model == LabelModel::BoxBack && slot.picture == 2;
    return QStringLiteral("Your picture must be a [BITMAP] file !") + QChar(13) +
           QStringLiteral("Convert your [JPG] with ") +
           (capital ? QStringLiteral("[Converter]") : QStringLiteral("[converter]"));
}

} // namespace tessaroo
