// SPDX-License-Identifier: GPL-3.0-or-later
// The printers at start-up and afterwards, through the real printer object: a scheduler that
// never answers, one that answers late or stops in the middle of a job, queues added and
// removed while the program runs, and instances of the user's saved options.
#include "RealPrinterRun.h"
#include "formats/Error.h"
#include "harness.h"
#include "model/Fonts.h"
#include "model/LabelGeometry.h"
#include "printing/QtPrinter.h"
#include "received.h"
#include "testutils.h"
#include "ui/PrintDialog.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cups/cups.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

QString schedulerDir()
{
    return QFileInfo(qEnvironmentVariable("TESSAROO_TEST_PDF_DIR")).path();
}

// The private test scheduler, stopped as by `kill -STOP` for the life of the object.
class StoppedScheduler
{
public:
    StoppedScheduler()
    {
        QFile file(schedulerDir() + QStringLiteral("/scheduler.pid"));
        if (file.open(QIODevice::ReadOnly))
            m_pid = file.readAll().trimmed().toInt();
        if (m_pid > 0)
            ::kill(m_pid, SIGSTOP);
    }
    ~StoppedScheduler() { resume(); }
    bool stopped() const { return m_pid > 0; }
    void resume()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
};

// CUPS_SERVER pointed elsewhere for the life of the object, on this thread and on every
// thread that starts asking afterwards.
class SchedulerAt
{
public:
    explicit SchedulerAt(const QString& server) : m_previous(qgetenv("CUPS_SERVER"))
    {
        qputenv("CUPS_SERVER", server.toLocal8Bit());
        cupsSetServer(nullptr);
    }
    ~SchedulerAt()
    {
        qputenv("CUPS_SERVER", m_previous);
        cupsSetServer(nullptr);
    }

private:
    QByteArray m_previous;
};

// A scheduler's socket that takes every connection and never says a word.
class SilentScheduler
{
public:
    explicit SilentScheduler(const QString& path) : m_path(path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = path.toLocal8Bit();
        if (m_fd < 0 || size_t(bytes.size()) >= sizeof address.sun_path)
            return;
        memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
        // The kernel completes the connections queued here; nobody reads them.
        m_listening = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      ::listen(m_fd, 64) == 0;
    }
    ~SilentScheduler()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool listening() const { return m_listening; }
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_listening = false;
};

QStringList listed()
{
    QStringList names;
    for (int i = 0; i < controls(mainWindow()).printerList->count(); ++i)
        names << controls(mainWindow()).printerList->itemText(i);
    return names;
}

bool lpadmin(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("lpadmin"), arguments) == 0;
}

int jobCount(const QString& queue)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toLocal8Bit().constData(), 0,
                                   CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
}

// Whether Qt's printer support has loaded its CUPS plugin into this process, which asks the
// scheduler with no limit of time.
bool qtPrintSupportLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcupsprintersupport");
}

const QString kStillLooking =
    QStringLiteral("Still looking for printers ... Try again in a moment.");

} // namespace

#define REQUIRE_TEST_QUEUE()                                                                       \
    do {                                                                                           \
        if (testQueue().isEmpty() && qEnvironmentVariable("TESSAROO_REQUIRE_TEST_PRINTER") != "1") \
            QSKIP("no test queue (scripts/cups-test-printer.sh starts one)");                      \
        QVERIFY(!testQueue().isEmpty());                                                           \
    } while (false)

class StartupPrintersTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void silentSchedulerLeavesTheWindowAndThePdfPrinterUsable();
    void lateAnswerFillsTheListIn();
    void parameterFileGivenAtStartWaitsForTheLateAnswer();
    void stoppedSchedulerGivesAClearMessageWhenPrinting();
    void jobCutOffMidWayLeavesNoJob();
    void queuesAddedAndRemovedShowWhenTheListOpens();
    void instancePrintsWithItsOptions();
    void instanceHasACorrectionOfItsOwn();
    void sheetReadWithTheListIsQtsSheet();
    void printDialogNeverWaitsForASilentScheduler();

private:
    QTemporaryDir m_home;
};

void StartupPrintersTest::initTestCase()
{
    // The user's saved options (lpoptions) are read from HOME: one instance of the test queue.
    QVERIFY(m_home.isValid());
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral(".cups")));
    QFile options(m_home.filePath(QStringLiteral(".cups/lpoptions")));
    QVERIFY(options.open(QIODevice::WriteOnly));
    options.write("Dest " + testQueue().toLocal8Bit() + "/letter media=Letter job-priority=77\n");
    options.close();
    qputenv("HOME", m_home.path().toLocal8Bit());
}

void StartupPrintersTest::silentSchedulerLeavesTheWindowAndThePdfPrinterUsable()
{
    QTemporaryDir dir;
    SilentScheduler silent(dir.filePath(QStringLiteral("cups.sock")));
    QVERIFY(silent.listening());
    SchedulerAt at(silent.path());

    RealPrinterRun run(RealPrinterRun::Start::ShownAtOnce);
    MainWindow& f = mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(f.lookingForPrinters());
    QCOMPARE(controls(f).printerList->count(), 0);
    QCOMPARE(controls(f).printerList->placeholderText(),
             QStringLiteral("Looking for printers ..."));
    QCOMPARE(controls(f).modelList->currentText(), QStringLiteral("CD"));

    // The commands that need a printer say why they cannot go on yet.
    for (FlatButton* button :
         {controls(f).printButton, controls(f).calibrateButton, controls(f).choosePrinterButton})
        button->click();
    QCOMPARE(run.platform.messages, QStringList({kStillLooking, kStillLooking, kStillLooking}));
    QVERIFY(!printWaitWindow().isVisible());
    QCOMPARE(run.platform.printDialogs, 0);
    QVERIFY(run.platform.modalWindows.isEmpty());

    // Given up on: the built-in printer alone, with its capabilities and the sizes from them.
    QVERIFY(run.waitForPrinters(QtPrinter::kPatienceMs + 5000));
    QCOMPARE(listed(), QStringList({QString::fromLatin1(QtPrinter::kPdfPrinterName)}));
    QCOMPARE(controls(f).printerList->currentIndex(), 0);
    QCOMPARE(controls(f).resolutionXField->text(), QStringLiteral("600"));
    QCOMPARE(controls(f).printableWidthMmField->text(), QStringLiteral("210"));
    QVERIFY(controls(f).printedWidthField->text().toInt() > 0);
    QVERIFY(!controls(f).x1PixelsField->text().isEmpty());
    QCOMPARE(run.platform.shown.size(), 3);
    QVERIFY(!qtPrintSupportLoaded());

    // Opening the list asks again; the silence leaves the list as it is.
    controls(f).printerList->showPopup();
    QTest::qWait(500);
    controls(f).printerList->hidePopup();
    QCOMPARE(listed(), QStringList({QString::fromLatin1(QtPrinter::kPdfPrinterName)}));

    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    run.platform.fileAnswers.push_back(pdf);
    controls(f).printButton->click();
    QCOMPARE(run.platform.shown.size(), 3);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
}

void StartupPrintersTest::lateAnswerFillsTheListIn()
{
    REQUIRE_TEST_QUEUE();
    StoppedScheduler stopped;
    QVERIFY(stopped.stopped());
    RealPrinterRun run(RealPrinterRun::Start::ShownAtOnce);
    QVERIFY(run.waitForPrinters(QtPrinter::kPatienceMs + 5000));
    QCOMPARE(listed(), QStringList({QString::fromLatin1(QtPrinter::kPdfPrinterName)}));
    QCOMPARE(controls(mainWindow()).resolutionXField->text(), QStringLiteral("600"));

    // The scheduler answers the request it was sent: the queue comes in and, as nobody chose
    // a printer meanwhile, the default queue becomes the current one.
    stopped.resume();
    QTRY_VERIFY_WITH_TIMEOUT(listed().contains(testQueue()), 30000);
    QCOMPARE(controls(mainWindow()).printerList->currentText(), testQueue());
    QVERIFY(!qtPrintSupportLoaded()); // the queue's figures came without it
    QtPrinter fresh;
    QVERIFY(findAndChoose(fresh, testQueue()));
    QCOMPARE(controls(mainWindow()).resolutionXField->text().toInt(),
             fresh.deviceCaps().logPixelsX);
    QVERIFY(run.platform.shown.isEmpty());
}

// The program started with a parameter file while the scheduler is stopped, as by a print
// system that is slow to wake: once it answers, the file applies to the queue without a
// message, its printed size kept and its positions in the queue's pixels.
void StartupPrintersTest::parameterFileGivenAtStartWaitsForTheLateAnswer()
{
    REQUIRE_TEST_QUEUE();
    Sandbox box;
    const QString params = box.write(QStringLiteral("front.clb"),
                                     "CD BOX - FRONT\r\n1000\r\n900\r\n2,5\r\n1\r\n3\r\n15\r\n");
    StoppedScheduler stopped;
    QVERIFY(stopped.stopped());
    RealPrinterRun run(RealPrinterRun::Start::ShownAtOnce);
    MainWindow& f = mainWindow();
    f.start({params});
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::qWait(1000);
    QVERIFY(f.lookingForPrinters());
    stopped.resume();
    QVERIFY(run.waitForPrinters(QtPrinter::kPatienceMs + 5000));
    QCOMPARE(controls(f).printerList->currentText(), testQueue());

    QVERIFY2(run.platform.shown.isEmpty(), qPrintable(run.platform.shown.join(QLatin1Char('|'))));
    QCOMPARE(controls(f).modelList->currentText(), QStringLiteral("CD BOX - FRONT"));
    QCOMPARE(controls(f).printedWidthField->text(), QStringLiteral("1000"));
    QCOMPARE(controls(f).printedHeightField->text(), QStringLiteral("900"));
    QtPrinter fresh;
    QVERIFY(findAndChoose(fresh, testQueue()));
    const DeviceCaps caps = fresh.deviceCaps();
    QCOMPARE(controls(f).x1PixelsField->text().toInt(),
             positionPixels(pixelsPerCmX(caps.horzRes), 2.5));
    QCOMPARE(controls(f).y2PixelsField->text().toInt(),
             positionPixels(pixelsPerCmY(caps.vertRes), 15));
}

void StartupPrintersTest::stoppedSchedulerGivesAClearMessageWhenPrinting()
{
    REQUIRE_TEST_QUEUE();
    RealPrinterRun run(RealPrinterRun::Start::ShownAtOnce);
    QVERIFY(run.waitForPrinters());
    QCOMPARE(controls(mainWindow()).printerList->currentText(), testQueue());
    const int before = jobCount(testQueue());
    {
        StoppedScheduler stopped;
        QVERIFY(stopped.stopped());
        controls(mainWindow()).printButton->click();
        QCOMPARE(run.platform.errors.size(), 1);
        QVERIFY2(run.platform.errors[0].contains(QStringLiteral("does not answer")),
                 qPrintable(run.platform.errors[0]));
        QVERIFY(!printWaitWindow().isVisible());
        QVERIFY(!run.printer.printing());
    }
    QTest::qWait(1000);
    QCOMPARE(jobCount(testQueue()), before);
}

void StartupPrintersTest::jobCutOffMidWayLeavesNoJob()
{
    REQUIRE_TEST_QUEUE();
    QtPrinter printer;
    QVERIFY(findAndChoose(printer, testQueue()));
    const int before = jobCount(testQueue());
    printer.beginDoc();
    // Noise does not compress: the job is far larger than what the socket holds, so the
    // scheduler stops while it is being sent.
    QImage noise(2400, 2400, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = (seed = seed * 1664525u + 1013904223u);
    }
    printer.canvas().drawImage(QRect(0, 0, 2400, 2400), noise);
    {
        StoppedScheduler stopped;
        QVERIFY(stopped.stopped());
        try {
            printer.endDoc();
            QFAIL("the job was reported as sent");
        } catch (const Error& error) {
            QVERIFY2(error.message().contains(QStringLiteral("did not answer in time")),
                     qPrintable(error.message()));
        }
        QVERIFY(!printer.printing());
    }
    // The scheduler reads the unfinished request once it runs again and drops it.
    QTest::qWait(2000);
    QCOMPARE(jobCount(testQueue()), before);
}

void StartupPrintersTest::queuesAddedAndRemovedShowWhenTheListOpens()
{
    REQUIRE_TEST_QUEUE();
    const QString later = QStringLiteral("TessarooAddedLater");
    RealPrinterRun run(RealPrinterRun::Start::ShownAtOnce);
    QVERIFY(run.waitForPrinters());
    QVERIFY(!listed().contains(later));
    struct Cleanup
    {
        QString queue;
        ~Cleanup() { lpadmin({QStringLiteral("-x"), queue}); }
    } cleanup{later};
    QVERIFY(lpadmin({QStringLiteral("-p"), later, QStringLiteral("-E"), QStringLiteral("-v"),
                     QStringLiteral("cups-pdf:/"), QStringLiteral("-m"),
                     QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd")}));
    QCOMPARE(listed().contains(later), false); // nothing asks until the list opens

    MainWindow& f = mainWindow();
    controls(f).printerList->showPopup();
    QTRY_VERIFY_WITH_TIMEOUT(listed().contains(later), 10000);
    controls(f).printerList->hidePopup();
    QCOMPARE(controls(f).printerList->currentText(), testQueue());

    // The current printer removed: the list drops it and the default one takes its place.
    const int laterIndex = int(listed().indexOf(later));
    controls(f).printerList->setCurrentIndex(laterIndex);
    f.printerChosen();
    QVERIFY(lpadmin({QStringLiteral("-x"), later}));
    controls(f).printerList->showPopup();
    QTRY_VERIFY_WITH_TIMEOUT(!listed().contains(later), 10000);
    controls(f).printerList->hidePopup();
    QCOMPARE(controls(f).printerList->currentText(), testQueue());
    QVERIFY(run.platform.shown.isEmpty());
}

void StartupPrintersTest::instancePrintsWithItsOptions()
{
    REQUIRE_TEST_QUEUE();
    const QString instance = testQueue() + QStringLiteral("/letter");
    QtPrinter printer;
    QVERIFY(findPrinters(printer));
    const QStringList names = printer.printers();
    QVERIFY2(names.contains(instance), qPrintable(names.join(QLatin1Char(','))));
    printer.setPrinterIndex(int(names.indexOf(instance)));
    // The instance's paper is its own: Letter, 8.5 x 11 inches, where the queue has A4.
    const DeviceCaps caps = printer.deviceCaps();
    QCOMPARE(caps.horzSize, 216);
    QCOMPARE(caps.vertSize, 279);

    printer.setTitle(QStringLiteral("Tessaroo"));
    printer.beginDoc();
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::black);
    printer.canvas().drawImage(QRect(100, 100, 40, 40), dot);
    printer.endDoc();
    QVERIFY(printer.lastJobId() > 0);
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, testQueue().toLocal8Bit().constData(),
                                   0, CUPS_WHICHJOBS_ALL);
    int priority = -1;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id == printer.lastJobId())
            priority = jobs[i].priority;
    }
    cupsFreeJobs(count, jobs);
    QCOMPARE(priority, 77); // an option saved for the instance alone reached the job
}

// An instance is a printer of its own to the correction: set on it, the queue keeps none; a
// new run finds each printer's own in the settings.
void StartupPrintersTest::instanceHasACorrectionOfItsOwn()
{
    REQUIRE_TEST_QUEUE();
    const QString instance = testQueue() + QStringLiteral("/letter");
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("Tessaroo.conf"));
    {
        RealPrinterRun run(RealPrinterRun::Start::AfterPrinters, settings);
        QVERIFY(run.choosePrinter(instance));
        label().setPrinterCorrection({0.6, 1.1, 100, 100});
        QVERIFY(run.choosePrinter(testQueue()));
        QVERIFY(label().printerCorrection().isNone());
        label().setPrinterCorrection({-0.4, 0, 100.5, 100});
    }
    RealPrinterRun run(RealPrinterRun::Start::AfterPrinters, settings);
    QVERIFY(run.choosePrinter(instance));
    QCOMPARE(label().printerCorrection(), (PrinterCorrection{0.6, 1.1, 100, 100}));
    QVERIFY(run.choosePrinter(testQueue()));
    QCOMPARE(label().printerCorrection(), (PrinterCorrection{-0.4, 0, 100.5, 100}));
}

// The test queue's driver gives its sheet in whole points: there Qt's printer support, which
// rounds to whole points, gives the same figures as the sheet read with the list.
void StartupPrintersTest::sheetReadWithTheListIsQtsSheet()
{
    REQUIRE_TEST_QUEUE();
    QtPrinter printer;
    QVERIFY(findAndChoose(printer, testQueue()));
    const DeviceCaps caps = printer.deviceCaps();
    // The figures Qt's printer support gives for the same queue, at the driver's default
    // resolution.
    QPrinter qt(QPrinter::HighResolution);
    qt.setPrinterName(testQueue());
    QCOMPARE(qt.printerName(), testQueue());
    const int dpi = readQueueSheet(testQueue()).dpi;
    QVERIFY(dpi > 0);
    QPageLayout layout = qt.pageLayout();
    layout.setMargins(layout.minimumMargins());
    const QRect printable = layout.paintRectPixels(dpi);
    const QRectF printableMm = layout.paintRect(QPageLayout::Millimeter);
    QCOMPARE(caps.logPixelsX, dpi);
    QCOMPARE(caps.logPixelsY, dpi);
    QCOMPARE(caps.horzRes, printable.width());
    QCOMPARE(caps.vertRes, printable.height());
    QCOMPARE(caps.horzSize, qRound(printableMm.width()));
    QCOMPARE(caps.vertSize, qRound(printableMm.height()));
    QCOMPARE(caps.printableOffset, printable.topLeft());
    QCOMPARE(caps.paperSize, layout.fullRectPixels(dpi).size());
}

// The settings chosen in the print dialog are known without asking the print system again,
// and the dialog is not opened on a scheduler that does not answer: Qt's printer support, which
// it uses, would wait for it without end.
void StartupPrintersTest::printDialogNeverWaitsForASilentScheduler()
{
    REQUIRE_TEST_QUEUE();
    ScriptedPlatform platform; // the wait cursor over the question to the print system
    QtPrinter printer;
    QVERIFY(findAndChoose(printer, testQueue()));
    // A resolution confirmed under the dialog's printer properties.
    QPrinter chosen(QPrinter::HighResolution);
    chosen.setPrinterName(testQueue());
    PrintDialogChoice choice = dialogChoiceOf(chosen);
    choice.options.emplace_back("Resolution", "150dpi");
    printer.takeDialogChoice(choice);
    QCOMPARE(printer.deviceCaps().logPixelsX, 150);
    QCOMPARE(printer.dialogSetup().resolution, 150);

    StoppedScheduler stopped;
    QVERIFY(stopped.stopped());
    const auto messageOf = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const Error& error) {
            return error.message();
        }
        return QString();
    };
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(printer.deviceCaps().logPixelsX, 150);
    QVERIFY(clock.elapsed() < 1000);
    const QString setupMessage = messageOf([&] { printer.dialogSetup(); });
    QCOMPARE(setupMessage, QString::fromLatin1(QtPrinter::kDialogNotAnswering));
    // No dialog shows: it would hold this test until the timeout.
    const QString dialogMessage = messageOf([&] { runPrintDialog(printer, platform, nullptr); });
    QCOMPARE(dialogMessage, QString::fromLatin1(QtPrinter::kDialogNotAnswering));
    QVERIFY(clock.elapsed() < 3 * QtPrinter::kRequestTimeoutMs);

    stopped.resume();
    QCOMPARE(printer.deviceCaps().logPixelsX, 150);
}

QTEST_MAIN(StartupPrintersTest)
#include "test_printing_startup.moc"
