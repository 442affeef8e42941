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
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QIcon drive = style.standardIcon(QStyle::SP_DriveHDIcon);
    p.drawPixmap(0, 0, drive.pixmap(24, 16));
    p.drawPixmap(6, 16, drive.pixmap(24, 16));
    return image;
}

} // namespace

SaveParametersDialog::SaveParametersDialog(Label& label, Platform& platform, QWidget* parent)
    : AppWindow(platform, parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_label(label)
{
    setObjectName(QStringLiteral("SaveParametersDialog"));
    setWindowTitle(QStringLiteral("Save : CD"));
    setClientSize(289, 167);

    drivesView = place(new PictureView(this), 8, 8, 32, 32);
    drivesView->setObjectName(QStringLiteral("drivesView"));
    drivesView->setCursor(Qt::ArrowCursor);
    drivesView->setPicture(Picture::fromImage(drivesPicture(*style())));

    descriptionLabel = place(new QLabel(QStringLiteral("Save your actual printing parameters. Save "
                                                       "parameters for the current model."),
                                        this),
                             48, 8, 233, 30);
    descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    descriptionLabel->setWordWrap(true);

    pathCaption = place(new QLabel(QStringLiteral("Path :"), this), 8, 48, 40, 14);
    pathCaption->setObjectName(QStringLiteral("pathCaption"));
    QFont underlined = pathCaption->font();
    underlined.setUnderline(true);
    pathCaption->setFont(underlined);

    folderLabel = place(new QLabel(this), 8, 64, 273, 14);
    folderLabel->setObjectName(QStringLiteral("folderLabel"));
    QPalette blue = folderLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    folderLabel->setPalette(blue);

    nameCaption = place(new QLabel(QStringLiteral("Save as ..."), this), 8, 86, 80, 14);
    nameCaption->setObjectName(QStringLiteral("nameCaption"));

    fileNameField = place(new ReportingLineEdit(platform, this), 8, 102, 273, 21);
    fileNameField->setObjectName(QStringLiteral("fileNameField"));
    fileNameField->setAccessibleName(nameCaption->text());
    nameCaption->setBuddy(fileNameField);

    cancelButton = place(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                         QStringLiteral("Cancel"), this),
                         125, 134, 75, 25);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    okButton = place(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                                     QStringLiteral("OK"), this),
                     206, 134, 75, 25);
    okButton->setObjectName(QStringLiteral("okButton"));
    setTabOrder(fileNameField, cancelButton);
    setTabOrder(cancelButton, okButton);

    connect(okButton, &QPushButton::clicked, this, guarded(this, &SaveParametersDialog::save));
    connect(cancelButton, &QPushButton::clicked, this,
            guarded(this, &SaveParametersDialog::cancel));
    connect(fileNameField, &QLineEdit::returnPressed, okButton, &QPushButton::click);
}

void SaveParametersDialog::save()
{
    const QString path = m_label.programDir() + fileNameField->text() + kParameterFileExtension;
    // The buffer is never shortened: each confirmed save writes every record of the run.
    platform().run([&] { writeParameterFile(path, m_label.recordBuffer()); });
    requestClose();
}

void SaveParametersDialog::cancel()
{
    requestClose();
}

void SaveParametersDialog::showEvent(QShowEvent* event)
{
    AppWindow::showEvent(event);
    fileNameField->setFocus();
}

void SaveParametersDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        cancelButton->click();
    else
        AppWindow::keyPressEvent(event);
}

} // namespace tessaroo
