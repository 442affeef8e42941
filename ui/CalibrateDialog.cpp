// SPDX-License-Identifier: GPL-3.0-or-later
// The "Calibrate" dialog of the calibration print.
#include "ui/CalibrateDialog.h"

#include "ui/Controls.h"
#include "ui/Platform.h"
#include "ui/PrintWaitWindow.h"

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

CalibrateDialog::CalibrateDialog(Platform& platform, QWidget* parent)
    : AppWindow(platform, parent,
                Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                    Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("CalibrateDialog"));
    setWindowTitle(QStringLiteral("Calibrate"));
    setClientSize(274, 206);

    printerIconPanel = place(new BevelPanel(this), 8, 4, 34, 31);
    printerIconPanel->setObjectName(QStringLiteral("printerIconPanel"));
    printerIconPanel->setBevels(BevelPanel::Bevel::None, BevelPanel::Bevel::None);
    printerIcon = place(new PictureView(printerIconPanel), 0, 0, 34, 31);
    printerIcon->setObjectName(QStringLiteral("printerIcon"));
    printerIcon->setPicture(Picture::fromImage(PrintWaitWindow::printerPicture()));

    titleLabel = new QLabel(QStringLiteral("Calibrate printer"), this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->move(128, 16);
    titleLabel->adjustSize();
    QPalette blue = titleLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    titleLabel->setPalette(blue);

    squaresPanel = place(new BevelPanel(this), 8, 48, 89, 153);
    squaresPanel->setObjectName(QStringLiteral("squaresPanel"));
    squaresPanel->setColor(Qt::white);
    squaresPanel->setBevels(BevelPanel::Bevel::None, BevelPanel::Bevel::Raised);
    auto square = [this](const char* name, int top) {
        auto* label = place(new QLabel(squaresPanel), 24, top, 41, 41);
        label->setObjectName(QLatin1String(name));
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        return label;
    };
    topSquare = square("topSquare", 24);
    bottomSquare = square("bottomSquare", 80);

    // The spaces push the last sentence onto lines of its own.
    instructionsLabel = place(
        new QLabel(QStringLiteral("Calibrate your printer ... This step is necessary to print "
                                  "with precision on your page.") +
                       QString(61, QLatin1Char(' ')) +
                       QStringLiteral("With a CD ( squares must be center ) ..."),
                   this),
        112, 48, 153, 121);
    instructionsLabel->setObjectName(QStringLiteral("instructionsLabel"));
    instructionsLabel->setWordWrap(true);
    instructionsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    noButton = place(new QPushButton(standardText(QDialogButtonBox::No), this), 112, 176, 75, 25);
    noButton->setObjectName(QStringLiteral("noButton"));
    noButton->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    okButton = place(new QPushButton(standardText(QDialogButtonBox::Ok), this), 192, 176, 75, 25);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Enter answers with the focused button, OK when no button has the focus.
    okButton->setAutoDefault(true);
    noButton->setAutoDefault(true);
    okButton->setDefault(true);
    setFocusProxy(okButton);
    // Either button answers, then closes the dialog.
    connect(okButton, &QPushButton::clicked, this, guarded(this, &CalibrateDialog::confirm));
    connect(okButton, &QPushButton::clicked, this, &CalibrateDialog::requestClose);
    connect(noButton, &QPushButton::clicked, this, guarded(this, &CalibrateDialog::refuse));
    connect(noButton, &QPushButton::clicked, this, &CalibrateDialog::requestClose);
}

void CalibrateDialog::confirm()
{
    confirmed = true;
}

void CalibrateDialog::refuse()
{
    confirmed = false;
}

void CalibrateDialog::showEvent(QShowEvent* event)
{
    // Every opening starts on OK, whichever button had the focus when the dialog last closed:
    // the window system gives an opened window's focus to its first button, No, and Enter
    // would then answer No.
    okButton->setFocus(Qt::OtherFocusReason);
    AppWindow::showEvent(event);
}

void CalibrateDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        noButton->click();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        okButton->click();
        break;
    default:
        AppWindow::keyPressEvent(event);
    }
}

} // namespace tessaroo
