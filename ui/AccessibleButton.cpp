// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology sees of the program's own buttons.
#include "ui/AccessibleButton.h"

#include "ui/Controls.h"
#include "ui/SlotButton.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace tessaroo {

namespace {

// A press from assistive technology comes as a call over the accessibility bus, which waits
// for its answer: the command runs once the call is answered, so that a modal window it opens
// does not hold the answer (and the screen reader) until it closes.
class AccessibleButton : public QAccessibleWidget
{
public:
    explicit AccessibleButton(QWidget* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        // A button with a caption and no name of its own is named by its caption.
        if (kind == QAccessible::Name && text.isEmpty()) {
            if (auto* button = qobject_cast<QAbstractButton*>(widget()))
                text = button->text().remove(QLatin1Char('&'));
        }
        return text;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!widget()->isEnabled())
            return;
        QPointer<QWidget> button(widget());
        QMetaObject::invokeMethod(
            button,
            [button] {
                if (auto* slot = qobject_cast<SlotButton*>(button))
                    emit slot->clicked();
                else if (auto* flat = qobject_cast<QAbstractButton*>(button))
                    flat->click();
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return {qobject_cast<SlotButton*>(widget()) ? QStringLiteral("Return")
                                                        : QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

QAccessibleInterface* accessibleButton(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String(SlotButton::staticMetaObject.className()) ||
        className == QLatin1String(FlatButton::staticMetaObject.className()))
        return new AccessibleButton(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void installAccessibleButtons()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleButton);
        return true;
    }();
    (void)installed;
}

} // namespace tessaroo
