// SPDX-License-Identifier: GPL-3.0-or-later
// A top-level window of the program.
#include "ui/AppWindow.h"

#include "ui/Platform.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace tessaroo {

AppWindow::AppWindow(Platform& platform, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_platform(platform)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
}

void AppWindow::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void AppWindow::setOuterSize(int width, int height)
{
    m_outerSize = QSize(width, height);
    setFixedSize(m_outerSize); // until the frame is known
    fitToOuterSize();
}

void AppWindow::fitToOuterSize()
{
    if (!m_outerSize.isValid())
        return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize client = m_outerSize.shrunkBy(frame).expandedTo(QSize(1, 1));
    if (client != size() || minimumSize() != client || maximumSize() != client)
        setFixedSize(client);
}

void AppWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_outerSize.isValid())
        return;
    // The window manager adds its frame after the window is mapped: look again whenever the
    // native window is exposed or moved.
    if (!m_watchingFrame && windowHandle()) {
        windowHandle()->installEventFilter(this);
        m_watchingFrame = true;
    }
    fitToOuterSize();
}

bool AppWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() &&
        (event->type() == QEvent::Expose || event->type() == QEvent::Move ||
         event->type() == QEvent::Resize))
        fitToOuterSize();
    return QWidget::eventFilter(watched, event);
}

void AppWindow::centerOnScreen()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void AppWindow::showModal()
{
    centerOnScreen();
    platform().showModal(*this);
}

void AppWindow::requestClose()
{
    if (m_closing)
        return;
    m_closing = true;
    bool allowed = true;
    platform().run([&] { allowed = canClose(); });
    if (allowed)
        hide();
    m_closing = false;
}

void AppWindow::closeEvent(QCloseEvent* event)
{
    // The title bar's close box: the same rule as requestClose(), and the window is only hidden.
    event->ignore();
    requestClose();
}

} // namespace tessaroo
