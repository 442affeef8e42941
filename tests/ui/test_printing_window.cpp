// SPDX-License-Identifier: GPL-3.0-or-later
// The print and calibration commands on the recording printer: what is drawn where, the JPEG
// rule and its message, jobs dropped on errors, the wait window and the "Calibrate" dialog.
#include "RealPrinterRun.h"
#include "formats/Error.h"
#include "harness.h"
#include "model/CalibrationFrame.h"
#include "model/PageComposition.h"
#include "printing/PrintJob.h"
#include "testutils.h"
#include "ui/CalibrateDialog.h"
#include "ui/InputHold.h"
#include "ui/MainWindow.h"
#include "ui/PrintWaitWindow.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

using namespace tessaroo;
using namespace tessaroo::test;
using tessaroo::test::Harness;
using tessaroo::test::solidImage;
using Op = RecordingPrinter::DrawOp;

namespace {

// The one message the print command shows after the job when a slot is skipped for its name.
// Comparisons against it are exact, so its wording must match the window's text letter for letter.
const QString kMessage = QStringLiteral("Print only [BITMAP] files ... Convert pictures");

// A metafile stand-in: a filled box.
class BoxMetafile : public VectorPicture
{
public:
    // The target rectangle, not this size, decides where the box lands. The recorded StretchDraw
    // is checked against the label's pixel fields, never against 100 x 50.
    QSize size() const override { return {100, 50}; }
    void render(QPainter& painter, const QRectF& target) const override
    {
        // Filling the target is all the recorder needs to log a StretchDraw op with its rectangle;
        // the test reads the op's kind and rectangle, not these pixels.
        painter.fillRect(target, Qt::darkGreen);
    }
};

struct Slot
{
    PictureView* image;
    ReportingLineEdit* name;
};

// Fills all six slots with distinct pictures named "/pictures/slotN.bmp".
void fillAllSlots(MainWindow& f)
{
    // i counts 0 to 5 over the six slots in the order CD 1, CD 2, box back 1, box back 2, box
    // front 1, box front 2. The "first" data column indexes this same order.
    int i = 0;
    for (LabelModel model : {LabelModel::Cd, LabelModel::BoxBack, LabelModel::BoxFront}) {
        for (int picture : {1, 2}) {
            // Each slot gets its own size and colour, 10 + i by 20 + i pixels, so no two images
            // are alike. For example, i = 2 gives a 12 x 22 picture named "/pictures/slot3.bmp".
            f.label().setSlot(
                model, picture,
                {QStringLiteral("/pictures/slot%1.bmp").arg(i + 1),
                 Picture::fromImage(solidImage(10 + i, 20 + i, qRgb(20 * i, 100, 200)))});
            ++i;
        }
    }
}

// Picture 2's y emptied while the printers are still being looked for: its place is never
// converted into printer pixels, and its pixel field stays empty.
void emptyYOfPicture2BeforeThePrinterAnswers(Harness& h)
{
    // The empty centimetre value must be in place before the printers answer. The pixel fields are
    // worked out from centimetres when the answer comes, so y2 then has nothing to convert.
    controls(mainWindow()).y2CmField->setText(QString());
    // The answer arrives only here because the Harness in these tests is built with its third
    // argument true, and the test calls answerPrinters itself.
    h.platform.recorder.answerPrinters();
    QVERIFY(controls(mainWindow()).y2PixelsField->text().isEmpty());
}

void chooseModel(MainWindow& f, const QString& model)
{
    // The text is turned into a model and dereferenced at once. The data rows pass only the three
    // names the model list shows.
    f.chooseModel(*labelModelFromText(model));
}

QRect pictureRect(MainWindow& f, ReportingLineEdit* left, ReportingLineEdit* top)
{
    // The expected rectangle comes from the fields on screen: the given left and top pixel fields,
    // plus the shared printed width and height. For example, fields "100", "200", "300" and "400"
    // give QRect(100, 200, 300, 400). A field that is not a number reads as 0.
    return QRect(left->text().toInt(), top->text().toInt(),
                 controls(f).printedWidthField->text().toInt(),
                 controls(f).printedHeightField->text().toInt());
}

} // namespace

// Most slots build a Harness first. It provides the window and the scripted platform whose
// recorder, messages, errors and hooks the assertions read.
class PrintingWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void printsTheModelsTwoSlotsAtTheirPositions_data();
    void printsTheModelsTwoSlotsAtTheirPositions();
    void jpegNamedSlotsAreSkippedWithOneMessageAfterTheJob_data();
    void jpegNamedSlotsAreSkippedWithOneMessageAfterTheJob();
    void bothSlotsEmptyGiveAnEmptyJobAndNoMessage();
    void pagesThatCannotBeLaidOutBeginNoJob_data();
    void pagesThatCannotBeLaidOutBeginNoJob();
    void errorsAfterTheJobBeganDropIt_data();
    void errorsAfterTheJobBeganDropIt();
    void refusedJobIsReportedAndChangesNothing();
    void jobProblemLearntLaterIsShownAsAMessage();
    void iconsAndMetafilesPrintAsPictures();
    void drawPictureStretchesThePictureIntoItsRectangle();
    void waitWindowStaysWhileAJobIsOpen();
    void waitWindowGoesWhenNoJobBegins();
    void longWorkLeavesTheWindowsDrawnAndDropsTheirInput();
    void longWorkThatFailsThrowsItsError();
    void printNowTakesNoSecondClickWhileItsJobIsWritten();
    void waitWindowLayout();
    void calibrationPrintsTwoFramesForEachModel_data();
    void calibrationPrintsTwoFramesForEachModel();
    void calibrationAnsweredNoPrintsNothing();
    void calibrationKeys();
    void enterOnTheFocusedButtonOfAnOpenedDialogAnswersOk();
    void calibrationErrors();
    void calibrateDialogLayout();
    void calibrationPageHoldsTheFrameTwice();
};

void PrintingWindowTest::printsTheModelsTwoSlotsAtTheirPositions_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("first"); // index of picture 1's slot among the six
    QTest::newRow("CD") << QStringLiteral("CD") << 0;
    QTest::newRow("BOX BACK") << QStringLiteral("CD BOX - BACK") << 2;
    QTest::newRow("BOX FRONT") << QStringLiteral("CD BOX - FRONT") << 4;
}

void PrintingWindowTest::printsTheModelsTwoSlotsAtTheirPositions()
{
    // Each row names a model and where that model's picture 1 sits among the six slots filled by
    // fillAllSlots.
    QFETCH(QString, model);
    QFETCH(int, first);
    Harness h;
    MainWindow& f = mainWindow();
    fillAllSlots(f);
    chooseModel(f, model);
    controls(f).x2CmField->setText(QStringLiteral("7,5")); // picture 2 elsewhere than picture 1
    // Views for all six slots, in fillAllSlots' order. Picture 1 of the chosen model is
    // images[first] and picture 2 is images[first + 1]. For example, the BOX FRONT row compares
    // against images[4] and images[5].
    const PictureView* images[] = {
        slotView(LabelModel::Cd, 1),       slotView(LabelModel::Cd, 2),
        slotView(LabelModel::BoxBack, 1),  slotView(LabelModel::BoxBack, 2),
        slotView(LabelModel::BoxFront, 1), slotView(LabelModel::BoxFront, 2)};
    controls(f).printButton->click();

    // No message is expected, because none of the "/pictures/slotN.bmp" names falls under the
    // file-name rule.
    QVERIFY(h.platform.shown.isEmpty());
    auto& jobs = h.platform.recorder.jobs;
    QCOMPARE(jobs.size(), size_t(1));
    QCOMPARE(jobs[0].title, QStringLiteral("Tessaroo"));
    QCOMPARE(jobs[0].printer, QStringLiteral("Example 600"));
    QVERIFY(jobs[0].ended);
    // Exactly two drawings, one for each picture of the chosen model. The other four slots are
    // filled too but must not reach the page.
    QCOMPARE(jobs[0].ops.size(), size_t(2));
    const QRect at1 = pictureRect(f, controls(f).x1PixelsField, controls(f).y1PixelsField);
    const QRect at2 = pictureRect(f, controls(f).x2PixelsField, controls(f).y2PixelsField);
    // Fixed pixels for x2 = 7,5 cm on the Harness' printer. A change in the centimetre-to-pixel
    // conversion fails here before anywhere else.
    QCOMPARE(at2.topLeft(), QPoint(1714, 3193));
    for (int i = 0; i < 2; ++i) {
        const Op& op = jobs[0].ops[size_t(i)];
        QCOMPARE(op.kind, Op::Kind::Bitmap);
        QCOMPARE(op.dest, i == 0 ? at1 : at2);
        // The picture goes at its own pixels: the printer does the stretching.
        QCOMPARE(op.image.cacheKey(), images[first + i]->picture().image().cacheKey());
    }
}

void PrintingWindowTest::jpegNamedSlotsAreSkippedWithOneMessageAfterTheJob_data()
{
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<int>(
        "printed"); // which pictures reach the page: bit 0 picture 1, bit 1 picture 2
    // Whether the skip message must be shown, once, after the job.
    QTest::addColumn<bool>("message");
    QTest::newRow("picture 1 jpeg") << "/p/a.jpg"
                                    << "/p/b.bmp" << 2 << true;
    QTest::newRow("picture 2 upper case") << "/p/a.bmp"
                                          << "/p/B.JPG" << 1 << true;
    QTest::newRow("both jpeg, one message") << "/p/a.jpg"
                                            << "/p/b.jpg" << 0 << true;
    // The row expects the rule to look at the whole path. A folder named "jpgs" skips a ".bmp"
    // picture all the same.
    QTest::newRow("jpg in a folder name") << "/p/jpgs/a.bmp"
                                          << "/p/b.bmp" << 2 << true;
    // "jpeg" does not hold "jpg" as consecutive letters. Both pictures print (3 sets both bits)
    // and no message comes.
    QTest::newRow("jpeg extension is no jpg") << "/p/a.jpeg"
                                              << "/p/b.bmp" << 3 << false;
    // An empty name skips picture 1 without a message, even though fillAllSlots gave the slot a
    // picture. Only bit 1 is set.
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
    MainWindow& f = mainWindow();
    fillAllSlots(f);
    f.label().setSlotFileName(LabelModel::Cd, 1, name1);
    f.label().setSlotFileName(LabelModel::Cd, 2, name2);
    RecordingPrinter& printer = h.platform.recorder;
    // The hook runs while the message is being shown. The assertions inside prove the job was
    // already ended and the printer free by then.
    h.platform.onMessage = [&](const QString&) {
        // The message comes once the job has gone to the printer.
        QVERIFY(!printer.printing());
        QVERIFY(printer.jobs.at(0).ended);
    };
    // The wait cursor covers the job from its beginning to its end, not the message.
    h.platform.onWaitCursor = [&] { QVERIFY(printer.printing()); };
    controls(f).printButton->click();
    // One wait cursor, lowered again (depth 0), and nothing shown under it. Together these prove
    // the message came after the cursor went.
    QCOMPARE(h.platform.waitCursors, 1);
    QCOMPARE(h.platform.waitDepth, 0);
    QCOMPARE(h.platform.shownUnderWaitCursor, 0);
    QCOMPARE(printer.jobs.size(), size_t(1));
    std::vector<QRect> expected;
    // The expected rectangles are built in page order, picture 1 before picture 2. For example,
    // printed = 2 gives only picture 2's rectangle, so the drawn list must hold just that one.
    if (printed & 1)
        expected.push_back(pictureRect(f, controls(f).x1PixelsField, controls(f).y1PixelsField));
    if (printed & 2)
        expected.push_back(pictureRect(f, controls(f).x2PixelsField, controls(f).y2PixelsField));
    std::vector<QRect> drawn;
    for (const Op& op : printer.jobs[0].ops)
        drawn.push_back(op.dest);
    QCOMPARE(drawn, expected);
    // Even when both slots are skipped, the list holds the message once.
    QCOMPARE(h.platform.shown, message ? QStringList{kMessage} : QStringList{});
}

void PrintingWindowTest::bothSlotsEmptyGiveAnEmptyJobAndNoMessage()
{
    Harness h;
    // With no pictures set, the print still begins and ends a job, just with no drawing and no
    // message.
    controls(mainWindow()).printButton->click();
    auto& jobs = h.platform.recorder.jobs;
    QCOMPARE(jobs.size(), size_t(1));
    QVERIFY(jobs[0].ended);
    QVERIFY(jobs[0].ops.empty());
    QVERIFY(h.platform.shown.isEmpty());
}

void PrintingWindowTest::pagesThatCannotBeLaidOutBeginNoJob_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // The entry goes into an int column and is cast back at the use site, since the data column is
    // declared as int.
    const auto row = [](const char* name, Label::Entry entry, const char* value,
                        const char* message) {
        QTest::newRow(name) << int(entry) << QString::fromLatin1(value)
                            << QString::fromLatin1(message);
    };
    // The expected text is empty. Every error contains "", so this row checks only that both
    // commands fail before any job.
    row("height no number", Label::Entry::PrintedHeight, "12a", "");
    // Numbers the page's rectangles could not hold: a width, and positions whose pixels come
    // near the 32-bit limit (2147483200 and -2147481620 on the example printer).
    row("width at the limit", Label::Entry::PrintedWidth, "2147483647", "beyond any sheet");
    row("x near the limit", Label::Entry::X1Cm, "9395239", "beyond any sheet");
    row("y near the lower limit", Label::Entry::Y2Cm, "-9415442", "beyond any sheet");
}

void PrintingWindowTest::pagesThatCannotBeLaidOutBeginNoJob()
{
    QFETCH(int, entry);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Harness h;
    MainWindow& f = mainWindow();
    fillAllSlots(f);
    label().setEntry(Label::Entry(entry), value);
    // OK is clicked in case the calibrate dialog opens. The assertions below require that it never
    // does, since modalWindows stays empty.
    h.platform.onModal = [](QWidget&) { controls(calibrateDialog()).okButton->click(); };
    controls(f).printButton->click();
    controls(f).calibrateButton->click();
    // Two errors, one from Print and one from Calibrate. Both fail while laying out the page, so
    // no file is asked for and the recorder holds no job.
    QCOMPARE(h.platform.errors.size(), 2);
    for (const QString& error : h.platform.errors)
        QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(h.platform.messages.isEmpty());
    QVERIFY(h.platform.modalWindows.isEmpty());
    QVERIFY(h.platform.fileRequests.empty());
    QVERIFY(h.platform.recorder.jobs.empty());
    QVERIFY(printWaitWindow().isHidden());
}

void PrintingWindowTest::errorsAfterTheJobBeganDropIt_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("error");
    QTest::newRow("position never converted") << "unconverted"
                                              << "'' is not a valid whole number";
    QTest::newRow("picture without bitmap") << "empty picture"
                                            << "Bitmap image is not valid";
    QTest::newRow("job refused at its end") << "end"
                                            << "The job could not be sent.";
}

void PrintingWindowTest::errorsAfterTheJobBeganDropIt()
{
    QFETCH(QString, what);
    QFETCH(QString, error);
    const bool unconverted = what == QLatin1String("unconverted");
    // The third argument is true only for the "unconverted" row. That row answers the printers
    // itself through emptyYOfPicture2BeforeThePrinterAnswers.
    Harness h({examplePrinter()}, 0, unconverted);
    MainWindow& f = mainWindow();
    fillAllSlots(f);
    f.label().setSlotFileName(
        LabelModel::Cd, 2, QStringLiteral("/p/b.jpg")); // would give the message after a good job
    RecordingPrinter& printer = h.platform.recorder;
    if (unconverted)
        emptyYOfPicture2BeforeThePrinterAnswers(h);
    if (what == QLatin1String("empty picture")) {
        // A picture with no content, named ".bmp" so the file-name rule does not skip it. Drawing
        // then reaches it and throws "Bitmap image is not valid".
        f.label().setSlotPicture(LabelModel::Cd, 2, Picture());
        f.label().setSlotFileName(LabelModel::Cd, 2, QStringLiteral("/p/b.bmp"));
    }
    if (what == QLatin1String("end"))
        printer.failEndDoc = error;
    controls(f).printButton->click();

    QCOMPARE(h.platform.errors.size(), 1);
    // Every row gives a non-empty error, so this comparison runs for each of them.
    if (!error.isEmpty())
        QCOMPARE(h.platform.errors[0], error);
    // The message for the "/p/b.jpg" slot never comes, because it is only shown after a job that
    // was sent.
    QVERIFY(h.platform.messages.isEmpty());
    QCOMPARE(printer.jobs.size(), size_t(1));
    // The job began and was then aborted, not ended. The recorder must report no open job, or the
    // next print could not begin.
    QVERIFY(!printer.jobs[0].ended);
    QVERIFY(printer.jobs[0].aborted);
    QVERIFY(!printer.printing());
    QVERIFY(printWaitWindow().isHidden());
    QCOMPARE(h.platform.waitDepth, 0);
    QCOMPARE(h.platform.shownUnderWaitCursor, 0);

    // The printer is free: the next print goes through.
    printer.failEndDoc.clear();
    // y2, the picture and a ".bmp" name are all put back, so the second job draws both pictures
    // and ends normally.
    controls(f).y2CmField->setText(QStringLiteral("14"));
    f.label().setSlotFileName(LabelModel::Cd, 2, QStringLiteral("/p/b.bmp"));
    f.label().setSlotPicture(LabelModel::Cd, 2,
                             Picture::fromImage(solidImage(4, 4, qRgb(1, 2, 3))));
    controls(f).printButton->click();
    QCOMPARE(printer.jobs.size(), size_t(2));
    QVERIFY(printer.jobs[1].ended);
    QCOMPARE(printer.jobs[1].ops.size(), size_t(2));
}

void PrintingWindowTest::refusedJobIsReportedAndChangesNothing()
{
    Harness h;
    MainWindow& f = mainWindow();
    fillAllSlots(f);
    // The recorder refuses at beginDoc with this text, so no job is recorded at all.
    h.platform.recorder.failBeginDoc =
        QStringLiteral("The printer \"Example 600\" is not available.");
    // A snapshot of fields and choices that a refused job must leave alone. It is compared item by
    // item after the click.
    const QStringList before = {
        controls(f).x1PixelsField->text(), controls(f).y1PixelsField->text(),
        controls(f).printedWidthField->text(), f.label().slot(LabelModel::Cd, 1).fileName,
        controls(f).printerList->currentText()};
    controls(f).printButton->click();
    QCOMPARE(h.platform.errors, QStringList{h.platform.recorder.failBeginDoc});
    QVERIFY(h.platform.recorder.jobs.empty());
    QVERIFY(printWaitWindow().isHidden());
    QCOMPARE((QStringList{controls(f).x1PixelsField->text(), controls(f).y1PixelsField->text(),
                          controls(f).printedWidthField->text(),
                          f.label().slot(LabelModel::Cd, 1).fileName,
                          controls(f).printerList->currentText()}),
             before);
}

// What the printer learns of a job after "Print now" returned (refused, waiting for a printer
// that cannot be reached) reaches the user as a message, not under the wait cursor, and changes
// nothing in the label.
void PrintingWindowTest::jobProblemLearntLaterIsShownAsAMessage()
{
    Harness h;
    MainWindow& f = mainWindow();
    fillAllSlots(f);
    controls(f).printButton->click();
    QCOMPARE(h.platform.recorder.jobs.size(), size_t(1));
    QVERIFY(h.platform.shown.isEmpty());
    const QString before = controls(f).x1PixelsField->text();
    const QString problem = QStringLiteral("The job for the printer \"Example 600\" was not "
                                           "printed: Printer cannot print with supplied options.");
    // The signal stands for a report that arrives after the job returned. It must become a plain
    // message, not an error under the wait cursor.
    emit h.platform.recorder.jobProblem(problem);
    QCOMPARE(h.platform.messages, QStringList{problem});
    QCOMPARE(h.platform.shownUnderWaitCursor, 0);
    QCOMPARE(controls(f).x1PixelsField->text(), before);
    QVERIFY(!h.platform.recorder.printing());
}

void PrintingWindowTest::iconsAndMetafilesPrintAsPictures()
{
    Harness h;
    MainWindow& f = mainWindow();
    // The icon is drawn as a Bitmap op with its own image, compared pixel for pixel at the ops
    // check. The vector picture instead becomes a StretchDraw into picture 2's rectangle.
    QImage icon = solidImage(32, 32, qRgb(9, 9, 9)).convertToFormat(QImage::Format_ARGB32);
    f.label().setSlotPicture(LabelModel::Cd, 1, Picture::fromImage(icon, Picture::Kind::Icon));
    f.label().setSlotFileName(LabelModel::Cd, 1, QStringLiteral("/p/a.ico"));
    const Picture metafile = Picture::fromVector(std::make_shared<BoxMetafile>());
    f.label().setSlotPicture(LabelModel::Cd, 2, metafile);
    f.label().setSlotFileName(LabelModel::Cd, 2, QStringLiteral("/p/b.wmf"));
    controls(f).printButton->click();
    QVERIFY(h.platform.shown.isEmpty());
    const auto& ops = h.platform.recorder.jobs.at(0).ops;
    QCOMPARE(ops.size(), size_t(2));
    QCOMPARE(ops[0].kind, Op::Kind::Bitmap);
    QCOMPARE(ops[0].image, icon);
    QCOMPARE(ops[1].kind, Op::Kind::StretchDraw);
    QCOMPARE(ops[1].dest, pictureRect(f, controls(f).x2PixelsField, controls(f).y2PixelsField));
    QCOMPARE(ops[1].picture.kind(), Picture::Kind::Metafile);
}

void PrintingWindowTest::drawPictureStretchesThePictureIntoItsRectangle()
{
    Harness h;
    RecordingPrinter& printer = h.platform.recorder;
    // A 30 x 10 picture drawn into 70 x 80 rectangles. The op keeps the rectangle and the image's
    // own size, leaving the stretching to the printer.
    const Picture picture = Picture::fromImage(solidImage(30, 10, qRgb(1, 2, 3)));
    printer.beginDoc();
    // A negative top (-20) is passed through unchanged.
    drawPicture(printer.canvas(), QRect(100, -20, 70, 80), picture);
    drawPicture(printer.canvas(), QRect(400, 300, 70, 80), picture);
    // An empty Picture throws Error and records nothing, which is why only two ops remain.
    QVERIFY_THROWS_EXCEPTION(Error, drawPicture(printer.canvas(), QRect(0, 0, 5, 5), Picture()));
    printer.endDoc();
    const auto& ops = printer.jobs.at(0).ops;
    QCOMPARE(ops.size(), size_t(2));
    QCOMPARE(ops[0].dest, QRect(100, -20, 70, 80));
    QCOMPARE(ops[1].dest, QRect(400, 300, 70, 80));
    QCOMPARE(ops[0].image.size(), QSize(30, 10));
}

void PrintingWindowTest::waitWindowStaysWhileAJobIsOpen()
{
    Harness h;
    RecordingPrinter& printer = h.platform.recorder;
    // Up while the page is drawn, gone as the job ends: before the message that follows it.
    mainWindow().label().setSlotFileName(LabelModel::Cd, 1, QStringLiteral("/p/a.jpg"));
    bool shownWhileDrawing = false;
    h.platform.onWaitCursor = [&] { shownWhileDrawing = printWaitWindow().isVisible(); };
    // Starts true so that a message that never comes also fails the check.
    bool shownDuringMessage = true;
    h.platform.onMessage = [&](const QString&) {
        shownDuringMessage = printWaitWindow().isVisible();
    };
    controls(mainWindow()).printButton->click();
    QVERIFY(shownWhileDrawing);
    QVERIFY(!shownDuringMessage);
    QVERIFY(printWaitWindow().isHidden());
    // It follows the printer's jobs, not a timer: shown, it stays up while a job is open and
    // hides when it ends, sent or dropped.
    for (const bool send : {true, false}) {
        printWaitWindow().show();
        printer.beginDoc();
        // The wait passes any short timer that could hide the window. The window must still be up,
        // and it must own no QTimer at all.
        QTest::qWait(700);
        QVERIFY(printWaitWindow().isVisible());
        if (send)
            printer.endDoc();
        else
            printer.abortDoc();
        QVERIFY(printWaitWindow().isHidden());
    }
    QVERIFY(printWaitWindow().findChildren<QTimer*>().isEmpty());
}

void PrintingWindowTest::waitWindowGoesWhenNoJobBegins()
{
    // The printer refuses the job, or the page cannot be drawn: the window goes before the
    // error report, and no job is left open.
    Harness h;
    h.platform.recorder.failBeginDoc = QStringLiteral("The printer is gone");
    bool shownAtReport = true;
    h.platform.onMessage = [&](const QString&) { shownAtReport = printWaitWindow().isVisible(); };
    controls(mainWindow()).printButton->click();
    QCOMPARE(h.platform.errors, QStringList{QStringLiteral("The printer is gone")});
    QVERIFY(!shownAtReport);
    QVERIFY(printWaitWindow().isHidden());
    QVERIFY(!h.platform.recorder.printing());
}

namespace {
// Counts paint events, to prove the window is repainted while its input is held.
struct PaintCounter : QWidget
{
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
};
} // namespace

void PrintingWindowTest::longWorkLeavesTheWindowsDrawnAndDropsTheirInput()
{
    PaintCounter window;
    auto* button = new QPushButton(QStringLiteral("Print"), &window);
    auto* field = new QLineEdit(&window);
    field->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });

    // While the work runs: the event loop runs (timers, paints), a click, typing and closing
    // the window are dropped, and a message opened meanwhile is answered as usual.
    int ticks = 0;
    int paintsBefore = 0;
    // Atomic because the waiting loop inside runWithInputHeld reads it while the timer slot writes
    // it.
    std::atomic<bool> messageAnswered = false;
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, [&] {
        // Acts once, on the third tick. Ticks can only be delivered while runWithInputHeld runs
        // the event loop, because the timer starts just before it.
        if (++ticks != 3)
            return;
        paintsBefore = window.paints;
        window.update();
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClicks(field, QStringLiteral("abc"));
        // close() returning false means closing the window was refused while input was held.
        QVERIFY(!window.close());
        QDialog message(&window);
        auto* answer = new QLineEdit(&message);
        // The dialog is answered with the keyboard: text typed, then Escape. A Rejected result
        // plus the typed text proves input to a dialog opened meanwhile still goes through.
        QTimer::singleShot(50, &message, [&] {
            QTest::keyClicks(answer, QStringLiteral("ok"));
            QTest::keyClick(&message, Qt::Key_Escape);
        });
        messageAnswered =
            message.exec() == QDialog::Rejected && answer->text() == QLatin1String("ok");
    });
    timer.start();
    runWithInputHeld([&] {
        // Until the message has come and gone on the window's thread.
        for (int i = 0; i < 500 && !messageAnswered; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    timer.stop();
    QVERIFY(messageAnswered);
    QVERIFY(window.paints > paintsBefore); // painted while the work ran
    QCOMPARE(clicks, 0);
    QVERIFY(field->text().isEmpty());
    QVERIFY(window.isVisible());
    // Afterwards the window takes input again.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void PrintingWindowTest::longWorkThatFailsThrowsItsError()
{
    // The failing call is run twice: once to check the exception's type, once to check its
    // message.
    const auto failing = [] { runWithInputHeld([] { throw Error(QStringLiteral("Disk full")); }); };
    QVERIFY_THROWS_EXCEPTION(Error, failing());
    try {
        failing();
    } catch (const Error& e) {
        QCOMPARE(e.message(), QStringLiteral("Disk full"));
    }
    QWidget window;
    auto* button = new QPushButton(&window);
    window.show();
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(button, Qt::LeftButton);
    // A click after the failure counts, so the hold is lifted even when the work throws.
    QCOMPARE(clicks, 1); // the input is no longer held
}

void PrintingWindowTest::printNowTakesNoSecondClickWhileItsJobIsWritten()
{
    // "Print now" to "Print to PDF" through the real printer: the page is written while the
    // event loop runs; the wait window is up, and a second click on the button then starts
    // nothing.
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(QString::fromLatin1(QtPrinter::kPdfPrinterName)));
    QTemporaryDir dir;
    Sandbox box;
    const QString picture = box.path(QStringLiteral("noise.bmp"));
    // Per-row random noise hardly compresses, so a PDF of more than 1500 x 1500 bytes shows the
    // picture really was written.
    QImage noise(1500, 1500, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        QRandomGenerator(y).fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), noise.width());
    QVERIFY(noise.save(picture, "BMP"));
    mainWindow().loadPictureFile(LabelModel::Cd, 1, picture);
    // Two file names are queued, but only the first may be used. "two.pdf" must not exist
    // afterwards, and only one file request may be made.
    run.platform.fileAnswers.push_back(dir.filePath(QStringLiteral("one.pdf")));
    run.platform.fileAnswers.push_back(dir.filePath(QStringLiteral("two.pdf")));
    bool clickedWhileWriting = false;
    bool waitWindowUp = false;
    // singleShot(0) delays the second click until the event loop runs while the page is being
    // written. If it ran at jobBegan directly, it would not prove anything about the running work.
    connect(&run.printer, &Printer::jobBegan, [&] {
        QTimer::singleShot(0, [&] {
            clickedWhileWriting = run.printer.printing();
            waitWindowUp = printWaitWindow().isVisible();
            QTest::mouseClick(controls(mainWindow()).printButton, Qt::LeftButton);
        });
    });
    controls(mainWindow()).printButton->click();
    QVERIFY2(run.platform.errors.isEmpty(), qPrintable(run.platform.errors.join(u'\n')));
    QVERIFY(clickedWhileWriting);
    QVERIFY(waitWindowUp);
    // A single long work means the second click started no job of its own.
    QCOMPARE(run.platform.longWorks, 1);
    QCOMPARE(run.platform.fileRequests.size(), size_t(1));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("one.pdf"))).size() > 1500 * 1500);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("two.pdf"))));
    QVERIFY(printWaitWindow().isHidden());
}

void PrintingWindowTest::waitWindowLayout()
{
    Harness h;
    // Fixed window title, text and pixel geometry; any change to the layout must update these
    // figures.
    QCOMPARE(printWaitWindow().windowTitle(), QStringLiteral("Printing ..."));
    QCOMPARE(printWaitWindow().size(), QSize(203, 71));
    QCOMPARE(controls(printWaitWindow()).waitLabel->text(), QStringLiteral("Please Wait ... "));
    QCOMPARE(controls(printWaitWindow()).waitLabel->geometry(), QRect(72, 13, 89, 17));
    QCOMPARE(controls(printWaitWindow()).printerIconPanel->geometry(), QRect(8, 5, 34, 31));
    QVERIFY(printWaitWindow().isHidden());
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
    MainWindow& f = mainWindow();
    fillAllSlots(f); // the slots make no difference
    // A ".jpg" name on a slot makes no difference to calibration: no message follows.
    f.label().setSlotFileName(LabelModel::BoxBack, 1, QStringLiteral("/p/a.jpg"));
    chooseModel(f, model);
    h.platform.onModal = [](QWidget&) { controls(calibrateDialog()).okButton->click(); };
    controls(f).calibrateButton->click();
    QCOMPARE(h.platform.modalWindows, QStringList{QStringLiteral("CalibrateDialog")});
    QVERIFY(calibrateDialog().confirmed());
    QVERIFY(h.platform.shown.isEmpty());
    QVERIFY(printWaitWindow().isHidden());
    const auto& jobs = h.platform.recorder.jobs;
    QCOMPARE(jobs.size(), size_t(1));
    QCOMPARE(jobs[0].title, QStringLiteral("Tessaroo"));
    QVERIFY(jobs[0].ended);
    QCOMPARE(jobs[0].ops.size(), size_t(2));
    const QRect at[] = {pictureRect(f, controls(f).x1PixelsField, controls(f).y1PixelsField),
                        pictureRect(f, controls(f).x2PixelsField, controls(f).y2PixelsField)};
    for (int i = 0; i < 2; ++i) {
        const Op& op = jobs[0].ops[size_t(i)];
        // Both ops stretch the same calibration frame into the two picture rectangles of the
        // chosen model.
        QCOMPARE(op.kind, Op::Kind::StretchDraw);
        QCOMPARE(op.dest, at[i]);
        QCOMPARE(op.picture.image(), calibrationFrame());
    }
}

void PrintingWindowTest::calibrationAnsweredNoPrintsNothing()
{
    Harness h;
    MainWindow& f = mainWindow();
    // Set beforehand so that only the No answer can clear it.
    calibrateDialog().confirm(); // from an earlier calibration
    h.platform.onModal = [](QWidget&) { controls(calibrateDialog()).noButton->click(); };
    controls(f).calibrateButton->click();
    QVERIFY(!calibrateDialog().confirmed());
    QVERIFY(h.platform.recorder.jobs.empty());
    QVERIFY(h.platform.shown.isEmpty());
}

void PrintingWindowTest::calibrationKeys()
{
    Harness h;
    MainWindow& f = mainWindow();
    bool visibleAfterKey = true;
    h.platform.onModal = [&](QWidget& w) {
        // Return on the dialog itself reaches the default button, which is OK.
        QTest::keyClick(&w, Qt::Key_Return);
        visibleAfterKey = w.isVisible();
    };
    controls(f).calibrateButton->click();
    QVERIFY(calibrateDialog().confirmed());
    QVERIFY(!visibleAfterKey); // the answer closes the dialog
    QCOMPARE(h.platform.recorder.jobs.size(), size_t(1));
    // Escape closes the dialog unconfirmed and prints nothing; the job count stays at one.
    h.platform.onModal = [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); };
    controls(f).calibrateButton->click();
    QVERIFY(!calibrateDialog().confirmed());
    QCOMPARE(h.platform.recorder.jobs.size(), size_t(1));
    // Enter on the focused No button answers No.
    h.platform.onModal = [](QWidget&) {
        // Return sent to No while it has focus must answer No, not the default OK. confirm()
        // before the click makes that change visible.
        QTest::keyClick(controls(calibrateDialog()).noButton, Qt::Key_Return);
    };
    calibrateDialog().confirm();
    controls(f).calibrateButton->click();
    QVERIFY(!calibrateDialog().confirmed());
}

// The keys go where the keyboard sends them: to the focused widget of the active dialog.
void PrintingWindowTest::enterOnTheFocusedButtonOfAnOpenedDialogAnswersOk()
{
    Harness h;
    MainWindow& f = mainWindow();
    auto pressEnter = [](QWidget& dialog) {
        // The offscreen window system does not always activate a window shown again.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_Return);
    };
    // Two openings show the focus returns to OK each time the dialog opens, even after it was left
    // on No.
    for (int opening = 0; opening < 2; ++opening) {
        // refuse() first, so a confirmed dialog can only come from the Enter key.
        calibrateDialog().refuse();
        h.platform.onModal = pressEnter;
        controls(f).calibrateButton->click();
        QVERIFY(calibrateDialog().confirmed());
        QCOMPARE(h.platform.recorder.jobs.size(), size_t(opening + 1));
        // Leave the dialog with the focus on No: the next opening starts on OK all the same.
        h.platform.onModal = [](QWidget&) {
            controls(calibrateDialog()).noButton->setFocus();
            controls(calibrateDialog()).noButton->click();
        };
        controls(f).calibrateButton->click();
        QVERIFY(!calibrateDialog().confirmed());
    }
}

void PrintingWindowTest::calibrationErrors()
{
    Harness h({examplePrinter()}, 0, true);
    MainWindow& f = mainWindow();
    // Picture 2's x emptied while the printers were looked for: its place is never converted.
    controls(f).x2CmField->setText(QString());
    h.platform.recorder.answerPrinters();
    h.platform.onModal = [](QWidget&) { controls(calibrateDialog()).okButton->click(); };
    // A size that is no number: the dialog never shows.
    controls(f).printedWidthField->setText(QStringLiteral("1,5"));
    controls(f).calibrateButton->click();
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY(h.platform.modalWindows.isEmpty());
    QVERIFY(h.platform.recorder.jobs.empty());
    // A place never converted, found once the job began: the job is dropped.
    controls(f).printedWidthField->setText(QStringLiteral("2837"));
    controls(f).calibrateButton->click();
    QCOMPARE(h.platform.errors.size(), 2);
    QCOMPARE(h.platform.recorder.jobs.size(), size_t(1));
    QVERIFY(h.platform.recorder.jobs[0].aborted);
    QVERIFY(!h.platform.recorder.printing());
}

void PrintingWindowTest::calibrateDialogLayout()
{
    Harness h;
    CalibrateDialog& d = calibrateDialog();
    QCOMPARE(d.windowTitle(), QStringLiteral("Calibrate"));
    QCOMPARE(d.size(), QSize(274, 206));
    QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(controls(d).titleLabel->text(), QStringLiteral("Calibrate printer"));
    QCOMPARE(controls(d).titleLabel->pos(), QPoint(128, 16));
    QCOMPARE(controls(d).titleLabel->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // The two sentences are joined by exactly 61 spaces, and the comparison is exact.
    QCOMPARE(controls(d).instructionsLabel->text(),
             QStringLiteral("Calibrate your printer ... This step is necessary to print with "
                            "precision on your page.") +
                 QString(61, QLatin1Char(' ')) +
                 QStringLiteral("With a CD ( squares must be center ) ..."));
    QVERIFY(controls(d).instructionsLabel->wordWrap());
    QCOMPARE(controls(d).instructionsLabel->geometry(), QRect(112, 48, 153, 121));
    QCOMPARE(controls(d).squaresPanel->geometry(), QRect(8, 48, 89, 153));
    QCOMPARE(controls(d).topSquare->geometry(), QRect(24, 24, 41, 41));
    QCOMPARE(controls(d).bottomSquare->geometry(), QRect(24, 80, 41, 41));
    QCOMPARE(controls(d).printerIconPanel->geometry(), QRect(8, 4, 34, 31));
    QCOMPARE(controls(d).noButton->geometry(), QRect(112, 176, 75, 25));
    QCOMPARE(controls(d).okButton->geometry(), QRect(192, 176, 75, 25));
    QVERIFY(controls(d).okButton->isDefault());
    // Removing '&' drops mnemonic markers, so the label matches however the shortcut letter is
    // marked.
    QVERIFY(controls(d).okButton->text().remove(QLatin1Char('&')).contains(QStringLiteral("OK")));
    QVERIFY(controls(d).noButton->text().remove(QLatin1Char('&')).contains(QStringLiteral("No")));
}

void PrintingWindowTest::calibrationPageHoldsTheFrameTwice()
{
    Harness h;
    // The page is composed directly, with no printer and no job. The calibration content gives two
    // Frame items, each holding the calibration frame.
    const PageComposition page =
        composePage(label(), printedSize(label()), PageContent::CalibrationFrames);
    QCOMPARE(page.items.size(), size_t(2));
    for (const PageItem& item : page.items) {
        QCOMPARE(item.kind, PageItem::Kind::Frame);
        QCOMPARE(item.picture.image(), calibrationFrame());
    }
}

QTEST_MAIN(PrintingWindowTest)
#include "test_printing_window.moc"
