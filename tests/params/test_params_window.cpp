// SPDX-License-Identifier: GPL-3.0-or-later
// The "Save as ..." and "Open as ..." commands with their dialogs: the bytes written, the
// record buffer across uses, failures, the file list and applying a file's last record.
#include "app/Unit1.h"
#include "filesizelimit.h"
#include "harness.h"
#include "params/Unit5.h"
#include "params/Unit6.h"
#include "testutils.h"

#include <QDir>
#include <QTest>

using namespace tessaroo;
using tessaroo::test::Harness;
using tessaroo::test::Sandbox;

namespace {

// The record a fresh program saves: the model text, then the six field values in the order
// fields() reads them, each line ended by CR LF (29 bytes in all).
const QByteArray kDefaultRecord = "CD\r\n2837\r\n2842\r\n4\r\n1\r\n4\r\n14\r\n";
// The message expected when a listed file has been removed before it is double-clicked; it is
// shown without closing the dialog.
const QString kCannotOpen = QStringLiteral("Je ne trouve pas le fichier\nil doit \u00eatre "
                                           "alt\u00e9r\u00e9 ou effac\u00e9.");
// The message expected when the double-click hits no file in the list.
const QString kNoSelection = QStringLiteral("Pas de fichier selectionn\u00e9");

// A harness whose program folder is a sandbox.
struct Program
{
    // Members are built in declaration order, so f binds *Form1 only after box and h exist.
    Sandbox box;
    Harness h;
    TForm1& f = *Form1;
    // Saving and listing use the program folder, so pointing it at the sandbox keeps every file a
    // test writes or lists inside it.
    Program() { f.ProgramDir = box.path(); }

    // "Save as ...", then OK with the given name typed, or Cancel without a name.
    void save(const std::optional<QString>& name)
    {
        // The handler runs while the program's dialog is modal; it captures name by reference,
        // which holds because onModal is cleared as soon as the click returns.
        h.platform.onModal = [&](QWidget&) {
            if (name) {
                Form5->Edit1->setText(*name);
                QTest::mouseClick(Form5->BitBtn1, Qt::LeftButton);
            } else {
                QTest::mouseClick(Form5->BitBtn2, Qt::LeftButton);
            }
            // Both OK and Cancel must close the save dialog.
            QVERIFY(!Form5->isVisible());
        };
        f.SpeedButton8->click();
        // Cleared so that a later dialog does not run this test's handler again.
        h.platform.onModal = nullptr;
    }

    // "Open as ...", then a double-click on the named file (or on the empty list area).
    void open(const QString& name, const std::function<void()>& inside = {})
    {
        // inside() runs after the double-click, while the dialog is still shown if the click did
        // not close it.
        h.platform.onModal = [&](QWidget&) {
            doubleClick(name);
            if (inside)
                inside();
        };
        f.SpeedButton3->click();
        h.platform.onModal = nullptr;
    }

    // An empty name clicks near the bottom-left corner of the viewport, which lands below the last
    // item while the items do not fill the list; any other name must match exactly one item, whose
    // centre is clicked.
    static void doubleClick(const QString& name)
    {
        TFileListBox* list = Form6->FileListBox1;
        QPoint where(2, list->viewport()->height() - 2);
        const auto items = list->findItems(name, Qt::MatchExactly);
        if (!name.isEmpty()) {
            QVERIFY2(items.size() == 1, qPrintable(name));
            where = list->visualItemRect(items.first()).center();
        }
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
    }

    // The seven values a record holds, in file order; for a fresh program this matches the lines
    // of kDefaultRecord.
    QStringList fields() const
    {
        return {f.ComboBox2->currentText(),
                f.Edit9->text(),
                f.Edit16->text(),
                f.Edit3->text(),
                f.Edit4->text(),
                f.Edit5->text(),
                f.Edit6->text()};
    }

    // The item texts in list order, read after the dialog has closed, to check both the filter and
    // the sorting.
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < Form6->FileListBox1->count(); ++i)
            names << Form6->FileListBox1->item(i)->text();
        return names;
    }
};

// setCurrentIndex alone does not run the program's reaction to a choice, so ComboBox2Click is
// called as a user's click would; index 2 shows as "CD BOX - FRONT" and index 1 as "CD BOX -
// BACK".
void selectModel(TForm1& f, int index)
{
    f.ComboBox2->setCurrentIndex(index);
    f.ComboBox2Click();
}

} // namespace

// Each _data slot feeds its rows to the test slot of the same name.
class ParamsWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void saveDialogShowsTheFolderAndTheModel();
    void savesWriteTheWholeBuffer_data();
    void savesWriteTheWholeBuffer();
    void fileNameRules_data();
    void fileNameRules();
    void failedSaveShowsThePathKeepsTheBufferAndClosesTheDialog();
    void failedWriteLeavesTheOldFile();
    void openDialogListsParameterFilesAndRefreshes();
    void noSelectionAndVanishedFileKeepTheDialogOpen();
    void openingAppliesTheLastRecord_data();
    void openingAppliesTheLastRecord();
    void emptyFileAppliesThePreviousRecordAgain();
    void positionsRunTheirConversion();
    void hugeBinaryFileIsReadWithoutTrouble();
    void roundTripRestoresEveryField();
    void cancelReadsNothing();
};

void ParamsWindowTest::saveDialogShowsTheFolderAndTheModel()
{
    Program p;
    selectModel(p.f, 2);
    p.h.platform.onModal = [&](QWidget& w) {
        QCOMPARE(&w, static_cast<QWidget*>(Form5));
        QCOMPARE(w.windowTitle(), QStringLiteral("Save : CD BOX - FRONT"));
        QCOMPARE(w.size(), QSize(289, 167));
        QCOMPARE(Form5->Label1->text(), p.box.path());
        QCOMPARE(Form5->Label1->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(Form5->StaticText1->text(), QStringLiteral("Save as ..."));
        QCOMPARE(Form5->StaticText3->text(), QStringLiteral("Path :"));
        QVERIFY(Form5->StaticText3->font().underline());
        QCOMPARE(Form5->StaticText2->text(),
                 QStringLiteral("Save your actual printing parameters. Save parameters for the "
                                "current model."));
        QCOMPARE(Form5->BitBtn1->text(), QStringLiteral("OK"));
        QCOMPARE(Form5->BitBtn2->text(), QStringLiteral("Cancel"));
        QVERIFY(Form5->Edit1->text().isEmpty());
        // Memo1 is the record buffer: when the dialog appears it already holds the current
        // record's seven lines, model name first.
        QCOMPARE(Form5->Memo1.size(), 7);
        QCOMPARE(Form5->Memo1.first(), QStringLiteral("CD BOX - FRONT"));
        QTest::mouseClick(Form5->BitBtn2, Qt::LeftButton);
    };
    p.f.SpeedButton8->click();
    // modalWindows collects the class name of each dialog shown, so exactly one dialog was opened.
    QCOMPARE(p.h.platform.modalWindows, QStringList{QStringLiteral("TForm5")});
    // Cancel writes nothing, hidden files included.
    QCOMPARE(QDir(p.box.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A save writes the whole buffer, so the file holds every record added since the program started;
// a cancelled save still leaves its record in the buffer, which is why the third row expects two
// records.
void ParamsWindowTest::savesWriteTheWholeBuffer_data()
{
    QTest::addColumn<bool>("firstConfirmed");
    QTest::addColumn<bool>("secondSave");
    QTest::addColumn<QByteArray>("expected");
    // The record after choosing model 1: Edit9 becomes 3570, the emptied Edit16 is an empty line
    // and "2,5" stays as typed.
    const QByteArray second = "CD BOX - BACK\r\n3570\r\n\r\n2,5\r\n1\r\n4\r\n14\r\n";
    QTest::newRow("one save") << true << false << kDefaultRecord;
    QTest::newRow("two saves") << true << true << kDefaultRecord + second;
    QTest::newRow("cancelled, then confirmed") << false << true << kDefaultRecord + second;
}

void ParamsWindowTest::savesWriteTheWholeBuffer()
{
    QFETCH(bool, firstConfirmed);
    QFETCH(bool, secondSave);
    QFETCH(QByteArray, expected);
    Program p;
    const QString path = p.box.path(QStringLiteral("labels.clb"));
    // A name means OK with that name typed; nullopt means Cancel.
    p.save(firstConfirmed ? std::optional(QStringLiteral("labels")) : std::nullopt);
    if (secondSave) {
        selectModel(p.f, 1);
        p.f.Edit16->setText(QString()); // an empty field is an empty line
        p.f.Edit3->setText(QStringLiteral("2,5"));
        // The name typed at the first save is offered again.
        p.h.platform.onModal = [&](QWidget&) {
            // Edit1 keeps the name of the last confirmed save and is empty after a cancel.
            QCOMPARE(Form5->Edit1->text(), firstConfirmed ? QStringLiteral("labels") : QString());
            Form5->Edit1->setText(QStringLiteral("labels"));
            QTest::mouseClick(Form5->BitBtn1, Qt::LeftButton);
        };
        p.f.SpeedButton8->click();
    }
    // The file holds the concatenated records, not only the last one.
    QCOMPARE(test::readAll(path), expected);
    QVERIFY(p.h.platform.shown.isEmpty());
}

// The typed name is used as it stands, followed by ".clb", relative to the program folder: no
// trimming and no check that it is empty.
void ParamsWindowTest::fileNameRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("empty name") << QString() << QStringLiteral(".clb");
    QTest::newRow("subfolder") << QStringLiteral("sub/cd") << QStringLiteral("sub/cd.clb");
    QTest::newRow("blanks kept") << QStringLiteral(" a b ") << QStringLiteral(" a b .clb");
    QTest::newRow("existing file replaced") << QStringLiteral("old") << QStringLiteral("old.clb");
}

void ParamsWindowTest::fileNameRules()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    Program p;
    // The folder must exist for the "sub/cd" row to succeed.
    QDir(p.box.path()).mkdir(QStringLiteral("sub"));
    // 500 bytes against the record's 29, so an equal compare proves the old file was truncated,
    // not overwritten in place.
    p.box.write(QStringLiteral("old.clb"), QByteArray(500, 'o'));
    p.save(name);
    QCOMPARE(test::readAll(p.box.path(file)), kDefaultRecord);
    QVERIFY(p.h.platform.shown.isEmpty());
}

void ParamsWindowTest::failedSaveShowsThePathKeepsTheBufferAndClosesTheDialog()
{
    Program p;
    // The "missing" folder does not exist, so creating the file fails.
    p.save(QStringLiteral("missing/cd"));
    const QString path = p.box.path(QStringLiteral("missing/cd.clb"));
    QCOMPARE(
        p.h.platform.errors,
        QStringList{
            QStringLiteral("Cannot create file \"%1\". No such file or directory.").arg(path)});
    QVERIFY(!QFile::exists(path));
    // No folder or partial file is left behind.
    QCOMPARE(QDir(p.box.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    // The failed save's record stays in the buffer and goes out with the next save.
    p.f.Edit6->setText(QStringLiteral("15"));
    p.save(QStringLiteral("cd"));
    QCOMPARE(test::readAll(p.box.path(QStringLiteral("cd.clb"))),
             kDefaultRecord + "CD\r\n2837\r\n2842\r\n4\r\n1\r\n4\r\n15\r\n");
}

void ParamsWindowTest::failedWriteLeavesTheOldFile()
{
    Program p;
    const QByteArray old(4000, 'o');
    const QString path = p.box.write(QStringLiteral("cd.clb"), old);
    // 40 lines of 40 characters are at least 1600 bytes, past the 1000-byte limit below.
    for (int i = 0; i < 40; ++i)
        Form5->Memo1 << QString(40, QLatin1Char('x')); // enough bytes to pass the limit
    {
        // The limit lives only for this block, so only this save runs under it.
        test::FileSizeLimit limit(1000);
        p.save(QStringLiteral("cd"));
    }
    QCOMPARE(p.h.platform.errors.size(), 1);
    // Only the start is compared, since the reason that follows the path comes from the system.
    QVERIFY(p.h.platform.errors.first().startsWith(QStringLiteral("Cannot create file \"") + path));
    // The 4000-byte file is untouched and no other file is left in the folder.
    QCOMPARE(test::readAll(path), old);
    QCOMPARE(QDir(p.box.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("cd.clb")});
    // 47 = the 40 filler lines + the 7 lines of the record this save added.
    QCOMPARE(Form5->Memo1.size(), 47);
}

// Only regular files ending in .clb, in any case, are listed: the .txt and .bak files, the
// directory dir.clb and the file inside it are not.
void ParamsWindowTest::openDialogListsParameterFilesAndRefreshes()
{
    Program p;
    p.box.write(QStringLiteral("b.clb"), kDefaultRecord);
    p.box.write(QStringLiteral("A.clb"), kDefaultRecord);
    p.box.write(QStringLiteral("c.CLB"), kDefaultRecord);
    p.box.write(QStringLiteral("notes.txt"), "x");
    p.box.write(QStringLiteral("a.clb.bak"), "x");
    p.box.write(QStringLiteral("dir.clb/x.clb"), "x");
    p.h.platform.onModal = [&](QWidget& w) {
        QCOMPARE(&w, static_cast<QWidget*>(Form6));
        QCOMPARE(w.windowTitle(), QStringLiteral("Open as ..."));
        QCOMPARE(w.size(), QSize(275, 190));
        QCOMPARE(Form6->StaticText1->text(),
                 QStringLiteral("Load your printing parameters  for a model      ( Cd or Cd box "
                                "- front or Cd box - back) ..."));
        QCOMPARE(Form6->BitBtn2->text(), QStringLiteral("Cancel"));
        QCOMPARE(Form6->FileListBox1->directory(), p.box.path());
        // The list items carry an icon.
        QVERIFY(!Form6->FileListBox1->item(0)->icon().isNull());
        QTest::mouseClick(Form6->BitBtn2, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    };
    p.f.SpeedButton3->click();
    // Sorted without regard to case: "A" comes before "b".
    QCOMPARE(p.listed(), (QStringList{QStringLiteral("A.clb"), QStringLiteral("b.clb"),
                                      QStringLiteral("c.CLB")}));
    // A file saved meanwhile (an empty name saves ".clb") shows at the next opening; one
    // removed meanwhile is gone.
    p.save(QString());
    QFile::remove(p.box.path(QStringLiteral("b.clb")));
    // The list is read again each time the dialog opens.
    p.f.SpeedButton3->click();
    QCOMPARE(p.listed(), (QStringList{QStringLiteral(".clb"), QStringLiteral("A.clb"),
                                      QStringLiteral("c.CLB")}));
    // The save dialog opened between the two opens shows in the order of the calls.
    QCOMPARE(p.h.platform.modalWindows,
             (QStringList{QStringLiteral("TForm6"), QStringLiteral("TForm5"),
                          QStringLiteral("TForm6")}));
}

void ParamsWindowTest::noSelectionAndVanishedFileKeepTheDialogOpen()
{
    Program p;
    p.box.write(QStringLiteral("gone.clb"), "CD BOX - BACK\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    const QStringList before = p.fields();
    p.open(QString(), [&] {
        QCOMPARE(p.h.platform.messages, QStringList{kNoSelection});
        QVERIFY(Form6->isVisible());
        // The file is removed while the list still shows it, since the list was read when the
        // dialog opened.
        QFile::remove(p.box.path(QStringLiteral("gone.clb")));
        Program::doubleClick(QStringLiteral("gone.clb"));
        QCOMPARE(p.h.platform.messages, (QStringList{kNoSelection, kCannotOpen}));
        QVERIFY(Form6->isVisible());
    });
    QCOMPARE(p.fields(), before);
    // Both notices go to messages, not errors, and no field changes.
    QVERIFY(p.h.platform.errors.isEmpty());
}

// The file is read in groups of seven lines; the last group is applied only if its first line is
// exactly a model name, and a short last group leaves the fields it lacks empty.
void ParamsWindowTest::openingAppliesTheLastRecord_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");
    const QByteArray back = "CD BOX - BACK\r\n3000\r\n2000\r\n2,5\r\n0\r\n3\r\n15\r\n";
    const QStringList unchanged = {"CD", "2837", "2842", "4", "1", "4", "14"};
    QTest::newRow("7 lines") << back
                             << QStringList{"CD BOX - BACK", "3000", "2000", "2,5", "0", "3", "15"};
    // With two records, the later one wins.
    QTest::newRow("14 lines") << kDefaultRecord + back
                              << QStringList{
                                     "CD BOX - BACK", "3000", "2000", "2,5", "0", "3", "15"};
    QTest::newRow("9 lines") << back + "CD BOX - FRONT\r\n2900\r\n"
                             << QStringList{"CD BOX - FRONT", "2900", "", "", "", "", ""};
    // The extra empty line makes an eighth line with no model, so no field changes.
    QTest::newRow("trailing empty line") << back + "\r\n" << unchanged;
    // Without CR the file does not split into the expected lines, so no field changes.
    QTest::newRow("LF line ends") << QByteArray(back).replace("\r\n", "\n") << unchanged;
    // Model names are compared with case.
    QTest::newRow("lower case model")
        << QByteArray(back).replace("CD BOX - BACK", "cd box - back") << unchanged;
    // A trailing blank is not trimmed, so the name does not match.
    QTest::newRow("trailing blank") << QByteArray(back).replace("BACK", "BACK ") << unchanged;
    // Reading stops at that byte, so the fourth field gets "2" and the fields after it are empty.
    QTest::newRow("end-of-file byte")
        << QByteArray(back).replace("2,5", "2\x1a,5")
        << QStringList{"CD BOX - BACK", "3000", "2000", "2", "", "", ""};
}

void ParamsWindowTest::openingAppliesTheLastRecord()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    Program p;
    p.box.write(QStringLiteral("p.clb"), bytes);
    p.open(QStringLiteral("p.clb"));
    QVERIFY(!Form6->isVisible());
    QCOMPARE(p.fields(), fields);
    QVERIFY(p.h.platform.shown.isEmpty());
    // Opening only reads: the file's bytes stay as they were.
    QCOMPARE(test::readAll(p.box.path(QStringLiteral("p.clb"))), bytes);
}

void ParamsWindowTest::emptyFileAppliesThePreviousRecordAgain()
{
    Program p;
    p.box.write(QStringLiteral("empty.clb"), "");
    p.box.write(QStringLiteral("front.clb"), "CD BOX - FRONT\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    const QStringList start = p.fields();
    // An empty file applies the record read last and, with none read yet, leaves every field as it
    // was.
    p.open(QStringLiteral("empty.clb")); // nothing read before: nothing happens
    QCOMPARE(p.fields(), start);
    QVERIFY(!Form6->isVisible());
    p.open(QStringLiteral("front.clb"));
    selectModel(p.f, 0);
    p.f.Edit3->setText(QStringLiteral("9"));
    // The record of front.clb is applied again, undoing the model change and the Edit3 edit made
    // after it.
    p.open(QStringLiteral("empty.clb"));
    QCOMPARE(p.fields(), (QStringList{"CD BOX - FRONT", "1", "2", "3", "4", "5", "6"}));
    QVERIFY(p.h.platform.shown.isEmpty());
}

void ParamsWindowTest::positionsRunTheirConversion()
{
    Program p;
    // A bad text is handled as if typed: refused with the comma message and set to 0, and
    // the fields after it are still applied.
    p.box.write(QStringLiteral("p.clb"), "CD\r\n2837\r\n2842\r\n2,5\r\n4.5\r\n7\r\n9\r\n");
    p.open(QStringLiteral("p.clb"));
    QVERIFY(!Form6->isVisible());
    QCOMPARE(p.h.platform.messages,
             QStringList{QStringLiteral("It is necessary to put a comma, not a point !")});
    QCOMPARE(p.fields(), (QStringList{"CD", "2837", "2842", "2,5", "0", "7", "9"}));
    QCOMPARE(p.f.Edit1->text(), QStringLiteral("571")); // 2,5 cm at 4800 / 21 pixels per cm
    // Edit4's refused "4.5" became 0, and 0 converts to 0 pixels.
    QCOMPARE(p.f.Edit2->text(), QStringLiteral("0"));
    // From Edit5's 7: 7 × 4800 / 21 = 1600 exactly.
    QCOMPARE(p.f.Edit7->text(), QStringLiteral("1600"));
    QCOMPARE(p.f.Edit8->text(), QStringLiteral("2053")); // 9 cm at 6774 / 29,7

    // A text that is no number stops each conversion run with an error; the run of every
    // later field reports it again, and the dialog still closes with all texts in place.
    p.h.platform.messages.clear();
    p.box.write(QStringLiteral("q.clb"), "CD\r\n2837\r\n2842\r\n3\r\n1-2\r\n8\r\n10\r\n");
    p.open(QStringLiteral("q.clb"));
    QVERIFY(!Form6->isVisible());
    QCOMPARE(p.fields(), (QStringList{"CD", "2837", "2842", "3", "1-2", "8", "10"}));
    // Three errors: the runs of Edit4, Edit5 and Edit6 each meet "1-2".
    QCOMPARE(p.h.platform.errors, QStringList(3, QStringLiteral("'1-2' is not a valid number")));
    // 3 × 4800 / 21 = 685.7, rounded to 686; Edit3's run comes before Edit4, so it still converts.
    QCOMPARE(p.f.Edit1->text(), QStringLiteral("686"));
    // Still the 1600 from p.clb, because the Edit5 run fails on Edit4's text before converting;
    // the 8 in q.clb would give 1829.
    QCOMPARE(p.f.Edit7->text(), QStringLiteral("1600"));
}

void ParamsWindowTest::hugeBinaryFileIsReadWithoutTrouble()
{
    Program p;
    QByteArray bytes(8 * 1024 * 1024, '\0');
    // A linear congruential generator with a fixed seed, so the 8 MiB of content is the same on
    // each run; each byte is the state's top 8 bits.
    quint32 state = 12345;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    // Binary lines in a record whose model matches: every value goes in as it is.
    bytes.prepend("CD BOX - BACK\r\n");
    const QString path = p.box.write(QStringLiteral("big.clb"), bytes);
    p.open(QStringLiteral("big.clb"));
    QVERIFY(!Form6->isVisible());
    // Opening did not change the file.
    QCOMPARE(test::readAll(path), bytes);
    // Whatever the last group held, the dialog closed and the program is still usable.
    p.box.write(QStringLiteral("z.clb"), "CD\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    p.open(QStringLiteral("z.clb"));
    QCOMPARE(p.fields(), (QStringList{"CD", "1", "2", "3", "4", "5", "6"}));
}

void ParamsWindowTest::roundTripRestoresEveryField()
{
    Program p;
    selectModel(p.f, 2);
    p.f.Edit9->setText(QStringLiteral("2901"));
    p.f.Edit16->setText(QStringLiteral("2799"));
    p.f.Edit3->setText(QStringLiteral("3,5"));
    p.f.Edit4->setText(QStringLiteral("0,25"));
    p.f.Edit5->setText(QStringLiteral("5"));
    p.f.Edit6->setText(QStringLiteral("15,5"));
    // The values typed for model 2, and the pixel fields derived from them, are kept to compare
    // after reopening.
    const QStringList saved = p.fields();
    const QStringList pixels = {p.f.Edit1->text(), p.f.Edit2->text(), p.f.Edit7->text(),
                                p.f.Edit8->text()};
    // The buffer holds only this record, so front.clb holds one record.
    p.save(QStringLiteral("front"));

    selectModel(p.f, 1);
    // Setting every field to "1" makes sure that the values compared later come from the file.
    for (TEdit* e : {p.f.Edit9, p.f.Edit16, p.f.Edit3, p.f.Edit4, p.f.Edit5, p.f.Edit6})
        e->setText(QStringLiteral("1"));
    p.open(QStringLiteral("front.clb"));
    QCOMPARE(p.fields(), saved);
    QCOMPARE(
        (QStringList{p.f.Edit1->text(), p.f.Edit2->text(), p.f.Edit7->text(), p.f.Edit8->text()}),
        pixels);
    // Opening also restores what choosing the model sets up: the status bar's first panel and
    // Panel15.
    QCOMPARE(p.f.StatusBar1->panelText(0), QStringLiteral("Image 1"));
    QVERIFY(!p.f.Panel15->isHidden());
    QVERIFY(p.h.platform.shown.isEmpty());
}

void ParamsWindowTest::cancelReadsNothing()
{
    Program p;
    p.box.write(QStringLiteral("p.clb"), "CD BOX - BACK\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    const QStringList before = p.fields();
    p.h.platform.onModal = [&](QWidget&) {
        // A row is selected, but Cancel still reads nothing.
        Form6->FileListBox1->setCurrentRow(0);
        QTest::mouseClick(Form6->BitBtn2, Qt::LeftButton);
    };
    p.f.SpeedButton3->click();
    QCOMPARE(p.fields(), before);
    QVERIFY(p.h.platform.shown.isEmpty());
}

QTEST_MAIN(ParamsWindowTest)
#include "test_params_window.moc"
