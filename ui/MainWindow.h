// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the hub of the program, whose control texts hold nearly all of its state.
//
// Control       Role
// ---------     ------------------------------------------------------------------------
// barre         toolbar panel (left)
// SpeedButton3  "Open as ..."       open a parameter file            (params/)
// SpeedButton8  "Save as ..."       save a parameter file            (params/)
// SpeedButton4  "Resolution / DPI"  print dialog, re-reads printers  (geometry/)
// SpeedButton2  "Print now"         print the current model          (printing/)
// SpeedButton1  calibration print                                    (printing/)
// SpeedButton12 "Converter : JPG to BMP ..."                         (tools/)
// SpeedButton14 "Gradient ..."                                       (tools/)
// SpeedButton13 shows the splash window
// Panel1        window buttons: SpeedButton6 Reduce, SpeedButton5 Help, SpeedButton7 Close
// Image4        decorative strip on the right; pressing it drags the window
// Panel2        settings area:
//   SpeedButton11 "Text Editor"                                      (texteditor/)
//   Edit9, Edit16  printed picture width, height in printer pixels (size fields)
//   Edit3, Edit4   picture 1 x, y in cm  -> Edit1, Edit2 in printer pixels (read-only)
//   Edit5, Edit6   picture 2 x, y in cm  -> Edit7, Edit8 in printer pixels (read-only)
//   ComboBox1      paper format, fixed "Format A4"
//   Edit14, Edit15 printable width, height in mm; Edit11, Edit10 resolution y, x in dpi
//   Edit12, Edit13 printable width, height in printer pixels (hidden)
//   ComboBox2      label model: "CD", "CD BOX - BACK", "CD BOX - FRONT"
//   ComboBox3      printer
// Panel7/Image2 ruler strip; SS picture area with the six slot panels:
//   Panel4/Image1 CD 1, Panel5/Image6 CD 2, Panel11/Image7 BOX BACK 1,
//   Panel12/Image8 BOX BACK 2, Panel15/Image9 BOX FRONT 1, Panel17/Image11 BOX FRONT 2
//   SpeedButton9 picture 1, SpeedButton10 picture 2
//   StatusBar1    panel 0 "Image 1"/"Image 2" (current picture), panel 1 version
//   Panel18/RichEdit1 help panel
//   Image3, Image5, Image10 calibration frames of CD, BOX BACK, BOX FRONT (never shown)
// Edit17..Edit22 file names of the six slots (hidden; empty = empty slot)
// Image19, Image20 the two status-bar icons
#pragma once

#include "platform/Controls.h"
#include "platform/TForm.h"

#include <QComboBox>
#include <QTextEdit>

namespace tessaroo {

class TForm1 : public TForm
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // --- controls ---
    TPanel* barre;
    TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton8,
        *SpeedButton12, *SpeedButton13, *SpeedButton14;
    TPanel* Panel1;
    TSpeedButton *SpeedButton5, *SpeedButton6, *SpeedButton7;
    TPanel* Panel21;
    TPanel* Panel2;
    TPanel *Panel9, *Panel6, *Panel3;
    TSpeedButton* SpeedButton11;
    TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11,
        *Edit12, *Edit13, *Edit14, *Edit15, *Edit16;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3;
    TPanel* Panel7;
    TImage* Image2;
    TPanel* SS;
    TPanel *Panel4, *Panel5, *Panel11, *Panel12, *Panel15, *Panel17;
    TImage *Image1, *Image6, *Image7, *Image8, *Image9, *Image11;
    TSpeedButton *SpeedButton9, *SpeedButton10;
    TStatusBar* StatusBar1;
    TPanel* Panel18;
    QTextEdit* RichEdit1;
    TPanel *Panel8, *Panel10, *Panel16;
    TImage *Image3, *Image5, *Image10;
    TEdit *Edit17, *Edit18, *Edit19, *Edit20, *Edit21, *Edit22;
    QImage Image19, Image20; // status-bar icons
    QImage Image4;           // the decorative strip, drawn on the window itself

    // --- private fields of the main window ---
    QString ProgramDir; // where parameter files and gradient pictures go, ending in '/'
    QString HelpFile;   // "aide.rtf": beside the program, or in the installed data folder
    bool CalibrationConfirmed = false;
    bool HelpClosed = false;
    bool SplashPending = false;
    double PixelsPerCmX = 0, PixelsPerCmY = 0;
    double StretchX = 0, StretchY = 0;
    int PrintWidth = 0, PrintHeight = 0;
    int PrintLeft = 0, PrintTop = 0;

    // --- shell (app/) ---
    void FormCreate();
    void SpeedButton5Click();              // Help
    void SpeedButton6Click();              // Reduce
    void SpeedButton7Click();              // Close
    void SpeedButton13Click();             // splash
    void Timer2Timer(QPainter& statusBar); // the status-bar icons, drawn with the status bar

    // --- models and slots (app/) ---
    void ComboBox2Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void Image1Click();
    void Image6Click();
    void Image7Click();
    void Image8Click();
    void Image9Click();
    void Image11Click();

    // --- geometry (geometry/) ---
    void readDeviceCaps();
    void Txy();
    void reset_reso();
    void ComboBox3Change();
    void SpeedButton4Click();
    void Edit9KeyPress(QChar& key);
    void Edit16KeyPress(QChar& key);
    void Edit3Change();
    void Edit4Change();
    void Edit5Change();
    void Edit6Change();
    void Edit3KeyPress(QChar& key);
    void Edit4KeyPress(QChar& key);
    void Edit5KeyPress(QChar& key);
    void Edit6KeyPress(QChar& key);

    // --- printing (printing/) ---
    void SpeedButton2Click(); // Print now
    void SpeedButton1Click(); // calibration

    // --- parameters (params/) ---
    void SpeedButton8Click(); // Save as ...
    void SpeedButton3Click(); // Open as ...

    // --- text editor (texteditor/) ---
    void SpeedButton11Click();

    // --- picture tools (tools/) ---
    void SpeedButton12Click(); // converter
    void SpeedButton14Click(); // gradient

    // The image control and file-name field of a model's picture 1 or 2 (1-based).
    TImage* slotImage(const QString& model, int picture) const;
    TEdit* slotFileName(const QString& model, int picture) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void loadIntoSlot(TImage* image, TEdit* fileName);
    void commaRule(TEdit* field);
};

} // namespace tessaroo
