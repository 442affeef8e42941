// SPDX-License-Identifier: GPL-3.0-or-later
// A picture slot's view as a button.
#include "ui/SlotButton.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace tessaroo {

namespace {

// What assistive technology sees of a slot: a button, named by the caption or the file (the
// widget's accessible name), that it can press.
class SlotAccessible : public QAccessibleWidget
{
public:
    explicit SlotAccessible(SlotButton* slot) : QAccessibleWidget(slot, QAccessible::Button) {}

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<SlotButton*>(widget())->pressLater();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return {QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

QAccessibleInterface* slotAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(SlotButton::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new SlotAccessible(static_cast<SlotButton*>(object));
    return nullptr;
}

} // namespace

SlotButton::SlotButton(QWidget* parent) : PictureView(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(slotAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
}

void SlotButton::pressLater()
{
    QPointer<SlotButton> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                emit self->clicked();
        },
        Qt::QueuedConnection);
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
    if (!hasFocus())
        return;
    // The focus shows as a frame inside the slot's edge, over the picture or the caption.
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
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
