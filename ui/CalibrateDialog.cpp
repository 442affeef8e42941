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

    m_printerIconPanel = place(new BevelPanel(this), 8, 4, 34, 31);
    m_printerIconPanel->setObjectName(QStringLiteral("printerIconPanel"));
    m_printerIconPanel->setBevels(BevelPanel::Bevel::None, BevelPanel::Bevel::None);
    m_printerIcon = place(new PictureView(m_printerIconPanel), 0, 0, 34, 31);
    m_printerIcon->setObjectName(QStringLiteral("printerIcon"));
    m_printerIcon->setPicture(Picture::fromImage(PrintWaitWindow::printerPicture()));

    m_titleLabel = new QLabel(QStringLiteral("Calibrate printer"), this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->move(128, 16);
    m_titleLabel->adjustSize();
    QPalette blue = m_titleLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_titleLabel->setPalette(blue);

    m_squaresPanel = place(new BevelPanel(this), 8, 48, 89, 153);
    m_squaresPanel->setObjectName(QStringLiteral("squaresPanel"));
    m_squaresPanel->setColor(Qt::white);
    m_squaresPanel->setBevels(BevelPanel::Bevel::None, BevelPanel::Bevel::Raised);
    auto square = [this](const char* name, int top) {
        auto* label = place(new QLabel(m_squaresPanel), 24, top, 41, 41);
        label->setObjectName(QLatin1String(name));
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        return label;
    };
    m_topSquare = square("topSquare", 24);
    m_bottomSquare = square("bottomSquare", 80);

    // The spaces push the last sentence onto lines of its own.
    m_instructionsLabel = place(
        new QLabel(QStringLiteral("Calibrate your printer ... This step is necessary to print "
                                  "with precision on your page.") +
                       QString(61, QLatin1Char(' ')) +
                       QStringLiteral("With a CD ( squares must be center ) ..."),
                   this),
        112, 48, 153, 121);
    m_instructionsLabel->setObjectName(QStringLiteral("instructionsLabel"));
    m_instructionsLabel->setWordWrap(true);
    m_instructionsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_noButton = place(new QPushButton(standardText(QDialogButtonBox::No), this), 112, 176, 75, 25);
    m_noButton->setObjectName(QStringLiteral("noButton"));
    m_noButton->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    m_okButton = place(new QPushButton(standardText(QDialogButtonBox::Ok), this), 192, 176, 75, 25);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Enter answers with the focused button, OK when no button has the focus.
    m_okButton->setAutoDefault(true);
    m_noButton->setAutoDefault(true);
    m_okButton->setDefault(true);
    setFocusProxy(m_okButton);
    // Either button answers, then closes the dialog.
    connect(m_okButton, &QPushButton::clicked, this, guarded(this, &CalibrateDialog::confirm));
    connect(m_okButton, &QPushButton::clicked, this, &CalibrateDialog::requestClose);
    connect(m_noButton, &QPushButton::clicked, this, guarded(this, &CalibrateDialog::refuse));
    connect(m_noButton, &QPushButton::clicked, this, &CalibrateDialog::requestClose);
}

void CalibrateDialog::confirm()
{
    m_confirmed = true;
}

void CalibrateDialog::refuse()
{
    m_confirmed = false;
}

void CalibrateDialog::showEvent(QShowEvent* event)
{
    // Every opening starts on OK, whichever button had the focus when the dialog last closed:
    // the window system gives an opened window's focus to its first button, No, and Enter
    // would then answer No.
    m_okButton->setFocus(Qt::OtherFocusReason);
    AppWindow::showEvent(event);
}

void CalibrateDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        m_noButton->click();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_okButton->click();
        break;
    default:
        AppWindow::keyPressEvent(event);
    }
}

} // namespace tessaroo
