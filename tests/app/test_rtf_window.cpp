// SPDX-License-Identifier: GPL-3.0-or-later
// The help panel of the main window: opening, closing, reading the file again, a missing file.
#include "app/Unit1.h"
#include "harness.h"
#include "testutils.h"

#include <QFile>
#include <QTest>

using namespace tessaroo;
using tessaroo::test::Harness;
using tessaroo::test::Sandbox;

class HelpWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void helpOpensClosesAndReadsTheFileAgain();
    void missingFileShowsTheErrorAndKeepsHelpClosed();
    void failedOpeningKeepsTheEarlierText();
    void helpFileBesideTheProgramIsShown();
};

void HelpWindowTest::helpOpensClosesAndReadsTheFileAgain()
{
    Harness h;
    TForm1& f = *Form1;
    Sandbox box;
    f.HelpFile = box.path(QStringLiteral("aide.rtf"));
    box.write(QStringLiteral("aide.rtf"), "{\\rtf1 First {\\b version}}");
    QVERIFY(f.Panel18->isHidden());

    f.SpeedButton5->click();
    QVERIFY(!f.Panel18->isHidden());
    QVERIFY(!f.HelpClosed);
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("First version"));
    QVERIFY(f.RichEdit1->isReadOnly());

    f.SpeedButton5->click();
    QVERIFY(f.Panel18->isHidden());
    QVERIFY(f.HelpClosed);

    box.write(QStringLiteral("aide.rtf"), "{\\rtf1 Second {\\i text}}");
    f.SpeedButton5->click();
    QVERIFY(!f.Panel18->isHidden());
    QVERIFY(!f.HelpClosed);
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("Second text"));
    QVERIFY(h.platform.shown.isEmpty());
}

void HelpWindowTest::missingFileShowsTheErrorAndKeepsHelpClosed()
{
    Harness h;
    TForm1& f = *Form1;
    Sandbox box;
    f.HelpFile = box.path(QStringLiteral("aide.rtf"));
    const QString path = box.path(QStringLiteral("aide.rtf"));

    f.SpeedButton5->click();
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY2(h.platform.errors[0].contains(path), qPrintable(h.platform.errors[0]));
    QVERIFY(!f.Panel18->isHidden());
    QVERIFY(f.HelpClosed);
    QVERIFY(f.RichEdit1->toPlainText().isEmpty());

    // The next click tries the file again.
    box.write(QStringLiteral("aide.rtf"), "{\\rtf1 Found}");
    f.SpeedButton5->click();
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY(!f.Panel18->isHidden());
    QVERIFY(!f.HelpClosed);
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("Found"));
}

void HelpWindowTest::failedOpeningKeepsTheEarlierText()
{
    Harness h;
    TForm1& f = *Form1;
    Sandbox box;
    f.HelpFile = box.path(QStringLiteral("aide.rtf"));
    const QString path = box.write(QStringLiteral("aide.rtf"), "{\\rtf1 Earlier}");
    f.SpeedButton5->click();
    f.SpeedButton5->click();
    QVERIFY(QFile::remove(path));

    f.SpeedButton5->click();
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY(!f.Panel18->isHidden());
    QVERIFY(f.HelpClosed);
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("Earlier"));
}

void HelpWindowTest::helpFileBesideTheProgramIsShown()
{
    Harness h;
    TForm1& f = *Form1;
    f.SpeedButton5->click();
    QVERIFY2(h.platform.errors.isEmpty(), qPrintable(h.platform.errors.join(QLatin1Char('\n'))));
    QVERIFY(f.RichEdit1->toPlainText().contains(QStringLiteral("Calibrating your printer")));
}

QTEST_MAIN(HelpWindowTest)
#include "test_rtf_window.moc"
