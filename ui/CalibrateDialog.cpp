// SPDX-License-Identifier: GPL-3.0-or-later
// The "Calibrate" dialog of the calibration print.
#include "printing/Unit2.h"

#include "app/Forms.h"
#include "app/Unit1.h"
#include "platform/Controls.h"
#include "platform/Platform.h"
#include "printing/Unit3.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace tessaroo {

namespace {

// The platform's own text for a standard button, as its dialogs show it.
QString standardText(QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox box(which);
    return box.button(which)->text();
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : TForm(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                        Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Calibrate"));
    setClientSize(274, 206);

    Panel4 = place(new TPanel(this), 8, 4, 34, 31);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setBevels(TPanel::Bevel::None, TPanel::Bevel::None);
    Image1 = place(new TImage(Panel4), 0, 0, 34, 31);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPicture(Picture::fromImage(TForm3::printerPicture()));

    StaticText2 = new QLabel(QStringLiteral("Calibrate printer"), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->move(128, 16);
    StaticText2->adjustSize();
    QPalette blue = StaticText2->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    StaticText2->setPalette(blue);

    Panel1 = place(new TPanel(this), 8, 48, 89, 153);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setColor(Qt::white);
    Panel1->setBevels(TPanel::Bevel::None, TPanel::Bevel::Raised);
    auto square = [this](const char* name, int top) {
        auto* label = place(new QLabel(Panel1), 24, top, 41, 41);
        label->setObjectName(QLatin1String(name));
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        return label;
    };
    StaticText1 = square("StaticText1", 24);
    StaticText4 = square("StaticText4", 80);

    // The spaces push the last sentence onto lines of its own.
    StaticText3 = place(
        new QLabel(QStringLiteral("Calibrate your printer ... This step is necessary to print "
                                  "with precision on your page.") +
                       QString(61, QLatin1Char(' ')) +
                       QStringLiteral("With a CD ( squares must be center ) ..."),
                   this),
        112, 48, 153, 121);
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    StaticText3->setWordWrap(true);
    StaticText3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BitBtn2 = place(new QPushButton(standardText(QDialogButtonBox::No), this), 112, 176, 75, 25);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    BitBtn1 = place(new QPushButton(standardText(QDialogButtonBox::Ok), this), 192, 176, 75, 25);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Enter answers with the focused button, OK when no button has the focus.
    BitBtn1->setAutoDefault(true);
    BitBtn2->setAutoDefault(true);
    BitBtn1->setDefault(true);
    setFocusProxy(BitBtn1);
    // Either button answers, then closes the dialog.
    connect(BitBtn1, &QPushButton::clicked, this, guarded(this, &TForm2::BitBtn1Click));
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::Close);
    connect(BitBtn2, &QPushButton::clicked, this, guarded(this, &TForm2::BitBtn2Click));
    connect(BitBtn2, &QPushButton::clicked, this, &TForm2::Close);
}

void TForm2::BitBtn1Click()
{
    Form1->CalibrationConfirmed = true;
}

void TForm2::BitBtn2Click()
{
    Form1->CalibrationConfirmed = false;
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        BitBtn2->click();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BitBtn1->click();
        break;
    default:
        TForm::keyPressEvent(event);
    }
}

} // namespace tessaroo
