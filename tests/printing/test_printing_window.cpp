// SPDX-License-Identifier: GPL-3.0-or-later
// The print and calibration commands on the recording printer: what is drawn where, the JPEG
// rule and its message, jobs dropped on errors, the wait window and the "Calibrate" dialog.
#include "app/Unit1.h"
#include "harness.h"
#include "platform/Error.h"
#include "printing/CalibrationFrame.h"
#include "printing/PrintBitmap.h"
#include "printing/Unit2.h"
#include "printing/Unit3.h"
#include "testutils.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

using namespace tessaroo;
using tessaroo::test::Harness;
using tessaroo::test::solidImage;
using Op = RecordingPrinter::DrawOp;

namespace {

// The print tests expect exactly this text, once, in the list of shown messages whenever a slot is
// skipped for its name. A change to the wording must be made here too.
const QString kMessage = QStringLiteral("Print only [BITMAP] files ... Convert pictures");

// A metafile stand-in: a filled box.
class BoxMetafile : public VectorPicture
{
public:
    // The printed destination comes from the form's fields and not from this size, as the metafile
    // test compares the drawn rectangle with pictureRect.
    QSize size() const override { return {100, 50}; }
    void render(QPainter& painter, const QRectF& target) const override
    {
        // The box fills the whole target it is given. The tests only check that the recorded
        // picture is a metafile, not what it draws.
        painter.fillRect(target, Qt::darkGreen);
    }
};

struct Slot
{
    TImage* image;
    TEdit* name;
};

// Fills all six slots with distinct pictures named "/pictures/slotN.bmp".
void fillAllSlots(TForm1& f)
{
    // The array order is the slot order that the data rows index with "first". CD uses entries 0
    // and 1, CD BOX - BACK uses 2 and 3, and CD BOX - FRONT uses 4 and 5. Slot i gets its own
    // size, 10+i by 20+i, and its own colour, so each image has a distinct cache key.
    const TImage* images[] = {f.Image1, f.Image6, f.Image7, f.Image8, f.Image9, f.Image11};
    TEdit* names[] = {f.Edit17, f.Edit18, f.Edit19, f.Edit20, f.Edit21, f.Edit22};
    for (int i = 0; i < 6; ++i) {
        // The array holds const pointers, so setting a picture needs the cast back to a non-const
        // TImage.
        const_cast<TImage*>(images[i])->setPicture(
            Picture::fromImage(solidImage(10 + i, 20 + i, qRgb(20 * i, 100, 200))));
        // Names are numbered from 1 (slot1 to slot6) and end in ".bmp" with no "jpg" in them. So
        // no slot is skipped unless a test overwrites its name.
        names[i]->setText(QStringLiteral("/pictures/slot%1.bmp").arg(i + 1));
    }
}

// The click handler is called directly after the text changes, so the model is applied before any
// print or calibration command the test runs next.
void chooseModel(TForm1& f, const QString& model)
{
    f.ComboBox2->setCurrentText(model);
    f.ComboBox2Click();
}

// The expected destination is built from two position fields plus the size shared by both
// pictures: Edit9 is the width and Edit16 the height. toInt gives 0 for text that is not a number,
// so this is only meaningful while the fields hold integers.
QRect pictureRect(const TForm1& f, TEdit* left, TEdit* top)
{
    return QRect(left->text().toInt(), top->text().toInt(), f.Edit9->text().toInt(),
                 f.Edit16->text().toInt());
}

} // namespace

// For each test that has a _data function, QTest runs it once for every row added there.
class PrintingWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void printsTheModelsTwoSlotsAtTheirPositions_data();
    void printsTheModelsTwoSlotsAtTheirPositions();
    void jpegNamedSlotsAreSkippedWithOneMessageAfterTheJob_data();
    void jpegNamedSlotsAreSkippedWithOneMessageAfterTheJob();
    void bothSlotsEmptyGiveAnEmptyJobAndNoMessage();
    void sizeThatIsNoNumberBeginsNoJob();
    void errorsAfterTheJobBeganDropIt_data();
    void errorsAfterTheJobBeganDropIt();
    void refusedJobIsReportedAndChangesNothing();
    void iconsAndMetafilesPrintAsPictures();
    void printBitmapTakesSizeFromRightBottomAndCornerFromTheWindow();
    void waitWindowStaysWhileAJobIsOpen();
    void waitWindowHidesAtTheFirstTickWithoutJob();
    void waitWindowLayout();
    void calibrationPrintsTwoFramesForEachModel_data();
    void calibrationPrintsTwoFramesForEachModel();
    void calibrationAnsweredNoPrintsNothing();
    void calibrationKeys();
    void calibrationErrors();
    void calibrateDialogLayout();
    void frameHoldersHoldTheFrame();
};

void PrintingWindowTest::printsTheModelsTwoSlotsAtTheirPositions_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("first"); // index of picture 1's slot among the six
    // With first = 0, pictures 1 and 2 must be the images in slots 0 and 1; BOX BACK uses 2 and 3,
    // BOX FRONT 4 and 5.
    QTest::newRow("CD") << QStringLiteral("CD") << 0;
    QTest::newRow("BOX BACK") << QStringLiteral("CD BOX - BACK") << 2;
    QTest::newRow("BOX FRONT") << QStringLiteral("CD BOX - FRONT") << 4;
}

void PrintingWindowTest::printsTheModelsTwoSlotsAtTheirPositions()
{
    QFETCH(QString, model);
    QFETCH(int, first);
    // Each test builds its own Harness. Its platform collects the shown messages, errors, modal
    // windows and printer jobs checked afterwards.
    Harness h;
    TForm1& f = *Form1;
    fillAllSlots(f);
    chooseModel(f, model);
    f.Edit5->setText(QStringLiteral("7,5")); // picture 2 elsewhere than picture 1
    const TImage* images[] = {f.Image1, f.Image6, f.Image7, f.Image8, f.Image9, f.Image11};
    // The click runs the whole print command before it returns, so the recorded job is complete
    // when the checks start.
    f.SpeedButton2->click();

    // No message is expected, because no slot name contains "jpg".
    QVERIFY(h.platform.shown.isEmpty());
    auto& jobs = h.platform.recorder.jobs;
    QCOMPARE(jobs.size(), size_t(1));
    QCOMPARE(jobs[0].title, QStringLiteral("Tessaroo"));
    QCOMPARE(jobs[0].printer, QStringLiteral("Example 600"));
    QVERIFY(jobs[0].ended);
    // Only the chosen model's two slots reach the page, although all six slots hold pictures.
    QCOMPARE(jobs[0].ops.size(), size_t(2));
    const QRect at1 = pictureRect(f, f.Edit1, f.Edit2);
    const QRect at2 = pictureRect(f, f.Edit7, f.Edit8);
    // The corner of picture 2 is pinned here so the test also catches a wrong position, not only a
    // mismatch between the ops and the fields.
    QCOMPARE(at2.topLeft(), QPoint(1714, 3193));
    for (int i = 0; i < 2; ++i) {
        const Op& op = jobs[0].ops[size_t(i)];
        QCOMPARE(op.kind, Op::Kind::StretchDIBits);
        // Op 0 must land at picture 1's fields (Edit1/Edit2) and op 1 at picture 2's
        // (Edit7/Edit8), so the draw order is part of the rule.
        QCOMPARE(op.dest, i == 0 ? at1 : at2);
        // The picture goes at its own pixels: the printer does the stretching.
        QCOMPARE(op.image.cacheKey(), images[first + i]->picture().image().cacheKey());
    }
    // After the job, the Print fields keep the size and the last corner used, which is picture 2's
    // corner. PrintBitmap reads PrintLeft and PrintTop, as a later test shows.
    QCOMPARE(f.PrintWidth, f.Edit9->text().toInt());
    QCOMPARE(f.PrintHeight, f.Edit16->text().toInt());
    QCOMPARE(f.PrintLeft, at2.left());
    QCOMPARE(f.PrintTop, at2.top());
}

void PrintingWindowTest::jpegNamedSlotsAreSkippedWithOneMessageAfterTheJob_data()
{
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<int>(
        "printed"); // which pictures reach the page: bit 0 picture 1, bit 1 picture 2
    QTest::addColumn<bool>("message");
    // "printed" uses bit 0 for picture 1 and bit 1 for picture 2: 2 means only picture 2 was
    // drawn, 3 means both were.
    QTest::newRow("picture 1 jpeg") << "/p/a.jpg"
                                    << "/p/b.bmp" << 2 << true;
    QTest::newRow("picture 2 upper case") << "/p/a.bmp"
                                          << "/p/B.JPG" << 1 << true;
    QTest::newRow("both jpeg, one message") << "/p/a.jpg"
                                            << "/p/b.jpg" << 0 << true;
    // The match is on the whole path and ignores case, so a folder named "jpgs" also causes a
    // skip. ".jpeg" does not contain "jpg", so that file prints.
    QTest::newRow("jpg in a folder name") << "/p/jpgs/a.bmp"
                                          << "/p/b.bmp" << 2 << true;
    QTest::newRow("jpeg extension is no jpg") << "/p/a.jpeg"
                                              << "/p/b.bmp" << 3 << false;
    // An empty name leaves its slot undrawn without a message, even though fillAllSlots put a
    // picture there.
    QTest::newRow("empty slot skipped silently") << ""
                                                 << "/p/b.bmp" << 2 << false;
}

void PrintingWindowTest::jpegNamedSlotsAreSkippedWithOneMessageAfterTheJob()
{
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    QFETCH(int, printed);
    QFETCH(bool, message);
    Harness h;
    TForm1& f = *Form1;
    fillAllSlots(f);
    f.Edit17->setText(name1);
    f.Edit18->setText(name2);
    RecordingPrinter& printer = h.platform.recorder;
    // A QVERIFY inside the callback only leaves the lambda, but it still marks the test as failed.
    h.platform.onMessage = [&](const QString&) {
        // The message comes once the job has gone to the printer.
        QVERIFY(!printer.printing());
        QVERIFY(printer.jobs.at(0).ended);
    };
    f.SpeedButton2->click();
    QCOMPARE(printer.jobs.size(), size_t(1));
    // The expected list is built in the same order as the draws: picture 1 before picture 2.
    std::vector<QRect> expected;
    if (printed & 1)
        expected.push_back(pictureRect(f, f.Edit1, f.Edit2));
    if (printed & 2)
        expected.push_back(pictureRect(f, f.Edit7, f.Edit8));
    std::vector<QRect> drawn;
    for (const Op& op : printer.jobs[0].ops)
        drawn.push_back(op.dest);
    QCOMPARE(drawn, expected);
    // Two skipped slots still give a single message, as the "both jpeg" row shows.
    QCOMPARE(h.platform.shown, message ? QStringList{kMessage} : QStringList{});
}

// A fresh harness leaves all six slot names empty. The job still begins and ends, with no draw ops
// in it.
void PrintingWindowTest::bothSlotsEmptyGiveAnEmptyJobAndNoMessage()
{
    Harness h;
    Form1->SpeedButton2->click();
    auto& jobs = h.platform.recorder.jobs;
    QCOMPARE(jobs.size(), size_t(1));
    QVERIFY(jobs[0].ended);
    QVERIFY(jobs[0].ops.empty());
    QVERIFY(h.platform.shown.isEmpty());
}

void PrintingWindowTest::sizeThatIsNoNumberBeginsNoJob()
{
    Harness h;
    TForm1& f = *Form1;
    fillAllSlots(f);
    // A size that is not a number is rejected before any job begins and before the wait window
    // shows: one error, no job, and Form3 stays hidden.
    f.Edit16->setText(QStringLiteral("12a"));
    f.SpeedButton2->click();
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY(h.platform.messages.isEmpty());
    QVERIFY(h.platform.recorder.jobs.empty());
    QVERIFY(Form3->isHidden());
}

void PrintingWindowTest::errorsAfterTheJobBeganDropIt_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("error");
    QTest::newRow("position no number") << "Edit8"
                                        << "";
    QTest::newRow("picture without bitmap") << "empty picture"
                                            << "Bitmap image is not valid";
    QTest::newRow("job refused at its end") << "end"
                                            << "The job could not be sent.";
}

void PrintingWindowTest::errorsAfterTheJobBeganDropIt()
{
    QFETCH(QString, what);
    QFETCH(QString, error);
    Harness h;
    TForm1& f = *Form1;
    fillAllSlots(f);
    // Since messages stay empty below, dropping a job also drops the skip message that would have
    // followed it.
    f.Edit18->setText(QStringLiteral("/p/b.jpg")); // would give the message after a good job
    RecordingPrinter& printer = h.platform.recorder;
    if (what == QLatin1String("Edit8"))
        f.Edit8->QLineEdit::setText(QStringLiteral("1,5"));
    if (what == QLatin1String("empty picture")) {
        // An empty picture makes PrintBitmap throw, as
        // printBitmapTakesSizeFromRightBottomAndCornerFromTheWindow shows. The ".bmp" name stops
        // the slot from being skipped before that can happen.
        f.Image6->setPicture(Picture());
        f.Edit18->setText(QStringLiteral("/p/b.bmp"));
    }
    if (what == QLatin1String("end"))
        printer.failEndDoc = error;
    f.SpeedButton2->click();

    // In every row the job began and was aborted rather than ended, the printer no longer prints,
    // and the wait window is hidden.
    QCOMPARE(h.platform.errors.size(), 1);
    if (!error.isEmpty())
        QCOMPARE(h.platform.errors[0], error);
    QVERIFY(h.platform.messages.isEmpty());
    QCOMPARE(printer.jobs.size(), size_t(1));
    QVERIFY(!printer.jobs[0].ended);
    QVERIFY(printer.jobs[0].aborted);
    QVERIFY(!printer.printing());
    QVERIFY(Form3->isHidden());

    // The printer is free: the next print goes through.
    printer.failEndDoc.clear();
    f.Edit8->setText(QStringLiteral("3193"));
    f.Edit18->setText(QStringLiteral("/p/b.bmp"));
    f.Image6->setPicture(Picture::fromImage(solidImage(4, 4, qRgb(1, 2, 3))));
    f.SpeedButton2->click();
    QCOMPARE(printer.jobs.size(), size_t(2));
    QVERIFY(printer.jobs[1].ended);
    QCOMPARE(printer.jobs[1].ops.size(), size_t(2));
}

void PrintingWindowTest::refusedJobIsReportedAndChangesNothing()
{
    Harness h;
    TForm1& f = *Form1;
    fillAllSlots(f);
    // A refused job is never recorded: its text comes back as the only error.
    h.platform.recorder.failBeginDoc =
        QStringLiteral("The printer \"Example 600\" is not available.");
    // These field texts are taken before the click so that the test can show the refusal changed
    // none of them.
    const QStringList before = {f.Edit1->text(), f.Edit2->text(), f.Edit9->text(), f.Edit17->text(),
                                f.ComboBox3->currentText()};
    f.SpeedButton2->click();
    QCOMPARE(h.platform.errors, QStringList{h.platform.recorder.failBeginDoc});
    QVERIFY(h.platform.recorder.jobs.empty());
    QVERIFY(Form3->isHidden());
    QCOMPARE((QStringList{f.Edit1->text(), f.Edit2->text(), f.Edit9->text(), f.Edit17->text(),
                          f.ComboBox3->currentText()}),
             before);
}

void PrintingWindowTest::iconsAndMetafilesPrintAsPictures()
{
    Harness h;
    TForm1& f = *Form1;
    // The icon keeps its ARGB32 pixels and still prints through StretchDIBits with that exact
    // image. The metafile goes through StretchDraw instead.
    QImage icon = solidImage(32, 32, qRgb(9, 9, 9)).convertToFormat(QImage::Format_ARGB32);
    f.Image1->setPicture(Picture::fromImage(icon, Picture::Kind::Icon));
    f.Edit17->setText(QStringLiteral("/p/a.ico"));
    const Picture metafile = Picture::fromVector(std::make_shared<BoxMetafile>());
    f.Image6->setPicture(metafile);
    f.Edit18->setText(QStringLiteral("/p/b.wmf"));
    f.SpeedButton2->click();
    // The ".ico" and ".wmf" names do not contain "jpg", so no message is shown.
    QVERIFY(h.platform.shown.isEmpty());
    const auto& ops = h.platform.recorder.jobs.at(0).ops;
    QCOMPARE(ops.size(), size_t(2));
    QCOMPARE(ops[0].kind, Op::Kind::StretchDIBits);
    QCOMPARE(ops[0].image, icon);
    QCOMPARE(ops[1].kind, Op::Kind::StretchDraw);
    QCOMPARE(ops[1].dest, pictureRect(f, f.Edit7, f.Edit8));
    QCOMPARE(ops[1].picture.kind(), Picture::Kind::Metafile);
}

// PrintBitmap takes the width and height from the last two values of the rectangle and the corner
// from PrintLeft and PrintTop. The rectangle's first two values are not used. For example, {500,
// 600, 70, 80} with a corner of (100, -20) draws at (100, -20, 70, 80), with the negative top
// kept.
void PrintingWindowTest::printBitmapTakesSizeFromRightBottomAndCornerFromTheWindow()
{
    Harness h;
    TForm1& f = *Form1;
    RecordingPrinter& printer = h.platform.recorder;
    const Picture picture = Picture::fromImage(solidImage(30, 10, qRgb(1, 2, 3)));
    // The job is opened by hand so the direct PrintBitmap calls are recorded into it.
    printer.beginDoc();
    f.PrintLeft = 100;
    f.PrintTop = -20;
    PrintBitmap(printer.canvas(), PrintRect{500, 600, 70, 80}, picture);
    f.PrintLeft = 400;
    f.PrintTop = 300;
    PrintBitmap(printer.canvas(), PrintRect{0, 0, 70, 80}, picture);
    // The empty picture throws Error and records nothing, which is why only two ops follow.
    QVERIFY_THROWS_EXCEPTION(Error,
                             PrintBitmap(printer.canvas(), PrintRect{0, 0, 5, 5}, Picture()));
    printer.endDoc();
    const auto& ops = printer.jobs.at(0).ops;
    QCOMPARE(ops.size(), size_t(2));
    QCOMPARE(ops[0].dest, QRect(100, -20, 70, 80));
    QCOMPARE(ops[1].dest, QRect(400, 300, 70, 80));
    // The image is handed over at its own 30 by 10 pixels and stretched only by the destination.
    QCOMPARE(ops[0].image.size(), QSize(30, 10));
}

void PrintingWindowTest::waitWindowStaysWhileAJobIsOpen()
{
    Harness h;
    RecordingPrinter& printer = h.platform.recorder;
    // A message after the job: the window is still up then, and its tick hides it.
    Form1->Edit17->setText(QStringLiteral("/p/a.jpg"));
    bool shownDuringMessage = false;
    h.platform.onMessage = [&](const QString&) { shownDuringMessage = Form3->isVisible(); };
    Form1->SpeedButton2->click();
    QVERIFY(shownDuringMessage);
    QVERIFY(Form3->isVisible());
    // The tick looks at whether the printer is printing. While a job is open the window stays; the
    // first tick after endDoc hides it.
    printer.beginDoc();
    Form3->Timer1Timer();
    QVERIFY(Form3->isVisible());
    printer.endDoc();
    Form3->Timer1Timer();
    QVERIFY(Form3->isHidden());
    Form3->Timer1Timer(); // hiding a hidden window changes nothing
    QVERIFY(Form3->isHidden());
}

void PrintingWindowTest::waitWindowHidesAtTheFirstTickWithoutJob()
{
    Harness h;
    // A tick that falls into the command's pause before the job hides the window at once.
    QMetaObject::invokeMethod(Form3, &TForm3::Timer1Timer, Qt::QueuedConnection);
    Form1->SpeedButton2->click();
    QVERIFY(Form3->isHidden());
    QCOMPARE(h.platform.recorder.jobs.size(), size_t(1));
    // Left alone, the timer itself hides the window within one interval.
    Form1->SpeedButton2->click();
    QVERIFY(Form3->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(Form3->isHidden(), 2000);
}

void PrintingWindowTest::waitWindowLayout()
{
    Harness h;
    QCOMPARE(Form3->windowTitle(), QStringLiteral("Printing ..."));
    QCOMPARE(Form3->size(), QSize(203, 71));
    QCOMPARE(Form3->StaticText1->text(), QStringLiteral("Please Wait ... "));
    QCOMPARE(Form3->StaticText1->geometry(), QRect(72, 13, 89, 17));
    QCOMPARE(Form3->Panel4->geometry(), QRect(8, 5, 34, 31));
    // The timer keeps running while the window is hidden, so each tick re-checks the printer.
    QCOMPARE(Form3->Timer1.interval(), 500);
    QVERIFY(Form3->Timer1.isActive());
    QVERIFY(Form3->isHidden());
}

void PrintingWindowTest::calibrationPrintsTwoFramesForEachModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("CD") << QStringLiteral("CD");
    QTest::newRow("BOX BACK") << QStringLiteral("CD BOX - BACK");
    QTest::newRow("BOX FRONT") << QStringLiteral("CD BOX - FRONT");
}

void PrintingWindowTest::calibrationPrintsTwoFramesForEachModel()
{
    QFETCH(QString, model);
    Harness h;
    TForm1& f = *Form1;
    fillAllSlots(f); // the slots make no difference
    // A "jpg" name gives no message here: calibration prints the frame, not the slots' pictures.
    f.Edit19->setText(QStringLiteral("/p/a.jpg"));
    chooseModel(f, model);
    // BitBtn1 is the OK button, as calibrateDialogLayout shows, so this callback answers yes.
    h.platform.onModal = [](QWidget&) { Form2->BitBtn1->click(); };
    f.SpeedButton1->click();
    // Exactly one modal window is expected, and it must be TForm2.
    QCOMPARE(h.platform.modalWindows, QStringList{QStringLiteral("TForm2")});
    QVERIFY(f.CalibrationConfirmed);
    QVERIFY(h.platform.shown.isEmpty());
    QVERIFY(Form3->isHidden());
    const auto& jobs = h.platform.recorder.jobs;
    QCOMPARE(jobs.size(), size_t(1));
    QCOMPARE(jobs[0].title, QStringLiteral("Tessaroo"));
    QVERIFY(jobs[0].ended);
    QCOMPARE(jobs[0].ops.size(), size_t(2));
    // Each model has its own frame holder: CD uses Image3, BACK uses Image5 and FRONT uses
    // Image10.
    const TImage* holder = model == QLatin1String("CD")              ? f.Image3
                           : model == QLatin1String("CD BOX - BACK") ? f.Image5
                                                                     : f.Image10;
    const QRect at[] = {pictureRect(f, f.Edit1, f.Edit2), pictureRect(f, f.Edit7, f.Edit8)};
    for (int i = 0; i < 2; ++i) {
        const Op& op = jobs[0].ops[size_t(i)];
        // Calibration draws through StretchDraw, unlike the picture print, which uses
        // StretchDIBits for bitmaps.
        QCOMPARE(op.kind, Op::Kind::StretchDraw);
        QCOMPARE(op.dest, at[i]);
        // The same cache key at both positions shows the holder's single image is printed twice,
        // at picture 1's fields and at picture 2's.
        QCOMPARE(op.picture.image().cacheKey(), holder->picture().image().cacheKey());
    }
}

void PrintingWindowTest::calibrationAnsweredNoPrintsNothing()
{
    Harness h;
    TForm1& f = *Form1;
    f.CalibrationConfirmed = true; // from an earlier calibration
    // Answering No with BitBtn2 must clear a CalibrationConfirmed left true from before, and print
    // nothing.
    h.platform.onModal = [](QWidget&) { Form2->BitBtn2->click(); };
    f.SpeedButton1->click();
    QVERIFY(!f.CalibrationConfirmed);
    QVERIFY(h.platform.recorder.jobs.empty());
    QVERIFY(h.platform.shown.isEmpty());
}

void PrintingWindowTest::calibrationKeys()
{
    Harness h;
    TForm1& f = *Form1;
    bool visibleAfterKey = true;
    h.platform.onModal = [&](QWidget& w) {
        // Return goes to the default button, BitBtn1, so it answers yes. The dialog's visibility
        // right after the key shows whether the answer closed it.
        QTest::keyClick(&w, Qt::Key_Return);
        visibleAfterKey = w.isVisible();
    };
    f.SpeedButton1->click();
    QVERIFY(f.CalibrationConfirmed);
    QVERIFY(!visibleAfterKey); // the answer closes the dialog
    QCOMPARE(h.platform.recorder.jobs.size(), size_t(1));
    // Escape answers No: the flag drops and no second job is added.
    h.platform.onModal = [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); };
    f.SpeedButton1->click();
    QVERIFY(!f.CalibrationConfirmed);
    QCOMPARE(h.platform.recorder.jobs.size(), size_t(1));
    // Enter on the focused No button answers No.
    h.platform.onModal = [](QWidget&) { QTest::keyClick(Form2->BitBtn2, Qt::Key_Return); };
    f.CalibrationConfirmed = true;
    f.SpeedButton1->click();
    QVERIFY(!f.CalibrationConfirmed);
}

void PrintingWindowTest::calibrationErrors()
{
    Harness h;
    TForm1& f = *Form1;
    h.platform.onModal = [](QWidget&) { Form2->BitBtn1->click(); };
    // A size that is no number: the dialog never shows.
    f.Edit9->setText(QStringLiteral("1,5"));
    f.SpeedButton1->click();
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY(h.platform.modalWindows.isEmpty());
    QVERIFY(h.platform.recorder.jobs.empty());
    // A position that is no number after the job began: the job is dropped.
    f.Edit9->setText(QStringLiteral("2837"));
    // The base-class setText puts "x" into the field as given. The check of the position then
    // fails after the job has begun.
    f.Edit7->QLineEdit::setText(QStringLiteral("x"));
    f.SpeedButton1->click();
    QCOMPARE(h.platform.errors.size(), 2);
    // Only one job exists, because the first attempt never began one.
    QCOMPARE(h.platform.recorder.jobs.size(), size_t(1));
    QVERIFY(h.platform.recorder.jobs[0].aborted);
    QVERIFY(!h.platform.recorder.printing());
}

void PrintingWindowTest::calibrateDialogLayout()
{
    Harness h;
    TForm2& d = *Form2;
    QCOMPARE(d.windowTitle(), QStringLiteral("Calibrate"));
    QCOMPARE(d.size(), QSize(274, 206));
    // There is no close button, so the dialog is answered only by its buttons or by Return and
    // Escape.
    QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(d.StaticText2->text(), QStringLiteral("Calibrate printer"));
    QCOMPARE(d.StaticText2->pos(), QPoint(128, 16));
    QCOMPARE(d.StaticText2->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(d.StaticText3->text(),
             QStringLiteral("Calibrate your printer ... This step is necessary to print with "
                            "precision on your page.") +
                 QString(61, QLatin1Char(' ')) +
                 QStringLiteral("With a CD ( squares must be center ) ..."));
    QVERIFY(d.StaticText3->wordWrap());
    QCOMPARE(d.StaticText3->geometry(), QRect(112, 48, 153, 121));
    QCOMPARE(d.Panel1->geometry(), QRect(8, 48, 89, 153));
    QCOMPARE(d.StaticText1->geometry(), QRect(24, 24, 41, 41));
    QCOMPARE(d.StaticText4->geometry(), QRect(24, 80, 41, 41));
    QCOMPARE(d.Panel4->geometry(), QRect(8, 4, 34, 31));
    QCOMPARE(d.BitBtn2->geometry(), QRect(112, 176, 75, 25));
    QCOMPARE(d.BitBtn1->geometry(), QRect(192, 176, 75, 25));
    // BitBtn1 being the default is what lets Return answer yes in calibrationKeys.
    QVERIFY(d.BitBtn1->isDefault());
    QVERIFY(d.BitBtn1->text().remove(QLatin1Char('&')).contains(QStringLiteral("OK")));
    QVERIFY(d.BitBtn2->text().remove(QLatin1Char('&')).contains(QStringLiteral("No")));
}

void PrintingWindowTest::frameHoldersHoldTheFrame()
{
    Harness h;
    const QImage frame = calibrationFrame();
    for (const TImage* holder : {Form1->Image3, Form1->Image5, Form1->Image10}) {
        // A holder may sit inside a hidden parent, so either the holder or its parent being hidden
        // is enough.
        QVERIFY(holder->isHidden() || holder->parentWidget()->isHidden());
        QCOMPARE(holder->picture().image(), frame);
    }
}

// QTEST_MAIN supplies main, and the moc include is needed because this Q_OBJECT class is declared
// in a .cpp file.
QTEST_MAIN(PrintingWindowTest)
#include "test_printing_window.moc"
