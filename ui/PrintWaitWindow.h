// SPDX-License-Identifier: GPL-3.0-or-later
// The "Printing ..." wait window, shown by the print command and hidden once the printer tells
// that its job ended.
#pragma once

#include "ui/AppWindow.h"

class QLabel;

namespace tessaroo {

class PictureView;
class BevelPanel;
class Printer;

class PrintWaitWindow : public AppWindow
{
    Q_OBJECT
public:
    // The window watches the printer's jobs.
    PrintWaitWindow(Platform& platform, Printer& printer, QWidget* parent = nullptr);

    // Hides the window when the printer has no job open; runs as each job ends.
    void hideWhenIdle();

    // The small printer picture of the wait window and the "Calibrate" dialog.
    static QImage printerPicture();

private:
    BevelPanel* m_printerIconPanel;
    PictureView* m_printerIcon;
    QLabel* m_waitLabel;

    Printer& m_printer;
};

} // namespace tessaroo
