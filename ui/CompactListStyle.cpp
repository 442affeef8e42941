// SPDX-License-Identifier: GPL-3.0-or-later
// The narrow drop-down lists' look.
#include "ui/CompactListStyle.h"

#include <QStyleOptionComplex>

namespace tessaroo {

// Over the program's default style, so that the lists look like every other control.
CompactListStyle::CompactListStyle() = default;

QRect CompactListStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl part, const QWidget* widget) const
{
    if (control != CC_ComboBox)
        return QProxyStyle::subControlRect(control, option, part, widget);
    // The box is 21 pixels high and the text one line: a third of the usual arrow width and
    // the frame's two pixels leave the rest to the text.
    const QRect r = option->rect;
    const QRect arrow(r.right() - kArrowWidth + 1, r.top(), kArrowWidth, r.height());
    switch (part) {
    case SC_ComboBoxArrow:
        return visualRect(option->direction, r, arrow);
    case SC_ComboBoxEditField:
        return visualRect(option->direction, r,
                          QRect(r.left() + 2, r.top() + 2, arrow.left() - r.left() - 3,
                                r.height() - 4));
    default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

} // namespace tessaroo
