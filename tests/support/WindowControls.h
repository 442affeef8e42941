// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' controls for tests, found by the object names the windows give them: a window
// keeps its widgets to itself, and a test reaches the ones it drives through controls(window).
// A control missing from its window fails the test at once.
#pragma once

#include "model/LabelModels.h"
#include "ui/CalibrateDialog.h"
#include "ui/Controls.h"
#include "ui/FileListBox.h"
#include "ui/GradientWindow.h"
#include "ui/InsertTextWindow.h"
#include "ui/MainWindow.h"
#include "ui/OpenParametersDialog.h"
#include "ui/PagePreviewWindow.h"
#include "ui/PrintWaitWindow.h"
#include "ui/PrinterCorrectionPanel.h"
#include "ui/SaveParametersDialog.h"
#include "ui/SimpleComboBox.h"
#include "ui/SplashWindow.h"
#include "ui/TextEditorWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>

namespace tessaroo::test {

// The widget of the given type and object name inside window, not looking into the windows it
// owns (the editor owns the insert-text window, whose buttons have names of the editor's).
QWidget* findControl(QWidget& window, const QString& name, const QMetaObject& type);
// The static_cast holds because findControl returns only a widget that W's metaobject accepted and
// never returns to the test without one; W's staticMetaObject is what the type check uses, so W
// must declare Q_OBJECT for the check to be about W rather than a base class.
template <class W> W* control(QWidget& window, const char* name)
{
    // The name is read as Latin-1 text.
    return static_cast<W*>(findControl(window, QLatin1String(name), W::staticMetaObject));
}

// Pointers into the window, found once by controls(window); Qt deletes child widgets along with
// their window, so none of them may be used after the window is gone.
struct MainWindowControls
{
    // Every lookup happens here, and a missing or mistyped control ends the test before the
    // constructor returns.
    explicit MainWindowControls(MainWindow& window);

    BevelPanel* toolbar;
    FlatButton* openParametersButton;
    FlatButton* saveParametersButton;
    FlatButton* choosePrinterButton;
    FlatButton* printButton;
    FlatButton* calibrateButton;
    FlatButton* converterButton;
    FlatButton* gradientButton;
    FlatButton* splashButton;
    BevelPanel* windowButtons;
    FlatButton* minimizeButton;
    FlatButton* helpButton;
    FlatButton* closeButton;
    FlatButton* previewButton;
    BevelPanel* settingsPanel;
    BevelPanel* textEditorCaption;
    BevelPanel* stretchCaption;
    BevelPanel* positionsCaption;
    FlatButton* textEditorButton;
    ReportingLineEdit* printedWidthField;
    ReportingLineEdit* printedHeightField;
    ReportingLineEdit* x1CmField;
    ReportingLineEdit* y1CmField;
    ReportingLineEdit* x2CmField;
    ReportingLineEdit* y2CmField;
    ReportingLineEdit* x1PixelsField;
    ReportingLineEdit* y1PixelsField;
    ReportingLineEdit* x2PixelsField;
    ReportingLineEdit* y2PixelsField;
    ReportingLineEdit* resolutionXField;
    ReportingLineEdit* resolutionYField;
    ReportingLineEdit* printableWidthPixelsField;
    ReportingLineEdit* printableHeightPixelsField;
    ReportingLineEdit* printableWidthMmField;
    ReportingLineEdit* printableHeightMmField;
    QComboBox* paperList;
    QComboBox* modelList;
    // Looked up as a RefreshingComboBox; a plain QComboBox under this name does not match.
    RefreshingComboBox* printerList;
    BevelPanel* rulerPanel;
    FlatButton* picture1Button;
    FlatButton* picture2Button;
    StatusBar* statusBar;
    BevelPanel* helpPanel;
    QTextEdit* helpText;

    // A model's picture 1 or 2: its panel and picture view.
    BevelPanel* slotPanel(LabelModel model, int picture) const;
    // An unknown pair of model and picture stops the test rather than returning null.
    PictureView* slotView(LabelModel model, int picture) const;

private:
    // Kept only so slotPanel and slotView can search the window on each call.
    MainWindow* m_window;
};
// The reference stays valid until the window is destroyed, when its cached controls are dropped.
const MainWindowControls& controls(MainWindow& window);

// Holds the editor's own controls; names shared with the insert-text window resolve to the
// editor's, because lookups do not enter other windows.
struct TextEditorWindowControls
{
    explicit TextEditorWindowControls(TextEditorWindow& window);

    PictureView* pictureView;
    PictureView* maskView;
    SimpleComboBox* fontList;
    SimpleComboBox* sizeList;
    SimpleComboBox* colorList;
    QSpinBox* tabsField;
    BevelPanel* samplePanel;
    FlatButton* acceptButton;
    FlatButton* applyButton;
    FlatButton* resetButton;
    FlatButton* cancelButton;
    FlatButton* saveButton;
    FlatButton* insertTextButton;
    QTextEdit* titleBox;
    QLabel* bodyFaceLabel;
    QLabel* titleFaceLabel;
    QLabel* bodySizeLabel;
    QLabel* titleSizeLabel;
    StatusBar* statusBar;
};
// Built on the first call for each editor window.
const TextEditorWindowControls& controls(TextEditorWindow& window);

// Looked up with the insert-text window as root, so applyButton here is that window's own.
struct InsertTextWindowControls
{
    explicit InsertTextWindowControls(InsertTextWindow& window);

    // A QPlainTextEdit, unlike the editor's titleBox, which is a QTextEdit; each lookup checks
    // that exact type.
    QPlainTextEdit* bodyBox;
    FlatButton* applyButton;
    FlatButton* quitButton;
    FlatButton* importButton;
};
const InsertTextWindowControls& controls(InsertTextWindow& window);

// Found with the gradient window as root, so toolbar, closeButton and statusBar here are separate
// from the main window's members of the same names.
struct GradientWindowControls
{
    explicit GradientWindowControls(GradientWindow& window);

    BevelPanel* toolbar;
    BevelPanel* firstColorSwatch;
    FlatButton* firstColorButton;
    BevelPanel* lastColorSwatch;
    FlatButton* lastColorButton;
    FlatButton* applyButton;
    FlatButton* closeButton;
    PictureView* gradientView;
    StatusBar* statusBar;
};
const GradientWindowControls& controls(GradientWindow& window);

// noButton and okButton are QPushButtons, as in the other dialogs below.
struct CalibrateDialogControls
{
    explicit CalibrateDialogControls(CalibrateDialog& window);

    BevelPanel* printerIconPanel;
    QLabel* titleLabel;
    BevelPanel* squaresPanel;
    QLabel* topSquare;
    QLabel* bottomSquare;
    QLabel* instructionsLabel;
    QPushButton* noButton;
    QPushButton* okButton;
};
const CalibrateDialogControls& controls(CalibrateDialog& window);

struct SaveParametersDialogControls
{
    explicit SaveParametersDialogControls(SaveParametersDialog& window);

    QLabel* descriptionLabel;
    QLabel* pathCaption;
    QLabel* folderLabel;
    QLabel* nameCaption;
    ReportingLineEdit* fileNameField;
    QPushButton* cancelButton;
    QPushButton* okButton;
};
const SaveParametersDialogControls& controls(SaveParametersDialog& window);

// Only these three controls are looked up for the open dialog.
struct OpenParametersDialogControls
{
    explicit OpenParametersDialogControls(OpenParametersDialog& window);

    QLabel* descriptionLabel;
    FileListBox* fileList;
    QPushButton* cancelButton;
};
const OpenParametersDialogControls& controls(OpenParametersDialog& window);

struct PagePreviewWindowControls
{
    explicit PagePreviewWindowControls(PagePreviewWindow& window);

    QRadioButton* labelChoice;
    QRadioButton* calibrationChoice;
    QRadioButton* checkPageChoice;
    QToolButton* fitButton;
    QToolButton* actualSizeButton;
    QLabel* zoomText;
    // Named scrollArea here but found under the object name "sheetArea".
    QScrollArea* scrollArea;
    SheetView* sheetView;
    QLabel* figuresText;
    // The correction panel inside the preview; pass *correctionPanel to controls() to reach its
    // own fields.
    PrinterCorrectionPanel* correctionPanel;
};
const PagePreviewWindowControls& controls(PagePreviewWindow& window);

// Looked up with the panel itself as root, so it works on the panel held inside the preview
// window.
struct PrinterCorrectionPanelControls
{
    explicit PrinterCorrectionPanelControls(PrinterCorrectionPanel& window);

    // The members drop the "correction" prefix that the object names carry.
    QLabel* printerText;
    CorrectionField* acrossField;
    CorrectionField* downField;
    CorrectionField* scaleAcrossField;
    CorrectionField* scaleDownField;
    QPushButton* clearButton;
    QPushButton* checkPageButton;
    QLabel* noteText;
};
const PrinterCorrectionPanelControls& controls(PrinterCorrectionPanel& window);

struct PrintWaitWindowControls
{
    explicit PrintWaitWindowControls(PrintWaitWindow& window);

    BevelPanel* printerIconPanel;
    QLabel* waitLabel;
};
// Like every controls overload, it returns the same object on each call for a given window.
const PrintWaitWindowControls& controls(PrintWaitWindow& window);

struct SplashWindowControls
{
    explicit SplashWindowControls(SplashWindow& window);

    PictureView* titleView;
};
// One controls overload exists per window type above, chosen by the static type of the argument.
const SplashWindowControls& controls(SplashWindow& window);

} // namespace tessaroo::test
