// SPDX-License-Identifier: GPL-3.0-or-later
// The converter command of the main window: its two dialogs, the order of its steps and what
// each failure shows and leaves on disk.
#include "harness.h"
#include "picture_makers.h"
#include "testutils.h"
#include "ui/MainWindow.h"

#include <QDir>
#include <QTest>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// The "BMP" format is forced so the file's bytes, not its name, decide how it is read; that is
// what lets "label.png.bmp" and "bmp/label" be checked alike. A missing or unreadable file gives a
// null image whose size is 0x0, so the size comparisons fail rather than pass.
QImage readBmp(const QString& path)
{
    return QImage(path, "BMP");
}

// Lists plain and hidden files, sorted by name, so any leftover or temporary file written beside
// the output shows up in the comparisons. Folders such as "jpg" or "bmp" are not listed.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Each test queues answers in `fileAnswers`, which the dialogs take in order: first the open
// dialog, then the save dialog. `std::nullopt` stands for a cancelled dialog, and a dialog left
// with no answer is cancelled too.
class ConverterWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void convertsThroughBothDialogs();
    void cancelledOpenDialogDoesNothing();
    void pathWithoutJpgIsRefused_data();
    void pathWithoutJpgIsRefused();
    void fileThatIsNoJpegFailsBeforeTheSaveDialog();
    void emptyFileFailsAfterTheSaveDialog();
    void cancelledSaveDialogWritesNothing();
    void saveNameRules_data();
    void saveNameRules();
    void existingFileIsReplaced();
};

void ConverterWindowTest::convertsThroughBothDialogs()
{
    Sandbox box;
    Harness h;
    // The capital ".JPG" checks that the name test ignores letter case. The 33x21 pattern must
    // come back with the same size in the written BMP.
    const QString jpeg = box.write(QStringLiteral("Photo.JPG"), makeJpeg(testPattern(33, 21)));
    // "label" has no extension, so ".bmp" is expected to be added to it, as the `saveNameRules`
    // rows also show.
    h.platform.fileAnswers = {jpeg, box.path(QStringLiteral("label"))};
    controls(mainWindow()).converterButton->click();
    // A successful conversion shows no message at all.
    QVERIFY(h.platform.shown.isEmpty());
    QCOMPARE(h.platform.fileRequests.size(), size_t(2));
    const FileDialogRequest& open = h.platform.fileRequests[0];
    QCOMPARE(open.kind, FileDialogRequest::Kind::OpenPicture);
    QCOMPARE(open.filters, QStringList{QStringLiteral("Jpg (*.jpg)")});
    const FileDialogRequest& save = h.platform.fileRequests[1];
    QCOMPARE(save.kind, FileDialogRequest::Kind::Save);
    // The save dialog is asked with an empty title, and its one filter starts with "BMP file".
    QVERIFY(save.title.isEmpty());
    QCOMPARE(save.filters.size(), 1);
    QVERIFY(save.filters.first().startsWith(QLatin1String("BMP file")));
    const QImage written = readBmp(box.path(QStringLiteral("label.bmp")));
    QCOMPARE(written.size(), QSize(33, 21));
    QCOMPARE(written.depth(), 32); // Qt's reading of a 24-bit file
    // Converting puts nothing into a slot.
    QVERIFY(mainWindow().label().slot(LabelModel::Cd, 1).fileName.isEmpty());
    QVERIFY(slotView(LabelModel::Cd, 1)->picture().isEmpty());
}

void ConverterWindowTest::cancelledOpenDialogDoesNothing()
{
    Harness h;
    // No answers are queued, so the open dialog is cancelled: exactly one request, and nothing
    // shown.
    controls(mainWindow()).converterButton->click();
    QCOMPARE(h.platform.fileRequests.size(), size_t(1));
    QVERIFY(h.platform.shown.isEmpty());
}

void ConverterWindowTest::pathWithoutJpgIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow(".jpeg") << QStringLiteral("photos/photo.jpeg") << false;
    QTest::newRow(".png") << QStringLiteral("photos/photo.png") << false;
    QTest::newRow(".jpeg in a jpg folder") << QStringLiteral("JPG/photo.jpeg") << true;
}

void ConverterWindowTest::pathWithoutJpgIsRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    Sandbox box;
    Harness h;
    const QString path = box.write(name, makeJpeg(testPattern(4, 4)));
    // The save dialog is answered as cancelled. An accepted path therefore reaches a second
    // request and stops there, without writing anything.
    h.platform.fileAnswers = {path, std::nullopt};
    controls(mainWindow()).converterButton->click();
    if (accepted) {
        QVERIFY(h.platform.shown.isEmpty());
        QCOMPARE(h.platform.fileRequests.size(), size_t(2));
    } else {
        // A refusal is a plain message, not an error, and the save dialog is never asked.
        QCOMPARE(h.platform.messages, QStringList{QStringLiteral("You must choose a JPG file")});
        QVERIFY(h.platform.errors.isEmpty());
        QCOMPARE(h.platform.fileRequests.size(), size_t(1));
    }
}

void ConverterWindowTest::fileThatIsNoJpegFailsBeforeTheSaveDialog()
{
    Sandbox box;
    Harness h;
    // A PNG in a folder named jpg passes the name test, then the decoder refuses it.
    const QString png = box.path(QStringLiteral("jpg/picture.png"));
    QDir().mkpath(box.path(QStringLiteral("jpg")));
    QVERIFY(testPattern(8, 8).save(png, "PNG"));
    h.platform.fileAnswers = {png, box.path(QStringLiteral("out.bmp"))};
    controls(mainWindow()).converterButton->click();
    // Decoding happens before the save dialog. Only one request is made, and out.bmp is never
    // created even though an answer for it was queued.
    QCOMPARE(h.platform.fileRequests.size(), size_t(1));
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY2(h.platform.errors.first().contains(QLatin1String("JPEG error 53: Not a JPEG file")),
             qPrintable(h.platform.errors.first()));
    QVERIFY(h.platform.messages.isEmpty());
    QVERIFY(!QFile::exists(box.path(QStringLiteral("out.bmp"))));
}

void ConverterWindowTest::emptyFileFailsAfterTheSaveDialog()
{
    Sandbox box;
    Harness h;
    // An empty file gets past the first checks and fails only after the save dialog. The folder
    // must still hold only the input, with no partial output left behind.
    const QString empty = box.write(QStringLiteral("empty.jpg"), QByteArray());
    h.platform.fileAnswers = {empty, box.path(QStringLiteral("out.bmp"))};
    controls(mainWindow()).converterButton->click();
    QCOMPARE(h.platform.fileRequests.size(), size_t(2));
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY2(h.platform.errors.first().contains(QLatin1String("Empty input file")),
             qPrintable(h.platform.errors.first()));
    QCOMPARE(filesIn(box.path()), QStringList{QStringLiteral("empty.jpg")});
}

void ConverterWindowTest::cancelledSaveDialogWritesNothing()
{
    Sandbox box;
    Harness h;
    h.platform.fileAnswers = {box.write(QStringLiteral("a.jpg"), makeJpeg(testPattern(4, 4))),
                              std::nullopt};
    // Both dialogs are asked, but the cancelled save writes nothing, and no message is shown for
    // the cancel.
    controls(mainWindow()).converterButton->click();
    QCOMPARE(h.platform.fileRequests.size(), size_t(2));
    QVERIFY(h.platform.shown.isEmpty());
    QCOMPARE(filesIn(box.path()), QStringList{QStringLiteral("a.jpg")});
}

void ConverterWindowTest::saveNameRules_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << QStringLiteral("label") << QStringLiteral("label.bmp");
    QTest::newRow("capital BMP") << QStringLiteral("LABEL.BMP") << QStringLiteral("LABEL.BMP");
    QTest::newRow("other extension")
        << QStringLiteral("label.png") << QStringLiteral("label.png.bmp");
    QTest::newRow("folder named bmp") << QStringLiteral("bmp/label") << QStringLiteral("bmp/label");
}

void ConverterWindowTest::saveNameRules()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Sandbox box;
    Harness h;
    // The "bmp" folder must exist so the last row has somewhere to write. The other rows do not
    // use it.
    QDir().mkpath(box.path(QStringLiteral("bmp")));
    h.platform.fileAnswers = {box.write(QStringLiteral("a.jpg"), makeJpeg(testPattern(6, 7))),
                              box.path(chosen)};
    controls(mainWindow()).converterButton->click();
    QVERIFY(h.platform.shown.isEmpty());
    // Reading the file back as BMP at 6x7 proves its content is a BMP whatever name it was given.
    QCOMPARE(readBmp(box.path(written)).size(), QSize(6, 7));
}

void ConverterWindowTest::existingFileIsReplaced()
{
    Sandbox box;
    Harness h;
    // The target holds three bytes that are not a BMP. Reading back 9x4 proves it was overwritten.
    const QString target = box.write(QStringLiteral("out.bmp"), QByteArray("old"));
    h.platform.fileAnswers = {box.write(QStringLiteral("a.jpg"), makeJpeg(testPattern(9, 4))),
                              target};
    controls(mainWindow()).converterButton->click();
    // The file is replaced without any question, and the folder listing shows no backup or
    // temporary copy left beside it.
    QVERIFY(h.platform.shown.isEmpty());
    QCOMPARE(readBmp(target).size(), QSize(9, 4));
    QCOMPARE(filesIn(box.path()),
             (QStringList{QStringLiteral("a.jpg"), QStringLiteral("out.bmp")}));
}

QTEST_MAIN(ConverterWindowTest)
#include "test_converter_window.moc"
