// SPDX-License-Identifier: GPL-3.0-or-later
// The windows under a real X server and window manager: their titles and frames.
#include "harness.h"
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QIcon>
#include <QProcess>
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
    f.splashPending = false;
    showAndWait(f);
    // The window manager gets the program's icon, drawn from its SVG at several sizes (the
    // fallback before it is a single 48 x 48 one), and the printers are looked for.
    QTRY_VERIFY(windowProperty(f, "_NET_WM_ICON").contains(QLatin1String("Icon (16 x 16)")));
    QTRY_COMPARE(run.platform.recorder.searches, 1);
    QTRY_COMPARE(f.printerList->currentText(), QStringLiteral("Example 600"));
}

QTEST_MAIN(WindowManagerTest)
#include "test_window_manager.moc"
