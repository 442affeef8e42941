// SPDX-License-Identifier: GPL-3.0-or-later
// The main window from the keyboard alone: Tab through every control in reading order with a
// visible focus, the commands' keys, loading a picture, printing, saving and opening
// parameters. Every key goes to the widget that has the focus, as the keyboard sends it. And
// the slots and buttons as assistive technology presses them (tests/ui/accessibility_tree.py
// does it over the real accessibility bus).
#include "harness.h"
#include "testutils.h"
#include "ui/MainWindow.h"
#include "ui/OpenParametersDialog.h"
#include "ui/SaveParametersDialog.h"
#include "ui/SlotButton.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QTest>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

QWidget* focused()
{
    return QApplication::focusWidget();
}

// A key pressed on the keyboard: it goes to the focused widget of the active window.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = focused();
    QVERIFY2(target, "nothing has the keyboard focus");
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

void activate(QWidget& window)
{
    window.show();
    // The offscreen window system does not always activate a window shown again.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The splash and the print wait window show without taking the keyboard from the main window,
// and a dialog gives it back as it closes. The offscreen window system activates every window
// shown, whatever it asks for, and none as one hides: there the main window is activated
// again; on X the window manager must have left it active.
void keyboardStaysWith(QWidget& window)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        activate(window);
        return;
    }
    QTest::qWait(300);
    QCOMPARE(QApplication::activeWindow(), &window);
}

// The main window on the screen with the keyboard, after the splash has come up over it.
void activateMainWindow()
{
    MainWindow& f = mainWindow();
    activate(f);
    QTRY_VERIFY(!f.splashPending());
    QVERIFY(splashWindow().isVisible());
    keyboardStaysWith(f);
}

// The object names of the widgets that Tab (or Shift+Tab) visits from the focused one until it
// comes back to it.
QStringList tabChain(int key = Qt::Key_Tab)
{
    QStringList names;
    QWidget* start = focused();
    if (!start)
        return names;
    for (int i = 0; i < 100 && focused(); ++i) {
        names << focused()->objectName();
        QTest::keyClick(focused(), Qt::Key(key));
        if (focused() == start)
            break;
    }
    return names;
}

// Tab until the named control has the focus; false when Tab never reaches it.
bool tabTo(const QString& name)
{
    for (int i = 0; i < 100 && focused(); ++i) {
        if (focused()->objectName() == name)
            return true;
        QTest::keyClick(focused(), Qt::Key_Tab);
    }
    return false;
}

// The controls a user works with: buttons, fields, lists and picture slots that are shown
// and enabled.
QStringList controlsOf(QWidget& window)
{
    QStringList names;
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    for (QWidget* w : all) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QTextEdit*>(w) ||
                             qobject_cast<SlotButton*>(w);
        if (control && w->isVisibleTo(&window) && w->isEnabled())
            names << w->objectName();
    }
    names.sort();
    return names;
}

QString bitmap(const Sandbox& box, const QString& name)
{
    const QString path = box.path(name);
    solidImage(40, 40, qRgb(200, 30, 30)).save(path, "BMP");
    return path;
}

const QStringList kReadingOrder = {
    QStringLiteral("openParametersButton"),
    QStringLiteral("saveParametersButton"),
    QStringLiteral("choosePrinterButton"),
    QStringLiteral("printButton"),
    QStringLiteral("calibrateButton"),
    QStringLiteral("converterButton"),
    QStringLiteral("gradientButton"),
    QStringLiteral("splashButton"),
    QStringLiteral("textEditorButton"),
    QStringLiteral("printedWidthField"),
    QStringLiteral("printedHeightField"),
    QStringLiteral("x1CmField"),
    QStringLiteral("x1PixelsField"),
    QStringLiteral("y1CmField"),
    QStringLiteral("y1PixelsField"),
    QStringLiteral("x2CmField"),
    QStringLiteral("x2PixelsField"),
    QStringLiteral("y2CmField"),
    QStringLiteral("y2PixelsField"),
    QStringLiteral("printableWidthMmField"),
    QStringLiteral("printableHeightMmField"),
    QStringLiteral("resolutionYField"),
    QStringLiteral("resolutionXField"),
    QStringLiteral("modelList"),
    QStringLiteral("printerList"),
    QStringLiteral("SLOT"),
    QStringLiteral("picture1Button"),
    QStringLiteral("picture2Button"),
    QStringLiteral("minimizeButton"),
    QStringLiteral("helpButton"),
    QStringLiteral("closeButton"),
    QStringLiteral("previewButton"),
};

QStringList readingOrderWith(const QString& slot)
{
    QStringList order = kReadingOrder;
    order.replace(order.indexOf(QStringLiteral("SLOT")), slot);
    return order;
}

} // namespace

class KeyboardWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void tabVisitsEveryControlInReadingOrder();
    void theFocusShowsOnEveryControl();
    void aPictureLoadsFromTheKeyboard_data();
    void aPictureLoadsFromTheKeyboard();
    void printNowSaveAndOpenFromTheKeyboard();
    void theCommandKeysAreInTheHintsAndLeaveTheFieldsAlone();
    void f1OpensAndClosesTheHelp();
    void assistiveTechnologyPressesTheSlotAndTheButtons();
};

void KeyboardWindowTest::tabVisitsEveryControlInReadingOrder()
{
    Harness h;
    MainWindow& f = mainWindow();
    activateMainWindow();
    QCOMPARE(focused(), static_cast<QWidget*>(controls(f).openParametersButton));
    const QStringList forward = tabChain();
    QCOMPARE(forward, readingOrderWith(QStringLiteral("cd1View")));
    // Nothing a user works with is left out (the paper list is disabled, fixed on A4).
    QStringList reached = forward;
    reached.sort();
    QCOMPARE(reached, controlsOf(f));
    QStringList backward = tabChain(Qt::Key_Backtab);
    std::reverse(backward.begin() + 1, backward.end());
    QCOMPARE(backward, forward);

    // The picture switches and the model list answer their keys; Tab then reaches the slot
    // shown, at the same place in the order.
    QVERIFY(tabTo(QStringLiteral("picture2Button")));
    press(Qt::Key_Space);
    QCOMPARE(label().currentPicture(), 2);
    QVERIFY(tabTo(QStringLiteral("openParametersButton")));
    QCOMPARE(tabChain(), readingOrderWith(QStringLiteral("cd2View")));
    QVERIFY(tabTo(QStringLiteral("modelList")));
    press(Qt::Key_Down);
    QCOMPARE(label().model(), LabelModel::BoxBack);
    QCOMPARE(label().currentPicture(), 1);
    QVERIFY(tabTo(QStringLiteral("openParametersButton")));
    QCOMPARE(tabChain(), readingOrderWith(QStringLiteral("boxBack1View")));
}

// Each control looks different while it has the focus, the read-only fields (which show no
// text cursor) and the picture slot included, once the keyboard moves the focus. The window
// just opened shows no focus frame on the button that has the focus, as the styles do.
void KeyboardWindowTest::theFocusShowsOnEveryControl()
{
    Harness h;
    MainWindow& f = mainWindow();
    activateMainWindow();
    const QImage atStart = controls(f).openParametersButton->grab().toImage();
    press(Qt::Key_Tab);
    press(Qt::Key_Backtab);
    for (const QString& name : readingOrderWith(QStringLiteral("cd1View"))) {
        QWidget* w = focused();
        QVERIFY(w);
        QCOMPARE(w->objectName(), name);
        const QImage with = w->grab().toImage();
        press(Qt::Key_Tab);
        const QImage without = w->grab().toImage();
        QVERIFY2(without != with, qPrintable(name));
        if (w == controls(f).openParametersButton)
            QCOMPARE(atStart, without);
    }
}

void KeyboardWindowTest::aPictureLoadsFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focusOn"); // where the key is pressed
    QTest::newRow("Enter on the slot") << int(Qt::Key_Return) << 0 << QStringLiteral("cd2View");
    QTest::newRow("Space on the slot") << int(Qt::Key_Space) << 0 << QStringLiteral("cd2View");
    QTest::newRow("Ctrl+L in a position field")
        << int(Qt::Key_L) << int(Qt::ControlModifier) << QStringLiteral("x1CmField");
    QTest::newRow("Ctrl+L on a toolbar button")
        << int(Qt::Key_L) << int(Qt::ControlModifier) << QStringLiteral("printButton");
}

void KeyboardWindowTest::aPictureLoadsFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focusOn);
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    activateMainWindow();
    f.showPicture(2); // the slot shown is the one that takes the picture
    const QString path = bitmap(box, QStringLiteral("red.bmp"));
    h.platform.fileAnswers = {path};
    QVERIFY(tabTo(focusOn));
    press(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(h.platform.fileRequests.size(), size_t(1));
    QCOMPARE(label().slot(LabelModel::Cd, 2).fileName, path);
    QVERIFY(label().slot(LabelModel::Cd, 1).fileName.isEmpty());
    QCOMPARE(controls(f).x1CmField->text(), QStringLiteral("4"));
    QVERIFY(h.platform.shown.isEmpty());
}

// A whole label from the keyboard: a picture into the slot, "Print now", "Save as ..." with a
// typed name, then "Open as ..." with the file chosen in its list.
void KeyboardWindowTest::printNowSaveAndOpenFromTheKeyboard()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    label().setProgramDir(box.path());
    activateMainWindow();

    h.platform.fileAnswers = {bitmap(box, QStringLiteral("red.bmp"))};
    QVERIFY(tabTo(QStringLiteral("cd1View")));
    press(Qt::Key_Return);
    QVERIFY(!label().slot(LabelModel::Cd, 1).fileName.isEmpty());

    auto& jobs = h.platform.recorder.jobs;
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(jobs.size(), size_t(1));
    QVERIFY(jobs[0].ended);
    QCOMPARE(jobs[0].ops.size(), size_t(1));
    keyboardStaysWith(f);
    // The button itself, reached with Tab and pressed with Space.
    QVERIFY(tabTo(QStringLiteral("printButton")));
    press(Qt::Key_Space);
    QCOMPARE(jobs.size(), size_t(2));
    keyboardStaysWith(f);

    QVERIFY(tabTo(QStringLiteral("x1CmField")));
    press(Qt::Key_Backspace);
    QTest::keyClicks(focused(), QStringLiteral("2,5"));
    QCOMPARE(controls(f).x1CmField->text(), QStringLiteral("2,5"));
    h.platform.onModal = [](QWidget& dialog) {
        activate(dialog);
        QCOMPARE(focused(), static_cast<QWidget*>(controls(saveParametersDialog()).fileNameField));
        QTest::keyClicks(focused(), QStringLiteral("keys"));
        press(Qt::Key_Return);
    };
    press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.platform.modalWindows, QStringList{QStringLiteral("SaveParametersDialog")});
    keyboardStaysWith(f);
    const QByteArray saved = readAll(box.path(QStringLiteral("keys.clb")));
    QVERIFY2(saved.startsWith("CD\r\n2837\r\n2842\r\n2,5\r\n1\r\n"), saved.constData());

    controls(f).x1CmField->setText(QStringLiteral("9"));
    f.chooseModel(LabelModel::BoxFront);
    h.platform.onModal = [](QWidget& dialog) {
        activate(dialog);
        // Tab to the list; Enter opens the file under the focus, selected or not.
        for (int i = 0; i < 5 && focused() != controls(openParametersDialog()).fileList; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focused(), static_cast<QWidget*>(controls(openParametersDialog()).fileList));
        press(Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
    };
    press(Qt::Key_O, Qt::ControlModifier);
    keyboardStaysWith(f);
    QCOMPARE(h.platform.modalWindows.size(), 2);
    QCOMPARE(h.platform.modalWindows.last(), QStringLiteral("OpenParametersDialog"));
    QCOMPARE(label().model(), LabelModel::Cd);
    QCOMPARE(controls(f).x1CmField->text(), QStringLiteral("2,5"));
    QVERIFY(h.platform.shown.isEmpty());
}

// The keys show in the hints. Pressed in a position field they run their command and type
// nothing there; the field's own keys are as before (any other key types a comma).
void KeyboardWindowTest::theCommandKeysAreInTheHintsAndLeaveTheFieldsAlone()
{
    Harness h;
    MainWindow& f = mainWindow();
    const std::pair<FlatButton*, QString> hints[] = {
        {controls(f).openParametersButton, QStringLiteral("Open as ... (Ctrl+O)")},
        {controls(f).saveParametersButton, QStringLiteral("Save as ... (Ctrl+S)")},
        {controls(f).printButton, QStringLiteral("Print now (Ctrl+P)")},
        {controls(f).helpButton, QStringLiteral("Help (F1)")},
    };
    for (const auto& [button, hint] : hints)
        QCOMPARE(button->hint(), hint);
    QVERIFY(slotView(LabelModel::Cd, 1)->toolTip().contains(QStringLiteral("Ctrl+L")));

    activateMainWindow();
    QVERIFY(tabTo(QStringLiteral("y1CmField")));
    press(Qt::Key_End);
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(h.platform.recorder.jobs.size(), size_t(1));
    keyboardStaysWith(f);
    QCOMPARE(controls(f).y1CmField->text(), QStringLiteral("1"));
    press(Qt::Key_A);
    press(Qt::Key_5);
    QCOMPARE(controls(f).y1CmField->text(), QStringLiteral("1,5"));
}

void KeyboardWindowTest::f1OpensAndClosesTheHelp()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const QString help = box.write(QStringLiteral("aide.rtf"), "{\\rtf1 Press F1 again.}");
    label().setHelpFile(help);
    activateMainWindow();
    QVERIFY(tabTo(QStringLiteral("x2CmField")));
    press(Qt::Key_F1);
    QVERIFY(controls(f).helpPanel->isVisible());
    QCOMPARE(controls(f).helpText->toPlainText(), QStringLiteral("Press F1 again."));
    // The help text is read from the keyboard too: Tab reaches it before the slot it covers.
    QVERIFY(tabTo(QStringLiteral("helpText")));
    press(Qt::Key_Tab);
    QCOMPARE(focused()->objectName(), QStringLiteral("cd1View"));
    press(Qt::Key_F1);
    QVERIFY(!controls(f).helpPanel->isVisible());
    QVERIFY(h.platform.shown.isEmpty());
}

// A press comes as a call that waits for its answer: the command runs once the call has
// returned, so that the open dialog or a modal window does not hold it.
void KeyboardWindowTest::assistiveTechnologyPressesTheSlotAndTheButtons()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    label().setProgramDir(box.path());
    activateMainWindow();
    QAccessibleInterface* slot = QAccessible::queryAccessibleInterface(slotView(LabelModel::Cd, 1));
    QVERIFY(slot && slot->actionInterface());
    QCOMPARE(slot->role(), QAccessible::Button);
    QCOMPARE(slot->text(QAccessible::Name),
             QStringLiteral("CD 1 - click here to load a picture !"));
    QCOMPARE(slot->actionInterface()->actionNames().value(0),
             QAccessibleActionInterface::pressAction());

    const QString path = bitmap(box, QStringLiteral("red.bmp"));
    h.platform.fileAnswers = {path};
    slot->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(h.platform.fileRequests.empty());
    QTRY_COMPARE(h.platform.fileRequests.size(), size_t(1));
    QCOMPARE(label().slot(LabelModel::Cd, 1).fileName, path);
    QCOMPARE(slot->text(QAccessible::Name), QStringLiteral("red.bmp"));

    QAccessibleInterface* save =
        QAccessible::queryAccessibleInterface(controls(f).saveParametersButton);
    QVERIFY(save && save->actionInterface());
    QCOMPARE(save->role(), QAccessible::Button);
    QCOMPARE(save->text(QAccessible::Name), QStringLiteral("Save as ..."));
    QCOMPARE(save->text(QAccessible::Description), QStringLiteral("Save as ... (Ctrl+S)"));
    h.platform.onModal = [](QWidget&) { controls(saveParametersDialog()).cancelButton->click(); };
    save->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(h.platform.modalWindows.isEmpty());
    QTRY_COMPARE(h.platform.modalWindows, QStringList{QStringLiteral("SaveParametersDialog")});

    // A disabled button does nothing; a caption names a button that has no name of its own.
    controls(f).printButton->setEnabled(false);
    QAccessible::queryAccessibleInterface(controls(f).printButton)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(50);
    QVERIFY(h.platform.recorder.jobs.empty());
    QCOMPARE(QAccessible::queryAccessibleInterface(controls(textEditorWindow()).applyButton)
                 ->text(QAccessible::Name),
             QStringLiteral("Apply"));
}

QTEST_MAIN(KeyboardWindowTest)
#include "test_keyboard_window.moc"
