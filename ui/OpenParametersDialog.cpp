// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that lists and opens parameter files.
#include "ui/OpenParametersDialog.h"

#include "formats/Error.h"
#include "model/Label.h"
#include "model/LabelGeometry.h"
#include "model/ParameterFile.h"
#include "ui/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>

namespace tessaroo {

// Every control is placed at a fixed position within the 275 by 190 client area.
OpenParametersDialog::OpenParametersDialog(Label& label, Platform& platform, QWidget* parent)
    : AppWindow(platform, parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_label(label)
{
    setObjectName(QStringLiteral("OpenParametersDialog"));
    setWindowTitle(QStringLiteral("Open as ..."));
    setClientSize(275, 190);

    m_diskView = place(new PictureView(this), 8, 8, 32, 32);
    m_diskView->setObjectName(QStringLiteral("diskView"));
    m_diskView->setCursor(Qt::ArrowCursor);
    m_diskView->setPicture(
        Picture::fromImage(style()->standardIcon(QStyle::SP_DriveFDIcon).pixmap(32).toImage()));

    m_descriptionLabel =
        place(new QLabel(QStringLiteral("Load your printing parameters  for a model "
                                        "     ( Cd or Cd box - front or Cd box - "
                                        "back) ..."),
                         this),
              48, 8, 219, 42);
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    m_descriptionLabel->setWordWrap(true);

    m_fileList = place(new FileListBox(this), 8, 56, 259, 94);
    m_fileList->setObjectName(QStringLiteral("fileList"));
    m_fileList->setAccessibleName(QStringLiteral("Parameter files"));
    // Only files ending in the parameter extension are listed.
    m_fileList->setMask(QStringLiteral("*") + kParameterFileExtension);

    m_cancelButton = place(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                           QStringLiteral("Cancel"), this),
                           192, 158, 75, 25);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));

    connect(m_fileList, &FileListBox::dblClick, this,
            guarded(this, &OpenParametersDialog::openSelectedFile));
    connect(m_cancelButton, &QPushButton::clicked, this,
            guarded(this, &OpenParametersDialog::cancel));
    // Setting the first folder runs through the platform's guard. An Error or std::exception
    // raised by it is reported instead of escaping the constructor.
    platform.run([this] { initialize(); });
}

void OpenParametersDialog::listFolder(const QString& folder)
{
    // The list is refreshed first, so files added or removed on disk since the last listing show
    // up.
    m_fileList->refresh();
    m_fileList->setDirectory(folder);
}

void OpenParametersDialog::initialize()
{
    m_fileList->setDirectory(m_label.programDir());
}

void OpenParametersDialog::openSelectedFile()
{
    const QString name = m_fileList->selectedName();
    // With nothing selected, the user is told and the dialog stays open.
    if (name.isEmpty()) {
        platform().showMessage(QString::fromUtf8("Pas de fichier selectionn\u00e9"));
        return;
    }
    // The path joins the list's folder with the selected name. The dialog closes only when
    // openFile returns true. An Error thrown by openFile, such as for a file that is too large,
    // leaves the dialog open.
    if (openFile(QDir(m_fileList->directory()).filePath(name)))
        requestClose();
}

bool OpenParametersDialog::openFile(const QString& path)
{
    QFile file(path);
    // Only a regular file is opened: a pipe put there since the list was read would block.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        platform().showMessage(QString::fromUtf8("Je ne trouve pas le fichier\n"
                                                 "il doit \u00eatre alt\u00e9r\u00e9 ou "
                                                 "effac\u00e9."));
        return false;
    }
    // Refused before a byte is read: a file of gigabytes would be read to its end.
    if (file.size() > kMaxParameterFileBytes)
        throw Error(
            tooLargeForAParameterFile(QLatin1Char('"') + path + QLatin1Char('"'), file.size()));
    // The file is closed before the record is applied. applyRecord runs even when no record was
    // read.
    if (auto record = readLastParameterRecord(file))
        m_lastRecord = std::move(*record);
    file.close();
    applyRecord();
    return true;
}

void OpenParametersDialog::applyRecord()
{
    // Each step the label hands over runs under the platform's guard. A step that throws an Error
    // or std::exception is reported there and does not leave applyRecord.
    m_label.applyRecord(m_lastRecord,
                        [this](const std::function<void()>& step) { platform().run(step); });
}

void OpenParametersDialog::cancel()
{
    requestClose();
}

// Cancel is the dialog's cancel button: Escape answers with it, wherever the focus is. Enter
// in the list opens the file under the focus, as a double-click opens the one selected.
void OpenParametersDialog::keyPressEvent(QKeyEvent* event)
{
    // Both the main Return key and the keypad Enter key count as Enter.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_Escape) {
        // Escape clicks the button instead of calling cancel(), so it goes through the same
        // connected handler as a mouse click.
        m_cancelButton->click();
    } else if (enter && m_fileList->hasFocus()) {
        // The focused item is selected first, so openSelectedFile, which reads the selected name,
        // opens that item.
        if (QListWidgetItem* current = m_fileList->currentItem())
            current->setSelected(true);
        // This call runs under the guard because the key handler has no guarded wrapper. An Error
        // from opening is reported instead of escaping the event.
        platform().run([this] { openSelectedFile(); });
    } else {
        // Every other key, and Enter outside the list, gets the base window's handling.
        AppWindow::keyPressEvent(event);
    }
}

} // namespace tessaroo
