// SPDX-License-Identifier: GPL-3.0-or-later
// A top-level window of the program.
#include "ui/AppWindow.h"

#include "ui/Platform.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace tessaroo {

AppWindow::AppWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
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
    runHandler([&] { allowed = canClose(); });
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
