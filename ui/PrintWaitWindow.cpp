// SPDX-License-Identifier: GPL-3.0-or-later
// The "Printing ..." wait window.
#include "ui/PrintWaitWindow.h"

#include "printing/Printer.h"
#include "ui/Controls.h"
#include "ui/Platform.h"

#include <QLabel>
#include <QPainter>

namespace tessaroo {

// Lays the window out at fixed sizes and places, the picture inside a bevel panel with no bevels.
// The jobEnded connection goes through guarded, so an error or abort in hideWhenIdle is handled by
// the platform's run rather than escaping into Qt's signal dispatch.
PrintWaitWindow::PrintWaitWindow(Platform& platform, Printer& printer, QWidget* parent)
    : AppWindow(platform, parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_printer(printer)
{
    setObjectName(QStringLiteral("PrintWaitWindow"));
    setWindowTitle(QStringLiteral("Printing ..."));
    setOuterSize(203, 71);
    m_printerIconPanel = place(new BevelPanel(this), 8, 5, 34, 31);
    m_printerIconPanel->setObjectName(QStringLiteral("printerIconPanel"));
    m_printerIconPanel->setBevels(BevelPanel::Bevel::None, BevelPanel::Bevel::None);
    m_printerIcon = place(new PictureView(m_printerIconPanel), 0, 0, 34, 31);
    m_printerIcon->setObjectName(QStringLiteral("printerIcon"));
    m_printerIcon->setPicture(Picture::fromImage(printerPicture()));
    m_waitLabel = place(new QLabel(QStringLiteral("Please Wait ... "), this), 72, 13, 89, 17);
    m_waitLabel->setObjectName(QStringLiteral("waitLabel"));
    // The printer tells when a job ends, whoever began it; the print command only shows the
    // window.
    connect(&m_printer, &Printer::jobEnded, this, guarded(this, &PrintWaitWindow::hideWhenIdle));
}

void PrintWaitWindow::hideWhenIdle()
{
    // A job that ends while the printer still reports printing leaves the window shown; it hides
    // only once printing() is false.
    if (!m_printer.printing())
        hide();
}

QImage PrintWaitWindow::printerPicture()
{
    // Drawn at 34×31, the size of the icon panel and view, on a transparent ground; the half-pixel
    // coordinates put the one-pixel outlines on pixel centres, so they stay sharp under
    // antialiasing.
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
    // The power light is filled without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 180, 0)); // the power light
    p.drawEllipse(QRectF(25, 13, 3, 3));
    return image;
}

} // namespace tessaroo
