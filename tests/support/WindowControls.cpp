// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' controls for tests, looked up once per window.
#include "WindowControls.h"

#include "ui/SlotTable.h"

#include <QHash>
#include <QQueue>
#include <memory>

namespace tessaroo::test {

// Searches breadth-first from window, so a match nearer the top wins over a deeper widget with the
// same name.
QWidget* findControl(QWidget& window, const QString& name, const QMetaObject& type)
{
    QQueue<QWidget*> toVisit;
    toVisit.enqueue(&window);
    while (!toVisit.isEmpty()) {
        QWidget* parent = toVisit.dequeue();
        for (QObject* child : parent->children()) {
            // Children that are not widgets are skipped, and a child that is its own window is
            // neither matched nor searched into, which keeps the lookup out of the windows the
            // searched one owns.
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget->isWindow())
                continue;
            // Name and type must both match; a widget with the right name but another type is
            // still searched into, and the search goes on.
            if (widget->objectName() == name && type.cast(widget))
                return widget;
            toVisit.enqueue(widget);
        }
    }
    // Reaching here means no match anywhere, and the test stops with the type, the name and the
    // window's object name in the message.
    qFatal("no %s named \"%s\" in %s", type.className(), qPrintable(name),
           qPrintable(window.objectName()));
    // Never reached, as qFatal does not return; it only gives the function a value on every path.
    return nullptr;
}

namespace {

// One set of controls per window, made at the first look and dropped with the window.
template <class Controls, class Window> const Controls& cachedControls(Window& window)
{
    // As a static in a template, there is one cache per Controls type, keyed by the window's
    // address.
    static QHash<const QObject*, std::shared_ptr<Controls>> cache;
    auto found = cache.find(&window);
    if (found == cache.end()) {
        // Building Controls runs every lookup in its constructor at once, so a missing control
        // fails the test on the first controls(window) call rather than when it is used.
        found = cache.insert(&window, std::make_shared<Controls>(window));
        // Dropping the entry on destroyed means a later window created at the same address gets
        // its own controls instead of pointers into the dead one.
        QObject::connect(&window, &QObject::destroyed,
                         [key = static_cast<const QObject*>(&window)] { cache.remove(key); });
    }
    // The Controls object lives on the heap behind the shared_ptr, so the returned reference stays
    // valid while other windows are added to the hash, until this window's entry is removed.
    return **found;
}

// Linear scan of slotTable for a row with both this model and this picture number; the first such
// row is used.
const SlotRow& slotRow(LabelModel model, int picture)
{
    for (const SlotRow& row : slotTable())
        if (row.model == model && row.picture == picture)
            return row;
    // No row for the pair stops the test; the return below only satisfies the return type.
    qFatal("no slot for picture %d of model %d", picture, int(model));
    return slotTable().front();
}

} // namespace

// Looked up on each call rather than cached, by the panel name the slot row gives, inside the
// window kept at construction.
BevelPanel* MainWindowControls::slotPanel(LabelModel model, int picture) const
{
    return control<BevelPanel>(*m_window, slotRow(model, picture).panelName);
}

// Same as slotPanel, but with the row's view name and PictureView as the type.
PictureView* MainWindowControls::slotView(LabelModel model, int picture) const
{
    return control<PictureView>(*m_window, slotRow(model, picture).viewName);
}

// Members are initialised in declaration order, which is also the order of the lookups here;
// m_window, declared last, is set last and is used only by slotPanel and slotView.
MainWindowControls::MainWindowControls(MainWindow& window)
    : toolbar(control<BevelPanel>(window, "toolbar")),
      openParametersButton(control<FlatButton>(window, "openParametersButton")),
      saveParametersButton(control<FlatButton>(window, "saveParametersButton")),
      choosePrinterButton(control<FlatButton>(window, "choosePrinterButton")),
      printButton(control<FlatButton>(window, "printButton")),
      calibrateButton(control<FlatButton>(window, "calibrateButton")),
      converterButton(control<FlatButton>(window, "converterButton")),
      gradientButton(control<FlatButton>(window, "gradientButton")),
      splashButton(control<FlatButton>(window, "splashButton")),
      windowButtons(control<BevelPanel>(window, "windowButtons")),
      minimizeButton(control<FlatButton>(window, "minimizeButton")),
      helpButton(control<FlatButton>(window, "helpButton")),
      closeButton(control<FlatButton>(window, "closeButton")),
      previewButton(control<FlatButton>(window, "previewButton")),
      settingsPanel(control<BevelPanel>(window, "settingsPanel")),
      textEditorCaption(control<BevelPanel>(window, "textEditorCaption")),
      stretchCaption(control<BevelPanel>(window, "stretchCaption")),
      positionsCaption(control<BevelPanel>(window, "positionsCaption")),
      textEditorButton(control<FlatButton>(window, "textEditorButton")),
      printedWidthField(control<ReportingLineEdit>(window, "printedWidthField")),
      printedHeightField(control<ReportingLineEdit>(window, "printedHeightField")),
      x1CmField(control<ReportingLineEdit>(window, "x1CmField")),
      y1CmField(control<ReportingLineEdit>(window, "y1CmField")),
      x2CmField(control<ReportingLineEdit>(window, "x2CmField")),
      y2CmField(control<ReportingLineEdit>(window, "y2CmField")),
      x1PixelsField(control<ReportingLineEdit>(window, "x1PixelsField")),
      y1PixelsField(control<ReportingLineEdit>(window, "y1PixelsField")),
      x2PixelsField(control<ReportingLineEdit>(window, "x2PixelsField")),
      y2PixelsField(control<ReportingLineEdit>(window, "y2PixelsField")),
      resolutionXField(control<ReportingLineEdit>(window, "resolutionXField")),
      resolutionYField(control<ReportingLineEdit>(window, "resolutionYField")),
      printableWidthPixelsField(control<ReportingLineEdit>(window, "printableWidthPixelsField")),
      printableHeightPixelsField(control<ReportingLineEdit>(window, "printableHeightPixelsField")),
      printableWidthMmField(control<ReportingLineEdit>(window, "printableWidthMmField")),
      printableHeightMmField(control<ReportingLineEdit>(window, "printableHeightMmField")),
      paperList(control<QComboBox>(window, "paperList")),
      modelList(control<QComboBox>(window, "modelList")),
      printerList(control<RefreshingComboBox>(window, "printerList")),
      rulerPanel(control<BevelPanel>(window, "rulerPanel")),
      picture1Button(control<FlatButton>(window, "picture1Button")),
      picture2Button(control<FlatButton>(window, "picture2Button")),
      statusBar(control<StatusBar>(window, "statusBar")),
      helpPanel(control<BevelPanel>(window, "helpPanel")),
      helpText(control<QTextEdit>(window, "helpText")), m_window(&window)
{
}

// The first call for a window looks up every control listed above; later calls for the same window
// return the same object.
const MainWindowControls& controls(MainWindow& window)
{
    return cachedControls<MainWindowControls>(window);
}

// Buttons such as applyButton share their names with the insert-text window's, and findControl not
// entering other windows is what keeps these lookups on the editor's own widgets.
TextEditorWindowControls::TextEditorWindowControls(TextEditorWindow& window)
    : pictureView(control<PictureView>(window, "pictureView")),
      maskView(control<PictureView>(window, "maskView")),
      fontList(control<SimpleComboBox>(window, "fontList")),
      sizeList(control<SimpleComboBox>(window, "sizeList")),
      colorList(control<SimpleComboBox>(window, "colorList")),
      tabsField(control<QSpinBox>(window, "tabsField")),
      samplePanel(control<BevelPanel>(window, "samplePanel")),
      acceptButton(control<FlatButton>(window, "acceptButton")),
      applyButton(control<FlatButton>(window, "applyButton")),
      resetButton(control<FlatButton>(window, "resetButton")),
      cancelButton(control<FlatButton>(window, "cancelButton")),
      saveButton(control<FlatButton>(window, "saveButton")),
      insertTextButton(control<FlatButton>(window, "insertTextButton")),
      titleBox(control<QTextEdit>(window, "titleBox")),
      bodyFaceLabel(control<QLabel>(window, "bodyFaceLabel")),
      titleFaceLabel(control<QLabel>(window, "titleFaceLabel")),
      bodySizeLabel(control<QLabel>(window, "bodySizeLabel")),
      titleSizeLabel(control<QLabel>(window, "titleSizeLabel")),
      statusBar(control<StatusBar>(window, "statusBar"))
{
}

// One TextEditorWindowControls per editor window, built on first use and dropped with the window.
const TextEditorWindowControls& controls(TextEditorWindow& window)
{
    return cachedControls<TextEditorWindowControls>(window);
}

// These names are looked up with the insert-text window itself as root, so its applyButton is
// found here and not the editor's.
InsertTextWindowControls::InsertTextWindowControls(InsertTextWindow& window)
    : bodyBox(control<QPlainTextEdit>(window, "bodyBox")),
      applyButton(control<FlatButton>(window, "applyButton")),
      quitButton(control<FlatButton>(window, "quitButton")),
      importButton(control<FlatButton>(window, "importButton"))
{
}

// Cached per insert-text window, like the other overloads.
const InsertTextWindowControls& controls(InsertTextWindow& window)
{
    return cachedControls<InsertTextWindowControls>(window);
}

// The first and last colour each come as a swatch panel and a button, each looked up by its own
// name.
GradientWindowControls::GradientWindowControls(GradientWindow& window)
    : toolbar(control<BevelPanel>(window, "toolbar")),
      firstColorSwatch(control<BevelPanel>(window, "firstColorSwatch")),
      firstColorButton(control<FlatButton>(window, "firstColorButton")),
      lastColorSwatch(control<BevelPanel>(window, "lastColorSwatch")),
      lastColorButton(control<FlatButton>(window, "lastColorButton")),
      applyButton(control<FlatButton>(window, "applyButton")),
      closeButton(control<FlatButton>(window, "closeButton")),
      gradientView(control<PictureView>(window, "gradientView")),
      statusBar(control<StatusBar>(window, "statusBar"))
{
}

// Built on the first call for each gradient window.
const GradientWindowControls& controls(GradientWindow& window)
{
    return cachedControls<GradientWindowControls>(window);
}

// Both squares are looked up as QLabels and both answers as QPushButtons; a widget with one of
// these names but another type does not count as found.
CalibrateDialogControls::CalibrateDialogControls(CalibrateDialog& window)
    : printerIconPanel(control<BevelPanel>(window, "printerIconPanel")),
      titleLabel(control<QLabel>(window, "titleLabel")),
      squaresPanel(control<BevelPanel>(window, "squaresPanel")),
      topSquare(control<QLabel>(window, "topSquare")),
      bottomSquare(control<QLabel>(window, "bottomSquare")),
      instructionsLabel(control<QLabel>(window, "instructionsLabel")),
      noButton(control<QPushButton>(window, "noButton")),
      okButton(control<QPushButton>(window, "okButton"))
{
}

const CalibrateDialogControls& controls(CalibrateDialog& window)
{
    return cachedControls<CalibrateDialogControls>(window);
}

// fileNameField is looked up as a ReportingLineEdit, and the four labels around it are looked up
// as well.
SaveParametersDialogControls::SaveParametersDialogControls(SaveParametersDialog& window)
    : descriptionLabel(control<QLabel>(window, "descriptionLabel")),
      pathCaption(control<QLabel>(window, "pathCaption")),
      folderLabel(control<QLabel>(window, "folderLabel")),
      nameCaption(control<QLabel>(window, "nameCaption")),
      fileNameField(control<ReportingLineEdit>(window, "fileNameField")),
      cancelButton(control<QPushButton>(window, "cancelButton")),
      okButton(control<QPushButton>(window, "okButton"))
{
}

const SaveParametersDialogControls& controls(SaveParametersDialog& window)
{
    return cachedControls<SaveParametersDialogControls>(window);
}

// fileList must be a FileListBox; cancelButton is the only button of this dialog that is looked
// up.
OpenParametersDialogControls::OpenParametersDialogControls(OpenParametersDialog& window)
    : descriptionLabel(control<QLabel>(window, "descriptionLabel")),
      fileList(control<FileListBox>(window, "fileList")),
      cancelButton(control<QPushButton>(window, "cancelButton"))
{
}

const OpenParametersDialogControls& controls(OpenParametersDialog& window)
{
    return cachedControls<OpenParametersDialogControls>(window);
}

// scrollArea is found under the object name "sheetArea" and correctionPanel under
// "printerCorrectionPanel", so member and object names differ here.
PagePreviewWindowControls::PagePreviewWindowControls(PagePreviewWindow& window)
    : labelChoice(control<QRadioButton>(window, "labelChoice")),
      calibrationChoice(control<QRadioButton>(window, "calibrationChoice")),
      checkPageChoice(control<QRadioButton>(window, "checkPageChoice")),
      fitButton(control<QToolButton>(window, "fitButton")),
      actualSizeButton(control<QToolButton>(window, "actualSizeButton")),
      zoomText(control<QLabel>(window, "zoomText")),
      scrollArea(control<QScrollArea>(window, "sheetArea")),
      sheetView(control<SheetView>(window, "sheetView")),
      figuresText(control<QLabel>(window, "figuresText")),
      correctionPanel(control<PrinterCorrectionPanel>(window, "printerCorrectionPanel"))
{
}

const PagePreviewWindowControls& controls(PagePreviewWindow& window)
{
    return cachedControls<PagePreviewWindowControls>(window);
}

// Every object name here except checkPageButton carries the "correction" prefix, which the members
// drop; the panel itself is the root of the search.
PrinterCorrectionPanelControls::PrinterCorrectionPanelControls(PrinterCorrectionPanel& window)
    : printerText(control<QLabel>(window, "correctionPrinterText")),
      acrossField(control<CorrectionField>(window, "correctionAcrossField")),
      downField(control<CorrectionField>(window, "correctionDownField")),
      scaleAcrossField(control<CorrectionField>(window, "correctionScaleAcrossField")),
      scaleDownField(control<CorrectionField>(window, "correctionScaleDownField")),
      clearButton(control<QPushButton>(window, "correctionClearButton")),
      checkPageButton(control<QPushButton>(window, "checkPageButton")),
      noteText(control<QLabel>(window, "correctionNoteText"))
{
}

// The panel gets its own cache entry, separate from the entry of the preview window that contains
// it.
const PrinterCorrectionPanelControls& controls(PrinterCorrectionPanel& window)
{
    return cachedControls<PrinterCorrectionPanelControls>(window);
}

// Only the icon panel and the wait text are looked up.
PrintWaitWindowControls::PrintWaitWindowControls(PrintWaitWindow& window)
    : printerIconPanel(control<BevelPanel>(window, "printerIconPanel")),
      waitLabel(control<QLabel>(window, "waitLabel"))
{
}

const PrintWaitWindowControls& controls(PrintWaitWindow& window)
{
    return cachedControls<PrintWaitWindowControls>(window);
}

// The splash window has a single control, its title picture view.
SplashWindowControls::SplashWindowControls(SplashWindow& window)
    : titleView(control<PictureView>(window, "titleView"))
{
}

// Cached like the others, though the object holds one pointer.
const SplashWindowControls& controls(SplashWindow& window)
{
    return cachedControls<SplashWindowControls>(window);
}

} // namespace tessaroo::test
