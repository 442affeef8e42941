// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window.
#include "ui/SplashWindow.h"

#include "ui/Controls.h"
#include "ui/Platform.h"

#include <QPainter>
#include <QRadialGradient>

namespace tessaroo {

// The window is frameless and stays above the other windows.
SplashWindow::SplashWindow(Platform& platform, QWidget* parent)
    : AppWindow(platform, parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashWindow"));
    // The splash only shows: the keyboard stays with the window under it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setClientSize(350, 193);
    // A panel without bevels covers the whole 350×193 client area.
    auto* panel = place(new BevelPanel(this), 0, 0, 350, 193);
    panel->setObjectName(QStringLiteral("titlePanel"));
    panel->setBevels(BevelPanel::Bevel::None, BevelPanel::Bevel::None);
    // The view is sized to the 350×194 picture that titlePicture draws.
    m_titleView = place(new PictureView(panel), 0, 0, 350, 194);
    m_titleView->setObjectName(QStringLiteral("titleView"));
    m_titleView->setCursor(Qt::ArrowCursor);
    m_titleView->setPicture(Picture::fromImage(titlePicture()));
    // A click on the picture hides the splash at once.
    connect(m_titleView, &PictureView::clicked, this, guarded(this, &SplashWindow::titleClicked));
    // The timer is not restarted when the window is shown: the window stays up until the
    // next tick, at most two seconds.
    m_hideTimer.setInterval(2000);
    connect(&m_hideTimer, &QTimer::timeout, this, guarded(this, &SplashWindow::hideTimerFired));
    // The timer is not single-shot, so it goes on firing every two seconds, and each tick hides
    // the window again.
    m_hideTimer.start();
}

void SplashWindow::showSplash()
{
    // The window is centred before it is shown, so it first appears in its final place.
    centerOnScreen();
    show();
    raise();
}

void SplashWindow::hideTimerFired()
{
    hide();
}

void SplashWindow::titleClicked()
{
    hide();
}

QImage SplashWindow::titlePicture()
{
    // The image is opaque; the background gradient below covers every pixel, from dark blue at the
    // top to a lighter blue at the bottom.
    QImage img(350, 194, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 194);
    bg.setColorAt(0, QColor(20, 24, 60));
    bg.setColorAt(1, QColor(70, 90, 160));
    p.fillRect(img.rect(), bg);
    // Each disc is a radial gradient ringed with a thin dark pen, with a hole of 18% of its radius
    // filled in the background's top colour.
    auto disc = [&p](QPointF c, double r) {
        QRadialGradient g(c, r);
        g.setColorAt(0.0, QColor(250, 250, 255));
        g.setColorAt(0.5, QColor(170, 200, 235));
        g.setColorAt(0.8, QColor(230, 180, 240));
        g.setColorAt(1.0, QColor(140, 150, 190));
        p.setPen(QPen(QColor(60, 60, 90), 1));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
        p.setBrush(QColor(20, 24, 60));
        p.drawEllipse(c, r * 0.18, r * 0.18);
    };
    // The smaller disc is drawn second, so it overlaps the larger one. The larger disc, at centre
    // 270 with radius 62, spans x 208–332.
    disc(QPointF(270, 110), 62);
    disc(QPointF(215, 135), 45);
    p.setPen(Qt::white);
    // If the system lacks DejaVu Sans, Qt substitutes another family.
    QFont title(QStringLiteral("DejaVu Sans"), 30, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(16, 30, 240, 50), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tessaroo"));
    QFont sub(QStringLiteral("DejaVu Sans"), 10);
    p.setFont(sub);
    p.drawText(QRect(18, 82, 220, 20), Qt::AlignLeft,
               QStringLiteral("CD labels and CD case inserts"));
    p.drawText(QRect(18, 160, 220, 20), Qt::AlignLeft, QStringLiteral("Version 4.0 B"));
    return img;
}

} // namespace tessaroo
