// SPDX-License-Identifier: GPL-3.0-or-later
// The "Printing ..." wait window.
#include "printing/Unit3.h"

#include "platform/Controls.h"
#include "platform/Platform.h"
#include "platform/Printer.h"

#include <QLabel>
#include <QPainter>

namespace tessaroo {

TForm3::TForm3(QWidget* parent)
    : TForm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Printing ..."));
    setClientSize(203, 71);
    Panel4 = place(new TPanel(this), 8, 5, 34, 31);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setBevels(TPanel::Bevel::None, TPanel::Bevel::None);
    Image1 = place(new TImage(Panel4), 0, 0, 34, 31);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPicture(Picture::fromImage(printerPicture()));
    StaticText1 = place(new QLabel(QStringLiteral("Please Wait ... "), this), 72, 13, 89, 17);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    // The timer runs whether or not the window is shown; the print command only shows it.
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, guarded(this, &TForm3::Timer1Timer));
    Timer1.start();
}

void TForm3::Timer1Timer()
{
    if (!platform().printer().printing())
        hide();
}

QImage TForm3::printerPicture()
{
    QImage image(34, 31, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white); // the sheet coming out
    p.drawRect(QRectF(9.5, 1.5, 15, 12));
    p.setBrush(QColor(170, 170, 180)); // the body
    p.drawRoundedRect(QRectF(2.5, 10.5, 29, 13), 2, 2);
    p.setBrush(QColor(110, 110, 120)); // the tray
    p.drawRect(QRectF(6.5, 23.5, 21, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 180, 0)); // the power light
    p.drawEllipse(QRectF(25, 13, 3, 3));
    return image;
}

} // namespace tessaroo
