// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the main window's narrow drop-down lists: a slim arrow button, so that the
// longest model name shows whole in 105 pixels.
#pragma once

#include <QProxyStyle>

namespace tessaroo {

class CompactListStyle : public QProxyStyle
{
public:
    // The width of the arrow button, frame included.
    static constexpr int kArrowWidth = 14;
    CompactListStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl part, const QWidget* widget) const override;
};

} // namespace tessaroo
