// SPDX-License-Identifier: GPL-3.0-or-later
// A top-level window of the program.
#include "platform/TForm.h"

#include "platform/Platform.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace tessaroo {

TForm::TForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
}

void TForm::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void TForm::centerOnScreen()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TForm::ShowModal()
{
    centerOnScreen();
    platform().showModal(*this);
}

void TForm::Close()
{
    if (m_closing)
        return;
    m_closing = true;
    bool allowed = true;
    runHandler([&] { allowed = FormCloseQuery(); });
    if (allowed)
        hide();
    m_closing = false;
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The title bar's close box: the same rule as Close(), and the window is only hidden.
    event->ignore();
    Close();
}

} // namespace tessaroo
