// SPDX-License-Identifier: GPL-3.0-or-later
// Every modal interaction of the program (message boxes, the error report, the common
// dialogs, modal windows) behind one interface, so that tests can script them and run whole
// handlers headless. The owner of the windows hands each window the platform it uses.
#pragma once

#include "printing/FileChooser.h"
#include "printing/LongWork.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace tessaroo {

class Platform : public FileChooser, public LongWork
{
public:
    virtual ~Platform() = default;

    // A plain message box with an OK button, titled with the application title.
    virtual void showMessage(const QString& text) = 0;
    // The application's error report: an error that ended a handler.
    virtual void reportError(const QString& text) = 0;

    // The common dialogs. An empty optional means the user cancelled.
    std::optional<QString> fileDialog(const FileDialogRequest& request) override = 0;
    // The system print dialog for the program's current printer; on confirmation the printer
    // and the settings chosen in it become the printer object's current ones.
    virtual bool printDialog() = 0;
    virtual std::optional<QColor> colorDialog(const QColor& initial) = 0;

    // Shows one of the program's own windows modally and returns when it is hidden.
    virtual void showModal(QWidget& window) = 0;

    // Lets pending user-interface events run once.
    virtual void processMessages() = 0;

    // The wait cursor over the whole program while long work runs on the window's thread.
    // Calls nest; use WaitCursor rather than calling these directly.
    virtual void beginWaitCursor() = 0;
    virtual void endWaitCursor() = 0;

    // The printer's long work (writing a job's page), on a worker thread while the windows
    // stay drawn and take no input (runWithInputHeld).
    void runLongWork(const std::function<void()>& work) override;

    // Runs one handler as the application would: an Error escaping it is shown through the
    // error report, an Abort ends it silently, and the program goes on.
    void run(const std::function<void()>& handler);
};

// Shows the wait cursor for the life of the object. An error thrown through it takes the
// cursor away before it is reported; a message shown in its scope needs end() first, so that
// the user never sees a wait cursor over a message.
class WaitCursor
{
public:
    explicit WaitCursor(Platform& platform) : m_platform(platform) { m_platform.beginWaitCursor(); }
    ~WaitCursor() { end(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void end()
    {
        if (m_on) {
            m_on = false;
            m_platform.endWaitCursor();
        }
    }

private:
    Platform& m_platform;
    bool m_on = true;
};

// Wraps a member handler of a window for connect(), run through the window's platform:
// guarded(this, &MainWindow::print).
template <class Obj> auto guarded(Obj* object, void (Obj::*handler)())
{
    return [object, handler] { object->platform().run([&] { (object->*handler)(); }); };
}

} // namespace tessaroo
