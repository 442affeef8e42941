// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's geometry handlers: start-up figures, the key filters, the comma rule,
// the validation with its nested runs, printer changes and the print dialog.
#include "formats/Error.h"
#include "harness.h"
#include "ui/MainWindow.h"

#include <QTest>

using namespace tessaroo;
using namespace tessaroo::test;
using tessaroo::test::examplePrinter;
using tessaroo::test::Harness;

class GeometryWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void startUpFiguresFollowThePrinter();
    void noPrinterGivesTheMessageAndKeepsFieldsEmpty();
    void sizeFieldsTakeDigitsAndBackspaceOnly();
    void positionKeysBecomeCommas_data();
    void positionKeysBecomeCommas();
    void secondCommaEmptiesTheFieldAndKeepsThePixels();
    void pointFromCodeGivesOneMessageAndZero();
    void eachRefusedFieldGivesItsOwnMessage();
    void lettersBeyondAToZFailAsNumbers_data();
    void lettersBeyondAToZFailAsNumbers();
    void textThatIsNoNumberStopsTheConversion();
    void overflowStopsAtThatPair();
    void loneMinusAndEmptyKeepThePixelField();
    void modelChangeRecomputesSizesReplacingTypedValues();
    void printerChangeReadsTheNewCapabilities();
    void confirmedPrintDialogRunsTheStartUpAgain();
    void cancelledPrintDialogChangesNothing();
    void zeroMillimetresStopsThePrintedSizeAfterTheWidth();
};

// With the default harness the window opens on the CD model, Image 1 and the first printer, and
// every resolution, printable-area, printed-size and position field already holds a figure. No
// dialog has been shown, and of the slot panels only the first CD one is visible.
void GeometryWindowTest::startUpFiguresFollowThePrinter()
{
    Harness h;
    MainWindow& f = mainWindow();
    QCOMPARE(controls(f).modelList->currentText(), QStringLiteral("CD"));
    QCOMPARE(controls(f).statusBar->panelText(0), QStringLiteral("Image 1"));
    QCOMPARE(controls(f).statusBar->panelText(1), QStringLiteral("Tessaroo Version 4.0 B"));
    QCOMPARE(controls(f).printerList->currentText(), QStringLiteral("Example 600"));
    QCOMPARE(controls(f).resolutionXField->text(), QStringLiteral("600"));
    QCOMPARE(controls(f).resolutionYField->text(), QStringLiteral("600"));
    QCOMPARE(controls(f).printableWidthPixelsField->text(), QStringLiteral("4800"));
    QCOMPARE(controls(f).printableHeightPixelsField->text(), QStringLiteral("6774"));
    QCOMPARE(controls(f).printableWidthMmField->text(), QStringLiteral("203"));
    QCOMPARE(controls(f).printableHeightMmField->text(), QStringLiteral("286"));
    QCOMPARE(controls(f).printedWidthField->text(), QStringLiteral("2837"));
    QCOMPARE(controls(f).printedHeightField->text(), QStringLiteral("2842"));
    QCOMPARE(controls(f).x1PixelsField->text(), QStringLiteral("914"));
    QCOMPARE(controls(f).y1PixelsField->text(), QStringLiteral("228"));
    QCOMPARE(controls(f).x2PixelsField->text(), QStringLiteral("914"));
    QCOMPARE(controls(f).y2PixelsField->text(), QStringLiteral("3193"));
    // The help panel starts hidden and the splash is still pending; startWithoutSplash clears that
    // pending state, as cancelledPrintDialogChangesNothing checks.
    QVERIFY(f.helpHidden());
    QVERIFY(f.splashPending());
    // The program directory ends with a slash, so a file name can be appended to it directly.
    QVERIFY(f.label().programDir().endsWith(QLatin1Char('/')));
    QVERIFY(h.platform.shown.isEmpty());
    QVERIFY(!slotPanel(LabelModel::Cd, 1)->isHidden());
    // The second CD slot, both slots of the two box models and the help panel must all be hidden
    // at start-up.
    for (QWidget* hidden : {static_cast<QWidget*>(slotPanel(LabelModel::Cd, 2)),
                            static_cast<QWidget*>(slotPanel(LabelModel::BoxBack, 1)),
                            static_cast<QWidget*>(slotPanel(LabelModel::BoxBack, 2)),
                            static_cast<QWidget*>(slotPanel(LabelModel::BoxFront, 1)),
                            static_cast<QWidget*>(slotPanel(LabelModel::BoxFront, 2)),
                            static_cast<QWidget*>(controls(f).helpPanel)})
        QVERIFY(hidden->isHidden());
}

// Without any printer the start-up still sets the model and the status panel, reports one message,
// and leaves the printer list and the geometry fields empty.
void GeometryWindowTest::noPrinterGivesTheMessageAndKeepsFieldsEmpty()
{
    // An empty device list makes the harness behave as if no printer is installed.
    Harness h(std::vector<RecordingPrinter::Device>{});
    MainWindow& f = mainWindow();
    QCOMPARE(h.platform.messages, QStringList{QStringLiteral("Printers not found!")});
    QCOMPARE(controls(f).modelList->currentText(), QStringLiteral("CD"));
    QCOMPARE(controls(f).statusBar->panelText(0), QStringLiteral("Image 1"));
    QVERIFY(!f.label().programDir().isEmpty());
    QCOMPARE(controls(f).printerList->count(), 0);
    for (ReportingLineEdit* e :
         {controls(f).x1PixelsField, controls(f).y1PixelsField, controls(f).x2PixelsField,
          controls(f).y2PixelsField, controls(f).printedWidthField, controls(f).resolutionXField,
          controls(f).printableWidthPixelsField, controls(f).printedHeightField})
        QVERIFY(e->text().isEmpty());
}

// The printed-size fields drop every key except digits and Backspace, and a dropped key leaves the
// existing text as it was.
void GeometryWindowTest::sizeFieldsTakeDigitsAndBackspaceOnly()
{
    Harness h;
    MainWindow& f = mainWindow();
    controls(f).printedWidthField->setText(QString());
    // Of the keys '1a,.2-', only the two digits reach the text, giving '12'.
    QTest::keyClicks(controls(f).printedWidthField, QStringLiteral("1a,.2-"));
    QCOMPARE(controls(f).printedWidthField->text(), QStringLiteral("12"));
    QTest::keyClick(controls(f).printedWidthField, Qt::Key_Backspace);
    QCOMPARE(controls(f).printedWidthField->text(), QStringLiteral("1"));
    // The height field starts at 2842, and a refused letter must not disturb that value.
    QTest::keyClicks(controls(f).printedHeightField, QStringLiteral("x"));
    QCOMPARE(controls(f).printedHeightField->text(), QStringLiteral("2842"));
}

// Each row gives the keys typed into an emptied x1 centimetre field, the text the key filter
// leaves, and the pixel figure the conversion then produces.
void GeometryWindowTest::positionKeysBecomeCommas_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pixels");
    QTest::newRow("point becomes comma")
        << QStringLiteral("4.5") << QStringLiteral("4,5") << QStringLiteral("1029");
    QTest::newRow("letter becomes comma")
        << QStringLiteral("4x5") << QStringLiteral("4,5") << QStringLiteral("1029");
    // A typed minus also becomes a comma, so a negative position cannot be typed;
    // loneMinusAndEmptyKeepThePixelField shows that a minus set from code is accepted.
    QTest::newRow("minus becomes comma")
        << QStringLiteral("-3") << QStringLiteral(",3") << QStringLiteral("69");
    // Escape also becomes a comma. '4,' converts like 4, which gives back the start-up figure 914.
    QTest::newRow("escape becomes comma")
        << QStringLiteral("4\x1b") << QStringLiteral("4,") << QStringLiteral("914");
    // A comma on its own converts to zero rather than being refused.
    QTest::newRow("lone comma is zero")
        << QStringLiteral(",") << QStringLiteral(",") << QStringLiteral("0");
}

void GeometryWindowTest::positionKeysBecomeCommas()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, pixels);
    Harness h;
    MainWindow& f = mainWindow();
    // The field is emptied with select-all and Backspace so that every later change passes through
    // the key filter, unlike setText.
    controls(f).x1CmField->selectAll();
    QTest::keyClick(controls(f).x1CmField, Qt::Key_Backspace);
    QTest::keyClicks(controls(f).x1CmField, keys);
    QCOMPARE(controls(f).x1CmField->text(), text);
    QCOMPARE(controls(f).x1PixelsField->text(), pixels);
    // The filter substitutes keys silently, so no message or dialog is shown.
    QVERIFY(h.platform.shown.isEmpty());
}

void GeometryWindowTest::secondCommaEmptiesTheFieldAndKeepsThePixels()
{
    Harness h;
    MainWindow& f = mainWindow();
    // Text set from code is converted straight away, so '12,5' immediately gives 2857 pixels.
    controls(f).x1CmField->setText(QStringLiteral("12,5"));
    QCOMPARE(controls(f).x1PixelsField->text(), QStringLiteral("2857"));
    // With the cursor after the '1', a period there would produce '1,2,5'.
    controls(f).x1CmField->setCursorPosition(1);
    QTest::keyClick(controls(f).x1CmField,
                    Qt::Key_Period); // the filter turns it into a second comma
    // A second comma empties the field. Because an empty field does not convert, the pixel field
    // keeps 2857.
    QCOMPARE(controls(f).x1CmField->text(), QString());
    QCOMPARE(controls(f).x1PixelsField->text(), QStringLiteral("2857"));
    QVERIFY(h.platform.shown.isEmpty());
}

// A point set from code bypasses the key filter, so the validation shows the comma message once
// and resets both the text and the pixels to 0.
void GeometryWindowTest::pointFromCodeGivesOneMessageAndZero()
{
    Harness h;
    MainWindow& f = mainWindow();
    controls(f).x1CmField->setText(QStringLiteral("4.5a"));
    QCOMPARE(h.platform.messages,
             QStringList{QStringLiteral("It is necessary to put a comma, not a point !")});
    QCOMPARE(controls(f).x1CmField->text(), QStringLiteral("0"));
    QCOMPARE(controls(f).x1PixelsField->text(), QStringLiteral("0"));
}

// ShowOnly fills the Y1 and Y2 fields without starting a conversion. One convertPositions run then
// refuses both fields, giving one message for each, and resets each field and its pixels to 0.
void GeometryWindowTest::eachRefusedFieldGivesItsOwnMessage()
{
    Harness h;
    MainWindow& f = mainWindow();
    // Fill two fields behind the change handling's back, then let one run validate them.
    f.label().setEntry(Label::Entry::Y1Cm, QStringLiteral("1.5"), Label::Change::ShowOnly);
    f.label().setEntry(Label::Entry::Y2Cm, QStringLiteral("ABC"), Label::Change::ShowOnly);
    f.label().convertPositions();
    QCOMPARE(h.platform.messages.size(), 2);
    QCOMPARE(controls(f).y1CmField->text(), QStringLiteral("0"));
    QCOMPARE(controls(f).y2CmField->text(), QStringLiteral("0"));
    QCOMPARE(controls(f).y1PixelsField->text(), QStringLiteral("0"));
    QCOMPARE(controls(f).y2PixelsField->text(), QStringLiteral("0"));
}

void GeometryWindowTest::lettersBeyondAToZFailAsNumbers_data()
{
    // Each row holds a letter outside a to z that the validation does not refuse on its own.
    QTest::addColumn<QString>("text");
    // Both lower-case into an ASCII letter under Unicode's rules.
    QTest::newRow("Kelvin sign") << QStringLiteral("2\u212A");
    QTest::newRow("dotted capital I") << QStringLiteral("\u0130");
}

// Such a text passes the validation's letter check but fails the numeric conversion:
// convertPositions throws Error, no message appears, and the field keeps its text.
void GeometryWindowTest::lettersBeyondAToZFailAsNumbers()
{
    QFETCH(QString, text);
    Harness h;
    MainWindow& f = mainWindow();
    f.label().setEntry(Label::Entry::Y2Cm, text, Label::Change::ShowOnly);
    QVERIFY_THROWS_EXCEPTION(Error, f.label().convertPositions());
    QVERIFY(h.platform.messages.isEmpty());
    QCOMPARE(controls(f).y2CmField->text(), text);
}

void GeometryWindowTest::textThatIsNoNumberStopsTheConversion()
{
    Harness h;
    MainWindow& f = mainWindow();
    // Y1 and X2 are preset without converting. The later pixel figures therefore show whether a
    // run got as far as those pairs.
    f.label().setEntry(Label::Entry::Y1Cm, QStringLiteral("2"), Label::Change::ShowOnly);
    f.label().setEntry(Label::Entry::X2Cm, QStringLiteral("5"), Label::Change::ShowOnly);
    // Set from code, the error travels to the code that set the text.
    QVERIFY_THROWS_EXCEPTION(Error, controls(f).x1CmField->setText(QStringLiteral("1;2")));
    QCOMPARE(controls(f).x1PixelsField->text(), QStringLiteral("914"));
    QCOMPARE(controls(f).y1PixelsField->text(), QStringLiteral("228"));
    // A typed change reports it and stops at that pair: the later pairs keep their texts.
    f.label().setEntry(Label::Entry::X1Cm, QString(), Label::Change::ShowOnly);
    QTest::keyClicks(controls(f).x1CmField, QStringLiteral("1"));
    QCOMPARE(controls(f).y1PixelsField->text(), QStringLiteral("456"));
    QCOMPARE(controls(f).x2PixelsField->text(), QStringLiteral("1143"));
    f.label().setEntry(Label::Entry::Y1Cm, QStringLiteral("3"), Label::Change::ShowOnly);
    // insert bypasses the key filter, so ';' reaches the text as '1;'. The failure goes to
    // platform.errors with the text quoted.
    controls(f).x1CmField->insert(QStringLiteral(";")); // as a paste would
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY(h.platform.errors.first().contains(QStringLiteral("'1;'")));
    // X1 keeps the 229 from the typed '1', and Y1 stays at 456 instead of taking its new preset
    // '3', so the run stopped at the X1 pair.
    QCOMPARE(controls(f).x1PixelsField->text(), QStringLiteral("229"));
    QCOMPARE(controls(f).y1PixelsField->text(), QStringLiteral("456"));
}

// An inserted value too large to convert reports one error and leaves the pixel field at its
// start-up 914.
void GeometryWindowTest::overflowStopsAtThatPair()
{
    Harness h;
    MainWindow& f = mainWindow();
    f.label().setEntry(Label::Entry::X1Cm, QString(), Label::Change::ShowOnly);
    controls(f).x1CmField->insert(QStringLiteral("10000000"));
    QCOMPARE(h.platform.errors.size(), 1);
    QCOMPARE(controls(f).x1PixelsField->text(), QStringLiteral("914"));
}

void GeometryWindowTest::loneMinusAndEmptyKeepThePixelField()
{
    Harness h;
    MainWindow& f = mainWindow();
    // A minus set from code is accepted, and '-3' converts to -686.
    controls(f).x1CmField->setText(QStringLiteral("-3"));
    QCOMPARE(controls(f).x1PixelsField->text(), QStringLiteral("-686"));
    // Neither a lone minus nor an empty text converts, so -686 stays and no message is shown.
    controls(f).x1CmField->setText(QStringLiteral("-"));
    QCOMPARE(controls(f).x1PixelsField->text(), QStringLiteral("-686"));
    controls(f).x1CmField->setText(QString());
    QCOMPARE(controls(f).x1PixelsField->text(), QStringLiteral("-686"));
    QVERIFY(h.platform.shown.isEmpty());
}

// Choosing a model recomputes both printed sizes and overwrites the typed width 5: BoxBack gives
// 3570 by 2819 and BoxFront gives 2861 by 2842.
void GeometryWindowTest::modelChangeRecomputesSizesReplacingTypedValues()
{
    Harness h;
    MainWindow& f = mainWindow();
    controls(f).printedWidthField->setText(QStringLiteral("5"));
    f.chooseModel(LabelModel::BoxBack);
    QCOMPARE(controls(f).printedWidthField->text(), QStringLiteral("3570"));
    QCOMPARE(controls(f).printedHeightField->text(), QStringLiteral("2819"));
    f.chooseModel(LabelModel::BoxFront);
    QCOMPARE(controls(f).printedWidthField->text(), QStringLiteral("2861"));
    QCOMPARE(controls(f).printedHeightField->text(), QStringLiteral("2842"));
}

// Selecting the second device and then calling printerChosen makes that device current in the
// recorder, reloads the resolution and printable size, and reconverts the positions and printed
// width for 300 dpi.
void GeometryWindowTest::printerChangeReadsTheNewCapabilities()
{
    Harness h({examplePrinter(),
               {QStringLiteral("Halfway"), RecordingPrinter::capsFor(300, 4725, 7016, 208, 297)}});
    MainWindow& f = mainWindow();
    controls(f).x1CmField->setText(QStringLiteral("2,5"));
    // Changing the index alone is not relied on; the test calls printerChosen itself.
    controls(f).printerList->setCurrentIndex(1);
    f.printerChosen();
    QCOMPARE(h.platform.recorder.current, 1);
    QCOMPARE(controls(f).resolutionXField->text(), QStringLiteral("300"));
    QCOMPARE(controls(f).printableWidthPixelsField->text(), QStringLiteral("4725"));
    QCOMPARE(controls(f).x1PixelsField->text(),
             QStringLiteral("562")); // 562.5 goes to the even number
    QCOMPARE(controls(f).printedWidthField->text(), QStringLiteral("2726"));
}

// Accepting the print dialog repeats the start-up: the window returns to CD and Image 1, the
// splash is pending again, the BoxBack panel is hidden, and the figures follow the printer chosen
// in the dialog.
void GeometryWindowTest::confirmedPrintDialogRunsTheStartUpAgain()
{
    Harness h({examplePrinter(),
               {QStringLiteral("Second"), RecordingPrinter::capsFor(300, 2400, 3387, 203, 286)}});
    MainWindow& f = mainWindow();
    f.startWithoutSplash();
    f.chooseModel(LabelModel::BoxBack);
    f.showPicture(2);
    // The single answer true accepts the dialog, and the hook stands in for the user picking the
    // second device inside it.
    h.platform.printDialogAnswers = {true};
    h.platform.onPrintDialogAccepted = [&] { h.platform.recorder.current = 1; };
    f.choosePrinter();
    QCOMPARE(controls(f).modelList->currentText(), QStringLiteral("CD"));
    QCOMPARE(controls(f).statusBar->panelText(0), QStringLiteral("Image 1"));
    QCOMPARE(controls(f).printerList->currentIndex(), 1);
    QCOMPARE(controls(f).printableWidthPixelsField->text(), QStringLiteral("2400"));
    // At 300 dpi the start-up x1 position gives 457 pixels, half of the 914 it gave at 600 dpi.
    QCOMPARE(controls(f).x1PixelsField->text(), QStringLiteral("457"));
    QVERIFY(f.splashPending());
    QVERIFY(slotPanel(LabelModel::BoxBack, 2)->isHidden());
    QVERIFY(!slotPanel(LabelModel::Cd, 1)->isHidden());
}

// Cancelling the print dialog counts one dialog but keeps the chosen model and the cleared splash
// state.
void GeometryWindowTest::cancelledPrintDialogChangesNothing()
{
    Harness h;
    MainWindow& f = mainWindow();
    f.chooseModel(LabelModel::BoxBack);
    f.startWithoutSplash();
    f.choosePrinter();
    QCOMPARE(h.platform.printDialogs, 1);
    QCOMPARE(controls(f).modelList->currentText(), QStringLiteral("CD BOX - BACK"));
    QVERIFY(!f.splashPending());
}

// A device reporting 0 as its last capability stops the printed-size computation once the width is
// done.
void GeometryWindowTest::zeroMillimetresStopsThePrintedSizeAfterTheWidth()
{
    Harness h({examplePrinter(),
               {QStringLiteral("Broken"), RecordingPrinter::capsFor(300, 2400, 3387, 203, 0)}});
    MainWindow& f = mainWindow();
    controls(f).printerList->setCurrentIndex(1);
    // The call goes through platform.run, so the failure is recorded as one entry in
    // platform.errors.
    h.platform.run([&] { f.printerChosen(); });
    QCOMPARE(h.platform.errors.size(), 1);
    // The width is recomputed to 1419, while the height keeps its start-up 2842.
    QCOMPARE(controls(f).printedWidthField->text(), QStringLiteral("1419"));
    QCOMPARE(controls(f).printedHeightField->text(), QStringLiteral("2842"));
}

QTEST_MAIN(GeometryWindowTest)
#include "test_geometry_window.moc"
