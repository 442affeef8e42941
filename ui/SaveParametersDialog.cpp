// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that saves the printing parameters.
#include "ui/SaveParametersDialog.h"

#include "model/Label.h"
#include "model/ParameterFile.h"
#include "ui/Platform.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace tessaroo {

namespace {

// Two drive icons, one above the other.
QImage drivesPicture(const QStyle& style)
{
    // A 32×32 transparent canvas holds two 24×16 drive pixmaps. The first covers rows 0–15 at x
    // 0–23. The second is shifted 6 right and 16 down, to rows 16–31 at x 6–29, so the pair fills
    // the full height.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QIcon drive = style.standardIcon(QStyle::SP_DriveHDIcon);
    p.drawPixmap(0, 0, drive.pixmap(24, 16));
    p.drawPixmap(6, 16, drive.pixmap(24, 16));
    return image;
}

} // namespace

// The flags give a title bar without a close button, so the dialog is left only through OK,
// Cancel, Return or Escape.
SaveParametersDialog::SaveParametersDialog(Label& label, Platform& platform, QWidget* parent)
    : AppWindow(platform, parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_label(label)
{
    setObjectName(QStringLiteral("SaveParametersDialog"));
    setWindowTitle(QStringLiteral("Save : CD"));
    // Every child below is placed at fixed pixel coordinates inside this 289×167 client area.
    setClientSize(289, 167);

    m_drivesView = place(new PictureView(this), 8, 8, 32, 32);
    m_drivesView->setObjectName(QStringLiteral("drivesView"));
    m_drivesView->setCursor(Qt::ArrowCursor);
    // The picture is drawn from the window's current style, so the drive icons follow the desktop
    // theme.
    m_drivesView->setPicture(Picture::fromImage(drivesPicture(*style())));

    m_descriptionLabel =
        place(new QLabel(QStringLiteral("Save your actual printing parameters. Save "
                                        "parameters for the current model."),
                         this),
              48, 8, 233, 30);
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    // Word wrap lays the description out in lines no wider than the label's 233 pixels, within its
    // 30-pixel height.
    m_descriptionLabel->setWordWrap(true);

    m_pathCaption = place(new QLabel(QStringLiteral("Path :"), this), 8, 48, 40, 14);
    m_pathCaption->setObjectName(QStringLiteral("pathCaption"));
    QFont underlined = m_pathCaption->font();
    underlined.setUnderline(true);
    m_pathCaption->setFont(underlined);

    // The folder label starts empty and gets its text only from showFolder.
    m_folderLabel = place(new QLabel(this), 8, 64, 273, 14);
    m_folderLabel->setObjectName(QStringLiteral("folderLabel"));
    QPalette blue = m_folderLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_folderLabel->setPalette(blue);

    m_nameCaption = place(new QLabel(QStringLiteral("Save as ..."), this), 8, 86, 80, 14);
    m_nameCaption->setObjectName(QStringLiteral("nameCaption"));

    m_fileNameField = place(new ReportingLineEdit(platform, this), 8, 102, 273, 21);
    m_fileNameField->setObjectName(QStringLiteral("fileNameField"));
    // The field takes the caption's text as its accessible name, so assistive technology reads it
    // as "Save as ...".
    m_fileNameField->setAccessibleName(m_nameCaption->text());
    m_nameCaption->setBuddy(m_fileNameField);

    m_cancelButton = place(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                           QStringLiteral("Cancel"), this),
                           125, 134, 75, 25);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_okButton = place(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                                       QStringLiteral("OK"), this),
                       206, 134, 75, 25);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    // Tab moves from the name field to Cancel and then to OK.
    setTabOrder(m_fileNameField, m_cancelButton);
    setTabOrder(m_cancelButton, m_okButton);

    connect(m_okButton, &QPushButton::clicked, this, guarded(this, &SaveParametersDialog::save));
    connect(m_cancelButton, &QPushButton::clicked, this,
            guarded(this, &SaveParametersDialog::cancel));
    // Return in the name field clicks OK. It therefore reaches save through the same guarded
    // connection as a mouse click.
    connect(m_fileNameField, &QLineEdit::returnPressed, m_okButton, &QPushButton::click);
}

void SaveParametersDialog::showFolder(const QString& folder)
{
    // This only changes what is shown. save builds its path from the label's programDir, so the
    // caller must pass that same folder for the text to match.
    m_folderLabel->setText(folder);
}

void SaveParametersDialog::save()
{
    // The parts are joined with no separator added, so programDir must end in one. For example,
    // "/data/tessaroo/" + "cd" + ".clb" gives "/data/tessaroo/cd.clb". An empty name field yields
    // a file named only by the extension.
    const QString path = m_label.programDir() + m_fileNameField->text() + kParameterFileExtension;
    // The buffer is never shortened: each confirmed save writes every record of the run.
    platform().run([&] { writeParameterFile(path, m_label.recordBuffer()); });
    // The close is requested only after platform().run has returned, so the dialog stays up while
    // the file is written.
    requestClose();
}

void SaveParametersDialog::cancel()
{
    // Cancel writes nothing and closes through the same request as save.
    requestClose();
}

void SaveParametersDialog::showEvent(QShowEvent* event)
{
    AppWindow::showEvent(event);
    // The focus is set after the base class has shown the window, so each time the dialog appears
    // the user can type the name straight away.
    m_fileNameField->setFocus();
}

void SaveParametersDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is routed through the Cancel button's click, so it takes the same guarded path as a
    // mouse press; every other key goes to the base class.
    if (event->key() == Qt::Key_Escape)
        m_cancelButton->click();
    else
        AppWindow::keyPressEvent(event);
}

} // namespace tessaroo
