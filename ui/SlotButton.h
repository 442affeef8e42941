// SPDX-License-Identifier: GPL-3.0-or-later
// A picture slot's view as a button: it shows the slot's picture, takes the keyboard focus,
// and Enter, Space, a click or assistive technology's press action (ui/AccessibleButton) asks
// for a picture.
#pragma once

#include "ui/Controls.h"

namespace tessaroo {

class SlotButton : public PictureView
{
    Q_OBJECT
public:
    explicit SlotButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace tessaroo
