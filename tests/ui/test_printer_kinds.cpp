// SPDX-License-Identifier: GPL-3.0-or-later
// Printing on the printers people have, through the test scheduler's queues: two driverless
// printers simulated by ippeveprinter (one takes PWG raster only, one PDF), CUPS's sample
// LaserJet driver on a socket, raw queues, and a printer that is gone. What each printer
// received is decoded here, apart from the program: the resolution it got, and where the CD
// picture landed against the arithmetic of the printer's true margins and resolution.
#include "RealPrinterRun.h"
#include "ScriptedPlatform.h"
#include "harness.h"
#include "pdftools.h"
#include "printing/JobFollower.h"
#include "received.h"
#include "testutils.h"
#include "ui/MainWindow.h"
#include "ui/PagePreviewWindow.h"
#include "ui/PrintDialog.h"
#include "ui/PrinterCorrectionPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cmath>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// How a printer's pages reach the test.
enum class Output {
    PwgRaster, // kept by the raster printer
    Pdf,       // kept by the PDF printer: rasterised with Ghostscript
    PclRaster  // sent by the LaserJet driver to the test's socket printer
};

// The sheet a printer has, as its maker gives it: margins in millimetres.
struct TrueSheet
{
    double widthMm = 210;
    double heightMm = 297;
    double left = 0, top = 0, right = 0, bottom = 0;
};

TrueSheet sheetOf(const QueueSheet& driver)
{
    constexpr double mm = 25.4 / 72;
    const QRectF& p = driver.printablePoints;
    return {driver.sheetPoints.width() * mm,
            driver.sheetPoints.height() * mm,
            p.left() * mm,
            p.top() * mm,
            (driver.sheetPoints.width() - p.right()) * mm,
            (driver.sheetPoints.height() - p.bottom()) * mm};
}

// Where the picture of a CD at the default positions (4 cm across, 1 cm down) prints, in the
// printer's device pixels, worked out from the true sheet: positions are centimetres of an A4
// printable area from its corner, the printed size the printer's printable pixels per whole
// millimetre times 120 mm. From the sheet's corner, or from the printable area's corner for a
// printer whose raster starts there.
QRectF exactPicture(const TrueSheet& s, int dpi, bool fromPrintableCorner)
{
    const double perMm = dpi / 25.4;
    const double printableMmX = s.widthMm - s.left - s.right;
    const double printableMmY = s.heightMm - s.top - s.bottom;
    const double printableX = printableMmX * perMm;
    const double printableY = printableMmY * perMm;
    const double width = std::nearbyint(printableX / std::round(printableMmX) * 120);
    const double height = std::nearbyint(printableY / std::round(printableMmY) * 120);
    const QPointF corner = fromPrintableCorner ? QPointF() : QPointF(s.left, s.top) * perMm;
    return QRectF(corner + QPointF(printableX / 21 * 4, printableY / 29.7 * 1),
                  QSizeF(width, height));
}

// Edges within one device pixel.
bool withinAPixel(const QRect& found, const QRectF& exact)
{
    return !found.isEmpty() && std::abs(found.left() - exact.left()) <= 1 &&
           std::abs(found.top() - exact.top()) <= 1 &&
           std::abs(found.right() + 1 - exact.right()) <= 1 &&
           std::abs(found.bottom() + 1 - exact.bottom()) <= 1;
}

QString text(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

// What came out of the printer for one job.
struct Received
{
    int dpi = 0;   // the resolution the printer got
    QRect picture; // the black picture's bounds, in the printer's device pixels
    QString problem;
    QMap<QString, QString> attributes; // the job as a simulated printer got it
};

class PrinterKindsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void printsAtTheResolutionItShowsOnTheExactPixels_data();
    void printsAtTheResolutionItShowsOnTheExactPixels();
    void printDialogChoiceReachesThePrinter_data();
    void printDialogChoiceReachesThePrinter();
    void rawQueueTakesThePaperChosenInTheDialog();
    void refusedJobIsToldWithItsReason();
    void jobForAGonePrinterIsToldWaiting();
    void correctionMovesThePictureOnADriverlessPrinter_data();
    void correctionMovesThePictureOnADriverlessPrinter();
    void checkPageOnADriverlessPrinter();

private:
    // "Print now" of a CD whose picture 1 is black (picture 2 from the file picture2, or left
    // empty), and what the printer received around where picture 1 should be.
    Received printAndReceive(RealPrinterRun& run, Output output, const QRectF& where,
                             const QString& picture2 = {});
    // Chooses the printer and its CD model in the main window; false when it is not listed.
    bool choose(RealPrinterRun& run, const QString& queue);
    void loadBlackPicture();

    QString m_missing; // why the printers cannot be used, empty when they can
    std::unique_ptr<SocketPrinter> m_socketPrinter;
    std::unique_ptr<Sandbox> m_box;
};

} // namespace

#define REQUIRE_PRINTERS() REQUIRE_PRINTER(m_missing)

void PrinterKindsTest::initTestCase()
{
    for (const char* name : {"TESSAROO_TEST_RASTER_QUEUE", "TESSAROO_TEST_IPP_PDF_QUEUE",
                             "TESSAROO_TEST_LASER_QUEUE", "TESSAROO_TEST_RAW_QUEUE",
                             "TESSAROO_TEST_RAW_RASTER_QUEUE", "TESSAROO_TEST_GONE_QUEUE"}) {
        if (qEnvironmentVariable(name).isEmpty()) {
            m_missing = QStringLiteral("no test printers: %1 is not set "
                                       "(scripts/cups-test-printer.sh starts them)")
                            .arg(QLatin1String(name));
            return;
        }
    }
    // The LaserJet queue's socket device: a printer of the test's own.
    m_socketPrinter = std::make_unique<SocketPrinter>();
    QVERIFY(m_socketPrinter->isListening());
    const int pointed = QProcess::execute(
        QStringLiteral("lpadmin"),
        {QStringLiteral("-p"), qEnvironmentVariable("TESSAROO_TEST_LASER_QUEUE"),
         QStringLiteral("-v"),
         QStringLiteral("socket://127.0.0.1:%1").arg(m_socketPrinter->serverPort())});
    if (pointed != 0)
        m_missing = QStringLiteral("the LaserJet queue could not be pointed at the test's socket");
}

void PrinterKindsTest::init()
{
    m_box = std::make_unique<Sandbox>();
}

void PrinterKindsTest::cleanup()
{
    // A job left waiting for the gone printer would keep waiting in the next test's queue.
    QProcess::execute(QStringLiteral("cancel"),
                      {QStringLiteral("-a"), qEnvironmentVariable("TESSAROO_TEST_GONE_QUEUE")});
    m_box.reset();
}

bool PrinterKindsTest::choose(RealPrinterRun& run, const QString& queue)
{
    return run.choosePrinter(queue, QStringLiteral("CD"));
}

void PrinterKindsTest::loadBlackPicture()
{
    const QString path = m_box->path(QStringLiteral("black.bmp"));
    solidImage(40, 30, qRgb(0, 0, 0)).save(path, "BMP");
    label().setSlot(LabelModel::Cd, 1, {path, loadPicture(path)});
}

Received PrinterKindsTest::printAndReceive(RealPrinterRun& run, Output output, const QRectF& where,
                                           const QString& picture2)
{
    Received received;
    MainWindow& f = mainWindow();
    const int shownDpi = controls(f).resolutionXField->text().toInt();
    const QString folder = output == Output::PwgRaster
                               ? qEnvironmentVariable("TESSAROO_TEST_RASTER_OUT")
                               : qEnvironmentVariable("TESSAROO_TEST_IPP_PDF_OUT");
    const QStringList before = keptDocuments(folder);
    const size_t socketJobs = m_socketPrinter->jobs().size();
    loadBlackPicture();
    if (!picture2.isEmpty())
        label().setSlot(LabelModel::Cd, 2, {picture2, loadPicture(picture2)});
    controls(f).printButton->click();
    if (!run.platform.shown.isEmpty()) {
        received.problem = run.platform.shown.join(QLatin1Char('\n'));
        return received;
    }
    // Around the picture: a printer that places it a little off shows where.
    const int slack = std::max(40, shownDpi / 5);
    const QRect part = where.toAlignedRect().adjusted(-slack, -slack, slack, slack);
    ReceivedPage page;
    if (output == Output::PclRaster) {
        if (!QTest::qWaitFor([&] { return m_socketPrinter->jobs().size() > socketJobs; }, 60000)) {
            received.problem = QStringLiteral("the socket printer received no job");
            return received;
        }
        page = readPclRaster(m_socketPrinter->jobs().back(), part);
    } else {
        const QString document = waitForKeptDocument(folder, before);
        if (document.isEmpty()) {
            received.problem = QStringLiteral("the printer kept no job in %1").arg(folder);
            return received;
        }
        received.attributes = readJobAttributes(document);
        if (output == Output::PwgRaster) {
            page = readPwgRaster(readAll(document), part);
        } else {
            // A PDF printer prints at the resolution the job asks for, else at its own default.
            QString resolution =
                received.attributes.value(QStringLiteral("IPP_PRINTER_RESOLUTION"));
            if (resolution.isEmpty())
                resolution =
                    received.attributes.value(QStringLiteral("IPP_PRINTER_RESOLUTION_DEFAULT"));
            page.dpiX = resolution.chopped(3).toInt(); // "600dpi"
            const QImage sheet = rasterisePdf(document, shownDpi);
            page.size = sheet.size();
            page.partAt = part.intersected(sheet.rect());
            page.part = sheet.copy(page.partAt);
            if (sheet.isNull())
                page.problem = QStringLiteral("Ghostscript could not read %1").arg(document);
        }
    }
    received.problem = page.problem;
    received.dpi = page.dpiX;
    const QRect black = boundsOf(page.part, qRgb(0, 0, 0), 60);
    received.picture = black.isEmpty() ? black : black.translated(page.partAt.topLeft());
    // Nothing is said of a job that prints: the printer follows it without a word.
    if (!QTest::qWaitFor([&] { return run.printer.jobsFollowed() == 0; }, 30000))
        received.problem = QStringLiteral("the job was still followed after 30 s");
    if (!run.platform.shown.isEmpty())
        received.problem += run.platform.shown.join(QLatin1Char('\n'));
    return received;
}

void PrinterKindsTest::printsAtTheResolutionItShowsOnTheExactPixels_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("dpi");  // the printer's default resolution
    QTest::addColumn<bool>("raw"); // a raw queue: the printer's sheet and resolution unknown
    // Picture 2, or none. A metafile makes the page go through Qt's PDF engine, which keeps it
    // as vectors.
    QTest::addColumn<QString>("picture2");
    QTest::newRow("driverless, PWG raster") << qEnvironmentVariable("TESSAROO_TEST_RASTER_QUEUE")
                                            << int(Output::PwgRaster) << 600 << false << QString();
    QTest::newRow("driverless, PWG raster, beside a metafile")
        << qEnvironmentVariable("TESSAROO_TEST_RASTER_QUEUE") << int(Output::PwgRaster) << 600
        << false << dataPath(QStringLiteral("metafiles/libreoffice-bezier.emf"));
    QTest::newRow("driverless, PDF") << qEnvironmentVariable("TESSAROO_TEST_IPP_PDF_QUEUE")
                                     << int(Output::Pdf) << 600 << false << QString();
    QTest::newRow("sample LaserJet driver") << qEnvironmentVariable("TESSAROO_TEST_LASER_QUEUE")
                                            << int(Output::PclRaster) << 300 << false << QString();
    QTest::newRow("raw queue") << qEnvironmentVariable("TESSAROO_TEST_RAW_QUEUE")
                               << int(Output::Pdf) << 300 << true << QString();
}

namespace {

// The true sheet of each simulated printer (tests/printing/printers/*.conf), and of the
// others as their driver gives it.
TrueSheet trueSheetOf(const QString& queue)
{
    if (queue == qEnvironmentVariable("TESSAROO_TEST_RASTER_QUEUE"))
        return {210, 297, 3.4, 3.0, 3.4, 5.0};
    if (queue == qEnvironmentVariable("TESSAROO_TEST_IPP_PDF_QUEUE"))
        return {210, 297, 4.23, 5.0, 4.23, 5.0};
    if (queue == qEnvironmentVariable("TESSAROO_TEST_LASER_QUEUE"))
        return sheetOf(readQueueSheet(queue));
    return {}; // a raw queue prints on the whole of an A4 sheet
}

} // namespace

// On each kind of printer the main window shows the resolution the printer receives, and the
// CD picture lands within a device pixel of where the printer's true sheet puts it.
void PrinterKindsTest::printsAtTheResolutionItShowsOnTheExactPixels()
{
    REQUIRE_PRINTERS();
    QFETCH(QString, queue);
    QFETCH(int, output);
    QFETCH(int, dpi);
    QFETCH(bool, raw);
    QFETCH(QString, picture2);
    RealPrinterRun run;
    QVERIFY(choose(run, queue));
    MainWindow& f = mainWindow();
    QCOMPARE(controls(f).resolutionXField->text().toInt(), dpi);
    const TrueSheet sheet = trueSheetOf(queue);
    const bool fromCorner = Output(output) == Output::PclRaster;
    const QRectF exact = exactPicture(sheet, dpi, fromCorner);
    // The printable area shown is the true one, to the device pixel.
    const double printable = (sheet.widthMm - sheet.left - sheet.right) * dpi / 25.4;
    QVERIFY2(std::abs(controls(f).printableWidthPixelsField->text().toInt() - printable) <= 1,
             qPrintable(controls(f).printableWidthPixelsField->text()));

    const Received received = printAndReceive(run, Output(output), exact, picture2);
    QVERIFY2(received.problem.isEmpty(), qPrintable(received.problem));
    qInfo("printed at %s, exactly %s", qPrintable(text(received.picture)), qPrintable(text(exact)));
    if (!raw)
        QCOMPARE(received.dpi, controls(f).resolutionXField->text().toInt());
    else
        QCOMPARE(received.attributes.value(QStringLiteral("IPP_MEDIA")),
                 QStringLiteral("iso_a4_210x297mm"));
    QVERIFY2(
        withinAPixel(received.picture, exact),
        qPrintable(
            QStringLiteral("printed at %1, exactly %2").arg(text(received.picture), text(exact))));
}

void PrinterKindsTest::printDialogChoiceReachesThePrinter_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("output");
    QTest::addColumn<QString>("choice"); // as the dialog's printer properties list it
    QTest::addColumn<int>("dpi");
    QTest::newRow("driverless: print quality High")
        << qEnvironmentVariable("TESSAROO_TEST_RASTER_QUEUE") << int(Output::PwgRaster)
        << QStringLiteral("High") << 1200;
    QTest::newRow("LaserJet: resolution 600dpi")
        << qEnvironmentVariable("TESSAROO_TEST_LASER_QUEUE") << int(Output::PclRaster)
        << QStringLiteral("600dpi") << 600;
}

namespace {

// Answers the system print dialog through its widgets once it shows: opens the printer's
// properties, picks `choice` in the list of driver options that offers it, confirms the
// properties and then the dialog. What it did goes to `steps`.
void answerPrintDialog(const QString& choice, QStringList& steps)
{
    auto* timer = new QTimer(qApp);
    auto step = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step, choice, &steps] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        const QString kind = QString::fromLatin1(modal->metaObject()->className());
        if (*step == 0 && kind == QLatin1String("QPrintDialog")) {
            auto* properties = modal->findChild<QAbstractButton*>(QStringLiteral("properties"));
            if (!properties || !properties->isEnabled())
                return;
            steps << QStringLiteral("properties");
            *step = 1;
            QMetaObject::invokeMethod(properties, &QAbstractButton::click, Qt::QueuedConnection);
        } else if (*step == 1 && kind == QLatin1String("QPrintPropertiesDialog")) {
            auto* options = modal->findChild<QWidget*>(QStringLiteral("cupsPropertiesPage"));
            QComboBox* chosen = nullptr;
            for (QComboBox* list :
                 options ? options->findChildren<QComboBox*>() : QList<QComboBox*>()) {
                if (list->findText(choice) >= 0)
                    chosen = list;
            }
            if (!chosen) {
                steps << QStringLiteral("no option offers %1").arg(choice);
                timer->deleteLater();
                QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
                return;
            }
            chosen->setCurrentIndex(chosen->findText(choice));
            steps << QStringLiteral("chose %1").arg(choice);
            *step = 2;
            auto* box = modal->findChild<QDialogButtonBox*>();
            QMetaObject::invokeMethod(box->button(QDialogButtonBox::Ok), &QAbstractButton::click,
                                      Qt::QueuedConnection);
        } else if (*step == 2 && kind == QLatin1String("QPrintDialog")) {
            auto* box = modal->findChild<QDialogButtonBox*>();
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    steps << QStringLiteral("confirmed with %1").arg(button->text());
                    timer->deleteLater();
                    QMetaObject::invokeMethod(button, &QAbstractButton::click,
                                              Qt::QueuedConnection);
                    return;
                }
            }
        }
    });
    timer->start(50);
}

} // namespace

// "Resolution / DPI" opens Qt's own print dialog; a resolution or print quality chosen under
// its printer properties is the resolution the main window shows and the printer receives,
// 1200 dpi as much as any other.
void PrinterKindsTest::printDialogChoiceReachesThePrinter()
{
    REQUIRE_PRINTERS();
    QFETCH(QString, queue);
    QFETCH(int, output);
    QFETCH(QString, choice);
    QFETCH(int, dpi);
    RealPrinterRun run;
    QVERIFY(choose(run, queue));
    MainWindow& f = mainWindow();
    QVERIFY(controls(f).resolutionXField->text().toInt() != dpi);
    run.platform.realPrintDialog = [&run] {
        return runPrintDialog(run.printer, run.platform, &mainWindow());
    };
    QStringList steps;
    answerPrintDialog(choice, steps);
    controls(f).choosePrinterButton->click();
    QVERIFY2(steps.size() == 3, qPrintable(steps.join(QStringLiteral(", "))));
    QVERIFY(run.waitForPrinters());
    QVERIFY2(run.platform.shown.isEmpty(), qPrintable(run.platform.shown.join(QLatin1Char('\n'))));
    QCOMPARE(controls(f).printerList->currentText(), queue);
    QCOMPARE(controls(f).resolutionXField->text().toInt(), dpi);
    QCOMPARE(controls(f).resolutionYField->text().toInt(), dpi);

    const bool fromCorner = Output(output) == Output::PclRaster;
    const QRectF exact = exactPicture(trueSheetOf(queue), dpi, fromCorner);
    const Received received = printAndReceive(run, Output(output), exact);
    QVERIFY2(received.problem.isEmpty(), qPrintable(received.problem));
    QCOMPARE(received.dpi, dpi);
    QVERIFY2(
        withinAPixel(received.picture, exact),
        qPrintable(
            QStringLiteral("printed at %1, exactly %2").arg(text(received.picture), text(exact))));
}

// A raw queue has no driver to list its papers: the paper chosen in the print dialog is its
// sheet, edge to edge, and goes with the job by its standard name.
void PrinterKindsTest::rawQueueTakesThePaperChosenInTheDialog()
{
    REQUIRE_PRINTERS();
    const QString queue = qEnvironmentVariable("TESSAROO_TEST_RAW_QUEUE");
    QtPrinter printer;
    QVERIFY(findAndChoose(printer, queue));
    QPrinter chosen(QPrinter::HighResolution);
    chosen.setPrinterName(queue);
    chosen.setPageSize(QPageSize(QPageSize::Letter));
    printer.takeDialogChoice(dialogChoiceOf(chosen));
    const DeviceCaps caps = printer.deviceCaps();
    QCOMPARE(caps.logPixelsX, 300);
    QCOMPARE(caps.paperSize, QSize(2550, 3300)); // 8.5 x 11 inches
    QCOMPARE(QSize(caps.horzRes, caps.vertRes), QSize(2550, 3300));
    const PrintOptions options = printer.jobOptions();
    QVERIFY(!options.empty());
    QCOMPARE(options.front(), (std::pair<QByteArray, QByteArray>("media", "na_letter_8.5x11in")));
    QCOMPARE(std::count_if(options.begin(), options.end(),
                           [](const auto& option) { return option.first == "media"; }),
             1);
}

namespace {

// "Print now" on the queue, and the messages the user got about the job afterwards. The job is
// followed after "Print now" returns, not inside it: the window goes on meanwhile.
QStringList printAndFollow(RealPrinterRun& run, const QString& queue, const QString& picture)
{
    if (!run.choosePrinter(queue, QStringLiteral("CD")))
        return {QStringLiteral("%1 is not listed").arg(queue)};
    label().setSlot(LabelModel::Cd, 1, {picture, loadPicture(picture)});
    QElapsedTimer clock;
    clock.start();
    controls(mainWindow()).printButton->click();
    if (run.printer.lastJobId() <= 0 || run.printer.jobsFollowed() != 1 ||
        !run.platform.shown.isEmpty() || clock.elapsed() >= JobFollower::kFollowMs)
        return QStringList{QStringLiteral("the job was not sent and then followed")} +
               run.platform.shown;
    if (!QTest::qWaitFor([&] { return !run.platform.shown.isEmpty(); }, 20000))
        return {QStringLiteral("nothing was said of the job")};
    return run.platform.messages;
}

} // namespace

// A raw queue hands the program's PDF to a printer that takes PWG raster only: the printer
// refuses it, and the user is told so with the print system's reason, after "Print now" has
// returned.
void PrinterKindsTest::refusedJobIsToldWithItsReason()
{
    REQUIRE_PRINTERS();
    const QString queue = qEnvironmentVariable("TESSAROO_TEST_RAW_RASTER_QUEUE");
    RealPrinterRun run;
    loadBlackPicture();
    QCOMPARE(printAndFollow(run, queue, label().slot(LabelModel::Cd, 1).fileName),
             QStringList{QStringLiteral("The job for the printer \"%1\" was not printed: Printer "
                                        "cannot print with supplied options.")
                             .arg(queue)});
}

// The printer of a driverless queue has gone: the job waits in the queue, and the user is told
// so, with the print system's words, instead of printing it again.
void PrinterKindsTest::jobForAGonePrinterIsToldWaiting()
{
    REQUIRE_PRINTERS();
    const QString queue = qEnvironmentVariable("TESSAROO_TEST_GONE_QUEUE");
    RealPrinterRun run;
    loadBlackPicture();
    const QStringList messages =
        printAndFollow(run, queue, label().slot(LabelModel::Cd, 1).fileName);
    QCOMPARE(messages.size(), 1);
    const QString message = messages[0];
    QVERIFY2(message.startsWith(QStringLiteral("The job for the printer \"%1\" is waiting: The "
                                               "printer may not exist or is unavailable at this "
                                               "time. It stays in the printer's queue")
                                    .arg(queue)),
             qPrintable(message));
    QTRY_COMPARE(run.printer.jobsFollowed(), 0);
}

void PrinterKindsTest::correctionMovesThePictureOnADriverlessPrinter_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("output");
    QTest::newRow("driverless, PWG raster")
        << qEnvironmentVariable("TESSAROO_TEST_RASTER_QUEUE") << int(Output::PwgRaster);
    QTest::newRow("driverless, PDF")
        << qEnvironmentVariable("TESSAROO_TEST_IPP_PDF_QUEUE") << int(Output::Pdf);
}

// A correction of +1.0 mm across and -0.5 mm down on a driverless printer of 600 dpi: what the
// printer receives has the picture 24 pixels to the right of and 12 above its place.
void PrinterKindsTest::correctionMovesThePictureOnADriverlessPrinter()
{
    REQUIRE_PRINTERS();
    QFETCH(QString, queue);
    QFETCH(int, output);
    RealPrinterRun run;
    QVERIFY(choose(run, queue));
    QCOMPARE(controls(mainWindow()).resolutionXField->text().toInt(), 600);
    label().setPrinterCorrection({1, -0.5, 100, 100});
    const QRectF exact = exactPicture(trueSheetOf(queue), 600, false).translated(24, -12);
    const Received received = printAndReceive(run, Output(output), exact);
    QVERIFY2(received.problem.isEmpty(), qPrintable(received.problem));
    QVERIFY2(
        withinAPixel(received.picture, exact),
        qPrintable(
            QStringLiteral("printed at %1, exactly %2").arg(text(received.picture), text(exact))));
}

// The check page on the driverless PWG raster printer (600 dpi), with a correction of +1.0 mm
// across, -0.5 mm down and 99.5 % each way: the raster the printer got has the top-left cross
// and the 100 mm line across where the corrected page puts them, the line 2350 pixels long
// (2362 at 100 %).
void PrinterKindsTest::checkPageOnADriverlessPrinter()
{
    REQUIRE_PRINTERS();
    const QString queue = qEnvironmentVariable("TESSAROO_TEST_RASTER_QUEUE");
    RealPrinterRun run;
    QVERIFY(choose(run, queue));
    QCOMPARE(controls(mainWindow()).resolutionXField->text().toInt(), 600);
    label().setPrinterCorrection({1, -0.5, 99.5, 99.5});
    // Each edge from the printable area's corner: scaled, moved, to the nearest pixel; the
    // printable area from the true sheet's corner.
    const auto at = [](int pixels, double mm) {
        return std::floor(pixels * 0.995 + mm * 600 / 25.4 + 0.5);
    };
    const TrueSheet sheet = trueSheetOf(queue);
    const QPointF corner = QPointF(sheet.left, sheet.top) * (600 / 25.4);
    // 10 mm is 236 pixels, an arm 5 mm 118; the line across from 30 mm (709) at 26 mm (614).
    const QRectF cross(QPointF(at(236 - 118, 1), at(236 - 118, -0.5)) + corner,
                       QPointF(at(236 + 119, 1), at(236 + 119, -0.5)) + corner);
    const QRectF line(QPointF(at(709, 1), at(614, -0.5)) + corner,
                      QPointF(at(709 + 2362, 1), at(614 + 101, -0.5)) + corner);
    QCOMPARE(line.width(), 2350.0);

    const QString folder = qEnvironmentVariable("TESSAROO_TEST_RASTER_OUT");
    const QStringList before = keptDocuments(folder);
    controls(mainWindow()).previewButton->click();
    controls(*controls(windows().pagePreviewWindow()).correctionPanel).checkPageButton->click();
    QVERIFY2(run.platform.shown.isEmpty(), qPrintable(run.platform.shown.join(QLatin1Char('\n'))));
    const QString document = waitForKeptDocument(folder, before);
    QVERIFY2(!document.isEmpty(), "the printer kept no job");
    const QByteArray raster = readAll(document);
    for (const QRectF& mark : {cross, line}) {
        const QRect part = mark.toAlignedRect().adjusted(-40, -40, 40, 40);
        const ReceivedPage page = readPwgRaster(raster, part);
        QVERIFY2(page.problem.isEmpty(), qPrintable(page.problem));
        QCOMPARE(page.dpiX, 600);
        const QRect black =
            boundsOf(page.part, qRgb(0, 0, 0), 100).translated(page.partAt.topLeft());
        qInfo("%s: printed at %s, exactly %s", qPrintable(document), qPrintable(text(black)),
              qPrintable(text(mark)));
        QVERIFY2(
            withinAPixel(black, mark),
            qPrintable(QStringLiteral("printed at %1, exactly %2").arg(text(black), text(mark))));
    }
}

QTEST_MAIN(PrinterKindsTest)
#include "test_printer_kinds.moc"
