// SPDX-License-Identifier: GPL-3.0-or-later
// The gradient window: opening it from the main window, choosing colours, and Apply putting
// the picture into the current "CD" slot as cd1.bmp or cd2.bmp.
#include "harness.h"
#include "model/Gradient.h"
#include "testutils.h"
#include "ui/GradientWindow.h"
#include "ui/MainWindow.h"

#include <QDir>
#include <QTest>

using namespace tessaroo;
using namespace tessaroo::test;
using tessaroo::test::Harness;
using tessaroo::test::Sandbox;

namespace {

// Bundles a sandbox directory, a harness and the main window, and points the label's program
// directory at the sandbox so that files written by Apply land there.
struct Program
{
    Sandbox box;
    Harness h;
    // Members are built in declaration order, so mainWindow() is reached only after the Harness
    // exists.
    MainWindow& f = mainWindow();
    Program() { f.label().setProgramDir(box.path()); }

    // Opens the gradient window and acts on it.
    void inGradientWindow(const std::function<void(GradientWindow&)>& act)
    {
        // The hook checks that the modal window is the gradient window, then acts on it while it
        // is open.
        h.platform.onModal = [&](QWidget& w) {
            QCOMPARE(&w, static_cast<QWidget*>(&gradientWindow()));
            act(gradientWindow());
        };
        controls(f).gradientButton->click();
        // The hook is cleared before returning because it captures act by reference, and act is
        // gone once this call ends.
        h.platform.onModal = nullptr;
    }
};

// Clicks with the mouse through QTest instead of calling the button's click().
void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Two images count as equal only when no channel of any pixel differs.
bool samePixels(const QImage& a, const QImage& b)
{
    return test::maxChannelDifference(a, b) == 0;
}

} // namespace

class GradientWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void windowAsBuilt();
    void otherModelsAreRefused_data();
    void otherModelsAreRefused();
    void colorDialogOpensOnTheLastColorChosen();
    void applyFillsTheCurrentSlot_data();
    void applyFillsTheCurrentSlot();
    void applyBeforeAnyColorKeepsTheSlot();
    void failedWriteKeepsSlotAndWindow();
    void closeKeepsColorsAndPicture();
};

// The window keeps a fixed layout with a 450 by 450 view. Both colours start white, and no picture
// is drawn until a colour is chosen.
void GradientWindowTest::windowAsBuilt()
{
    Program p;
    GradientWindow& d = gradientWindow();
    QCOMPARE(d.windowTitle(), QStringLiteral("Vorivadad V1.1"));
    QCOMPARE(d.size(), QSize(463, 519));
    QCOMPARE(d.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(controls(d).toolbar->height(), 38);
    QCOMPARE(controls(d).gradientView->geometry(), QRect(7, 44, 450, 450));
    QCOMPARE(controls(d).firstColorButton->text(), QStringLiteral("First Color"));
    QCOMPARE(controls(d).lastColorButton->text(), QStringLiteral("Last Color"));
    QCOMPARE(controls(d).firstColorButton->hint(), QStringLiteral("Choose color"));
    QCOMPARE(controls(d).lastColorButton->hint(), QStringLiteral("Choose color"));
    QCOMPARE(controls(d).applyButton->hint(), QStringLiteral("Apply now ..."));
    QCOMPARE(controls(d).closeButton->hint(), QStringLiteral("Close"));
    QCOMPARE(controls(d).statusBar->panelCount(), 2);
    QCOMPARE(controls(d).statusBar->panelText(0), QStringLiteral("Picture size : 450*450"));
    QCOMPARE(controls(d).statusBar->panelText(1), QStringLiteral("Linear Gradient"));
    QCOMPARE(d.firstColor(), QColor(Qt::white));
    QCOMPARE(d.lastColor(), QColor(Qt::white));
    QVERIFY(controls(d).gradientView->picture().isEmpty());
}

void GradientWindowTest::otherModelsAreRefused_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("CD BOX - BACK") << 1;
    QTest::newRow("CD BOX - FRONT") << 2;
}

// For a box model the gradient button only shows a message and opens no modal window.
void GradientWindowTest::otherModelsAreRefused()
{
    QFETCH(int, model);
    Program p;
    p.f.chooseModel(LabelModel(model));
    controls(p.f).gradientButton->click();
    QCOMPARE(p.h.platform.messages,
             QStringList{QStringLiteral("Choose [CD] to start [Vorivadad]")});
    QVERIFY(p.h.platform.modalWindows.isEmpty());
}

void GradientWindowTest::colorDialogOpensOnTheLastColorChosen()
{
    Program p;
    const QColor red(255, 0, 0), blue(0, 0, 255);
    // Answers are consumed in order; nullopt stands for a cancelled colour dialog.
    p.h.platform.colorAnswers = {red, std::nullopt, blue};
    p.inGradientWindow([&](GradientWindow& d) {
        click(controls(d).firstColorButton);
        QCOMPARE(d.firstColor(), red);
        QCOMPARE(controls(d).firstColorSwatch->palette().color(QPalette::Window), red);
        // Only the first colour is set so far, so the picture runs from red to the initial white.
        QVERIFY(samePixels(controls(d).gradientView->picture().image(),
                           drawGradient(red.rgb(), qRgb(255, 255, 255))));
        // A cancelled dialog leaves the last colour white and the swatch unfilled.
        click(controls(d).lastColorButton); // cancelled: nothing changes
        QCOMPARE(d.lastColor(), QColor(Qt::white));
        QVERIFY(!controls(d).lastColorSwatch->autoFillBackground());
        click(controls(d).lastColorButton);
        QCOMPARE(d.lastColor(), blue);
        QCOMPARE(controls(d).lastColorSwatch->palette().color(QPalette::Window), blue);
        QVERIFY(samePixels(controls(d).gradientView->picture().image(),
                           drawGradient(red.rgb(), blue.rgb())));
        click(controls(d).firstColorButton);
    });
    // Each dialog opens on the most recent colour chosen with either button: black before any
    // choice, red after red, red again for the cancelled one, then blue.
    QCOMPARE(p.h.platform.colorRequests, (std::vector<QColor>{Qt::black, red, red, blue}));
}

void GradientWindowTest::applyFillsTheCurrentSlot_data()
{
    QTest::addColumn<bool>("secondPicture");
    QTest::newRow("Image 1") << false;
    QTest::newRow("Image 2") << true;
}

// Apply writes the gradient as cd1.bmp or cd2.bmp in the program directory, according to which
// picture is current. It then loads that file into the slot and closes the window, leaving the
// other slot and its file alone.
void GradientWindowTest::applyFillsTheCurrentSlot()
{
    QFETCH(bool, secondPicture);
    Program p;
    const QString ownFile = secondPicture ? QStringLiteral("cd2.bmp") : QStringLiteral("cd1.bmp");
    const QString other = secondPicture ? QStringLiteral("cd1.bmp") : QStringLiteral("cd2.bmp");
    // A file is written for the other slot beforehand to show that Apply does not overwrite it.
    const QString otherPath = p.box.write(other, "the other slot's file");
    PictureView* slot = secondPicture ? slotView(LabelModel::Cd, 2) : slotView(LabelModel::Cd, 1);
    const int own = secondPicture ? 2 : 1;
    PictureView* otherSlot =
        secondPicture ? slotView(LabelModel::Cd, 1) : slotView(LabelModel::Cd, 2);

    if (secondPicture)
        p.f.showPicture(2);
    p.h.platform.colorAnswers = {QColor(0, 0, 0), QColor(100, 0, 0)};
    const QImage expected = drawGradient(qRgb(0, 0, 0), qRgb(100, 0, 0));
    p.inGradientWindow([&](GradientWindow& d) {
        click(controls(d).firstColorButton);
        click(controls(d).lastColorButton);
        click(controls(d).applyButton);
        // A successful Apply hides the window.
        QVERIFY(!d.isVisible());
    });
    const QString path = p.box.path(ownFile);
    QCOMPARE(p.f.label().slot(LabelModel::Cd, own).fileName, path);
    QVERIFY(samePixels(QImage(path), expected));
    QVERIFY(samePixels(slot->picture().image(), expected));
    QCOMPARE(slot->picture().kind(), Picture::Kind::Bitmap);
    QCOMPARE(test::readAll(otherPath), QByteArray("the other slot's file"));
    // 3 - own picks the other slot: 1 for 2, 2 for 1.
    QVERIFY(p.f.label().slot(LabelModel::Cd, 3 - own).fileName.isEmpty());
    QVERIFY(otherSlot->picture().isEmpty());
    QVERIFY(p.h.platform.shown.isEmpty());
}

// Apply with no colour chosen gives a message about the colours and keeps the window open. The
// slot keeps its loaded picture and file name, and nothing is written.
void GradientWindowTest::applyBeforeAnyColorKeepsTheSlot()
{
    Program p;
    const QImage loaded = test::solidImage(8, 8, qRgb(1, 2, 3));
    p.f.label().setSlotPicture(LabelModel::Cd, 1, Picture::fromImage(loaded));
    p.f.label().setSlotFileName(LabelModel::Cd, 1, QStringLiteral("/pictures/mine.bmp"));
    p.inGradientWindow([&](GradientWindow& d) {
        click(controls(d).applyButton);
        QVERIFY(d.isVisible());
        QCOMPARE(p.h.platform.messages.size(), 1);
        QVERIFY(p.h.platform.messages.first().contains(QStringLiteral("colors")));
    });
    QCOMPARE(p.f.label().slot(LabelModel::Cd, 1).fileName, QStringLiteral("/pictures/mine.bmp"));
    QVERIFY(samePixels(slotView(LabelModel::Cd, 1)->picture().image(), loaded));
    // Hidden files are listed too, so any file Apply might leave behind would be caught.
    QCOMPARE(QDir(p.box.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// With the program directory pointing at a folder that does not exist, Apply reports the full file
// path as an error. The window stays open and the slot stays empty.
void GradientWindowTest::failedWriteKeepsSlotAndWindow()
{
    Program p;
    p.f.label().setProgramDir(p.box.path(QStringLiteral("missing/")));
    p.h.platform.colorAnswers = {QColor(0, 0, 0)};
    p.inGradientWindow([&](GradientWindow& d) {
        click(controls(d).firstColorButton);
        click(controls(d).applyButton);
        QVERIFY(d.isVisible());
    });
    QCOMPARE(p.h.platform.errors,
             QStringList{QStringLiteral("Cannot create file \"%1\". No such file or directory.")
                             .arg(p.box.path(QStringLiteral("missing/cd1.bmp")))});
    QVERIFY(p.f.label().slot(LabelModel::Cd, 1).fileName.isEmpty());
    QVERIFY(slotView(LabelModel::Cd, 1)->picture().isEmpty());
}

// Closing hides the window without applying. Reopening shows the same first colour and the same
// gradient, and the modal log records both openings.
void GradientWindowTest::closeKeepsColorsAndPicture()
{
    Program p;
    p.h.platform.colorAnswers = {QColor(10, 20, 30)};
    p.inGradientWindow([&](GradientWindow& d) {
        click(controls(d).firstColorButton);
        click(controls(d).closeButton);
        QVERIFY(!d.isVisible());
    });
    p.inGradientWindow([&](GradientWindow& d) {
        QCOMPARE(d.firstColor(), QColor(10, 20, 30));
        QVERIFY(samePixels(controls(d).gradientView->picture().image(),
                           drawGradient(qRgb(10, 20, 30), qRgb(255, 255, 255))));
        click(controls(d).closeButton);
    });
    QVERIFY(p.f.label().slot(LabelModel::Cd, 1).fileName.isEmpty());
    QCOMPARE(p.h.platform.modalWindows,
             (QStringList{QStringLiteral("GradientWindow"), QStringLiteral("GradientWindow")}));
}

QTEST_MAIN(GradientWindowTest)
#include "test_gradient_window.moc"
