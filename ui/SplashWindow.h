// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window: the title picture, shown over the main window for at most two seconds.
#pragma once

#include "ui/AppWindow.h"

#include <QTimer>

namespace tessaroo {

class PictureView;

class SplashWindow : public AppWindow
{
    Q_OBJECT
public:
    explicit SplashWindow(Platform& platform, QWidget* parent = nullptr);

    // 2000 ms, running from creation to the end of the run.
    const QTimer& hideTimer() const { return m_hideTimer; }

    // Shows the window, not modal.
    void showSplash();
    void hideTimerFired();
    void titleClicked();

    // The title picture: product name and CDs.
    static QImage titlePicture();

private:
    PictureView* m_titleView;
    QTimer m_hideTimer;
};

} // namespace tessaroo
