// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor window: writes a title and body text onto one picture of a label.
//
// Control        Role
// -------------  ----------------------------------------------------------------------
// Panel3         black frame of the picture area
//   Image1       the picture being edited, shown stretched (placed per slot on opening)
//   Image2       the CD mask (hidden)
// Panel4         column of tools on the right:
//   ComboBox1    font list ("Default", then the installed families)
//   ComboBox2    size list; ComboBox3 colour list; SpinEdit1 Tabs (left edge of every line)
//   Panel2       preview "Tessaroo" in the picked face, size (at most 28) and body colour
//   SpeedButton4 Reset, SpeedButton3 Apply, SpeedButton2 Accept, SpeedButton5 Cancel,
//   SpeedButton6 Save ...
//   RichEdit2    title box, each line a title line
//   SpeedButton7 "Click here to insert text": shows the insert-text window
//   Label3/Label4 body/title face shown to the user; Label5/Label6 body/title size (hidden)
// StatusBar1     panel 0 picture size, panel 1 title face and size, panel 2 unused
#pragma once

#include "platform/Controls.h"
#include "platform/TForm.h"
#include "texteditor/EditorSlot.h"

#include <QColor>
#include <QLabel>
#include <QSpinBox>
#include <QTextEdit>

namespace tessaroo {

class SimpleComboBox;

class TForm8 : public TForm
{
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    // --- controls ---
    TPanel* Panel3;
    TImage *Image1, *Image2;
    TPanel* Panel4;
    SimpleComboBox *ComboBox1, *ComboBox2, *ComboBox3;
    QLabel *StaticText1, *StaticText2, *StaticText3, *StaticText4, *StaticText5, *StaticText7;
    QSpinBox* SpinEdit1;
    TPanel* Panel2;
    TSpeedButton *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6,
        *SpeedButton7;
    QTextEdit* RichEdit2;
    QLabel *Label3, *Label4, *Label5, *Label6;
    QImage Image3; // the colour-wheel icon of the status bar
    TStatusBar* StatusBar1;

    // --- state ---
    int TextSelected = 0; // the part the lists act on: 0 the title, 1 the body
    int TitleSize = 0;
    int TextSize = 0;
    QColor TitleColor = Qt::black;
    QColor TextColor = Qt::black;
    QString TitleFontName; // empty: none chosen
    QString TextFontName;

    // --- handlers ---
    void ComboBox1Change(); // a face picked
    void ComboBox2Change(); // a size picked
    void ComboBox3Change(); // a colour picked
    void RichEdit2MouseDown();
    void Timer1Timer(QPainter& statusBar);
    void SpeedButton7Click(); // "Click here to insert text"
    void SpeedButton3Click(); // Apply
    void SpeedButton4Click(); // Reset
    void SpeedButton2Click(); // Accept
    void SpeedButton5Click(); // Cancel
    void SpeedButton6Click(); // Save ...

    // The slot named by the main window's model and current picture.
    std::optional<EditorSlot> currentSlot() const;
    // The slot's picture without text: for a CD the main window's picture as it is now, cut
    // to the CD shape; for a case insert the slot's file read again. Throws Error when it is
    // no bitmap or cannot be read.
    QImage cleanPicture(const EditorSlot& slot) const;

protected:
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    // The part the lists act on, if its box holds text.
    bool titleIsTarget() const;
    bool bodyIsTarget() const;
    void showTitleStatus();
    void setPreviewSize(int size);
    // The size list's selected entry as a number, or fallback when none is selected.
    int selectedSize(int fallback) const;
};

} // namespace tessaroo
