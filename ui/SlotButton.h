// SPDX-License-Identifier: GPL-3.0-or-later
// A picture slot's view as a button: it shows the slot's picture, takes the keyboard focus,
// and Enter, Space, a click or assistive technology's press action asks for a picture.
#pragma once

#include "ui/Controls.h"

namespace tessaroo {

class SlotButton : public PictureView
{
    Q_OBJECT
public:
    explicit SlotButton(QWidget* parent = nullptr);

    // Asks for a picture as a click does, once the present event is handled: the open
    // dialog's own loop must not run inside assistive technology's call.
    void pressLater();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace tessaroo
