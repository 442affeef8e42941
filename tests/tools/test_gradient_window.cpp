// SPDX-License-Identifier: GPL-3.0-or-later
// The gradient window: opening it from the main window, choosing colours, and Apply putting
// the picture into the current "CD" slot as cd1.bmp or cd2.bmp.
#include "app/Unit1.h"
#include "harness.h"
#include "testutils.h"
#include "tools/Gradient.h"
#include "tools/Unit9.h"

#include <QDir>
#include <QTest>

using namespace tessaroo;
using tessaroo::test::Harness;
using tessaroo::test::Sandbox;

namespace {

// Drives the gradient window from the main window as a user would, with the scripted platform
// answering colour dialogs from a queue and recording messages, errors and modal windows. Program
// makes a sandbox, points ProgramDir at it so Apply writes cd1.bmp or cd2.bmp there, and builds a
// harness; inGradientWindow installs an onModal callback, clicks the main window's gradient button
// and clears the callback afterwards, so each test's actions run while the window is modal. The
// tests check the window's layout, the refusal for the box models, the colour the dialog opens on,
// and what Apply, a failed write and Close leave behind.
struct Program
{
    // Declared before the harness, so the folder is removed only after the windows, members being
    // destroyed in reverse order.
    Sandbox box;
    Harness h;
    // Bound after h is built, members being initialised in declaration order.
    TForm1& f = *Form1;
    Program() { f.ProgramDir = box.path(); }

    // Opens the gradient window and acts on it.
    void inGradientWindow(const std::function<void(Tdegrader&)>& act)
    {
        // act is captured by reference; the callback is cleared before this call returns, so the
        // reference never outlives act. The comparison makes sure the modal window is the gradient
        // window and not another dialog.
        h.platform.onModal = [&](QWidget& w) {
            QCOMPARE(&w, static_cast<QWidget*>(degrader));
            act(*degrader);
        };
        f.SpeedButton14->click();
        h.platform.onModal = nullptr;
    }
};

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Exact: every channel, alpha included, must match; images of different sizes give -1 and so never
// match.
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

void GradientWindowTest::windowAsBuilt()
{
    Program p;
    Tdegrader& d = *degrader;
    QCOMPARE(d.windowTitle(), QStringLiteral("Vorivadad V1.1"));
    QCOMPARE(d.size(), QSize(463, 519));
    QCOMPARE(d.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(d.Panel2->height(), 38);
    QCOMPARE(d.Image1->geometry(), QRect(7, 44, 450, 450));
    QCOMPARE(d.SpeedButton1->text(), QStringLiteral("First Color"));
    QCOMPARE(d.SpeedButton2->text(), QStringLiteral("Last Color"));
    QCOMPARE(d.SpeedButton1->hint(), QStringLiteral("Choose color"));
    QCOMPARE(d.SpeedButton2->hint(), QStringLiteral("Choose color"));
    QCOMPARE(d.SpeedButton4->hint(), QStringLiteral("Apply now ..."));
    QCOMPARE(d.SpeedButton5->hint(), QStringLiteral("Close"));
    QCOMPARE(d.StatusBar1->panelCount(), 2);
    QCOMPARE(d.StatusBar1->panelText(0), QStringLiteral("Picture size : 450*450"));
    QCOMPARE(d.StatusBar1->panelText(1), QStringLiteral("Linear Gradient"));
    // Both colours start white, and no picture is made until a colour is chosen.
    QCOMPARE(d.FirstColor, QColor(Qt::white));
    QCOMPARE(d.LastColor, QColor(Qt::white));
    QVERIFY(d.Image1->picture().isEmpty());
}

void GradientWindowTest::otherModelsAreRefused_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("CD BOX - BACK") << 1;
    QTest::newRow("CD BOX - FRONT") << 2;
}

void GradientWindowTest::otherModelsAreRefused()
{
    QFETCH(int, model);
    Program p;
    p.f.ComboBox2->setCurrentIndex(model);
    p.f.ComboBox2Click();
    p.f.SpeedButton14->click();
    // The refusal is a message only: no modal window is opened.
    QCOMPARE(p.h.platform.messages,
             QStringList{QStringLiteral("Choose [CD] to start [Vorivadad]")});
    QVERIFY(p.h.platform.modalWindows.isEmpty());
}

void GradientWindowTest::colorDialogOpensOnTheLastColorChosen()
{
    Program p;
    const QColor red(255, 0, 0), blue(0, 0, 255);
    // Answers are used one per dialog: red, then a cancel, then blue; the fourth dialog finds the
    // queue empty.
    p.h.platform.colorAnswers = {red, std::nullopt, blue};
    p.inGradientWindow([&](Tdegrader& d) {
        click(d.SpeedButton1);
        QCOMPARE(d.FirstColor, red);
        QCOMPARE(d.Panel3->palette().color(QPalette::Window), red);
        QVERIFY(
            samePixels(d.Image1->picture().image(), makeGradient(red.rgb(), qRgb(255, 255, 255))));
        click(d.SpeedButton2); // cancelled: nothing changes
        QCOMPARE(d.LastColor, QColor(Qt::white));
        QVERIFY(!d.Panel4->autoFillBackground());
        click(d.SpeedButton2);
        QCOMPARE(d.LastColor, blue);
        QCOMPARE(d.Panel4->palette().color(QPalette::Window), blue);
        QVERIFY(samePixels(d.Image1->picture().image(), makeGradient(red.rgb(), blue.rgb())));
        click(d.SpeedButton1);
    });
    // The first dialog opens on black although FirstColor starts white; each later one opens on
    // the colour last chosen with either button (red twice, the cancelled one included, then
    // blue), not on that button's own colour.
    QCOMPARE(p.h.platform.colorRequests, (std::vector<QColor>{Qt::black, red, red, blue}));
}

void GradientWindowTest::applyFillsTheCurrentSlot_data()
{
    QTest::addColumn<bool>("secondPicture");
    QTest::newRow("Image 1") << false;
    QTest::newRow("Image 2") << true;
}

void GradientWindowTest::applyFillsTheCurrentSlot()
{
    QFETCH(bool, secondPicture);
    Program p;
    const QString own = secondPicture ? QStringLiteral("cd2.bmp") : QStringLiteral("cd1.bmp");
    const QString other = secondPicture ? QStringLiteral("cd1.bmp") : QStringLiteral("cd2.bmp");
    // A file under the other slot's name must come through Apply unchanged.
    const QString otherPath = p.box.write(other, "the other slot's file");
    TImage* slot = secondPicture ? p.f.Image6 : p.f.Image1;
    TEdit* name = secondPicture ? p.f.Edit18 : p.f.Edit17;
    TImage* otherSlot = secondPicture ? p.f.Image1 : p.f.Image6;
    TEdit* otherName = secondPicture ? p.f.Edit17 : p.f.Edit18;
    // Makes picture 2 the current slot before the window opens.
    if (secondPicture)
        p.f.SpeedButton10Click();
    p.h.platform.colorAnswers = {QColor(0, 0, 0), QColor(100, 0, 0)};
    // Built with the same makeGradient the window's picture is compared with, from black to (100,
    // 0, 0).
    const QImage expected = makeGradient(qRgb(0, 0, 0), qRgb(100, 0, 0));
    p.inGradientWindow([&](Tdegrader& d) {
        click(d.SpeedButton1);
        click(d.SpeedButton2);
        click(d.SpeedButton4);
        QVERIFY(!d.isVisible());
    });
    const QString path = p.box.path(own);
    // The slot's name box gets the full written path, and the file read back from disk matches
    // pixel for pixel.
    QCOMPARE(name->text(), path);
    QVERIFY(samePixels(QImage(path), expected));
    QVERIFY(samePixels(slot->picture().image(), expected));
    QCOMPARE(slot->picture().kind(), Picture::Kind::Bitmap);
    QCOMPARE(test::readAll(otherPath), QByteArray("the other slot's file"));
    QVERIFY(otherName->text().isEmpty());
    QVERIFY(otherSlot->picture().isEmpty());
    QVERIFY(p.h.platform.shown.isEmpty());
}

void GradientWindowTest::applyBeforeAnyColorKeepsTheSlot()
{
    Program p;
    const QImage loaded = test::solidImage(8, 8, qRgb(1, 2, 3));
    p.f.Image1->setPicture(Picture::fromImage(loaded));
    p.f.Edit17->setText(QStringLiteral("/pictures/mine.bmp"));
    p.inGradientWindow([&](Tdegrader& d) {
        // With both colours still white, Apply is refused with one message mentioning colours, and
        // the window stays open.
        click(d.SpeedButton4);
        QVERIFY(d.isVisible());
        QCOMPARE(p.h.platform.messages.size(), 1);
        QVERIFY(p.h.platform.messages.first().contains(QStringLiteral("colors")));
    });
    QCOMPARE(p.f.Edit17->text(), QStringLiteral("/pictures/mine.bmp"));
    QVERIFY(samePixels(p.f.Image1->picture().image(), loaded));
    // Hidden files are listed too, so no file of any kind may be left by the refused Apply.
    QCOMPARE(QDir(p.box.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void GradientWindowTest::failedWriteKeepsSlotAndWindow()
{
    Program p;
    // A folder that does not exist, so creating cd1.bmp in it fails.
    p.f.ProgramDir = p.box.path(QStringLiteral("missing/"));
    p.h.platform.colorAnswers = {QColor(0, 0, 0)};
    p.inGradientWindow([&](Tdegrader& d) {
        click(d.SpeedButton1);
        click(d.SpeedButton4);
        QVERIFY(d.isVisible());
    });
    // Exactly one error, naming the full path; the slot and its name box stay empty.
    QCOMPARE(p.h.platform.errors,
             QStringList{QStringLiteral("Cannot create file \"%1\". No such file or directory.")
                             .arg(p.box.path(QStringLiteral("missing/cd1.bmp")))});
    QVERIFY(p.f.Edit17->text().isEmpty());
    QVERIFY(p.f.Image1->picture().isEmpty());
}

void GradientWindowTest::closeKeepsColorsAndPicture()
{
    Program p;
    p.h.platform.colorAnswers = {QColor(10, 20, 30)};
    p.inGradientWindow([&](Tdegrader& d) {
        click(d.SpeedButton1);
        // Close hides the window without applying, so Edit17 stays empty.
        click(d.SpeedButton5);
        QVERIFY(!d.isVisible());
    });
    // Reopened, the window still holds the colour and gradient chosen before.
    p.inGradientWindow([&](Tdegrader& d) {
        QCOMPARE(d.FirstColor, QColor(10, 20, 30));
        QVERIFY(samePixels(d.Image1->picture().image(),
                           makeGradient(qRgb(10, 20, 30), qRgb(255, 255, 255))));
        click(d.SpeedButton5);
    });
    QVERIFY(p.f.Edit17->text().isEmpty());
    // Opening twice records the window twice, by class name.
    QCOMPARE(p.h.platform.modalWindows,
             (QStringList{QStringLiteral("Tdegrader"), QStringLiteral("Tdegrader")}));
}

QTEST_MAIN(GradientWindowTest)
#include "test_gradient_window.moc"
