// SPDX-License-Identifier: GPL-3.0-or-later
// Every modal interaction of the program (message boxes, the error report, the common
// dialogs, modal windows) and the printer object, behind one interface so that tests can
// script them and run whole handlers headless.
#pragma once

#include "printing/FileChooser.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace tessaroo {

class Printer;

class Platform : public FileChooser
{
public:
    virtual ~Platform() = default;

    // A plain message box with an OK button, titled with the application title.
    virtual void showMessage(const QString& text) = 0;
    // The application's error report: an error that ended a handler.
    virtual void reportError(const QString& text) = 0;

    // The common dialogs. An empty optional means the user cancelled.
    std::optional<QString> fileDialog(const FileDialogRequest& request) override = 0;
    // The system print dialog for the current printer; on confirmation the printer and the
    // settings chosen in it become the printer object's current ones.
    virtual bool printDialog() = 0;
    virtual std::optional<QColor> colorDialog(const QColor& initial) = 0;

    // Shows one of the program's own windows modally and returns when it is hidden.
    virtual void showModal(QWidget& window) = 0;

    // Lets pending user-interface events run once.
    virtual void processMessages() = 0;

    virtual Printer& printer() = 0;
};

// The platform in use. The program installs the Qt platform at start; tests install a double.
Platform& platform();
void setPlatform(Platform* platform);

// Runs one handler as the application would: an Error escaping it is shown through the
// error report, an Abort ends it silently, and the program goes on.
void runHandler(const std::function<void()>& handler);

// Wraps a member handler for connect(): guarded(this, &MainWindow::print).
template <class Obj> auto guarded(Obj* object, void (Obj::*handler)())
{
    return [object, handler] { runHandler([&] { (object->*handler)(); }); };
}

} // namespace tessaroo
