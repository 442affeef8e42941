// SPDX-License-Identifier: GPL-3.0-or-later
// The windows under a real X server and window manager: their titles and frames.
#include "harness.h"
#include "ui/QtPlatform.h"

#include "testutils.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTest>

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
    mainWindow().splashPending = false;
    printWaitWindow().hideTimer.stop(); // it would hide the window, as nothing is printing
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
    window.hideTimer.stop(); // it would hide the window, as nothing is printing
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
    f.splashPending = false;
    showAndWait(f);
    // The window manager gets the program's icon, drawn from its SVG at several sizes (the
    // fallback before it is a single 48 x 48 one), and the printers are looked for.
    QTRY_VERIFY(windowProperty(f, "_NET_WM_ICON").contains(QLatin1String("Icon (16 x 16)")));
    QTRY_COMPARE(run.platform.recorder.searches, 1);
    QTRY_COMPARE(f.printerList->currentText(), QStringLiteral("Example 600"));
}

// What the X server shows of the "CD" slot once a gnuplot chart, transparent between its
// bars, is loaded: the chart on the slot's white, not the empty slot's caption through it.
void WindowManagerTest::loadedDrawingCoversTheSlotsCaptionOnScreen()
{
    Harness h;
    MainWindow& f = mainWindow();
    f.splashPending = false;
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
