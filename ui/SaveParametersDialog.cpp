// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that saves the printing parameters.
#include "params/Unit5.h"

#include "app/Forms.h"
#include "app/Unit1.h"
#include "params/ParameterFile.h"
#include "platform/Platform.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace tessaroo {

namespace {

// Two drive icons, one above the other.
QImage drivesPicture(const QStyle& style)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QIcon drive = style.standardIcon(QStyle::SP_DriveHDIcon);
    p.drawPixmap(0, 0, drive.pixmap(24, 16));
    p.drawPixmap(6, 16, drive.pixmap(24, 16));
    return image;
}

} // namespace

TForm5::TForm5(QWidget* parent)
    : TForm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Save : CD"));
    setClientSize(289, 167);

    Image1 = place(new TImage(this), 8, 8, 32, 32);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(Qt::ArrowCursor);
    Image1->setPicture(Picture::fromImage(drivesPicture(*style())));

    StaticText2 = place(new QLabel(QStringLiteral("Save your actual printing parameters. Save "
                                                  "parameters for the current model."),
                                   this),
                        48, 8, 233, 30);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setWordWrap(true);

    StaticText3 = place(new QLabel(QStringLiteral("Path :"), this), 8, 48, 40, 14);
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    QFont underlined = StaticText3->font();
    underlined.setUnderline(true);
    StaticText3->setFont(underlined);

    Label1 = place(new QLabel(this), 8, 64, 273, 14);
    Label1->setObjectName(QStringLiteral("Label1"));
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blue);

    StaticText1 = place(new QLabel(QStringLiteral("Save as ..."), this), 8, 86, 80, 14);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));

    Edit1 = place(new TEdit(this), 8, 102, 273, 21);
    Edit1->setObjectName(QStringLiteral("Edit1"));

    BitBtn2 = place(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                    QStringLiteral("Cancel"), this),
                    125, 134, 75, 25);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = place(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                                    QStringLiteral("OK"), this),
                    206, 134, 75, 25);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    setTabOrder(Edit1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);

    connect(BitBtn1, &QPushButton::clicked, this, guarded(this, &TForm5::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, guarded(this, &TForm5::BitBtn2Click));
    connect(Edit1, &QLineEdit::returnPressed, BitBtn1, &QPushButton::click);
}

void TForm5::BitBtn1Click()
{
    const QString path = Form1->ProgramDir + Edit1->text() + kParameterFileExtension;
    runHandler([&] { writeParameterFile(path, Memo1); });
    Close();
}

void TForm5::BitBtn2Click()
{
    Close();
}

void TForm5::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    Edit1->setFocus();
}

void TForm5::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        BitBtn2->click();
    else
        TForm::keyPressEvent(event);
}

} // namespace tessaroo
