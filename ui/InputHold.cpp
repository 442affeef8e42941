// SPDX-License-Identifier: GPL-3.0-or-later
// Long work with the input held back.
#include "ui/InputHold.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <memory>

namespace tessaroo {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Drops the user's input to every window but a modal one opened while it is installed.
class InputHold : public QObject
{
public:
    InputHold() : m_modalBefore(QApplication::activeModalWidget())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputHold() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!isUserInput(event->type()) || inModalOpenedSince(receiver))
            return false;
        // Ignored as well as filtered: a window asked to close stays, a drop is refused.
        event->ignore();
        return true;
    }

private:
    bool inModalOpenedSince(QObject* receiver) const
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_modalBefore)
            return false;
        QWidget* widget = qobject_cast<QWidget*>(receiver);
        if (!widget) {
            if (auto* window = qobject_cast<QWindow*>(receiver)) {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->windowHandle() == window)
                        widget = top;
                }
            }
        }
        return widget && widget->window() == modal;
    }

    QPointer<QWidget> m_modalBefore;
};

} // namespace

void runWithInputHeld(const std::function<void()>& work)
{
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    {
        InputHold hold;
        QEventLoop loop;
        // Queued to this thread: a worker that ends before the loop runs still ends it.
        QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit,
                         Qt::QueuedConnection);
        worker->start();
        loop.exec();
    }
    // The loop also ends when the program is asked to quit; the work is finished all the same.
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tessaroo
