// SPDX-License-Identifier: GPL-3.0-or-later
// The "Printing ..." wait window, shown by the print command and hidden by its own timer once
// no job is open.
#pragma once

#include "platform/TForm.h"

#include <QTimer>

class QLabel;

namespace tessaroo {

class TImage;
class TPanel;

class TForm3 : public TForm
{
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    TPanel* Panel4;
    TImage* Image1;
    QLabel* StaticText1;
    QTimer Timer1; // 500 ms, running from creation to the end of the run

    // Hides the window when the printer has no job open.
    void Timer1Timer();

    // The small printer picture of the wait window and the "Calibrate" dialog.
    static QImage printerPicture();
};

} // namespace tessaroo
