// SPDX-License-Identifier: GPL-3.0-or-later
// The application shell: the windows created at start-up, the main window's controls, the
// splash window and the window buttons.
#include "harness.h"
#include "ui/MainWindow.h"
#include "ui/SplashWindow.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using namespace tessaroo;
using namespace tessaroo::test;
using tessaroo::test::Harness;

// The tests check the windows created at start-up and the geometry, tool tips and colours of the
// main window's controls. They also cover the splash window's timing, the window buttons, dragging
// the frameless main window, and how the program behaves while its printer search is still
// pending. Each test builds a Harness or an UnpaintedWindows, which creates the windows and
// records what the program shows in a scripted platform. mainWindow(), splashWindow() and
// controls() reach into those windows. The printers are either answered at once or held back until
// the recorder's answerPrinters(), so the late-answer test can compare its outcome with a start
// where they answer at once.
class ShellWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void windowsAreCreatedHiddenWithTheirSizes();
    void controlsSitAtTheirPlacesWithTheirHints_data();
    void controlsSitAtTheirPlacesWithTheirHints();
    void fieldColoursAndInitialTexts();
    void splashShowsAtFirstPaintAndHidesAtTheTick();
    void splashButtonAndClickOnThePicture();
    void statusIconsAreDrawnWithTheStatusBar();
    void reduceMinimises();
    void onlyTheRightStripDragsTheWindow_data();
    void onlyTheRightStripDragsTheWindow();
    void waitWindowIsItsSizeWithTheFrame();
    void printersAnsweredLateGiveTheSameStart_data();
    void printersAnsweredLateGiveTheSameStart();
    void printersAreLookedForOnceTheWindowIsOnTheScreen_data();
    void printersAreLookedForOnceTheWindowIsOnTheScreen();
};

void ShellWindowTest::windowsAreCreatedHiddenWithTheirSizes()
{
    Harness h;
    const struct
    {
        QWidget* window;
        QString caption;
        QSize size;
    } windows[] = {
        {reinterpret_cast<QWidget*>(&mainWindow()), QStringLiteral("Tessaroo"), QSize(613, 496)},
        {reinterpret_cast<QWidget*>(&splashWindow()), QString(), QSize(350, 193)},
    };
    // Both windows start hidden at fixed sizes: the main window at 613×496, the splash at 350×193.
    for (const auto& w : windows) {
        QVERIFY(w.window);
        QVERIFY(w.window->isHidden());
        QCOMPARE(w.window->size(), w.size);
    }
    // Both are frameless, so the program draws its own window buttons and handles dragging itself.
    QVERIFY(mainWindow().windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(splashWindow().windowFlags() & Qt::FramelessWindowHint);
    // The other windows are only checked to exist. Their addresses are cast to void* so that one
    // list can hold the different window types.
    for (void* form :
         {static_cast<void*>(&calibrateDialog()), static_cast<void*>(&printWaitWindow()),
          static_cast<void*>(&saveParametersDialog()), static_cast<void*>(&openParametersDialog()),
          static_cast<void*>(&textEditorWindow()), static_cast<void*>(&gradientWindow()),
          static_cast<void*>(&insertTextWindow())})
        QVERIFY(form);
}

void ShellWindowTest::controlsSitAtTheirPlacesWithTheirHints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("hint");
    // Positions are relative to each control's parent, not to the window. The toolbar buttons
    // stack without gaps: openParametersButton at y 18 and height 50 ends at 68, where
    // saveParametersButton begins. An empty hint means the control must have no tool tip at all.
    const struct
    {
        const char* name;
        int x, y, w, h;
        const char* hint;
    } table[] = {
        {"openParametersButton", 7, 18, 51, 50, "Open as ... (Ctrl+O)"},
        {"saveParametersButton", 7, 68, 51, 49, "Save as ... (Ctrl+S)"},
        {"choosePrinterButton", 7, 129, 51, 50, "Resolution / DPI"},
        {"printButton", 7, 179, 51, 50, "Print now (Ctrl+P)"},
        {"calibrateButton", 6, 241, 52, 49,
         "Calibrate pictures on your printer ( print form only not pictures ...)"},
        {"converterButton", 8, 302, 50, 50, "Converter : JPG to BMP ..."},
        {"gradientButton", 6, 365, 52, 48, "Gradient ..."},
        {"splashButton", 7, 426, 51, 50, ""},
        {"minimizeButton", 3, 3, 25, 25, "Reduce"},
        {"helpButton", 3, 35, 25, 25, "Help (F1)"},
        {"closeButton", 3, 67, 25, 25, "Close"},
        {"textEditorButton", 38, 25, 52, 50, "Text Editor"},
        {"printedWidthField", 20, 102, 37, 21, "Stretch pictures / X / Pixels"},
        {"printedHeightField", 72, 102, 37, 21, "Stretch pictures / Y / Pixels"},
        {"x1CmField", 161, 52, 31, 21, "Cm"},
        {"x1PixelsField", 213, 52, 31, 21, ""},
        {"y1CmField", 161, 96, 31, 21, "Cm"},
        {"y1PixelsField", 213, 96, 31, 21, ""},
        {"x2CmField", 298, 52, 30, 21, "Cm"},
        {"x2PixelsField", 351, 52, 30, 21, ""},
        {"y2CmField", 298, 96, 30, 21, "Cm"},
        {"y2PixelsField", 351, 96, 30, 21, ""},
        {"printableWidthMmField", 399, 32, 49, 21, "A4"},
        {"printableHeightMmField", 455, 32, 49, 21, "A4"},
        {"resolutionYField", 399, 56, 49, 21, "DPI"},
        {"resolutionXField", 455, 56, 49, 21, "DPI"},
        {"paperList", 399, 8, 105, 21, ""},
        {"modelList", 399, 80, 105, 21, ""},
        {"printerList", 400, 106, 105, 21, ""},
        {"cd1Panel", 125, 28, 265, 265, ""},
        {"boxBack1Panel", 56, 8, 392, 305, ""},
        {"boxFront1Panel", 123, 24, 267, 264, ""},
        {"boxFront2View", 10, 26, 263, 260, "Load a picture ... (Enter, Ctrl+L)"},
        {"picture1Button", 495, 1, 20, 158, ""},
        {"picture2Button", 495, 158, 20, 161, ""},
        {"statusBar", 1, 318, 513, 21, ""},
        {"helpPanel", 1, 1, 494, 320, ""},
    };
    // Each row is named after its control, so a failing row tells directly which control is
    // misplaced.
    for (const auto& row : table)
        QTest::newRow(row.name) << QString::fromLatin1(row.name)
                                << QRect(row.x, row.y, row.w, row.h)
                                << QString::fromLatin1(row.hint);
}

void ShellWindowTest::controlsSitAtTheirPlacesWithTheirHints()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, hint);
    Harness h;
    // The control is looked up by object name anywhere under the main window. A renamed or missing
    // control fails with its name printed.
    auto* control = mainWindow().findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // geometry() is in the parent's coordinates, which matches how the table was written.
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->toolTip(), hint);
}

void ShellWindowTest::fieldColoursAndInitialTexts()
{
    Harness h;
    MainWindow& f = mainWindow();
    // The centimetre fields show yellow text and the pixel fields show cyan text on the black
    // base. The pixel fields are read-only, while the centimetre fields can be edited.
    QCOMPARE(controls(f).x1CmField->palette().color(QPalette::Text), QColor(Qt::yellow));
    QCOMPARE(controls(f).printedWidthField->palette().color(QPalette::Base), QColor(Qt::black));
    QCOMPARE(controls(f).x1PixelsField->palette().color(QPalette::Text), QColor(0, 255, 255));
    QVERIFY(controls(f).x1PixelsField->isReadOnly());
    QVERIFY(!controls(f).x1CmField->isReadOnly());
    QCOMPARE(controls(f).paperList->currentText(), QStringLiteral("Format A4"));
    QVERIFY(!controls(f).paperList->isEnabled());
    // The caption is compared character for character, including the run of spaces that separates
    // the two picture titles and the trailing space.
    QCOMPARE(controls(f).positionsCaption->caption(),
             QStringLiteral("Picture N°1                      Picture N°2 "));
    QCOMPARE(controls(f).textEditorCaption->caption(), QStringLiteral("Put text on picture"));
    QCOMPARE(controls(f).stretchCaption->caption(), QStringLiteral("Stretch pictures"));
    QCOMPARE(slotPanel(LabelModel::Cd, 1)->caption(),
             QStringLiteral("CD 1 - click here to load a picture !"));
    QCOMPARE(slotPanel(LabelModel::BoxFront, 2)->caption(),
             QStringLiteral("CD BOX - FRONT 2 - click here to load a picture !"));
    QVERIFY(controls(f).printableWidthPixelsField->isHidden());
    QVERIFY(controls(f).printableHeightPixelsField->isHidden());
    // All six slots (three models, two pictures each) start with no file name and no picture.
    for (LabelModel model : {LabelModel::Cd, LabelModel::BoxBack, LabelModel::BoxFront}) {
        for (int picture : {1, 2}) {
            QVERIFY(f.label().slot(model, picture).fileName.isEmpty());
            QVERIFY(f.label().slot(model, picture).picture.isEmpty());
        }
    }
}

void ShellWindowTest::splashShowsAtFirstPaintAndHidesAtTheTick()
{
    Harness h;
    mainWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow()));
    // The splash is opened at the first paint, after exposure, so the check waits until
    // splashPending() clears.
    QTRY_VERIFY(!mainWindow().splashPending());
    QVERIFY(splashWindow().isVisible());
    QVERIFY(splashWindow().hideTimer().isActive());
    QCOMPARE(splashWindow().hideTimer().interval(), 2000);
    // The timer's handler is called directly instead of waiting out the 2000 ms interval.
    splashWindow().hideTimerFired();
    QVERIFY(!splashWindow().isVisible());
    // Later paints do not bring it back.
    mainWindow().repaint();
    QVERIFY(!splashWindow().isVisible());
}

void ShellWindowTest::splashButtonAndClickOnThePicture()
{
    Harness h;
    // Starting without the splash ensures that only the button can make it visible.
    mainWindow().startWithoutSplash();
    controls(mainWindow()).splashButton->click();
    QVERIFY(splashWindow().isVisible());
    // A click on the splash picture closes it.
    QTest::mouseClick(controls(splashWindow()).titleView, Qt::LeftButton);
    QVERIFY(!splashWindow().isVisible());
}

void ShellWindowTest::statusIconsAreDrawnWithTheStatusBar()
{
    Harness h;
    // The status bar is rendered into an image, and one pixel of each icon is compared at its
    // offset. The palette icon's pixel (7, 7) lands at (17, 11) in the bar.
    QImage shot = controls(mainWindow()).statusBar->grab().toImage();
    // The palette icon sits at (10, 4) and the information icon at (225, 5).
    QCOMPARE(shot.pixelColor(10 + 7, 4 + 7), mainWindow().paletteIcon().pixelColor(7, 7));
    QCOMPARE(shot.pixelColor(225 + 2, 5 + 6), mainWindow().infoIcon().pixelColor(2, 6));
}

void ShellWindowTest::reduceMinimises()
{
    Harness h;
    mainWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow()));
    controls(mainWindow()).minimizeButton->click();
    // Minimising goes through the event loop, so the state is polled until it changes.
    QTRY_VERIFY(mainWindow().windowState() & Qt::WindowMinimized);
}

namespace {

// A press, a move of (60, 40) with the button held and a release, as the mouse sends them.
void dragBy(QWidget* target, QPoint at)
{
    // The press point is kept in screen coordinates, because the widget may move during the drag
    // and local coordinates would then shift.
    const QPoint global = target->mapToGlobal(at);
    const auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    // Press and move carry the left button as held. The release reports no buttons held, as a real
    // mouse does.
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    // The window may have moved under the mouse already; the mouse itself went 60 and 40 on.
    const QPoint to = target->mapFromGlobal(global + QPoint(60, 40));
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

void ShellWindowTest::onlyTheRightStripDragsTheWindow_data()
{
    QTest::addColumn<QString>("name"); // the widget pressed; empty for the window itself
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("moves");
    QTest::newRow("settings panel") << "settingsPanel" << QPoint(300, 120) << false;
    QTest::newRow("toolbar background") << "toolbar" << QPoint(30, 124) << false;
    QTest::newRow("ruler") << "rulerView" << QPoint(200, 8) << false;
    QTest::newRow("white picture area") << "pictureArea" << QPoint(20, 200) << false;
    QTest::newRow("status bar") << "statusBar" << QPoint(400, 10) << false;
    QTest::newRow("work area edge") << "workArea" << QPoint(518, 300) << false;
    // An empty name sends the press to the window itself. The point (597, 300) lies 16 pixels from
    // the right edge of the 613-pixel-wide window, beyond the work area's edge at 518.
    QTest::newRow("right strip") << "" << QPoint(597, 300) << true;
    QTest::newRow("right strip, top") << "" << QPoint(590, 140) << true;
}

void ShellWindowTest::onlyTheRightStripDragsTheWindow()
{
    QFETCH(QString, name);
    QFETCH(QPoint, at);
    QFETCH(bool, moves);
    Harness h;
    MainWindow& window = mainWindow();
    window.startWithoutSplash();
    // The window is moved to a known place so the expected position after the drag can be computed
    // from "before".
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Offscreen there is no window manager: the system move is refused and the window has to
    // follow the mouse itself.
    QVERIFY(!window.windowHandle()->startSystemMove());
    QWidget* target = name.isEmpty() ? &window : window.findChild<QWidget*>(name);
    QVERIFY2(target, qPrintable(name));
    // The pressed point must hit the named widget itself and not a child covering it. For the
    // strip it must hit no child at all, so the press reaches the window.
    QCOMPARE(window.childAt(target->mapTo(&window, at)), name.isEmpty() ? nullptr : target);
    const QPoint before = window.pos();
    dragBy(target, at);
    // A drag that moves the window shifts it by exactly the mouse's (60, 40). Every other press
    // leaves it where it was.
    QCOMPARE(window.pos(), moves ? before + QPoint(60, 40) : before);
}

void ShellWindowTest::waitWindowIsItsSizeWithTheFrame()
{
    Harness h;
    PrintWaitWindow& window = printWaitWindow();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The frame size is polled because it may settle only after exposure. The outer size must be
    // 203×71 including the frame.
    QTRY_COMPARE(window.frameGeometry().size(), QSize(203, 71));
    const QMargins frame = window.windowHandle()->frameMargins();
    // The client area is the outer size minus the frame margins. With zero margins the two sizes
    // are equal.
    QCOMPARE(window.size(), QSize(203, 71).shrunkBy(frame));
}

void ShellWindowTest::printersAnsweredLateGiveTheSameStart_data()
{
    QTest::addColumn<bool>("withPrinter");
    QTest::newRow("a printer") << true;
    QTest::newRow("no printer") << false;
}

void ShellWindowTest::printersAnsweredLateGiveTheSameStart()
{
    QFETCH(bool, withPrinter);
    const std::vector<RecordingPrinter::Device> devices =
        withPrinter ? std::vector<RecordingPrinter::Device>{examplePrinter()}
                    : std::vector<RecordingPrinter::Device>{};
    // What a print system that answers at once gives.
    QStringList texts, items, shown;
    {
        // The inner block ends this Harness before the second one is built, so only one Harness
        // exists at a time. It records the figures, list items and messages of a start where the
        // printers answer at once.
        Harness h(devices);
        texts = labelFigures();
        for (int i = 0; i < controls(mainWindow()).printerList->count(); ++i)
            items << controls(mainWindow()).printerList->itemText(i);
        shown = h.platform.shown;
    }

    // With these arguments the printer answer is held back: the window starts still looking for
    // printers, with an empty printer list.
    Harness h(devices, 0, true);
    MainWindow& f = mainWindow();
    QVERIFY(f.lookingForPrinters());
    QCOMPARE(controls(f).printerList->count(), 0);
    QCOMPARE(controls(f).printerList->placeholderText(),
             QStringLiteral("Looking for printers ..."));
    // The note can be read: light text on the list's black.
    const QImage box = controls(f).printerList->grab().toImage();
    int lightPixels = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width() - 20; ++x) // the arrow button is light too
            lightPixels += qGray(box.pixel(x, y)) > 128;
    QVERIFY2(lightPixels > 30, qPrintable(QString::number(lightPixels)));
    // The rest of the window is already set up: the CD model and the first image are current. The
    // resolution stays empty until a printer answers.
    QCOMPARE(controls(f).modelList->currentText(), QStringLiteral("CD"));
    QCOMPARE(controls(f).statusBar->panelText(0), QStringLiteral("Image 1"));
    QVERIFY(controls(f).resolutionXField->text().isEmpty());
    // A command that needs a printer shows one note asking the user to try again and opens no
    // modal window.
    controls(f).calibrateButton->click();
    QCOMPARE(
        h.platform.shown,
        QStringList({QStringLiteral("Still looking for printers ... Try again in a moment.")}));
    QVERIFY(h.platform.modalWindows.isEmpty());
    // The note is cleared so that the later comparison counts only what the late answer shows.
    h.platform.shown.clear();

    // Once the answer arrives, the figures, list items and messages must equal those of the start
    // where the printers answered at once.
    h.platform.recorder.answerPrinters();
    QVERIFY(!f.lookingForPrinters());
    QStringList lateTexts, lateItems;
    lateTexts = labelFigures();
    for (int i = 0; i < controls(f).printerList->count(); ++i)
        lateItems << controls(f).printerList->itemText(i);
    QCOMPARE(lateTexts, texts);
    QCOMPARE(lateItems, items);
    QCOMPARE(h.platform.shown, shown);
    // The placeholder note is removed once the list is filled.
    QCOMPARE(controls(f).printerList->placeholderText(), QString());
}

void ShellWindowTest::printersAreLookedForOnceTheWindowIsOnTheScreen_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("the window shown") << QStringLiteral("shown");
    QTest::newRow("the window never painted") << QStringLiteral("unpainted");
    QTest::newRow("a print command before the first paint") << QStringLiteral("command");
    QTest::newRow("the printer box opened before the first paint") << QStringLiteral("box");
}

void ShellWindowTest::printersAreLookedForOnceTheWindowIsOnTheScreen()
{
    QFETCH(QString, start);
    UnpaintedWindows run;
    ScriptedPlatform& platform = run.platform;
    MainWindow& f = mainWindow();
    f.startWithoutSplash();
    // Creating the windows makes no search; the program is still waiting for printers.
    QCOMPARE(platform.recorder.searches, 0);
    QVERIFY(f.lookingForPrinters());

    if (start == QLatin1String("shown")) {
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Showing and exposing the window starts exactly one search.
        QTRY_COMPARE(platform.recorder.searches, 1);
    } else if (start == QLatin1String("unpainted")) {
        // A window that is never painted does not go without printers.
        QTest::qWait(300);
        QCOMPARE(platform.recorder.searches, 0);
        // Without a paint there is no search within 300 ms, but a fallback starts one within 3000
        // ms.
        QTRY_COMPARE_WITH_TIMEOUT(platform.recorder.searches, 1, 3000);
    } else if (start == QLatin1String("command")) {
        // The printers answer at once: the calibration print goes on as usual.
        controls(f).calibrateButton->click();
        QCOMPARE(platform.recorder.searches, 1);
        QVERIFY(platform.shown.isEmpty());
        QCOMPARE(platform.modalWindows.size(), 1);
    } else {
        // Opening the printer list before the first paint also triggers the search.
        controls(f).printerList->onPopup();
        QCOMPARE(platform.recorder.searches, 1);
    }
    QVERIFY(!f.lookingForPrinters());
    // The example printer is selected and its 600 DPI fills the resolution field.
    QCOMPARE(controls(f).printerList->currentText(), QStringLiteral("Example 600"));
    QCOMPARE(controls(f).resolutionXField->text(), QStringLiteral("600"));
    // Later paints and the fallback do not ask again.
    QTest::qWait(1200);
    QCOMPARE(platform.recorder.searches, 1);
}

QTEST_MAIN(ShellWindowTest)
#include "test_shell_window.moc"
