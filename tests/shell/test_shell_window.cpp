// SPDX-License-Identifier: GPL-3.0-or-later
// The application shell: the windows created at start-up, the main window's controls, the
// splash window and the window buttons.
#include "app/Unit1.h"
#include "app/Unit4.h"
#include "harness.h"

#include <QApplication>
#include <QTest>

using namespace tessaroo;
using tessaroo::test::Harness;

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
};

// Only Form1 and Form4 are checked for being hidden and for their sizes. For the other forms the
// test only checks that they exist.
void ShellWindowTest::windowsAreCreatedHiddenWithTheirSizes()
{
    Harness h;
    const struct
    {
        QWidget* window;
        QString caption;
        QSize size;
    } windows[] = {
        {reinterpret_cast<QWidget*>(Form1), QStringLiteral("Tessaroo"), QSize(613, 496)},
        {reinterpret_cast<QWidget*>(Form4), QString(), QSize(350, 193)},
    };
    for (const auto& w : windows) {
        QVERIFY(w.window);
        QVERIFY(w.window->isHidden());
        QCOMPARE(w.window->size(), w.size);
    }
    // Both the main window and Form4 are frameless.
    QVERIFY(Form1->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(Form4->windowFlags() & Qt::FramelessWindowHint);
    // The void* casts let pointers of different form types share one list, whose only check is
    // that each form was created.
    for (void* form :
         {static_cast<void*>(Form2), static_cast<void*>(Form3), static_cast<void*>(Form5),
          static_cast<void*>(Form6), static_cast<void*>(Form8), static_cast<void*>(degrader),
          static_cast<void*>(Form10)})
        QVERIFY(form);
}

// An empty hint means the control must have no tooltip at all, since the comparison is exact.
void ShellWindowTest::controlsSitAtTheirPlacesWithTheirHints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("hint");
    const struct
    {
        const char* name;
        int x, y, w, h;
        const char* hint;
    } table[] = {
        {"SpeedButton3", 7, 18, 51, 50, "Open as ..."},
        {"SpeedButton8", 7, 68, 51, 49, "Save as ..."},
        {"SpeedButton4", 7, 129, 51, 50, "Resolution / DPI"},
        {"SpeedButton2", 7, 179, 51, 50, "Print now"},
        {"SpeedButton1", 6, 241, 52, 49,
         "Calibrate pictures on your printer ( print form only not pictures ...)"},
        {"SpeedButton12", 8, 302, 50, 50, "Converter : JPG to BMP ..."},
        {"SpeedButton14", 6, 365, 52, 48, "Gradient ..."},
        {"SpeedButton13", 7, 426, 51, 50, ""},
        {"SpeedButton6", 3, 3, 25, 25, "Reduce"},
        {"SpeedButton5", 3, 35, 25, 25, "Help"},
        {"SpeedButton7", 3, 67, 25, 25, "Close"},
        {"SpeedButton11", 38, 25, 52, 50, "Text Editor"},
        {"Edit9", 20, 102, 37, 21, "Stretch pictures / X / Pixels"},
        {"Edit16", 72, 102, 37, 21, "Stretch pictures / Y / Pixels"},
        {"Edit3", 161, 52, 31, 21, "Cm"},
        {"Edit1", 213, 52, 31, 21, ""},
        {"Edit4", 161, 96, 31, 21, "Cm"},
        {"Edit2", 213, 96, 31, 21, ""},
        {"Edit5", 298, 52, 30, 21, "Cm"},
        {"Edit7", 351, 52, 30, 21, ""},
        {"Edit6", 298, 96, 30, 21, "Cm"},
        {"Edit8", 351, 96, 30, 21, ""},
        {"Edit14", 399, 32, 49, 21, "A4"},
        {"Edit15", 455, 32, 49, 21, "A4"},
        {"Edit11", 399, 56, 49, 21, "DPI"},
        {"Edit10", 455, 56, 49, 21, "DPI"},
        {"ComboBox1", 399, 8, 105, 21, ""},
        {"ComboBox2", 399, 80, 105, 21, ""},
        {"ComboBox3", 400, 106, 105, 21, ""},
        {"Panel4", 125, 28, 265, 265, ""},
        {"Panel11", 56, 8, 392, 305, ""},
        {"Panel15", 123, 24, 267, 264, ""},
        {"Image11", 10, 26, 263, 260, ""},
        {"SpeedButton9", 495, 1, 20, 158, ""},
        {"SpeedButton10", 495, 158, 20, 161, ""},
        {"StatusBar1", 1, 318, 513, 21, ""},
        {"Panel18", 1, 1, 494, 320, ""},
    };
    // Each row is named after its control, so a failure names the control.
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
    // The control is found by its object name. QVERIFY2 prints that name if the control is
    // missing.
    auto* control = Form1->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->toolTip(), hint);
}

void ShellWindowTest::fieldColoursAndInitialTexts()
{
    Harness h;
    TForm1& f = *Form1;
    QCOMPARE(f.Edit3->palette().color(QPalette::Text), QColor(Qt::yellow));
    QCOMPARE(f.Edit9->palette().color(QPalette::Base), QColor(Qt::black));
    QCOMPARE(f.Edit1->palette().color(QPalette::Text), QColor(0, 255, 255));
    QVERIFY(f.Edit1->isReadOnly());
    QVERIFY(!f.Edit3->isReadOnly());
    QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("Format A4"));
    QVERIFY(!f.ComboBox1->isEnabled());
    // The caption is compared exactly, including its run of spaces.
    QCOMPARE(f.Panel3->caption(), QStringLiteral("Picture N°1                      Picture N°2 "));
    QCOMPARE(f.Panel9->caption(), QStringLiteral("Put text on picture"));
    QCOMPARE(f.Panel6->caption(), QStringLiteral("Stretch pictures"));
    QCOMPARE(f.Panel4->caption(), QStringLiteral("CD 1 - click here to load a picture !"));
    QCOMPARE(f.Panel17->caption(),
             QStringLiteral("CD BOX - FRONT 2 - click here to load a picture !"));
    QVERIFY(f.Edit12->isHidden());
    QVERIFY(f.Edit13->isHidden());
    // The six name fields start hidden and empty. The printing tests rely on this: an empty name
    // leaves a slot unprinted.
    for (TEdit* e : {f.Edit17, f.Edit18, f.Edit19, f.Edit20, f.Edit21, f.Edit22}) {
        QVERIFY(e->isHidden());
        QVERIFY(e->text().isEmpty());
    }
}

void ShellWindowTest::splashShowsAtFirstPaintAndHidesAtTheTick()
{
    Harness h;
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // The first paint happens in the event loop, so the test waits until it has cleared
    // SplashPending.
    QTRY_VERIFY(!Form1->SplashPending);
    QVERIFY(Form4->isVisible());
    QVERIFY(Form4->Timer1.isActive());
    QCOMPARE(Form4->Timer1.interval(), 2000);
    // The 2000 ms tick is called directly. After it, repaints leave the splash hidden because
    // SplashPending is already false.
    Form4->Timer1Timer();
    QVERIFY(!Form4->isVisible());
    // Later paints do not bring it back.
    Form1->repaint();
    QVERIFY(!Form4->isVisible());
}

void ShellWindowTest::splashButtonAndClickOnThePicture()
{
    Harness h;
    // SplashPending is cleared first, so only the button can bring the splash up. A click on its
    // picture hides it again.
    Form1->SplashPending = false;
    Form1->SpeedButton13->click();
    QVERIFY(Form4->isVisible());
    QTest::mouseClick(Form4->Image1, Qt::LeftButton);
    QVERIFY(!Form4->isVisible());
}

void ShellWindowTest::statusIconsAreDrawnWithTheStatusBar()
{
    Harness h;
    QImage shot = Form1->StatusBar1->grab().toImage();
    // The palette icon sits at (10, 4) and the information icon at (225, 5).
    QCOMPARE(shot.pixelColor(10 + 7, 4 + 7), Form1->Image19.pixelColor(7, 7));
    QCOMPARE(shot.pixelColor(225 + 2, 5 + 6), Form1->Image20.pixelColor(2, 6));
}

void ShellWindowTest::reduceMinimises()
{
    Harness h;
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->SpeedButton6->click();
    // The window system applies minimising asynchronously, hence the retrying check.
    QTRY_VERIFY(Form1->windowState() & Qt::WindowMinimized);
}

QTEST_MAIN(ShellWindowTest)
#include "test_shell_window.moc"
