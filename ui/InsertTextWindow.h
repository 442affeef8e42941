// SPDX-License-Identifier: GPL-3.0-or-later
// The insert-text window: holds the body text that the editor draws under the title. It
// floats on top, usable beside the modal editor window.
//
// Control        Role
// -------------  ----------------------------------------------------------------------
// RichEdit1      insert box, one face for all its text; each line is a body line
// Panel1         button bar: SpeedButton2 Quit, SpeedButton3 Import Text, SpeedButton1 Apply
#pragma once

#include "platform/Controls.h"
#include "platform/TForm.h"

#include <QPlainTextEdit>

namespace tessaroo {

class TForm10 : public TForm
{
    Q_OBJECT
public:
    // Without a parent the window belongs to the editor window (Form8), so that it stays
    // usable while the editor is shown modally.
    explicit TForm10(QWidget* parent = nullptr);

    QPlainTextEdit* RichEdit1;
    TPanel* Panel1;
    TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;

    void SpeedButton1Click(); // Apply
    void SpeedButton2Click(); // Quit
    void SpeedButton3Click(); // Import Text
    void RichEdit1MouseDown();

    // Sets the face of all the text of the insert box.
    void setInsertBoxFace(const QString& face);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tessaroo
