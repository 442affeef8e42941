// SPDX-License-Identifier: GPL-3.0-or-later
// The page preview window: opened from the main window, following what is typed and chosen
// there at once, switching to the calibration frames, zooming, and closed with Escape.
#include "harness.h"
#include "pdftools.h"
#include "testutils.h"
#include "ui/FileListBox.h"
#include "ui/MainWindow.h"
#include "ui/PagePreviewWindow.h"
#include "ui/PreviewPage.h"
#include "ui/PrinterCorrectionPanel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

PagePreviewWindow& preview()
{
    return windows().pagePreviewWindow();
}

const PreviewItem* itemOf(int slotPicture)
{
    for (const PreviewItem& item : preview().preview().items)
        if (item.slotPicture == slotPicture)
            return &item;
    return nullptr;
}

// The colour the window shows at the centre of a picture's place on the sheet.
QRgb shownAtCentreOf(const PreviewItem& item)
{
    PagePreviewWindow& w = preview();
    const QImage shown =
        controls(w).sheetView->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPointF centre =
        QPointF(item.rect.center()) * w.scale() + controls(w).sheetView->sheetOrigin();
    return shown.pixel(centre.toPoint());
}

void retype(ReportingLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

} // namespace

class PreviewWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void opensFromTheButtonAndClosesWithEscape();
    void followsPositionSizeModelAndPictures();
    void followsAParameterFileAndAGradient();
    void followsThePrinter();
    void switchesToTheCalibrationFrames();
    void zoomsToTrueSizeAndBackToFit();
    void onAWindowManager();
    void correctionTypedMovesThePageAndStaysWithItsPrinter();
    void correctionOffThePrintableAreaIsRefused();
    void checkPagePrintsFromThePanel();
};

void PreviewWindowTest::opensFromTheButtonAndClosesWithEscape()
{
    Harness h;
    MainWindow& f = mainWindow();
    f.show();
    QCOMPARE(controls(f).previewButton->hint(), QStringLiteral("Page preview ..."));
    // On the right-hand strip, below the window buttons.
    const QRect button(controls(f).previewButton->mapTo(&f, QPoint()),
                       controls(f).previewButton->size());
    QVERIFY(button.top() > controls(f).windowButtons->geometry().bottom());
    QVERIFY(button.left() >= controls(f).windowButtons->geometry().left());
    controls(f).previewButton->click();
    QVERIFY(preview().isVisible());
    QVERIFY(!preview().isModal());
    QCOMPARE(preview().windowTitle(), QStringLiteral("Page preview"));
    QVERIFY(preview().preview().problem.isEmpty());
    QCOMPARE(preview().preview().items.size(), size_t(2)); // two empty slots, outlined
    QVERIFY(controls(preview()).figuresText->text().contains(QStringLiteral("Example 600")));
    // The main window stays usable beside it.
    QVERIFY(f.isEnabled());
    // Escape reaches the window from whichever of its controls has the focus.
    QTest::keyClick(controls(preview()).calibrationChoice, Qt::Key_Escape);
    QVERIFY(!preview().isVisible());
    QVERIFY(h.platform.shown.isEmpty());
}

void PreviewWindowTest::followsPositionSizeModelAndPictures()
{
    Harness h;
    MainWindow& f = mainWindow();
    Sandbox box;
    const QString red = box.path(QStringLiteral("red.bmp"));
    solidImage(60, 40, qRgb(220, 20, 20)).save(red, "BMP");
    f.show();
    controls(f).previewButton->click();
    QVERIFY(QTest::qWaitForWindowExposed(&preview()));

    // A picture loaded through the main window appears at once, drawn in its place.
    h.platform.fileAnswers = {red};
    f.loadPicture(LabelModel::Cd, 1);
    const PreviewItem* one = itemOf(1);
    QVERIFY(one);
    QCOMPARE(one->kind, PreviewItem::Kind::Picture);
    QVERIFY(sameColor(shownAtCentreOf(*one), qRgb(220, 20, 20), 8));
    QVERIFY(one->lowResolution); // 60 pixels over 12 cm
    QCOMPARE(itemOf(2)->reason, QStringLiteral("Empty"));

    // A position typed in centimetres: the picture moves to the new pixels.
    const QRect before = itemOf(1)->rect;
    retype(controls(f).x1CmField, QStringLiteral("6,5"));
    QVERIFY(controls(f).x1PixelsField->text().toInt() != before.x());
    QCOMPARE(itemOf(1)->pageRect.x(), controls(f).x1PixelsField->text().toInt());
    QCOMPARE(itemOf(1)->rect.y(), before.y());
    QVERIFY(controls(preview()).figuresText->text().contains(QStringLiteral("6,5 cm")));

    // A size typed in pixels.
    retype(controls(f).printedWidthField, QStringLiteral("1500"));
    QCOMPARE(itemOf(1)->rect.width(), 1500);
    QCOMPARE(itemOf(2)->rect.width(), 1500);

    // Another model: its printed size and its own (empty) slots.
    controls(f).modelList->setCurrentIndex(1);
    emit controls(f).modelList->activated(1);
    QCOMPARE(f.label().model(), LabelModel::BoxBack);
    QCOMPARE(itemOf(1)->rect.width(), controls(f).printedWidthField->text().toInt());
    QCOMPARE(itemOf(1)->rect.height(), controls(f).printedHeightField->text().toInt());
    QCOMPARE(itemOf(1)->kind, PreviewItem::Kind::Skipped);

    // Back to the CD, and its picture renamed as a JPEG's is left out with the reason.
    controls(f).modelList->setCurrentIndex(0);
    emit controls(f).modelList->activated(0);
    QCOMPARE(itemOf(1)->kind, PreviewItem::Kind::Picture);
    label().setSlotFileName(LabelModel::Cd, 1, box.path(QStringLiteral("red.jpg")));
    QCOMPARE(itemOf(1)->reason, QStringLiteral("JPEG: convert it to print"));

    // A field left empty while typing: no picture is placed, the window says why.
    retype(controls(f).printedHeightField, QString());
    QVERIFY(!preview().preview().problem.isEmpty());
    QVERIFY(h.platform.errors.isEmpty());
}

// Changes made in other windows reach the preview too: a parameter file opened (model, size
// and positions at once) and a gradient applied to a slot.
void PreviewWindowTest::followsAParameterFileAndAGradient()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    f.label().setProgramDir(box.path());
    box.write(QStringLiteral("front.clb"),
              "CD BOX - FRONT\r\n1000\r\n900\r\n2\r\n3\r\n9\r\n14\r\n");
    controls(f).previewButton->click();
    h.platform.onModal = [&](QWidget& window) {
        if (&window != &openParametersDialog())
            return;
        FileListBox* list = controls(openParametersDialog()).fileList;
        const auto items = list->findItems(QStringLiteral("front.clb"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(items.first()).center());
    };
    controls(f).openParametersButton->click();
    QCOMPARE(controls(f).modelList->currentText(), QStringLiteral("CD BOX - FRONT"));
    QCOMPARE(itemOf(1)->rect.size(), QSize(1000, 900));
    QCOMPARE(itemOf(1)->pageRect.topLeft(), QPoint(controls(f).x1PixelsField->text().toInt(),
                                                   controls(f).y1PixelsField->text().toInt()));
    QCOMPARE(itemOf(2)->pageRect.x(), controls(f).x2PixelsField->text().toInt());

    controls(f).modelList->setCurrentIndex(0);
    emit controls(f).modelList->activated(0);
    QCOMPARE(itemOf(1)->kind, PreviewItem::Kind::Skipped);
    h.platform.colorAnswers = {QColor(0, 0, 255), QColor(0, 0, 255)};
    h.platform.onModal = [&](QWidget& window) {
        if (&window != &gradientWindow())
            return;
        controls(gradientWindow()).firstColorButton->click();
        controls(gradientWindow()).lastColorButton->click();
        controls(gradientWindow()).applyButton->click();
    };
    controls(f).gradientButton->click();
    h.platform.onModal = nullptr;
    QCOMPARE(itemOf(1)->kind, PreviewItem::Kind::Picture);
    QVERIFY(sameColor(itemOf(1)->screenCopy.pixel(10, 10), qRgb(0, 0, 255), 8));
    QVERIFY(h.platform.shown.isEmpty());
}

void PreviewWindowTest::followsThePrinter()
{
    RecordingPrinter::Device small{QStringLiteral("Small 300"),
                                   RecordingPrinter::capsFor(300, 2400, 3300, 203, 279)};
    small.caps.printableOffset = QPoint(25, 30);
    small.caps.paperSize = QSize(2450, 3360);
    Harness h({examplePrinter(), small});
    MainWindow& f = mainWindow();
    controls(f).previewButton->click();
    QCOMPARE(preview().preview().sheet.dpiX, 600.0);
    controls(f).printerList->setCurrentIndex(1);
    emit controls(f).printerList->activated(1);
    const PagePreview& page = preview().preview();
    QCOMPARE(page.sheet.dpiX, 300.0);
    QCOMPARE(page.sheet.paper, QSize(2450, 3360));
    QCOMPARE(page.sheet.printable, QRect(25, 30, 2400, 3300));
    QCOMPARE(itemOf(1)->rect.topLeft(), QPoint(controls(f).x1PixelsField->text().toInt() + 25,
                                               controls(f).y1PixelsField->text().toInt() + 30));
    QVERIFY(controls(preview()).figuresText->text().contains(QStringLiteral("Small 300")));
}

void PreviewWindowTest::switchesToTheCalibrationFrames()
{
    Harness h;
    controls(mainWindow()).previewButton->click();
    controls(preview()).calibrationChoice->click();
    QCOMPARE(preview().preview().content, PageContent::CalibrationFrames);
    QCOMPARE(preview().preview().items.size(), size_t(2));
    for (const PreviewItem& item : preview().preview().items)
        QCOMPARE(item.kind, PreviewItem::Kind::Frame);
    // Still live: a new position moves the frame.
    retype(controls(mainWindow()).y2CmField, QStringLiteral("15"));
    QCOMPARE(itemOf(2)->pageRect.y(), controls(mainWindow()).y2PixelsField->text().toInt());
    controls(preview()).labelChoice->click();
    QCOMPARE(itemOf(1)->kind, PreviewItem::Kind::Skipped);
}

void PreviewWindowTest::zoomsToTrueSizeAndBackToFit()
{
    Harness h;
    controls(mainWindow()).previewButton->click();
    PagePreviewWindow& w = preview();
    w.resize(700, 600);
    QApplication::processEvents();
    QVERIFY(w.fitting());
    const double fit = w.scale();
    // The whole sheet shows.
    const QSize room = controls(w).scrollArea->viewport()->size();
    QVERIFY(controls(w).sheetView->width() <= room.width() &&
            controls(w).sheetView->height() <= room.height());
    controls(w).actualSizeButton->click();
    QVERIFY(!w.fitting());
    QCOMPARE(w.scale(), w.actualSizeScale());
    QCOMPARE(controls(w).zoomText->text(), QStringLiteral("100 %"));
    // One notch of the wheel over the sheet zooms in by a quarter.
    const QPointF at(50, 50);
    QWheelEvent wheel(at, controls(w).sheetView->mapToGlobal(at), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(controls(w).sheetView, &wheel);
    QCOMPARE(controls(w).zoomText->text(), QStringLiteral("125 %"));
    controls(w).fitButton->click();
    QVERIFY(w.fitting());
    QCOMPARE(w.scale(), fit);
}

// On X with a window manager (run-on-x.sh): the preview opens active beside the main window,
// which no modal state blocks, resizes as the manager resizes it, and Escape typed into
// whatever holds the focus closes it.
void PreviewWindowTest::onAWindowManager()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (run-on-x.sh)");
    Harness h;
    MainWindow& f = mainWindow();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    controls(f).previewButton->click();
    QVERIFY(QTest::qWaitForWindowActive(&preview()));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(f.isEnabled());
    const double before = preview().scale();
    preview().resize(preview().width() + 200, preview().height() + 150);
    QTRY_VERIFY(preview().scale() > before);
    QVERIFY(preview().fitting());
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QCOMPARE(focus->window(), static_cast<QWidget*>(&preview()));
    QTest::keyClick(focus, Qt::Key_Escape);
    QTRY_VERIFY(!preview().isVisible());
    QVERIFY(f.isVisible());
}

namespace {

// Types into the focused field key by key, as the user does, and finishes with Enter.
void typeCorrection(CorrectionField* field, const QString& text)
{
    QWidget* window = field->window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    field->setFocus();
    QVERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

} // namespace

// A correction typed into the panel (a decimal comma as in the main window's fields) moves
// every picture of the preview, shows the note, and belongs to its printer: another printer
// shows its own, the first one's comes back with it, and a new run finds it in the settings.
void PreviewWindowTest::correctionTypedMovesThePageAndStaysWithItsPrinter()
{
    RecordingPrinter::Device other{QStringLiteral("Inkjet 300"),
                                   RecordingPrinter::capsFor(300, 2400, 3300, 203, 279)};
    Harness h({examplePrinter(), other});
    MainWindow& f = mainWindow();
    controls(f).previewButton->click();
    PrinterCorrectionPanel& panel = *controls(preview()).correctionPanel;
    QCOMPARE(controls(panel).printerText->text(), QStringLiteral("For Example 600"));
    for (QWidget* control : std::initializer_list<QWidget*>{
             controls(panel).acrossField, controls(panel).downField,
             controls(panel).scaleAcrossField, controls(panel).scaleDownField,
             controls(panel).clearButton, controls(panel).checkPageButton})
        QVERIFY(!control->accessibleName().isEmpty());
    QVERIFY(!controls(panel).clearButton->isEnabled());
    const QRect before = itemOf(1)->rect;

    typeCorrection(controls(panel).acrossField, QStringLiteral("1,5"));
    typeCorrection(controls(panel).downField, QStringLiteral("-0.8"));
    QVERIFY2(h.platform.shown.isEmpty(), qPrintable(h.platform.shown.join(QLatin1Char('\n'))));
    QCOMPARE(label().printerCorrection(), (PrinterCorrection{1.5, -0.8, 100, 100}));
    // At 600 dpi 1.5 mm is 35.4 pixels, -0.8 mm -18.9.
    QCOMPARE(itemOf(1)->rect, before.translated(35, -19));
    QCOMPARE(controls(panel).noteText->text(),
             QStringLiteral("Printer correction: +1.5 mm across, -0.8 mm down"));
    QVERIFY(controls(preview()).figuresText->text().contains(
        QStringLiteral("Printer correction: +1.5 mm across, -0.8 mm down")));
    QVERIFY(controls(panel).clearButton->isEnabled());
    // A step of the arrow counts at once, as the arrow key does in the focused field.
    controls(panel).downField->stepUp();
    QCOMPARE(label().printerCorrection().downMm, -0.7);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(label().printerCorrection().downMm, -0.8);

    controls(f).printerList->setCurrentIndex(1);
    emit controls(f).printerList->activated(1);
    QCOMPARE(controls(panel).printerText->text(), QStringLiteral("For Inkjet 300"));
    QCOMPARE(controls(panel).acrossField->value(), 0.0);
    QCOMPARE(controls(panel).noteText->text(), QStringLiteral("Printer correction: none"));
    QVERIFY(label().printerCorrection().isNone());
    typeCorrection(controls(panel).scaleDownField, QStringLiteral("99,5"));
    QCOMPARE(label().printerCorrection().scaleDownPercent, 99.5);

    controls(f).printerList->setCurrentIndex(0);
    emit controls(f).printerList->activated(0);
    QCOMPARE(controls(panel).acrossField->value(), 1.5);
    QCOMPARE(controls(panel).downField->value(), -0.8);
    QCOMPARE(controls(panel).scaleDownField->value(), 100.0);

    // A restart over the same settings.
    ScriptedPlatform platform;
    platform.recorder.devices = {examplePrinter(), other};
    platform.recorder.current = 1;
    Windows again(platform, platform.printer(),
                  std::make_unique<SettingsCorrectionStore>(h.correctionsFile()));
    again.mainWindow().afterFirstPaint();
    QCOMPARE(again.label().printerName(), QStringLiteral("Inkjet 300"));
    QCOMPARE(again.label().printerCorrection(), (PrinterCorrection{0, 0, 100, 99.5}));
}

// A correction that would push picture 1 off the printable area is told and not taken: the
// fields go back to the correction in use, the page stays.
void PreviewWindowTest::correctionOffThePrintableAreaIsRefused()
{
    Harness h;
    MainWindow& f = mainWindow();
    retype(controls(f).y1CmField, QStringLiteral("0,1"));
    controls(f).previewButton->click();
    PrinterCorrectionPanel& panel = *controls(preview()).correctionPanel;
    typeCorrection(controls(panel).downField, QStringLiteral("-0,5"));
    QVERIFY(h.platform.shown.isEmpty());
    const QRect before = itemOf(1)->rect;
    typeCorrection(controls(panel).downField, QStringLiteral("-2"));
    QCOMPARE(h.platform.errors,
             QStringList{QStringLiteral("The printer correction would push picture 1 off the "
                                        "printable area: move the picture first.")});
    QCOMPARE(controls(panel).downField->value(), -0.5);
    QCOMPARE(label().printerCorrection().downMm, -0.5);
    QCOMPARE(itemOf(1)->rect, before);
    // "Print now" of a picture whose position changed under the correction is refused before
    // any job.
    label().setSlot(
        LabelModel::Cd, 1,
        {QStringLiteral("/p/a.bmp"), Picture::fromImage(solidImage(8, 8, qRgb(200, 0, 0)))});
    h.platform.errors.clear();
    h.platform.shown.clear();
    retype(controls(f).y1CmField, QStringLiteral("0"));
    QVERIFY(preview().preview().problem.contains(QLatin1String("printer correction")));
    controls(f).printButton->click();
    QCOMPARE(h.platform.shown.size(), 1);
    QVERIFY(h.platform.recorder.jobs.empty());
}

// "Print check page" prints one job of the check page's seven marks on the current printer,
// moved by its correction.
void PreviewWindowTest::checkPagePrintsFromThePanel()
{
    Harness h;
    controls(mainWindow()).previewButton->click();
    PrinterCorrectionPanel& panel = *controls(preview()).correctionPanel;
    QCOMPARE(controls(panel).checkPageButton->text(), QStringLiteral("Print check page"));
    controls(panel).checkPageButton->click();
    QVERIFY(h.platform.shown.isEmpty());
    const auto& jobs = h.platform.recorder.jobs;
    QCOMPARE(jobs.size(), size_t(1));
    QCOMPARE(jobs[0].title, QStringLiteral("Tessaroo"));
    QVERIFY(jobs[0].ended);
    QCOMPARE(jobs[0].ops.size(), size_t(7));
    // 10 mm at 600 dpi: the top-left cross's middle pixel at 236, 236.
    QCOMPARE(jobs[0].ops[0].dest.center(), QPoint(236, 236));
    typeCorrection(controls(panel).acrossField, QStringLiteral("2"));
    controls(panel).checkPageButton->click();
    QCOMPARE(jobs.size(), size_t(2));
    QCOMPARE(jobs[1].ops[0].dest.center(), QPoint(236 + 47, 236));
    // "Check page" shows the same marks where they print, and follows the correction.
    controls(preview()).checkPageChoice->click();
    const auto& items = preview().preview().items;
    QCOMPARE(items.size(), size_t(7));
    for (size_t i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i].kind, PreviewItem::Kind::Mark);
        QCOMPARE(items[i].pageRect, jobs[1].ops[i].dest);
    }
    typeCorrection(controls(panel).acrossField, QStringLiteral("0"));
    QCOMPARE(preview().preview().items[0].pageRect, jobs[0].ops[0].dest);
}

QTEST_MAIN(PreviewWindowTest)
#include "test_preview_window.moc"
