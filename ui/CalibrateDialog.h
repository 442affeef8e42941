// SPDX-License-Identifier: GPL-3.0-or-later
// The "Calibrate" dialog of the calibration print: OK confirms the print, No refuses it.
#pragma once

#include "platform/TForm.h"

class QLabel;
class QPushButton;

namespace tessaroo {

class TImage;
class TPanel;

class TForm2 : public TForm
{
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    TPanel* Panel4;
    TImage* Image1;
    QLabel* StaticText2;
    TPanel* Panel1;
    QLabel *StaticText1, *StaticText4; // the two squares
    QLabel* StaticText3;
    QPushButton* BitBtn2; // No: Escape
    QPushButton* BitBtn1; // OK: Enter

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tessaroo
