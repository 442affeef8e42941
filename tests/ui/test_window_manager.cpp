// SPDX-License-Identifier: GPL-3.0-or-later
// The windows under a real X server and window manager: their titles, frames, and the wait
// window as the screen shows it while a long job runs.
#include "harness.h"
#include "model/Fonts.h"
#include "printing/QtPrinter.h"
#include "ui/QtPlatform.h"

#include "testutils.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <xcb/xcb.h>

using namespace tessaroo;
using namespace tessaroo::test;

class WindowManagerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void titlesAreTheWindowsOwnCaptions();
    void waitWindowIsItsSizeWithTheFrame();
    void iconAndPrintersComeAfterTheFirstPaint();
    void insertTextWindowOffersCloseAndMinimiseOnly();
    void waitWindowIsDrawnWhileALongJobRuns_data();
    void waitWindowIsDrawnWhileALongJobRuns();
    void loadedDrawingCoversTheSlotsCaptionOnScreen();
};

namespace {

// A property of a native window as the window manager reads it.
QString windowProperty(const QWidget& window, const char* name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QLatin1String(name)});
    xprop.waitForFinished();
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

void showAndWait(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
}

// The screen as the X server holds it, read over a connection of its own: what it shows does not
// depend on the program's event loop.
class XScreen
{
public:
    XScreen() : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~XScreen() { xcb_disconnect(m_connection); }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool viewable(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        return viewable;
    }

    // The window's inside, in root coordinates.
    QRect place(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        QRect place;
        if (g && t)
            place = QRect(t->dst_x, t->dst_y, g->width, g->height);
        free(g);
        free(t);
        return place;
    }

    // The pixels of the root window there, as the screen shows them.
    QImage grab(const QRect& r)
    {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(r.x()),
                          int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height()), ~0u),
            nullptr);
        QImage image;
        if (reply && xcb_get_image_data_length(reply) == r.width() * r.height() * 4)
            image = QImage(xcb_get_image_data(reply), r.width(), r.height(), r.width() * 4,
                           QImage::Format_RGB32)
                        .copy();
        free(reply);
        return image;
    }

    // A window of one colour laid over r, past the window manager.
    xcb_window_t cover(const QRect& r, uint32_t rgb)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        const uint32_t values[] = {rgb, 1};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, int16_t(r.x()),
                          int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(m_connection, window);
        sync();
        return window;
    }
    void uncover(xcb_window_t window)
    {
        xcb_destroy_window(m_connection, window);
        sync();
    }

    // Asks the window manager to maximise the window, as a task bar or the window's menu does.
    void askToMaximize(xcb_window_t window)
    {
        const auto atom = [this](const char* name) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name),
                nullptr);
            const xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
            free(reply);
            return a;
        };
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_WM_STATE");
        message.data.data32[0] = 1; // add
        message.data.data32[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        message.data.data32[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        message.data.data32[3] = 2; // from a pager
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        sync();
    }

private:
    void sync()
    {
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

// How much of shot shows expected: the share of pixels within a small difference.
double likeness(const QImage& shot, const QImage& expected)
{
    if (shot.size() != expected.size() || shot.isNull())
        return 0;
    const QImage a = shot.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    qint64 alike = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(qRed(p[x]) - qRed(q[x])) <= 8 &&
                std::abs(qGreen(p[x]) - qGreen(q[x])) <= 8 &&
                std::abs(qBlue(p[x]) - qBlue(q[x])) <= 8)
                ++alike;
        }
    }
    return double(alike) / (double(a.width()) * a.height());
}

// A 24-bit BMP of noise, which no writer packs small: writing it takes its time.
QString noiseBitmap(const QTemporaryDir& dir, const QString& name, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(side + name.size());
    for (int y = 0; y < side; ++y)
        random.fillRange(reinterpret_cast<quint32*>(image.scanLine(y)), side);
    const QString path = dir.filePath(name);
    if (!image.save(path, "BMP"))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

void WindowManagerTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run through with-window-manager.sh)");
    configureApplication();
}

void WindowManagerTest::titlesAreTheWindowsOwnCaptions()
{
    Harness h;
    mainWindow().startWithoutSplash();
    const struct
    {
        QWidget* window;
        const char* title;
    } windows[] = {
        {&mainWindow(), "Tessaroo"},
        {&calibrateDialog(), "Calibrate"},
        {&printWaitWindow(), "Printing ..."},
        {&textEditorWindow(), "ZidoVAruviz"},
    };
    for (const auto& w : windows) {
        showAndWait(*w.window);
        QCOMPARE(w.window->windowTitle(), QString::fromUtf8(w.title));
        QTRY_COMPARE(
            windowProperty(*w.window, "_NET_WM_NAME"),
            QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"").arg(QString::fromUtf8(w.title)));
        w.window->hide();
    }
}

void WindowManagerTest::waitWindowIsItsSizeWithTheFrame()
{
    Harness h;
    PrintWaitWindow& window = printWaitWindow();
    showAndWait(window);
    // The window manager frames the window: its title bar and borders come out of 203 x 71.
    QTRY_VERIFY(window.windowHandle()->frameMargins().top() > 0);
    QTRY_COMPARE(window.frameGeometry().size(), QSize(203, 71));
    QVERIFY(window.width() < 203);
    QVERIFY(window.height() < 71);
}

void WindowManagerTest::iconAndPrintersComeAfterTheFirstPaint()
{
    QApplication::setWindowIcon(QIcon());
    UnpaintedWindows run;
    MainWindow& f = mainWindow();
    f.startWithoutSplash();
    showAndWait(f);
    // The window manager gets the program's icon, drawn from its SVG at several sizes (the
    // fallback before it is a single 48 x 48 one), and the printers are looked for.
    QTRY_VERIFY(windowProperty(f, "_NET_WM_ICON").contains(QLatin1String("Icon (16 x 16)")));
    QTRY_COMPARE(run.platform.recorder.searches, 1);
    QTRY_COMPARE(controls(f).printerList->currentText(), QStringLiteral("Example 600"));
}

void WindowManagerTest::insertTextWindowOffersCloseAndMinimiseOnly()
{
    Harness h;
    InsertTextWindow& window = insertTextWindow();
    showAndWait(window);
    // The window tells the window manager: resize, move, minimise and close, no maximise
    // (_MOTIF_WM_HINTS: flags, functions, decorations).
    const QString hints = windowProperty(window, "_MOTIF_WM_HINTS");
    const QStringList values = hints.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    QCOMPARE(values.size(), 5);
    bool ok = false;
    const uint functions = values[1].trimmed().toUInt(&ok, 16);
    QVERIFY2(ok, qPrintable(hints));
    const uint decorations = values[2].trimmed().toUInt(&ok, 16);
    QVERIFY2(ok, qPrintable(hints));
    constexpr uint kResize = 0x2, kMove = 0x4, kMinimize = 0x8, kClose = 0x20; // no 0x10
    QCOMPARE(functions, kResize | kMove | kMinimize | kClose);
    constexpr uint kMinimizeButton = 0x20, kMaximizeButton = 0x40;
    QVERIFY2(decorations & kMinimizeButton, qPrintable(hints));
    QVERIFY2(!(decorations & kMaximizeButton), qPrintable(hints));
    // openbox offers to maximise any window that can be resized all the same; asked to, it
    // finds the window back at its own size.
    QTRY_VERIFY(windowProperty(window, "_NET_WM_ALLOWED_ACTIONS")
                    .contains(QLatin1String("_NET_WM_ACTION_CLOSE")));
    const QSize size = window.size();
    XScreen screen;
    screen.askToMaximize(xcb_window_t(window.winId()));
    QTest::qWait(500);
    QTRY_VERIFY(!windowProperty(window, "_NET_WM_STATE").contains(QLatin1String("MAXIMIZED")));
    QTRY_COMPARE(window.size(), size);
    QVERIFY(!(window.windowState() & Qt::WindowMaximized));
    window.hide();
}

void WindowManagerTest::waitWindowIsDrawnWhileALongJobRuns_data()
{
    QTest::addColumn<QString>("printerName");
    QTest::newRow("Print to PDF") << QString::fromLatin1(QtPrinter::kPdfPrinterName);
    QTest::newRow("CUPS queue") << qEnvironmentVariable("TESSAROO_TEST_PRINTER");
}

void WindowManagerTest::waitWindowIsDrawnWhileALongJobRuns()
{
    QFETCH(QString, printerName);
    if (printerName.isEmpty()) {
        if (qEnvironmentVariable("TESSAROO_REQUIRE_TEST_PRINTER") == QLatin1String("1"))
            QFAIL("no test printer (TESSAROO_TEST_PRINTER)");
        QSKIP("no test printer (TESSAROO_TEST_PRINTER)");
    }
    installFontSubstitutes();
    ScriptedPlatform platform;
    QtPrinter printer;
    platform.usePrinter(&printer);
    Windows windows(platform, printer);
    setCurrentWindows(&windows);
    MainWindow& f = windows.mainWindow();
    f.startWithoutSplash();
    f.afterFirstPaint();
    QTRY_VERIFY_WITH_TIMEOUT(!f.lookingForPrinters(), 20000);
    const int index = controls(f).printerList->findText(printerName);
    QVERIFY2(index >= 0, qPrintable(printerName));
    controls(f).printerList->setCurrentIndex(index);
    f.printerChosen();
    QTemporaryDir dir;
    platform.fileAnswers.push_back(dir.filePath(QStringLiteral("job.pdf")));
    // Two pictures of 6000 x 6000: a job of seconds (two of 4000 x 4000 take one second here).
    f.loadPictureFile(LabelModel::Cd, 1, noiseBitmap(dir, QStringLiteral("one.bmp"), 6000));
    f.loadPictureFile(LabelModel::Cd, 2, noiseBitmap(dir, QStringLiteral("two.bmp"), 6000));
    QVERIFY2(platform.errors.isEmpty(), qPrintable(platform.errors.join(QLatin1Char('\n'))));

    PrintWaitWindow& wait = windows.printWaitWindow();
    const auto waitId = xcb_window_t(wait.winId());
    std::atomic<bool> jobOpen = false;
    QElapsedTimer jobTime;
    connect(&printer, &Printer::jobBegan, [&] {
        jobOpen = true;
        jobTime.start();
    });
    connect(&printer, &Printer::jobEnded, [&] {
        jobOpen = false;
        qInfo("the job took %lld ms", jobTime.elapsed());
    });

    // Watched from a thread of its own, as a user looks at the screen: once the window is up
    // while the job is open, what the screen shows of it; then again after another window
    // covered it and went.
    struct Shots
    {
        QImage drawn, covered, uncovered;
        bool openAtDrawn = false, openAtUncovered = false;
    } shots;
    std::thread watcher([&] {
        using namespace std::chrono_literals;
        XScreen screen;
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (!(jobOpen && screen.viewable(waitId))) {
            if (std::chrono::steady_clock::now() > giveUp)
                return;
            std::this_thread::sleep_for(10ms);
        }
        std::this_thread::sleep_for(200ms); // the window manager frames it, the program draws
        const QRect place = screen.place(waitId);
        shots.drawn = screen.grab(place);
        shots.openAtDrawn = jobOpen;
        const xcb_window_t cover = screen.cover(place, 0xff00ff);
        std::this_thread::sleep_for(100ms);
        shots.covered = screen.grab(place);
        screen.uncover(cover);
        std::this_thread::sleep_for(250ms);
        shots.uncovered = screen.grab(place);
        shots.openAtUncovered = jobOpen;
    });
    controls(f).printButton->click();
    watcher.join();
    QVERIFY2(platform.errors.isEmpty(), qPrintable(platform.errors.join(QLatin1Char('\n'))));
    QVERIFY2(!shots.drawn.isNull(), "the wait window was not up while the job was open");
    QVERIFY2(shots.openAtUncovered, "the job ended before the screen was looked at: too short");
    QVERIFY(shots.openAtDrawn);
    QVERIFY(wait.isHidden());

    // What the window looks like drawn, printer picture and "Please Wait ... ".
    const QImage expected = wait.grab().toImage();
    // A shot that differs is kept, to look at.
    const auto check = [&](const QImage& shot, const char* name, bool alike) {
        const double share = likeness(shot, expected);
        if ((share > 0.97) == alike && (share < 0.5) != alike)
            return true;
        const QString path = QDir::temp().filePath(
            QStringLiteral("tessaroo-wait-window-%1.png").arg(QLatin1String(name)));
        shot.save(path);
        qWarning("%s: %.0f %% like the window drawn, kept as %s", name, share * 100,
                 qPrintable(path));
        return false;
    };
    QVERIFY(check(shots.covered, "covered", false));
    QVERIFY(check(shots.drawn, "drawn", true));
    QVERIFY(check(shots.uncovered, "uncovered", true));
    setCurrentWindows(nullptr);
}

// What the X server shows of the "CD" slot once a gnuplot chart, transparent between its
// bars, is loaded: the chart on the slot's white, not the empty slot's caption through it.
void WindowManagerTest::loadedDrawingCoversTheSlotsCaptionOnScreen()
{
    Harness h;
    MainWindow& f = mainWindow();
    f.startWithoutSplash();
    showAndWait(f);
    const QString chart = dataPath(QStringLiteral("metafiles/gnuplot-histogram.emf"));
    h.platform.fileAnswers = {chart};
    f.loadPicture(LabelModel::Cd, 1);
    PictureView* view = slotView(LabelModel::Cd, 1);
    QVERIFY(view->isVisible());
    QVERIFY(!view->picture().isEmpty());

    QImage expected(view->size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.drawImage(0, 0, loadPicture(chart).rendered(view->size()));
    painter.end();
    // The caption's band across the middle of the view, as the screen holds it.
    const QRect band(0, view->height() / 2 - 10, view->width(), 21);
    const QPoint at = view->mapToGlobal(band.topLeft());
    auto differing = [&] {
        const QImage shown = f.screen()
                                 ->grabWindow(0, at.x(), at.y(), band.width(), band.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        if (shown.size() != band.size())
            return -1;
        int count = 0;
        for (int y = 0; y < band.height(); ++y) {
            for (int x = 0; x < band.width(); ++x) {
                count += std::abs(qGray(shown.pixel(x, y)) -
                                  qGray(expected.pixel(x, band.top() + y))) > 60;
            }
        }
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(differing(), 0, 5000);
}

QTEST_MAIN(WindowManagerTest)
#include "test_window_manager.moc"
