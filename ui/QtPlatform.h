// SPDX-License-Identifier: GPL-3.0-or-later
// The platform of the running program: Qt's message boxes and common dialogs, modal windows
// with their own event loop, and the print dialog for the CUPS printer object.
#pragma once

#include "printing/QtPrinter.h"
#include "ui/Platform.h"

namespace tessaroo {

// Names the application to the desktop (program name, desktop entry). No display name is set:
// the window manager would append it to every caption.
void configureApplication();

// Gives every window the program's icon. The main window sets it after its first paint:
// drawing the icon from its SVG at the sizes the window manager takes costs more than a
// quarter of a bare window's start-up.
void setProgramIcon();

// Shows the window application-modal with a local event loop, as the window system does, and
// returns once the window is hidden.
void runModalLoop(QWidget& window);

class QtPlatform : public Platform
{
public:
    // The print dialog works on the printer, which asks its file names through this platform.
    explicit QtPlatform(QtPrinter& printer) : m_printer(printer)
    {
        m_printer.setFileChooser(this);
        m_printer.setLongWork(this);
    }

    void showMessage(const QString& text) override;
    void reportError(const QString& text) override;
    std::optional<QString> fileDialog(const FileDialogRequest& request) override;
    bool printDialog() override;
    std::optional<QColor> colorDialog(const QColor& initial) override;
    void showModal(QWidget& window) override;
    void processMessages() override;
    void beginWaitCursor() override;
    void endWaitCursor() override;

private:
    QtPrinter& m_printer;
};

} // namespace tessaroo
