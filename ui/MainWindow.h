// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: shows the label being made and turns the user's actions into commands on
// it. Its controls are its own; tests find them by the object names they are given.
#pragma once

#include "model/Label.h"
#include "ui/AppWindow.h"
#include "ui/Controls.h"
#include "ui/SlotTable.h"

#include <QComboBox>
#include <QTextEdit>
#include <optional>

namespace tessaroo {

class Printer;
class Windows;

class MainWindow : public AppWindow
{
    Q_OBJECT
public:
    // The window shows and edits the label; the other windows it opens come from windows; it
    // prints on the printer.
    MainWindow(Label& label, Windows& windows, Platform& platform, Printer& printer,
               QWidget* parent = nullptr);

    Label& label() { return m_label; }

    // The status bar's two icons.
    const QImage& paletteIcon() const { return m_paletteIcon; }
    const QImage& infoIcon() const { return m_infoIcon; }
    bool helpHidden() const { return m_helpHidden; }
    // The splash window shows at the first paint unless the start was told to go without it.
    bool splashPending() const { return m_splashPending; }
    void startWithoutSplash() { m_splashPending = false; }

    // True from start-up until the print system's list of printers is in.
    bool lookingForPrinters() const { return m_lookingForPrinters; }

    // --- commands ---
    // Sets up the label as at start: model "CD", picture 1, the program's folders, then asks
    // for the printers. Once they are known (printersFound): the printer list, the current
    // printer's capabilities, the printed size and the positions.
    void initialize();
    // Runs just after the first paint: makes the other windows and starts looking for the
    // printers.
    void afterFirstPaint();
    void printersFound();
    // Brings the printer list up to date when it opens; a vanished current printer gives way
    // to the default one, whose capabilities are then read.
    void refreshPrinters();
    void printersRefreshed();
    void toggleHelp();
    void minimizeWindow();
    void closeProgram();
    void showSplash();
    // Chooses the model as the model list does: its picture 1 shows, its printed size follows.
    void chooseModel(LabelModel model);
    // Shows picture 1 or 2 of the current model.
    void showPicture(int picture);
    void loadPicture(LabelModel model, int picture);
    // Loads a picture file into a slot as if it had been chosen in the slot's open dialog.
    void loadPictureFile(LabelModel model, int picture, const QString& path);
    // Opens a parameter file from any folder as "Open as ..." opens one of its list.
    void openParametersFile(const QString& path);
    // Shows the window in the middle of the screen, then opens the files named on the command
    // line (openFiles).
    void start(const QStringList& files);
    // Files handed to the program when it starts: parameter files (".clb") are opened first,
    // then the pictures go into picture 1 and 2 of the model shown. Each file's failure is
    // reported on its own. While the printers are being looked for, the files wait until
    // they are known, so that a parameter file applies to the printer as if opened by hand.
    void openFiles(const QStringList& paths);
    void printerChosen();
    void choosePrinter();
    void print();
    void printCalibration();
    // Prints the check page on the current printer, through the job path of every print.
    void printCheckPage();
    void saveParameters();
    void openParameters();
    void openTextEditor();
    void convertJpegToBmp();
    void openGradient();
    void openPagePreview();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The panel and the picture view of a model's picture 1 or 2.
    BevelPanel* slotPanel(LabelModel model, int picture) const;
    PictureView* slotView(LabelModel model, int picture) const;
    // The field that shows an entry of the label, and the one that shows a position's pixels.
    ReportingLineEdit* entryField(Label::Entry entry) const;
    ReportingLineEdit* pixelsField(Label::Entry position) const;

    BevelPanel* m_toolbar;
    FlatButton *m_openParametersButton, *m_saveParametersButton, *m_choosePrinterButton,
        *m_printButton, *m_calibrateButton, *m_converterButton, *m_gradientButton, *m_splashButton;
    BevelPanel* m_windowButtons;
    FlatButton *m_minimizeButton, *m_helpButton, *m_closeButton;
    BevelPanel* m_previewPanel;
    FlatButton* m_previewButton; // "Page preview ..."
    BevelPanel* m_workArea;
    BevelPanel* m_settingsPanel;
    BevelPanel *m_textEditorCaption, *m_stretchCaption, *m_positionsCaption;
    FlatButton* m_textEditorButton;
    // Each field shows one text of the label; what is typed into it goes into the label.
    ReportingLineEdit *m_printedWidthField, *m_printedHeightField;
    ReportingLineEdit *m_x1CmField, *m_y1CmField, *m_x2CmField, *m_y2CmField;
    ReportingLineEdit *m_x1PixelsField, *m_y1PixelsField, *m_x2PixelsField, *m_y2PixelsField;
    ReportingLineEdit *m_resolutionXField, *m_resolutionYField;
    ReportingLineEdit *m_printableWidthPixelsField, *m_printableHeightPixelsField; // hidden
    ReportingLineEdit *m_printableWidthMmField, *m_printableHeightMmField;
    QComboBox *m_paperList, *m_modelList;
    RefreshingComboBox* m_printerList; // re-read from the print system each time it opens
    BevelPanel* m_rulerPanel;
    PictureView* m_rulerView;
    BevelPanel* m_pictureArea;
    FlatButton *m_picture1Button, *m_picture2Button;
    StatusBar* m_statusBar; // panel 0 the current picture, panel 1 the version
    BevelPanel* m_helpPanel;
    QTextEdit* m_helpText;
    QImage m_paletteIcon, m_infoIcon;
    bool m_helpHidden = false;
    bool m_splashPending = false;

    void buildLayout();
    void buildToolbar();
    void buildSettings();
    void buildPictureArea();
    void orderTabs();
    void bindFields();
    void connectCommands();
    void acceptFileDrops();
    bool takesDroppedFile(const QString& path, QPoint at) const;
    void fileDropped(const QString& path, QPoint at);
    // The label's model, current picture and printer as the window shows them: the model list,
    // the one slot panel shown (the current picture of the current model), the status text
    // and the printer's figures.
    void showSettings();
    // Shows the slot panel of the model's picture and hides the others.
    void showSlot(LabelModel model, int picture);
    // The label prints on the printer list's current printer.
    void useCurrentPrinter();
    // False, after telling the user, while the printers are still being looked for.
    bool printersKnown();
    // Asks the print system for its printers, once; printersFound runs with the answer.
    void startLookingForPrinters();

    // One panel and picture view per row of the slot table, in its order.
    struct SlotWidgets
    {
        BevelPanel* panel;
        PictureView* view;
    };
    std::array<SlotWidgets, kSlotRowCount> m_slotWidgets{};
    const SlotWidgets& slotWidgets(LabelModel model, int picture) const;

    Label& m_label;
    Windows& m_windows;
    Printer& m_printer;
    // While the window follows the mouse itself (no window manager to move it): the press
    // point relative to the window's corner.
    std::optional<QPoint> m_dragOffset;
    bool m_lookingForPrinters = false;
    QStringList m_filesWaitingForPrinters;
    bool m_searchStarted = false;
    bool m_painted = false; // afterFirstPaint has run
    bool m_afterFirstPaintRequested = false;
    bool m_splashRequested = false;
};

} // namespace tessaroo
