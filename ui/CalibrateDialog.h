// SPDX-License-Identifier: GPL-3.0-or-later
// The "Calibrate" dialog of the calibration print: OK confirms the print, No refuses it.
#pragma once

#include "ui/AppWindow.h"

class QLabel;
class QPushButton;

namespace tessaroo {

class PictureView;
class BevelPanel;

class CalibrateDialog : public AppWindow
{
    Q_OBJECT
public:
    explicit CalibrateDialog(Platform& platform, QWidget* parent = nullptr);

    BevelPanel* printerIconPanel;
    PictureView* printerIcon;
    QLabel* titleLabel;
    BevelPanel* squaresPanel;
    QLabel *topSquare, *bottomSquare; // the two squares
    QLabel* instructionsLabel;
    QPushButton* noButton; // No: Escape
    QPushButton* okButton; // OK: Enter

    // The answer of the last use: OK confirms the calibration print, No refuses it. Closing
    // the dialog otherwise keeps the answer given before.
    bool confirmed = false;

    void confirm();
    void refuse();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace tessaroo
