// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the whole program for a while with random clicks and typing in its windows. Dialogs
// are answered at random by the scripted platform, with good, damaged and missing files. It
// passes when nothing crashes (under the sanitizers: no memory error and no leak).
#include "harness.h"
#include "testutils.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTest>
#include <QTextEdit>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// Every choice comes from one seeded generator, so the same seed and file list replay the same
// run. The main loop and the modal callback share one instance, and file and colour answers are
// drawn from the same stream as the actions.
class Monkey
{
public:
    Monkey(quint32 seed, const QStringList& files) : m_random(seed), m_files(files) {}

    // One random action on a visible widget of the window.
    void act(QWidget& window)
    {
        // Only shown, enabled widgets of nonzero size are candidates, because the click point
        // below is drawn from the width and height.
        QList<QWidget*> widgets;
        for (QWidget* w : window.findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && w->width() > 0 && w->height() > 0)
                widgets << w;
        if (widgets.isEmpty())
            return;
        // Counts only the calls that found a widget. The test requires this count to reach half
        // the steps.
        ++actions;
        QWidget* w = widgets.at(int(m_random.bounded(widgets.size())));
        // Drawn for every widget but used only when it is neither a combo box nor a list. A zero
        // then sends typing instead of a click to one button in ten.
        const int kind = int(m_random.bounded(10));
        // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice.
        // Emitting it here reaches the slots connected to that signal.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->count() > 0) {
            const int index = int(m_random.bounded(combo->count()));
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        } else if (auto* list = qobject_cast<QListWidget*>(w); list && list->count() > 0) {
            QListWidgetItem* item = list->item(int(m_random.bounded(list->count())));
            list->setCurrentItem(item);
            // Emitted directly, the double click runs whatever opening the list does, without a
            // real mouse event.
            emit list->itemDoubleClicked(item);
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || kind == 0) {
            // Digits, commas, a period, a minus, letters, a space and a tab. This gives fields
            // numbers, separators and text that is no number, and the tab can move the focus.
            static const QString keys = QStringLiteral("0123456789,,.-ab xZ\t");
            QString text;
            // bounded(6) gives 0 to 5 and the loop runs down to 0 inclusive, so 1 to 6 characters
            // are typed.
            for (int i = int(m_random.bounded(6)); i >= 0; --i)
                text += keys.at(int(m_random.bounded(keys.size())));
            QWidget* target = w;
            // A QTextEdit takes its mouse and key events on its viewport, not on itself.
            if (auto* edit = qobject_cast<QTextEdit*>(w))
                target = edit->viewport();
            QTest::mouseClick(target, Qt::LeftButton);
            QTest::keyClicks(target, text);
            if (m_random.bounded(4) == 0)
                QTest::keyClick(target, Qt::Key_Backspace);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->click();
        } else {
            QTest::mouseClick(
                w, Qt::LeftButton, {},
                QPoint(int(m_random.bounded(w->width())), int(m_random.bounded(w->height()))));
        }
    }

    // One answer in five is no file. Otherwise it picks any of the prepared paths, good or not.
    std::optional<QString> fileAnswer()
    {
        if (m_random.bounded(5) == 0)
            return std::nullopt;
        return m_files.at(int(m_random.bounded(m_files.size())));
    }

    std::optional<QColor> colorAnswer()
    {
        if (m_random.bounded(4) == 0)
            return std::nullopt;
        // The mask keeps the 24 bits of red, green and blue, and fromRgb makes the colour opaque.
        return QColor::fromRgb(m_random.generate() & 0xffffff);
    }

    // True with a probability of one in oneIn.
    bool chance(int oneIn) { return m_random.bounded(oneIn) == 0; }

    int actions = 0;

private:
    QRandomGenerator m_random;
    QStringList m_files;
};

} // namespace

class MonkeyTest : public QObject
{
    Q_OBJECT
private slots:
    void randomUseDoesNotBreakTheProgram();
};

void MonkeyTest::randomUseDoesNotBreakTheProgram()
{
    test::Sandbox box;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(200, 60, 20));
    picture.save(box.path(QStringLiteral("photo.bmp")), "BMP");
    picture.save(box.path(QStringLiteral("photo.jpg")), "JPG");
    // Good BMP and JPEG files, a short damaged header, an empty file, a text file, a parameters
    // file, a missing file, a path without an extension and a path inside a missing folder.
    const QStringList files = {
        box.path(QStringLiteral("photo.bmp")),
        box.path(QStringLiteral("photo.jpg")),
        box.write(QStringLiteral("damaged.bmp"), QByteArray("BM\x10\x00garbage", 12)),
        box.write(QStringLiteral("empty.jpg"), QByteArray()),
        box.write(QStringLiteral("notes.txt"), QByteArray("line one\r\nline two\n")),
        box.write(QStringLiteral("saved.clb"),
                  QByteArray("CD\r\n100\r\n100\r\n1,5\r\n2\r\n3\r\n4\r\n")),
        box.path(QStringLiteral("missing.bmp")),
        box.path(QStringLiteral("out")),
        box.path(QStringLiteral("no-such-folder/out.bmp")),
    };

    // Environment variables replace the seed and the number of steps. The seed is printed so a run
    // can be repeated.
    const quint32 seed = qEnvironmentVariableIsSet("TESSAROO_MONKEY_SEED")
                             ? quint32(qEnvironmentVariableIntValue("TESSAROO_MONKEY_SEED"))
                             : 20261215u; // fixed, so that every run of the suite is the same
    const int steps = qEnvironmentVariableIsSet("TESSAROO_MONKEY_STEPS")
                          ? qEnvironmentVariableIntValue("TESSAROO_MONKEY_STEPS")
                          : 1500;
    qInfo("monkey seed %u, %d steps", seed, steps);
    Monkey monkey(seed, files);

    test::Harness h;
    mainWindow().label().setProgramDir(box.path());
    mainWindow().show();
    int depth = 0;
    // Runs when a modal window opens. An action inside it may open another modal, which calls back
    // recursively while depth counts the nesting.
    h.platform.onModal = [&](QWidget& window) {
        // A few actions inside the modal window, fewer the deeper the nesting.
        ++depth;
        // Up to eight actions at depths one and two and none deeper. It stops as soon as an action
        // closes the window.
        for (int i = depth > 2 ? 0 : 8; i > 0 && window.isVisible(); --i) {
            h.platform.fileAnswers = {monkey.fileAnswer()};
            h.platform.colorAnswers = {monkey.colorAnswer()};
            monkey.act(window);
        }
        --depth;
    };
    // Fresh answers each step, so a dialog opened by this step gets new random answers. The print
    // dialog is always refused.
    for (int step = 0; step < steps; ++step) {
        h.platform.fileAnswers = {monkey.fileAnswer()};
        h.platform.colorAnswers = {monkey.colorAnswer()};
        h.platform.printDialogAnswers = {false};
        if (!mainWindow().isVisible() || mainWindow().isMinimized())
            mainWindow().showNormal(); // after Close or Reduce, the user starts the program again
        QWidget* target = &mainWindow();
        // Each other visible top-level window takes over the target with a chance of one in three,
        // so a later window can override an earlier one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &mainWindow() && w->isVisible() && monkey.chance(3))
                target = w;
        monkey.act(*target);
        // Every fifty steps, queued events are processed so that queued calls, repaints and
        // deletions are carried out.
        if (step % 50 == 0)
            QApplication::processEvents();
        mainWindow().label().setProgramDir(
            box.path()); // the print dialog is never confirmed, but be sure
    }
    qInfo("%d actions, %lld messages, %lld errors", monkey.actions,
          qlonglong(h.platform.messages.size()), qlonglong(h.platform.errors.size()));
    if (qEnvironmentVariableIsSet("TESSAROO_MONKEY_SHOW")) {
        QStringList seen = h.platform.shown;
        seen.removeDuplicates();
        for (const QString& text : seen)
            qInfo("shown: %s", qPrintable(text));
    }
    // With the default 1500 steps, at least 750 actions must have found a widget.
    QVERIFY(monkey.actions >= steps / 2);
}

QTEST_MAIN(MonkeyTest)
#include "test_monkey.moc"
