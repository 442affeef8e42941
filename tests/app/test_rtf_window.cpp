// SPDX-License-Identifier: GPL-3.0-or-later
// The help panel of the main window: opening, closing, reading the file again, a missing file.
#include "harness.h"
#include "testutils.h"
#include "ui/MainWindow.h"

#include <QFile>
#include <QTest>

using namespace tessaroo;
using namespace tessaroo::test;
using tessaroo::test::Harness;
using tessaroo::test::Sandbox;

// Each test builds its own Harness and drives the main window only through helpButton clicks. It
// then reads helpPanel, helpHidden and helpText, along with the errors and shown lists that the
// harness platform collects.
class HelpWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void helpOpensClosesAndReadsTheFileAgain();
    void missingFileShowsTheErrorAndKeepsHelpClosed();
    void failedOpeningKeepsTheEarlierText();
    void helpFileBesideTheProgramIsShown();
};

// The clicks go open, close, open again. The file is rewritten between the second and third click,
// so the third click's text shows that the file is read on every opening rather than kept from the
// first. toPlainText drops the RTF bold and italic groups, leaving "First version" and then
// "Second text".
void HelpWindowTest::helpOpensClosesAndReadsTheFileAgain()
{
    Harness h;
    MainWindow& f = mainWindow();
    Sandbox box;
    f.label().setHelpFile(box.path(QStringLiteral("aide.rtf")));
    box.write(QStringLiteral("aide.rtf"), "{\\rtf1 First {\\b version}}");
    QVERIFY(f.helpPanel->isHidden());

    f.helpButton->click();
    QVERIFY(!f.helpPanel->isHidden());
    QVERIFY(!f.helpHidden);
    QCOMPARE(f.helpText->toPlainText(), QStringLiteral("First version"));
    QVERIFY(f.helpText->isReadOnly());

    f.helpButton->click();
    QVERIFY(f.helpPanel->isHidden());
    QVERIFY(f.helpHidden);

    box.write(QStringLiteral("aide.rtf"), "{\\rtf1 Second {\\i text}}");
    f.helpButton->click();
    QVERIFY(!f.helpPanel->isHidden());
    QVERIFY(!f.helpHidden);
    QCOMPARE(f.helpText->toPlainText(), QStringLiteral("Second text"));
    QVERIFY(h.platform.shown.isEmpty());
}

// With no file at the path, one error naming that path is reported. Afterwards the panel itself is
// not hidden, but helpHidden stays true and the text stays empty, so the next click opens help
// again instead of closing it.
void HelpWindowTest::missingFileShowsTheErrorAndKeepsHelpClosed()
{
    Harness h;
    MainWindow& f = mainWindow();
    Sandbox box;
    f.label().setHelpFile(box.path(QStringLiteral("aide.rtf")));
    const QString path = box.path(QStringLiteral("aide.rtf"));

    f.helpButton->click();
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY2(h.platform.errors[0].contains(path), qPrintable(h.platform.errors[0]));
    QVERIFY(!f.helpPanel->isHidden());
    QVERIFY(f.helpHidden);
    QVERIFY(f.helpText->toPlainText().isEmpty());

    // The next click tries the file again.
    box.write(QStringLiteral("aide.rtf"), "{\\rtf1 Found}");
    f.helpButton->click();
    // Still one error: the successful click adds none.
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY(!f.helpPanel->isHidden());
    QVERIFY(!f.helpHidden);
    QCOMPARE(f.helpText->toPlainText(), QStringLiteral("Found"));
}

// The first two clicks load "Earlier" and close the panel. With the file then removed, the third
// click fails and must leave that text in place with helpHidden true.
void HelpWindowTest::failedOpeningKeepsTheEarlierText()
{
    Harness h;
    MainWindow& f = mainWindow();
    Sandbox box;
    f.label().setHelpFile(box.path(QStringLiteral("aide.rtf")));
    const QString path = box.write(QStringLiteral("aide.rtf"), "{\\rtf1 Earlier}");
    f.helpButton->click();
    f.helpButton->click();
    QVERIFY(QFile::remove(path));

    f.helpButton->click();
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY(!f.helpPanel->isHidden());
    QVERIFY(f.helpHidden);
    QCOMPARE(f.helpText->toPlainText(), QStringLiteral("Earlier"));
}

void HelpWindowTest::helpFileBesideTheProgramIsShown()
{
    Harness h;
    MainWindow& f = mainWindow();
    // No setHelpFile call here, so the window uses its own help file, which is checked by one
    // phrase of its text.
    f.helpButton->click();
    QVERIFY2(h.platform.errors.isEmpty(), qPrintable(h.platform.errors.join(QLatin1Char('\n'))));
    QVERIFY(f.helpText->toPlainText().contains(QStringLiteral("Calibrating your printer")));
}

QTEST_MAIN(HelpWindowTest)
#include "test_rtf_window.moc"
