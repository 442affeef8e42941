// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that saves the printing parameters.
#pragma once

#include "platform/Controls.h"
#include "platform/TForm.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace tessaroo {

class TForm5 : public TForm
{
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    TImage* Image1;       // decorative: two stacked disk drives
    QLabel* StaticText2;  // what the dialog does
    QLabel* StaticText3;  // "Path :"
    QLabel* Label1;       // the program's folder, where the file goes
    QLabel* StaticText1;  // "Save as ..."
    TEdit* Edit1;         // the file name, kept from one save to the next
    QPushButton* BitBtn2; // Cancel
    QPushButton* BitBtn1; // OK

    // The record buffer: seven lines per use of "Save as ...", confirmed or not, oldest
    // first. It is never shortened, so each confirmed save writes every record of the run.
    QStringList Memo1;

    // OK: writes the buffer to the folder + name + ".clb" and closes the dialog, also when
    // the file could not be written (the error report says why).
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tessaroo
