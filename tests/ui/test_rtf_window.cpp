// SPDX-License-Identifier: GPL-3.0-or-later
// The help panel of the main window: opening, closing, reading the file again, a missing file.
#include "harness.h"
#include "testutils.h"
#include "ui/MainWindow.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace tessaroo;
using namespace tessaroo::test;
using tessaroo::test::Harness;
using tessaroo::test::Sandbox;

// The tests drive the main window's help panel through its help button and check what the panel
// shows, either against RTF written into a Sandbox or against the help file found beside the
// program. Each test builds its own Harness. The Harness supplies mainWindow() and records in
// h.platform the errors and messages the program shows. A test that uses its own file sets the
// help path with setHelpFile before the first click. Each click on the help button toggles the
// panel, and each opening reads the file again. The data-driven test finds passages in the
// document the panel shows and walks back from each one to the nearest heading-styled block.
class HelpWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void helpOpensClosesAndReadsTheFileAgain();
    void missingFileShowsTheErrorAndKeepsHelpClosed();
    void failedOpeningKeepsTheEarlierText();
    void helpFileBesideTheProgramIsShown();
    void helpTellsWhatTheProgramDoesNow_data();
    void helpTellsWhatTheProgramDoesNow();
    void helpHasNoSentenceOfEarlierVersions();
};

void HelpWindowTest::helpOpensClosesAndReadsTheFileAgain()
{
    Harness h;
    MainWindow& f = mainWindow();
    Sandbox box;
    // The path is set before the file exists. The file is only read on a click, so the write that
    // follows is what the first opening shows.
    f.label().setHelpFile(box.path(QStringLiteral("aide.rtf")));
    box.write(QStringLiteral("aide.rtf"), "{\\rtf1 First {\\b version}}");
    QVERIFY(controls(f).helpPanel->isHidden());

    controls(f).helpButton->click();
    QVERIFY(!controls(f).helpPanel->isHidden());
    QVERIFY(!f.helpHidden());
    // The program's reader turns the RTF into plain text: the group braces and the bold mark drop
    // out, which leaves "First version".
    QCOMPARE(controls(f).helpText->toPlainText(), QStringLiteral("First version"));
    QVERIFY(controls(f).helpText->isReadOnly());

    controls(f).helpButton->click();
    QVERIFY(controls(f).helpPanel->isHidden());
    QVERIFY(f.helpHidden());

    // The file is rewritten between a close and the next opening, so the check proves it is read
    // again on every opening and not kept from the first.
    box.write(QStringLiteral("aide.rtf"), "{\\rtf1 Second {\\i text}}");
    controls(f).helpButton->click();
    QVERIFY(!controls(f).helpPanel->isHidden());
    QVERIFY(!f.helpHidden());
    QCOMPARE(controls(f).helpText->toPlainText(), QStringLiteral("Second text"));
    // Successful openings show no message at all.
    QVERIFY(h.platform.shown.isEmpty());
}

void HelpWindowTest::missingFileShowsTheErrorAndKeepsHelpClosed()
{
    Harness h;
    MainWindow& f = mainWindow();
    Sandbox box;
    f.label().setHelpFile(box.path(QStringLiteral("aide.rtf")));
    // Nothing is ever written to this path before the click, so the first opening meets a missing
    // file.
    const QString path = box.path(QStringLiteral("aide.rtf"));

    controls(f).helpButton->click();
    // Exactly one error is recorded, and it names the path. The failure message prints the error
    // itself.
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY2(h.platform.errors[0].contains(path), qPrintable(h.platform.errors[0]));
    // The panel widget stays visible while helpHidden() still reports the help as closed, so the
    // two states are checked separately.
    QVERIFY(!controls(f).helpPanel->isHidden());
    QVERIFY(f.helpHidden());
    QVERIFY(controls(f).helpText->toPlainText().isEmpty());

    // The next click tries the file again.
    box.write(QStringLiteral("aide.rtf"), "{\\rtf1 Found}");
    controls(f).helpButton->click();
    // The count stays at one: a successful read adds no error and does not clear the earlier one.
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY(!controls(f).helpPanel->isHidden());
    QVERIFY(!f.helpHidden());
    QCOMPARE(controls(f).helpText->toPlainText(), QStringLiteral("Found"));
}

void HelpWindowTest::failedOpeningKeepsTheEarlierText()
{
    Harness h;
    MainWindow& f = mainWindow();
    Sandbox box;
    f.label().setHelpFile(box.path(QStringLiteral("aide.rtf")));
    const QString path = box.write(QStringLiteral("aide.rtf"), "{\\rtf1 Earlier}");
    // One opening and one closing while the file exists leave "Earlier" in the panel. The file is
    // then removed so that the next opening fails.
    controls(f).helpButton->click();
    controls(f).helpButton->click();
    QVERIFY(QFile::remove(path));

    controls(f).helpButton->click();
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY(!controls(f).helpPanel->isHidden());
    QVERIFY(f.helpHidden());
    // The failed read leaves the text from the earlier opening in place instead of clearing it.
    QCOMPARE(controls(f).helpText->toPlainText(), QStringLiteral("Earlier"));
}

void HelpWindowTest::helpFileBesideTheProgramIsShown()
{
    Harness h;
    MainWindow& f = mainWindow();
    // With no setHelpFile call, the default file beside the program is read. On failure every
    // recorded error is printed.
    controls(f).helpButton->click();
    QVERIFY2(h.platform.errors.isEmpty(), qPrintable(h.platform.errors.join(QLatin1Char('\n'))));
    QVERIFY(
        controls(f).helpText->toPlainText().contains(QStringLiteral("Calibrating your printer")));
}

namespace {

// The help as the help panel shows it, read by the program's own reader from the file beside
// the program.
QTextDocument* shownHelp(Harness& h)
{
    MainWindow& f = mainWindow();
    controls(f).helpButton->click();
    // Returns null when reading failed or the help stayed closed. Callers print the recorded
    // errors in that case.
    if (!h.platform.errors.isEmpty() || f.helpHidden())
        return nullptr;
    return controls(f).helpText->document();
}

} // namespace

void HelpWindowTest::helpTellsWhatTheProgramDoesNow_data()
{
    // A passage of the help, and the heading it stands under (empty: anywhere).
    QTest::addColumn<QString>("passage");
    QTest::addColumn<QString>("heading");
    // Several rows share a heading, which checks more than one passage of the same section.
    QTest::newRow("bitmap kinds") << QStringLiteral("BMP (.bmp), PNG (.png), TIFF (.tif, .tiff) "
                                                    "and WebP (.webp). They print at their own "
                                                    "pixels, and the Text Editor writes on them.")
                                  << QStringLiteral("Label models and the two pictures");
    QTest::newRow("drawings") << QStringLiteral("metafiles (.emf, .wmf)")
                              << QStringLiteral("Label models and the two pictures");
    QTest::newRow("photos") << QStringLiteral("convert them first with the Converter")
                            << QStringLiteral("Label models and the two pictures");
    // This heading is itself a button's name, "Page preview ...", and the next row looks for the
    // same words as a step under a different heading.
    QTest::newRow("preview button") << QStringLiteral("The small magnifier button on the right")
                                    << QStringLiteral("Page preview ...");
    QTest::newRow("preview in the steps")
        << QStringLiteral("Click Page preview ... to see the whole page")
        << QStringLiteral("Making a label in five steps");
    QTest::newRow("drag and drop") << QStringLiteral("Drag and drop: drop a picture file")
                                   << QStringLiteral("Opening files from elsewhere");
    QTest::newRow("command line") << QStringLiteral("The command line: tessaroo FILE ... opens")
                                  << QStringLiteral("Opening files from elsewhere");
    QTest::newRow("editor kinds") << QStringLiteral(
                                         "Load a bitmap picture (BMP, PNG, TIFF or WebP)")
                                  << QStringLiteral("The text editor");
    QTest::newRow("check page") << QStringLiteral("click Print check page")
                                << QStringLiteral("A correction for your printer");
    QTest::newRow("correction kept")
        << QStringLiteral("is kept for it from one session to the next")
        << QStringLiteral("A correction for your printer");
    QTest::newRow("keys") << QStringLiteral("Ctrl+P — Print now")
                          << QStringLiteral("Working with the keyboard");
    QTest::newRow("slot by keys") << QStringLiteral("Enter or Space on the picture area loads")
                                  << QStringLiteral("Working with the keyboard");
}

void HelpWindowTest::helpTellsWhatTheProgramDoesNow()
{
    QFETCH(QString, passage);
    QFETCH(QString, heading);
    Harness h;
    QTextDocument* help = shownHelp(h);
    // A null document means the help could not be shown, so the recorded errors become the failure
    // message.
    QVERIFY2(help, qPrintable(h.platform.errors.join(QLatin1Char('\n'))));
    // Lines of the file are joined by spaces, as the reader reads them.
    const QTextCursor found = help->find(passage);
    QVERIFY2(!found.isNull(), qPrintable(passage));
    // The passage stands under its heading: the nearest heading above it (a bold block in the
    // heading colours) is that one.
    QString above;
    // The walk starts at the passage's own block and goes back block by block until a heading is
    // found or the document's start is passed.
    for (QTextBlock b = found.block(); b.isValid(); b = b.previous()) {
        // A block's style is taken from its first fragment, so a heading is recognised by how its
        // first characters are formatted.
        const QTextCharFormat format = b.begin().fragment().charFormat();
        // The passage's own block is skipped, and so is any block whose text equals the passage,
        // so a bold passage never counts as its own heading. The 11-point floor keeps bold body
        // text out: a bold line at 10 points is passed over.
        if (b != found.block() && format.fontWeight() >= QFont::Bold &&
            format.fontPointSize() >= 11 && b.text() != passage) {
            above = b.text();
            break;
        }
    }
    // When no block above qualifies, "above" stays empty and is compared with the row's heading as
    // it is.
    QCOMPARE(above, heading);
}

void HelpWindowTest::helpHasNoSentenceOfEarlierVersions()
{
    Harness h;
    QTextDocument* help = shownHelp(h);
    QVERIFY(help);
    const QString text = help->toPlainText();
    // Each listed sentence must be absent from the shown text. A sentence that is found becomes
    // the failure message.
    for (const char* gone :
         {"Only bitmap (.bmp) pictures can be printed", "prints and edits only bitmaps",
          "Tessaroo can show bitmap (.bmp), JPEG (.jpg), icon (.ico)",
          "Tessaroo keeps nothing between sessions:"})
        QVERIFY2(!text.contains(QLatin1String(gone)), gone);
}

QTEST_MAIN(HelpWindowTest)
#include "test_rtf_window.moc"
