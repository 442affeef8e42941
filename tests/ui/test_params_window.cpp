// SPDX-License-Identifier: GPL-3.0-or-later
// The "Save as ..." and "Open as ..." commands with their dialogs: the bytes written, the
// record buffer across uses, failures, the file list and applying a file's last record.
#include "filesizelimit.h"
#include "harness.h"
#include "testutils.h"
#include "ui/MainWindow.h"
#include "ui/OpenParametersDialog.h"
#include "ui/SaveParametersDialog.h"

#include <QDir>
#include <QTest>

using namespace tessaroo;
using namespace tessaroo::test;
using tessaroo::test::Harness;
using tessaroo::test::Sandbox;

namespace {

// The seven lines a save writes for a fresh window, each ended by CR LF, in the order fields()
// reads them: the model name, then the printed width, printed height, x1, y1, x2 and y2. It is 29
// bytes long.
const QByteArray kDefaultRecord = "CD\r\n2837\r\n2842\r\n4\r\n1\r\n4\r\n14\r\n";
// The message expected when the file that was double-clicked is no longer on disk.
const QString kCannotOpen = QStringLiteral("Je ne trouve pas le fichier\nil doit \u00eatre "
                                           "alt\u00e9r\u00e9 ou effac\u00e9.");
// The message expected when the double-click lands on no item.
const QString kNoSelection = QStringLiteral("Pas de fichier selectionn\u00e9");

// A harness whose program folder is a sandbox.
struct Program
{
    // Members are built in declaration order, so the sandbox exists before the harness, and f is
    // taken only after the harness is built; they are destroyed in the reverse order.
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    // Saves land in the sandbox, and the open dialog lists it, so every test starts from an empty
    // folder.
    Program() { f.label().setProgramDir(box.path()); }

    // "Save as ...", then OK with the given name typed, or Cancel without a name.
    void save(const std::optional<QString>& name)
    {
        // The lambda captures name by reference. That works only because the click below runs the
        // modal dialog to its end before save returns.
        h.platform.onModal = [&](QWidget&) {
            if (name) {
                controls(saveParametersDialog()).fileNameField->setText(*name);
                QTest::mouseClick(controls(saveParametersDialog()).okButton, Qt::LeftButton);
            } else {
                QTest::mouseClick(controls(saveParametersDialog()).cancelButton, Qt::LeftButton);
            }
            // Both OK and Cancel must close the dialog. A failed save closes it too, as the
            // failed-save test relies on.
            QVERIFY(!saveParametersDialog().isVisible());
        };
        controls(f).saveParametersButton->click();
        // Cleared so that a later dialog does not run a lambda whose captured references have gone
        // out of scope.
        h.platform.onModal = nullptr;
    }

    // "Open as ...", then a double-click on the named file (or on the empty list area).
    void open(const QString& name, const std::function<void()>& inside = {})
    {
        // As in save: the dialog runs inside the click, so name and inside are still alive while
        // it is open.
        h.platform.onModal = [&](QWidget&) {
            doubleClick(name);
            if (inside)
                inside();
        };
        controls(f).openParametersButton->click();
        // Cleared for the same reason as in save.
        h.platform.onModal = nullptr;
    }

    // Static, so it can be called again from inside an open() callback while the dialog is still
    // showing.
    static void doubleClick(const QString& name)
    {
        FileListBox* list = controls(openParametersDialog()).fileList;
        // The default point is two pixels in from the viewport's bottom-left corner. An empty name
        // keeps this point, and the tests use it as a click on no item.
        QPoint where(2, list->viewport()->height() - 2);
        // Matched against the list as it was filled when the dialog opened. A file deleted
        // afterwards can still be found and clicked.
        const auto items = list->findItems(name, Qt::MatchExactly);
        if (!name.isEmpty()) {
            // QVERIFY2 returns from doubleClick on failure, so no click happens when the name is
            // missing or listed twice.
            QVERIFY2(items.size() == 1, qPrintable(name));
            where = list->visualItemRect(items.first()).center();
        }
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
    }

    // The order matches the seven lines of a saved record, so the result can be compared straight
    // with a record's lines.
    QStringList fields() const
    {
        return {controls(f).modelList->currentText(),   controls(f).printedWidthField->text(),
                controls(f).printedHeightField->text(), controls(f).x1CmField->text(),
                controls(f).y1CmField->text(),          controls(f).x2CmField->text(),
                controls(f).y2CmField->text()};
    }

    // Also called after the dialog has closed. The list keeps the items of its last opening.
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < controls(openParametersDialog()).fileList->count(); ++i)
            names << controls(openParametersDialog()).fileList->item(i)->text();
        return names;
    }
};

// Going by the tests, index 2 is the model the save dialog titles "CD BOX - FRONT", and index 1 is
// the one saved as "CD BOX - BACK".
void selectModel(MainWindow& f, int index)
{
    f.chooseModel(LabelModel(index));
}

} // namespace

// Each name_data slot fills the rows that the slot of the same name without _data runs once per
// row.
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
    void cancelReadsNothing_data();
    void cancelReadsNothing();
};

// Cancelling the save dialog must still leave the current record in the buffer, and must write no
// file.
void ParamsWindowTest::saveDialogShowsTheFolderAndTheModel()
{
    Program p;
    selectModel(p.f, 2);
    p.h.platform.onModal = [&](QWidget& w) {
        QCOMPARE(&w, static_cast<QWidget*>(&saveParametersDialog()));
        QCOMPARE(w.windowTitle(), QStringLiteral("Save : CD BOX - FRONT"));
        QCOMPARE(w.size(), QSize(289, 167));
        QCOMPARE(controls(saveParametersDialog()).folderLabel->text(), p.box.path());
        QCOMPARE(
            controls(saveParametersDialog()).folderLabel->palette().color(QPalette::WindowText),
            QColor(Qt::blue));
        QCOMPARE(controls(saveParametersDialog()).nameCaption->text(),
                 QStringLiteral("Save as ..."));
        QCOMPARE(controls(saveParametersDialog()).pathCaption->text(), QStringLiteral("Path :"));
        QVERIFY(controls(saveParametersDialog()).pathCaption->font().underline());
        QCOMPARE(controls(saveParametersDialog()).descriptionLabel->text(),
                 QStringLiteral("Save your actual printing parameters. Save parameters for the "
                                "current model."));
        QCOMPARE(controls(saveParametersDialog()).okButton->text(), QStringLiteral("OK"));
        QCOMPARE(controls(saveParametersDialog()).cancelButton->text(), QStringLiteral("Cancel"));
        QVERIFY(controls(saveParametersDialog()).fileNameField->text().isEmpty());
        // The record is already in the buffer while the dialog shows, before OK or Cancel is
        // chosen.
        QCOMPARE(label().recordBuffer().size(), 7);
        QCOMPARE(label().recordBuffer().first(), QStringLiteral("CD BOX - FRONT"));
        QTest::mouseClick(controls(saveParametersDialog()).cancelButton, Qt::LeftButton);
    };
    controls(p.f).saveParametersButton->click();
    QCOMPARE(p.h.platform.modalWindows, QStringList{QStringLiteral("SaveParametersDialog")});
    // Hidden files are included, so that a file saved as ".clb" would also be caught.
    QCOMPARE(QDir(p.box.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void ParamsWindowTest::savesWriteTheWholeBuffer_data()
{
    QTest::addColumn<bool>("firstConfirmed");
    QTest::addColumn<bool>("secondSave");
    QTest::addColumn<QByteArray>("expected");
    // The second record after selecting index 1: the width changes with the model, the emptied
    // height is an empty line, and x1 is the typed "2,5".
    const QByteArray second = "CD BOX - BACK\r\n3570\r\n\r\n2,5\r\n1\r\n4\r\n14\r\n";
    QTest::newRow("one save") << true << false << kDefaultRecord;
    QTest::newRow("two saves") << true << true << kDefaultRecord + second;
    // Each opening of the save dialog appends a record, even when it is cancelled. So the later
    // confirmed save writes both records.
    QTest::newRow("cancelled, then confirmed") << false << true << kDefaultRecord + second;
}

void ParamsWindowTest::savesWriteTheWholeBuffer()
{
    QFETCH(bool, firstConfirmed);
    QFETCH(bool, secondSave);
    QFETCH(QByteArray, expected);
    Program p;
    const QString path = p.box.path(QStringLiteral("labels.clb"));
    // nullopt makes save click Cancel instead of typing a name.
    p.save(firstConfirmed ? std::optional(QStringLiteral("labels")) : std::nullopt);
    if (secondSave) {
        selectModel(p.f, 1);
        controls(p.f).printedHeightField->setText(QString()); // an empty field is an empty line
        controls(p.f).x1CmField->setText(QStringLiteral("2,5"));
        // The name typed at the first save is offered again.
        p.h.platform.onModal = [&](QWidget&) {
            QCOMPARE(controls(saveParametersDialog()).fileNameField->text(),
                     firstConfirmed ? QStringLiteral("labels") : QString());
            controls(saveParametersDialog()).fileNameField->setText(QStringLiteral("labels"));
            QTest::mouseClick(controls(saveParametersDialog()).okButton, Qt::LeftButton);
        };
        controls(p.f).saveParametersButton->click();
    }
    QCOMPARE(test::readAll(path), expected);
    // shown collects every message shown by the program. A good save shows none.
    QVERIFY(p.h.platform.shown.isEmpty());
}

void ParamsWindowTest::fileNameRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    // No trimming or check is done: an empty name gives ".clb", a slash reaches a subfolder, and
    // blanks stay.
    QTest::newRow("empty name") << QString() << QStringLiteral(".clb");
    QTest::newRow("subfolder") << QStringLiteral("sub/cd") << QStringLiteral("sub/cd.clb");
    QTest::newRow("blanks kept") << QStringLiteral(" a b ") << QStringLiteral(" a b .clb");
    // The 500 bytes written beforehand are replaced, not appended to: the file afterwards holds
    // only the 29-byte record.
    QTest::newRow("existing file replaced") << QStringLiteral("old") << QStringLiteral("old.clb");
}

void ParamsWindowTest::fileNameRules()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    Program p;
    QDir(p.box.path()).mkdir(QStringLiteral("sub"));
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
    // No partial file and no folder are left behind.
    QCOMPARE(QDir(p.box.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    // The failed save's record stays in the buffer and goes out with the next save.
    controls(p.f).y2CmField->setText(QStringLiteral("15"));
    // Two records go out: the failed save's record with 14, then the new one with y2 set to 15.
    p.save(QStringLiteral("cd"));
    QCOMPARE(test::readAll(p.box.path(QStringLiteral("cd.clb"))),
             kDefaultRecord + "CD\r\n2837\r\n2842\r\n4\r\n1\r\n4\r\n15\r\n");
}

void ParamsWindowTest::failedWriteLeavesTheOldFile()
{
    Program p;
    // Old content of 4000 bytes, which the failed write must leave intact.
    const QByteArray old(4000, 'o');
    const QString path = p.box.write(QStringLiteral("cd.clb"), old);
    // Forty lines of 40 characters, each written with CR LF, come to 1680 bytes. With the 29-byte
    // record added on top, the total is 1709 bytes, over the 1000-byte limit.
    for (int i = 0; i < 40; ++i)
        label().recordBuffer() << QString(40, QLatin1Char('x')); // enough bytes to pass the limit
    {
        // The limit holds only inside this block, so the reads that follow are not affected.
        test::FileSizeLimit limit(1000);
        p.save(QStringLiteral("cd"));
    }
    QCOMPARE(p.h.platform.errors.size(), 1);
    QVERIFY(p.h.platform.errors.first().startsWith(QStringLiteral("Cannot create file \"") + path));
    QCOMPARE(test::readAll(path), old);
    // No temporary or partial file is left next to the original.
    QCOMPARE(QDir(p.box.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("cd.clb")});
    // The 40 lines plus the 7 of the failed save's record: a failure keeps the buffer.
    QCOMPARE(label().recordBuffer().size(), 47);
}

// The list shows .clb files in any letter case, sorted without regard to case. Other extensions,
// ".clb.bak" and a folder named dir.clb are left out.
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
        QCOMPARE(&w, static_cast<QWidget*>(&openParametersDialog()));
        QCOMPARE(w.windowTitle(), QStringLiteral("Open as ..."));
        QCOMPARE(w.size(), QSize(275, 190));
        QCOMPARE(controls(openParametersDialog()).descriptionLabel->text(),
                 QStringLiteral("Load your printing parameters  for a model      ( Cd or Cd box "
                                "- front or Cd box - back) ..."));
        QCOMPARE(controls(openParametersDialog()).cancelButton->text(), QStringLiteral("Cancel"));
        QCOMPARE(controls(openParametersDialog()).fileList->directory(), p.box.path());
        // Only the first item's icon is checked, and it must not be null.
        QVERIFY(!controls(openParametersDialog()).fileList->item(0)->icon().isNull());
        QTest::mouseClick(controls(openParametersDialog()).cancelButton, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    };
    controls(p.f).openParametersButton->click();
    // The list is read after the dialog has closed.
    QCOMPARE(p.listed(), (QStringList{QStringLiteral("A.clb"), QStringLiteral("b.clb"),
                                      QStringLiteral("c.CLB")}));
    // A file saved meanwhile (an empty name saves ".clb") shows at the next opening; one
    // removed meanwhile is gone.
    p.save(QString());
    // The file is removed while no dialog is open. The next opening must reread the folder.
    QFile::remove(p.box.path(QStringLiteral("b.clb")));
    controls(p.f).openParametersButton->click();
    // ".clb" sorts first; "b.clb" has gone.
    QCOMPARE(p.listed(), (QStringList{QStringLiteral(".clb"), QStringLiteral("A.clb"),
                                      QStringLiteral("c.CLB")}));
    QCOMPARE(p.h.platform.modalWindows, (QStringList{QStringLiteral("OpenParametersDialog"),
                                                     QStringLiteral("SaveParametersDialog"),
                                                     QStringLiteral("OpenParametersDialog")}));
}

void ParamsWindowTest::noSelectionAndVanishedFileKeepTheDialogOpen()
{
    Program p;
    p.box.write(QStringLiteral("gone.clb"), "CD BOX - BACK\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    const QStringList before = p.fields();
    // The empty name clicks the empty area. The dialog must stay open with the no-selection
    // message.
    p.open(QString(), [&] {
        QCOMPARE(p.h.platform.messages, QStringList{kNoSelection});
        QVERIFY(openParametersDialog().isVisible());
        // The file stays in the list that is already shown, so the double-click reaches a file
        // that no longer exists.
        QFile::remove(p.box.path(QStringLiteral("gone.clb")));
        Program::doubleClick(QStringLiteral("gone.clb"));
        QCOMPARE(p.h.platform.messages, (QStringList{kNoSelection, kCannotOpen}));
        QVERIFY(openParametersDialog().isVisible());
    });
    // Neither failure changes a field. Both are messages, not errors.
    QCOMPARE(p.fields(), before);
    QVERIFY(p.h.platform.errors.isEmpty());
}

// The file is read in groups of seven lines, and the last group is applied. A short last group
// leaves its missing lines empty.
void ParamsWindowTest::openingAppliesTheLastRecord_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");
    const QByteArray back = "CD BOX - BACK\r\n3000\r\n2000\r\n2,5\r\n0\r\n3\r\n15\r\n";
    const QStringList unchanged = {"CD", "2837", "2842", "4", "1", "4", "14"};
    QTest::newRow("7 lines") << back
                             << QStringList{"CD BOX - BACK", "3000", "2000", "2,5", "0", "3", "15"};
    QTest::newRow("14 lines") << kDefaultRecord + back
                              << QStringList{
                                     "CD BOX - BACK", "3000", "2000", "2,5", "0", "3", "15"};
    // Nine lines: the last group holds only the model and the width, so the other five fields
    // become empty.
    QTest::newRow("9 lines") << back + "CD BOX - FRONT\r\n2900\r\n"
                             << QStringList{"CD BOX - FRONT", "2900", "", "", "", "", ""};
    // The empty fifteenth line starts a last group whose model is empty, and nothing is applied.
    QTest::newRow("trailing empty line") << back + "\r\n" << unchanged;
    QTest::newRow("LF line ends") << QByteArray(back).replace("\r\n", "\n") << unchanged;
    // The model line must match exactly, letter case and blanks included. The lower-case and
    // trailing-blank rows change nothing.
    QTest::newRow("lower case model")
        << QByteArray(back).replace("CD BOX - BACK", "cd box - back") << unchanged;
    QTest::newRow("trailing blank") << QByteArray(back).replace("BACK", "BACK ") << unchanged;
    // Reading stops at the 0x1A byte. The fourth line is cut to "2", and every line after it is
    // empty.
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
    QVERIFY(!openParametersDialog().isVisible());
    QCOMPARE(p.fields(), fields);
    QVERIFY(p.h.platform.shown.isEmpty());
    // Opening only reads the file; its bytes stay as they were.
    QCOMPARE(test::readAll(p.box.path(QStringLiteral("p.clb"))), bytes);
}

// A record that has been read is kept between openings. An empty file applies it again, undoing
// the edits made since.
void ParamsWindowTest::emptyFileAppliesThePreviousRecordAgain()
{
    Program p;
    p.box.write(QStringLiteral("empty.clb"), "");
    p.box.write(QStringLiteral("front.clb"), "CD BOX - FRONT\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    const QStringList start = p.fields();
    // Nothing has been read yet, so the empty file has no record to apply.
    p.open(QStringLiteral("empty.clb")); // nothing read before: nothing happens
    QCOMPARE(p.fields(), start);
    QVERIFY(!openParametersDialog().isVisible());
    p.open(QStringLiteral("front.clb"));
    selectModel(p.f, 0);
    controls(p.f).x1CmField->setText(QStringLiteral("9"));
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
    QVERIFY(!openParametersDialog().isVisible());
    QCOMPARE(p.h.platform.messages,
             QStringList{QStringLiteral("It is necessary to put a comma, not a point !")});
    QCOMPARE(p.fields(), (QStringList{"CD", "2837", "2842", "2,5", "0", "7", "9"}));
    // 2.5 × 4800 / 21 = 571.4, shown as 571; 7 × 4800 / 21 = 1600 exactly.
    QCOMPARE(controls(p.f).x1PixelsField->text(),
             QStringLiteral("571")); // 2,5 cm at 4800 / 21 pixels per cm
    QCOMPARE(controls(p.f).y1PixelsField->text(), QStringLiteral("0"));
    QCOMPARE(controls(p.f).x2PixelsField->text(), QStringLiteral("1600"));
    QCOMPARE(controls(p.f).y2PixelsField->text(), QStringLiteral("2053")); // 9 cm at 6774 / 29,7

    // A text that is no number stops each conversion run with an error; the run of every
    // later field reports it again, and the dialog still closes with all texts in place.
    p.h.platform.messages.clear();
    // "1-2" in y1 is not a number at all.
    p.box.write(QStringLiteral("q.clb"), "CD\r\n2837\r\n2842\r\n3\r\n1-2\r\n8\r\n10\r\n");
    p.open(QStringLiteral("q.clb"));
    QVERIFY(!openParametersDialog().isVisible());
    QCOMPARE(p.fields(), (QStringList{"CD", "2837", "2842", "3", "1-2", "8", "10"}));
    QCOMPARE(p.h.platform.errors,
             QStringList(3, QStringLiteral("Picture N°1, Y (cm): '1-2' is not a valid number")));
    // 3 × 4800 / 21 = 685.7, shown as 686.
    QCOMPARE(controls(p.f).x1PixelsField->text(), QStringLiteral("686"));
    QCOMPARE(controls(p.f).x2PixelsField->text(), QStringLiteral("1600"));

    // Zero bytes, which show as nothing, are shown by their codes.
    p.h.platform.errors.clear();
    // The length is given, so both zero bytes are kept. The 29 bytes end with the two zeros and CR
    // LF.
    p.box.write(QStringLiteral("z.clb"),
                QByteArray("CD\r\n2837\r\n2842\r\n3\r\n4\r\n5\r\n\0\0\r\n", 29));
    p.open(QStringLiteral("z.clb"));
    // Only one error, because y2 is the last field and no later run repeats it.
    QCOMPARE(p.h.platform.errors, QStringList{QStringLiteral(
                                      "Picture N°2, Y (cm): '\\x00\\x00' is not a valid number")});
}

void ParamsWindowTest::hugeBinaryFileIsReadWithoutTrouble()
{
    Program p;
    // 8 MiB of bytes that are mostly not text, built after the model line.
    QByteArray bytes(8 * 1024 * 1024, '\0');
    // A fixed seed, so every run builds the same bytes.
    quint32 state = 12345;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        // The top byte of the state is taken for each byte.
        c = char(state >> 24);
    }
    // Binary lines in a record whose model matches: every value goes in as it is.
    bytes.prepend("CD BOX - BACK\r\n");
    const QString path = p.box.write(QStringLiteral("big.clb"), bytes);
    p.open(QStringLiteral("big.clb"));
    QVERIFY(!openParametersDialog().isVisible());
    QCOMPARE(test::readAll(path), bytes);
    // Whatever the last group held, the dialog closed and the program is still usable.
    p.box.write(QStringLiteral("z.clb"), "CD\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    // A normal file read afterwards must still apply all seven fields.
    p.open(QStringLiteral("z.clb"));
    QCOMPARE(p.fields(), (QStringList{"CD", "1", "2", "3", "4", "5", "6"}));
}

// Saving and then reopening must bring back the model, all six texts and the pixel positions
// derived from them.
void ParamsWindowTest::roundTripRestoresEveryField()
{
    Program p;
    selectModel(p.f, 2);
    controls(p.f).printedWidthField->setText(QStringLiteral("2901"));
    controls(p.f).printedHeightField->setText(QStringLiteral("2799"));
    controls(p.f).x1CmField->setText(QStringLiteral("3,5"));
    controls(p.f).y1CmField->setText(QStringLiteral("0,25"));
    controls(p.f).x2CmField->setText(QStringLiteral("5"));
    controls(p.f).y2CmField->setText(QStringLiteral("15,5"));
    const QStringList saved = p.fields();
    const QStringList pixels = {
        controls(p.f).x1PixelsField->text(), controls(p.f).y1PixelsField->text(),
        controls(p.f).x2PixelsField->text(), controls(p.f).y2PixelsField->text()};
    p.save(QStringLiteral("front"));

    // Every field is changed before reopening, so equality can only come from the file.
    selectModel(p.f, 1);
    for (ReportingLineEdit* e : {controls(p.f).printedWidthField, controls(p.f).printedHeightField,
                                 controls(p.f).x1CmField, controls(p.f).y1CmField,
                                 controls(p.f).x2CmField, controls(p.f).y2CmField})
        e->setText(QStringLiteral("1"));
    p.open(QStringLiteral("front.clb"));
    QCOMPARE(p.fields(), saved);
    QCOMPARE(
        (QStringList{controls(p.f).x1PixelsField->text(), controls(p.f).y1PixelsField->text(),
                     controls(p.f).x2PixelsField->text(), controls(p.f).y2PixelsField->text()}),
        pixels);
    // The status bar and picture 1's panel of the front model show which model and picture are
    // current after the file is applied.
    QCOMPARE(controls(p.f).statusBar->panelText(0), QStringLiteral("Image 1"));
    QVERIFY(!slotPanel(LabelModel::BoxFront, 1)->isHidden());
    QVERIFY(p.h.platform.shown.isEmpty());
}

// The two ways of closing the open dialog without choosing a file.
void ParamsWindowTest::cancelReadsNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel clicked") << false;
    QTest::newRow("Escape in the file list") << true;
}

void ParamsWindowTest::cancelReadsNothing()
{
    QFETCH(bool, escape);
    Program p;
    p.box.write(QStringLiteral("p.clb"), "CD BOX - BACK\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    const QStringList before = p.fields();
    bool visibleAfter = true;
    p.h.platform.onModal = [&](QWidget&) {
        // A row is selected first, so even a closing that follows a selection reads nothing.
        controls(openParametersDialog()).fileList->setCurrentRow(0);
        if (escape)
            QTest::keyClick(controls(openParametersDialog()).fileList, Qt::Key_Escape);
        else
            QTest::mouseClick(controls(openParametersDialog()).cancelButton, Qt::LeftButton);
        // Taken inside the callback, while the click that opened the dialog has not yet returned.
        visibleAfter = openParametersDialog().isVisible();
    };
    controls(p.f).openParametersButton->click();
    QVERIFY(!visibleAfter);
    QCOMPARE(p.fields(), before);
    QVERIFY(p.h.platform.shown.isEmpty());
}

// Builds the test program that runs every private slot of ParamsWindowTest in turn.
QTEST_MAIN(ParamsWindowTest)
#include "test_params_window.moc"
