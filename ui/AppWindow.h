// SPDX-License-Identifier: GPL-3.0-or-later
// A top-level window of the program: created once, shown and hidden, shown modally through
// the platform, closed through its close query.
#pragma once

#include <QWidget>

namespace tessaroo {

class Platform;

class AppWindow : public QWidget
{
    Q_OBJECT
public:
    // The window's dialogs, messages and handlers go through the platform.
    explicit AppWindow(Platform& platform, QWidget* parent = nullptr,
                       Qt::WindowFlags flags = Qt::Window);

    Platform& platform() const { return m_platform; }

    // Fixes the window's client area.
    void setClientSize(int width, int height);
    // Fixes the window's size with its frame: the client area is what the window manager's
    // frame leaves of it, known once the window is shown.
    void setOuterSize(int width, int height);
    // Centres the window on the screen it is on.
    void centerOnScreen();

    // Shows the window modally (through the platform) and returns once it is hidden.
    void showModal();
    // Asks canClose, then hides the window when it agrees.
    void requestClose();

protected:
    // Runs whenever the window is about to close; false keeps it open.
    virtual bool canClose() { return true; }
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToOuterSize();

    Platform& m_platform;
    bool m_closing = false;
    QSize m_outerSize; // invalid unless setOuterSize chose one
    bool m_watchingFrame = false;
};

} // namespace tessaroo
