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

    // The answer of the last use: OK confirms the calibration print, No refuses it. Closing
    // the dialog otherwise keeps the answer given before.
    bool confirmed() const { return m_confirmed; }

    void confirm();
    void refuse();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    BevelPanel* m_printerIconPanel;
    PictureView* m_printerIcon;
    QLabel* m_titleLabel;
    BevelPanel* m_squaresPanel;
    QLabel *m_topSquare, *m_bottomSquare; // the two squares
    QLabel* m_instructionsLabel;
    QPushButton* m_noButton; // No: Escape
    QPushButton* m_okButton; // OK: Enter
    bool m_confirmed = false;
};

} // namespace tessaroo
