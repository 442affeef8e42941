// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's geometry handlers: start-up figures, the key filters, the comma rule,
// the validation with its nested runs, printer changes and the print dialog.
#include "app/Unit1.h"
#include "harness.h"
#include "platform/Error.h"

#include <QTest>

using namespace tessaroo;
using tessaroo::test::examplePrinter;
using tessaroo::test::Harness;

// Each private slot is one Qt Test case, run in declaration order by the main that QTEST_MAIN
// makes; every case first builds its own Harness and only then takes the form through the global
// Form1, so no case sees another's typed values, messages or printer choice.
class GeometryWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void startUpFiguresFollowThePrinter();
    void noPrinterGivesTheMessageAndKeepsFieldsEmpty();
    void sizeFieldsTakeDigitsAndBackspaceOnly();
    // By Qt Test's naming rule this slot feeds rows to positionKeysBecomeCommas; each row gives
    // the keys typed, the text the filters must leave in Edit3 and the pixel figure Edit1 must
    // then show.
    void positionKeysBecomeCommas_data();
    void positionKeysBecomeCommas();
    void secondCommaEmptiesTheFieldAndKeepsThePixels();
    void pointFromCodeGivesOneMessageAndZero();
    void eachRefusedFieldGivesItsOwnMessage();
    void textThatIsNoNumberStopsTheConversion();
    void overflowStopsAtThatPair();
    void loneMinusAndEmptyKeepThePixelField();
    void modelChangeRecomputesSizesReplacingTypedValues();
    void printerChangeReadsTheNewCapabilities();
    void confirmedPrintDialogRunsFormCreateAgain();
    void cancelledPrintDialogChangesNothing();
    void zeroMillimetresStopsTxyAfterTheWidth();
};

// The figures are the example printer's: Edit10 and Edit11 its resolution, Edit12 and Edit13 its
// printable pixels, Edit14 and Edit15 its millimetres, so 4800 pixels at 600 dpi are 8 inches,
// about 203 mm.
void GeometryWindowTest::startUpFiguresFollowThePrinter()
{
    Harness h;
    TForm1& f = *Form1;
    QCOMPARE(f.ComboBox2->currentText(), QStringLiteral("CD"));
    QCOMPARE(f.StatusBar1->panelText(0), QStringLiteral("Image 1"));
    QCOMPARE(f.StatusBar1->panelText(1), QStringLiteral("Tessaroo Version 4.0 B"));
    QCOMPARE(f.ComboBox3->currentText(), QStringLiteral("Example 600"));
    QCOMPARE(f.Edit10->text(), QStringLiteral("600"));
    QCOMPARE(f.Edit11->text(), QStringLiteral("600"));
    QCOMPARE(f.Edit12->text(), QStringLiteral("4800"));
    QCOMPARE(f.Edit13->text(), QStringLiteral("6774"));
    QCOMPARE(f.Edit14->text(), QStringLiteral("203"));
    QCOMPARE(f.Edit15->text(), QStringLiteral("286"));
    QCOMPARE(f.Edit9->text(), QStringLiteral("2837"));
    QCOMPARE(f.Edit16->text(), QStringLiteral("2842"));
    QCOMPARE(f.Edit1->text(), QStringLiteral("914"));
    QCOMPARE(f.Edit2->text(), QStringLiteral("228"));
    QCOMPARE(f.Edit7->text(), QStringLiteral("914"));
    QCOMPARE(f.Edit8->text(), QStringLiteral("3193"));
    QVERIFY(f.HelpClosed);
    QVERIFY(f.SplashPending);
    QVERIFY(f.ProgramDir.endsWith(QLatin1Char('/')));
    // Start-up must show nothing through the platform, and the later tests read shown the same way
    // to prove a handler stayed silent.
    QVERIFY(h.platform.shown.isEmpty());
    QVERIFY(!f.Panel4->isHidden());
    for (QWidget* hidden : {static_cast<QWidget*>(f.Panel5), static_cast<QWidget*>(f.Panel11),
                            static_cast<QWidget*>(f.Panel12), static_cast<QWidget*>(f.Panel15),
                            static_cast<QWidget*>(f.Panel17), static_cast<QWidget*>(f.Panel18)})
        QVERIFY(hidden->isHidden());
}

void GeometryWindowTest::noPrinterGivesTheMessageAndKeepsFieldsEmpty()
{
    // An empty device list is the no-printer case: one message, an empty printer box and every
    // figure field left blank rather than zero.
    Harness h(std::vector<RecordingPrinter::Device>{});
    TForm1& f = *Form1;
    QCOMPARE(h.platform.messages, QStringList{QStringLiteral("Printers not found!")});
    QCOMPARE(f.ComboBox2->currentText(), QStringLiteral("CD"));
    QCOMPARE(f.StatusBar1->panelText(0), QStringLiteral("Image 1"));
    QVERIFY(!f.ProgramDir.isEmpty());
    QCOMPARE(f.ComboBox3->count(), 0);
    for (TEdit* e : {f.Edit1, f.Edit2, f.Edit7, f.Edit8, f.Edit9, f.Edit10, f.Edit12, f.Edit16})
        QVERIFY(e->text().isEmpty());
}

void GeometryWindowTest::sizeFieldsTakeDigitsAndBackspaceOnly()
{
    Harness h;
    TForm1& f = *Form1;
    // The filter drops letters, commas, points and minus signs, so of "1a,.2-" only 1 and 2 reach
    // the field, while backspace still deletes.
    f.Edit9->setText(QString());
    QTest::keyClicks(f.Edit9, QStringLiteral("1a,.2-"));
    QCOMPARE(f.Edit9->text(), QStringLiteral("12"));
    QTest::keyClick(f.Edit9, Qt::Key_Backspace);
    QCOMPARE(f.Edit9->text(), QStringLiteral("1"));
    QTest::keyClicks(f.Edit16, QStringLiteral("x"));
    QCOMPARE(f.Edit16->text(), QStringLiteral("2842"));
}

void GeometryWindowTest::positionKeysBecomeCommas_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pixels");
    QTest::newRow("point becomes comma")
        << QStringLiteral("4.5") << QStringLiteral("4,5") << QStringLiteral("1029");
    QTest::newRow("letter becomes comma")
        << QStringLiteral("4x5") << QStringLiteral("4,5") << QStringLiteral("1029");
    QTest::newRow("minus becomes comma")
        << QStringLiteral("-3") << QStringLiteral(",3") << QStringLiteral("69");
    QTest::newRow("lone comma is zero")
        << QStringLiteral(",") << QStringLiteral(",") << QStringLiteral("0");
}

// Edit3 is emptied by key, not by setText, so every character goes through the key filter and the
// change handler as a user's would.
void GeometryWindowTest::positionKeysBecomeCommas()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, pixels);
    Harness h;
    TForm1& f = *Form1;
    f.Edit3->selectAll();
    QTest::keyClick(f.Edit3, Qt::Key_Backspace);
    QTest::keyClicks(f.Edit3, keys);
    QCOMPARE(f.Edit3->text(), text);
    QCOMPARE(f.Edit1->text(), pixels);
    QVERIFY(h.platform.shown.isEmpty());
}

void GeometryWindowTest::secondCommaEmptiesTheFieldAndKeepsThePixels()
{
    Harness h;
    TForm1& f = *Form1;
    f.Edit3->setText(QStringLiteral("12,5"));
    QCOMPARE(f.Edit1->text(), QStringLiteral("2857"));
    f.Edit3->setCursorPosition(1);
    // With the cursor after the 1, the text would become 1,2,5; a second comma empties the field,
    // and an empty field leaves Edit1 at its last figure, as loneMinusAndEmptyKeepThePixelField
    // shows.
    QTest::keyClick(f.Edit3, Qt::Key_Period); // the filter turns it into a second comma
    QCOMPARE(f.Edit3->text(), QString());
    QCOMPARE(f.Edit1->text(), QStringLiteral("2857"));
    QVERIFY(h.platform.shown.isEmpty());
}

void GeometryWindowTest::pointFromCodeGivesOneMessageAndZero()
{
    Harness h;
    TForm1& f = *Form1;
    // Text set from code passes no key filter, so the point reaches the validation, which reports
    // it once and puts 0 in both the field and its pixel figure.
    f.Edit3->setText(QStringLiteral("4.5a"));
    QCOMPARE(h.platform.messages,
             QStringList{QStringLiteral("It is necessary to put a comma, not a point !")});
    QCOMPARE(f.Edit3->text(), QStringLiteral("0"));
    QCOMPARE(f.Edit1->text(), QStringLiteral("0"));
}

void GeometryWindowTest::eachRefusedFieldGivesItsOwnMessage()
{
    Harness h;
    TForm1& f = *Form1;
    // Fill two fields behind the change handling's back, then let one run validate them.
    f.Edit4->QLineEdit::setText(QStringLiteral("1.5"));
    f.Edit6->QLineEdit::setText(QStringLiteral("ABC"));
    // Each bad field gets its own message, then both fields and their pixel figures Edit2 and
    // Edit8 read 0.
    f.reset_reso();
    QCOMPARE(h.platform.messages.size(), 2);
    QCOMPARE(f.Edit4->text(), QStringLiteral("0"));
    QCOMPARE(f.Edit6->text(), QStringLiteral("0"));
    QCOMPARE(f.Edit2->text(), QStringLiteral("0"));
    QCOMPARE(f.Edit8->text(), QStringLiteral("0"));
}

void GeometryWindowTest::textThatIsNoNumberStopsTheConversion()
{
    Harness h;
    TForm1& f = *Form1;
    f.Edit4->QLineEdit::setText(QStringLiteral("2"));
    f.Edit5->QLineEdit::setText(QStringLiteral("5"));
    // Set from code, the error travels to the code that set the text.
    QVERIFY_THROWS_EXCEPTION(Error, f.Edit3->setText(QStringLiteral("1;2")));
    // The exception leaves the run before any pair is converted, so Edit1 and Edit2 keep their
    // start figures although Edit4 now holds 2.
    QCOMPARE(f.Edit1->text(), QStringLiteral("914"));
    QCOMPARE(f.Edit2->text(), QStringLiteral("228"));
    // A typed change reports it and stops at that pair: the later pairs keep their texts.
    f.Edit3->QLineEdit::setText(QString());
    QTest::keyClicks(f.Edit3, QStringLiteral("1"));
    // Typing 1 runs the whole conversion, so the pairs set earlier behind the handling's back
    // follow too: Edit4's 2 gives 456 where the start figure was 228, and Edit5's 5 gives 1143.
    QCOMPARE(f.Edit2->text(), QStringLiteral("456"));
    QCOMPARE(f.Edit7->text(), QStringLiteral("1143"));
    f.Edit4->QLineEdit::setText(QStringLiteral("3"));
    f.Edit3->insert(QStringLiteral(";")); // as a paste would
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY(h.platform.errors.first().contains(QStringLiteral("'1;'")));
    // Edit1 still shows the 229 from the typed 1, and Edit2 stays 456 instead of following Edit4's
    // new 3, because the run stopped at the first pair.
    QCOMPARE(f.Edit1->text(), QStringLiteral("229"));
    QCOMPARE(f.Edit2->text(), QStringLiteral("456"));
}

void GeometryWindowTest::overflowStopsAtThatPair()
{
    Harness h;
    TForm1& f = *Form1;
    f.Edit3->QLineEdit::setText(QString());
    // Inserted as one edit, the whole number reaches the conversion at once; it is reported once
    // and Edit1 keeps its start figure 914.
    f.Edit3->insert(QStringLiteral("10000000"));
    QCOMPARE(h.platform.errors.size(), 1);
    QCOMPARE(f.Edit1->text(), QStringLiteral("914"));
}

void GeometryWindowTest::loneMinusAndEmptyKeepThePixelField()
{
    Harness h;
    TForm1& f = *Form1;
    f.Edit3->setText(QStringLiteral("-3"));
    // A negative position converts like any other; the lone minus and the empty text after it give
    // no number, so Edit1 keeps -686 and no message is shown.
    QCOMPARE(f.Edit1->text(), QStringLiteral("-686"));
    f.Edit3->setText(QStringLiteral("-"));
    QCOMPARE(f.Edit1->text(), QStringLiteral("-686"));
    f.Edit3->setText(QString());
    QCOMPARE(f.Edit1->text(), QStringLiteral("-686"));
    QVERIFY(h.platform.shown.isEmpty());
}

void GeometryWindowTest::modelChangeRecomputesSizesReplacingTypedValues()
{
    Harness h;
    TForm1& f = *Form1;
    // The 5 typed into Edit9 lasts only until the next model choice, which writes that model's own
    // sizes over it; going on to the third model also brings Edit16 back to 2842.
    f.Edit9->setText(QStringLiteral("5"));
    f.ComboBox2->setCurrentIndex(1);
    f.ComboBox2Click();
    QCOMPARE(f.Edit9->text(), QStringLiteral("3570"));
    QCOMPARE(f.Edit16->text(), QStringLiteral("2819"));
    f.ComboBox2->setCurrentIndex(2);
    f.ComboBox2Click();
    QCOMPARE(f.Edit9->text(), QStringLiteral("2861"));
    QCOMPARE(f.Edit16->text(), QStringLiteral("2842"));
}

void GeometryWindowTest::printerChangeReadsTheNewCapabilities()
{
    Harness h({examplePrinter(),
               {QStringLiteral("Halfway"), RecordingPrinter::capsFor(300, 4725, 7016, 208, 297)}});
    TForm1& f = *Form1;
    f.Edit3->setText(QStringLiteral("2,5"));
    f.ComboBox3->setCurrentIndex(1);
    // The new printer's capabilities replace the old ones, and Edit3's 2,5 is converted again at
    // 300 dpi against 4725 pixels.
    f.ComboBox3Change();
    QCOMPARE(h.platform.recorder.current, 1);
    QCOMPARE(f.Edit10->text(), QStringLiteral("300"));
    QCOMPARE(f.Edit12->text(), QStringLiteral("4725"));
    QCOMPARE(f.Edit1->text(), QStringLiteral("562")); // 562.5 goes to the even number
    QCOMPARE(f.Edit9->text(), QStringLiteral("2726"));
}

void GeometryWindowTest::confirmedPrintDialogRunsFormCreateAgain()
{
    Harness h({examplePrinter(),
               {QStringLiteral("Second"), RecordingPrinter::capsFor(300, 2400, 3387, 203, 286)}});
    TForm1& f = *Form1;
    f.SplashPending = false;
    f.ComboBox2->setCurrentIndex(1);
    f.ComboBox2Click();
    f.SpeedButton10Click();
    h.platform.printDialogAnswers = {true};
    // The callback stands for the user picking the second printer inside the dialog, so the run
    // that follows must read that printer.
    h.platform.onPrintDialogAccepted = [&] { h.platform.recorder.current = 1; };
    f.SpeedButton4Click();
    QCOMPARE(f.ComboBox2->currentText(), QStringLiteral("CD"));
    QCOMPARE(f.StatusBar1->panelText(0), QStringLiteral("Image 1"));
    QCOMPARE(f.ComboBox3->currentIndex(), 1);
    QCOMPARE(f.Edit12->text(), QStringLiteral("2400"));
    // The position has not changed, yet the printer's pixel width halved from 4800 to 2400, so
    // Edit1 halves from 914 to 457.
    QCOMPARE(f.Edit1->text(), QStringLiteral("457"));
    // The form's start-up runs again: model back to CD, first image in the status bar,
    // SplashPending set again although it was cleared, and the panel changes undone.
    QVERIFY(f.SplashPending);
    QVERIFY(f.Panel12->isHidden());
    QVERIFY(!f.Panel4->isHidden());
}

void GeometryWindowTest::cancelledPrintDialogChangesNothing()
{
    Harness h;
    TForm1& f = *Form1;
    f.ComboBox2->setCurrentIndex(1);
    f.ComboBox2Click();
    f.SplashPending = false;
    // The Harness gives no dialog answers here, so the dialog is refused; it is still counted
    // once, and neither the model nor SplashPending changes.
    f.SpeedButton4Click();
    QCOMPARE(h.platform.printDialogs, 1);
    QCOMPARE(f.ComboBox2->currentText(), QStringLiteral("CD BOX - BACK"));
    QVERIFY(!f.SplashPending);
}

void GeometryWindowTest::zeroMillimetresStopsTxyAfterTheWidth()
{
    Harness h({examplePrinter(),
               {QStringLiteral("Broken"), RecordingPrinter::capsFor(300, 2400, 3387, 203, 0)}});
    TForm1& f = *Form1;
    f.ComboBox3->setCurrentIndex(1);
    // The printer reports 0 millimetres for its height; exactly one error is recorded, Edit9
    // already holds the new printer's width, and Edit16 keeps the first printer's 2842.
    runHandler([&] { f.ComboBox3Change(); });
    QCOMPARE(h.platform.errors.size(), 1);
    QCOMPARE(f.Edit9->text(), QStringLiteral("1419"));
    QCOMPARE(f.Edit16->text(), QStringLiteral("2842"));
}

// The moc output is included because the Q_OBJECT class is declared in this source file rather
// than in a header.
QTEST_MAIN(GeometryWindowTest)
#include "test_geometry_window.moc"
