// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that lists and opens parameter files.
#pragma once

#include "model/ParameterRecord.h"
#include "ui/AppWindow.h"
#include "ui/Controls.h"
#include "ui/FileListBox.h"

#include <QLabel>
#include <QPushButton>

namespace tessaroo {

class Label;

class OpenParametersDialog : public AppWindow
{
    Q_OBJECT
public:
    // The dialog lists the program's folder and applies the record read to the label.
    OpenParametersDialog(Label& label, Platform& platform, QWidget* parent = nullptr);

    void initialize();
    // Lists the parameter files of the folder, read again from the disk.
    void listFolder(const QString& folder);
    // Reads the selected file and applies its last record to the label.
    void openSelectedFile();
    // Reads a parameter file from any folder and applies its last record as openSelectedFile()
    // does. Returns false, having told the user, when it is no readable regular file.
    bool openFile(const QString& path);
    void cancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PictureView* m_diskView;     // decorative: a diskette
    QLabel* m_descriptionLabel;  // what the dialog does
    FileListBox* m_fileList;     // the parameter files of the program's folder
    QPushButton* m_cancelButton; // Cancel
    // The record read last. A file that holds no record leaves it as it was, so opening an
    // empty file applies the record of the file opened before again.
    ParameterRecord m_lastRecord;

    void applyRecord();

    Label& m_label;
};

} // namespace tessaroo
