// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window: the title picture, shown over the main window for at most two seconds.
#pragma once

#include "platform/TForm.h"

#include <QTimer>

namespace tessaroo {

class TImage;

class TForm4 : public TForm
{
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    TImage* Image1;
    QTimer Timer1; // 2000 ms, running from creation to the end of the run

    // Shows the window, not modal.
    void showSplash();
    void Timer1Timer();
    void Image1Click();

    // The title picture: product name and CDs.
    static QImage titlePicture();
};

} // namespace tessaroo
