// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that lists and opens parameter files.
#pragma once

#include "params/FileListBox.h"
#include "params/ParameterRecord.h"
#include "platform/Controls.h"
#include "platform/TForm.h"

#include <QLabel>
#include <QPushButton>

namespace tessaroo {

class TForm6 : public TForm
{
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);

    TImage* Image1;             // decorative: a diskette
    QLabel* StaticText1;        // what the dialog does
    TFileListBox* FileListBox1; // the parameter files of the program's folder
    QPushButton* BitBtn2;       // Cancel

    // The record read last. A file that holds no record leaves it as it was, so opening an
    // empty file applies the record of the file opened before again.
    ParameterRecord Record;

    void FormCreate();
    // Reads the selected file and applies its last record to the main window.
    void FileListBox1DblClick();
    void BitBtn2Click();

private:
    void applyRecord();
};

} // namespace tessaroo
