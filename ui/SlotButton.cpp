// SPDX-License-Identifier: GPL-3.0-or-later
// A picture slot's view as a button.
#include "ui/SlotButton.h"

#include "ui/AccessibleButton.h"

#include <QKeyEvent>
#include <QPainter>

namespace tessaroo {

SlotButton::SlotButton(QWidget* parent) : PictureView(parent)
{
    installAccessibleButtons();
    setFocusPolicy(Qt::StrongFocus);
}

void SlotButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->modifiers() & ~Qt::KeypadModifier) {
            PictureView::keyPressEvent(event);
            return;
        }
        event->accept();
        emit clicked();
        return;
    default:
        PictureView::keyPressEvent(event);
    }
}

void SlotButton::paintEvent(QPaintEvent* event)
{
    PictureView::paintEvent(event);
    // The focus shows as a frame inside the slot's edge, over the picture or the caption.
    paintKeyboardFocus(*this);
}

void SlotButton::focusInEvent(QFocusEvent* event)
{
    PictureView::focusInEvent(event);
    update();
}

void SlotButton::focusOutEvent(QFocusEvent* event)
{
    PictureView::focusOutEvent(event);
    update();
}

} // namespace tessaroo
