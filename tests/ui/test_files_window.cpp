// SPDX-License-Identifier: GPL-3.0-or-later
// Files brought to the main window from outside its dialogs: dropped from a file manager on
// the window, or named on the command line. They take the same path as the open dialogs.
#include "harness.h"
#include "picture_makers.h"
#include "testutils.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// The message shown when a parameter file cannot be opened, compared character for character.
const QString kCannotOpen = QStringLiteral("Je ne trouve pas le fichier\nil doit \u00eatre "
                                           "alt\u00e9r\u00e9 ou effac\u00e9.");
// A parameter file record: lines ending in CRLF, the model name, then the six values that `fields`
// returns after it, in the same order. The "2,5" uses a comma as its decimal mark.
const QByteArray kFrontRecord = "CD BOX - FRONT\r\n3000\r\n2000\r\n2,5\r\n1\r\n3\r\n15\r\n";

QByteArray fixture(const char* name)
{
    // Reads a stored test picture from the data folder's "pictures" subfolder.
    return readAll(dataPath(QStringLiteral("pictures/") + QLatin1String(name)));
}

QByteArray bmpOf(int width, int height, QRgb color)
{
    // Every pixel uses palette index 0, so the whole picture is the one given colour. There are
    // `height` rows of `width` pixels.
    std::vector<std::vector<int>> indices(size_t(height), std::vector<int>(size_t(width), 0));
    return makeBmp(BmpVariant::Bpp24, indices, {color});
}

// Records which of the three drag events the target accepted, so a test can tell a refused enter
// from a refused drop. `action` stays IgnoreAction when the drag never reached the drop.
struct DropResult
{
    bool entered = false, moved = false, dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// A drag from a file manager over a point of the window (window coordinates), released there.
// The events go where Qt sends them: to the widget under the point, or the nearest of its
// parents that takes drops. The file manager proposes a move, as it does for a plain drag.
DropResult dropOn(QWidget& window, QPoint at, QMimeData* data)
{
    // `childAt` gives the deepest widget under the point. Where there is none, the point is on the
    // window itself.
    QWidget* target = window.childAt(at);
    if (!target)
        target = &window;
    while (target && !target->acceptDrops())
        target = target->parentWidget();
    DropResult result;
    // Nothing on the way up takes drops, so none of the events are sent and every flag stays
    // false.
    if (!target)
        return result;
    const QPoint local = target->mapFrom(&window, at);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(local, offered, data, Qt::LeftButton, {});
    enter.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(target, &enter);
    result.entered = enter.isAccepted();
    // Qt sends no move or drop after a refused enter, so the helper stops here too.
    if (!result.entered)
        return result;
    QDragMoveEvent move(local, offered, data, Qt::LeftButton, {});
    move.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(target, &move);
    result.moved = move.isAccepted();
    // The drop is sent even when the move was refused, so `dropped` reflects only what the target
    // did with the drop itself.
    QDropEvent drop(QPointF(local), offered, data, Qt::LeftButton, {});
    drop.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(target, &drop);
    result.dropped = drop.isAccepted();
    // The action the target settled on, read back after the drop. The picture tests expect
    // CopyAction here in place of the proposed MoveAction.
    result.action = drop.dropAction();
    // The dropped file is opened once the drag has ended.
    QCoreApplication::processEvents();
    return result;
}

QMimeData* filesData(const QStringList& paths)
{
    // The caller owns the returned data; every test here holds it in a `unique_ptr`.
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    // File managers add the addresses as text too; text fields would take that.
    data->setText(urls.isEmpty() ? QString() : urls.first().toString());
    return data;
}

DropResult dropFile(QWidget& window, QPoint at, const QString& path)
{
    // The data is owned here for one drag and freed when the drag returns.
    std::unique_ptr<QMimeData> data(filesData({path}));
    return dropOn(window, at, data.get());
}

QPoint centreOf(MainWindow& f, QWidget* widget)
{
    // The centre of the widget in window coordinates, which is what `dropOn` expects.
    return widget->mapTo(&f, widget->rect().center());
}

void selectModel(MainWindow& f, int index)
{
    // The int is cast straight to LabelModel. The data rows use 0 for CD, 1 for box back and 2 for
    // box front, matching the order of the loop in the first drop test.
    f.chooseModel(LabelModel(index));
}

QStringList fields(MainWindow& f)
{
    // The model and the six values a parameter file sets, as the fields show them, in the file's
    // own order.
    return {controls(f).modelList->currentText(),   controls(f).printedWidthField->text(),
            controls(f).printedHeightField->text(), controls(f).x1CmField->text(),
            controls(f).y1CmField->text(),          controls(f).x2CmField->text(),
            controls(f).y2CmField->text()};
}

} // namespace

// Each test builds its own Sandbox for files and its own Harness that records dialogs and
// messages. The tests then check the label's slots and fields against what was dropped or named.
class FilesWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void pictureDroppedOnThePictureAreaLoadsIntoTheSlotShown_data();
    void pictureDroppedOnThePictureAreaLoadsIntoTheSlotShown();
    void droppedPictureFailsAsTheDialogsChoiceDoes_data();
    void droppedPictureFailsAsTheDialogsChoiceDoes();
    void picturesLandOnlyOnThePictureArea();
    void parameterFileDroppedAnywhereOpensAsOpenAsDoes();
    void otherDragsAreNotTaken();
    void nothingLandsWhileADialogHoldsTheProgram();
    void commandLineFillsPictures1And2AfterTheParameterFile();
    void commandLineReportsEachFailureAndLoadsTheRest();
    void commandLineNamesThePicturesBeyondTwoInOneMessage();
    void commandLineRefusesAHugeParameterFileUnread();
    void parameterFileWaitsForALatePrinterAnswer_data();
    void parameterFileWaitsForALatePrinterAnswer();
};

void FilesWindowTest::pictureDroppedOnThePictureAreaLoadsIntoTheSlotShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("picture");
    QTest::addColumn<QSize>("size");
    QTest::newRow("BMP, CD 1") << "a.bmp" << bmpOf(3, 2, qRgb(1, 2, 3)) << 0 << 1 << QSize(3, 2);
    QTest::newRow("PNG, CD 2") << "b.png" << fixture("quadrants.png") << 0 << 2 << QSize(40, 30);
    QTest::newRow("TIFF, back 1") << "c.tiff" << fixture("quadrants.tif") << 1 << 1
                                  << QSize(40, 30);
    QTest::newRow("WebP, back 2") << "d.webp" << fixture("quadrants.webp") << 1 << 2
                                  << QSize(40, 30);
    QTest::newRow("JPEG, front 2")
        << "e.jpg" << makeJpeg(testPattern(5, 7)) << 2 << 2 << QSize(5, 7);
}

void FilesWindowTest::pictureDroppedOnThePictureAreaLoadsIntoTheSlotShown()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(int, model);
    QFETCH(int, picture);
    QFETCH(QSize, size);
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    selectModel(f, model);
    // Picture 2 is switched to first, so that its view is the one under the drop point.
    if (picture == 2)
        controls(f).picture2Button->click();
    const QString path = box.write(name, data);
    const LabelModel labelModel = LabelModel(model);
    const DropResult result = dropFile(f, centreOf(f, slotView(labelModel, picture)), path);
    QVERIFY(result.entered && result.moved && result.dropped);
    // Always a copy: a move would have the file manager delete the file.
    QCOMPARE(result.action, Qt::CopyAction);
    // The file is still where it was after the drop.
    QVERIFY(QFile::exists(path));
    QCOMPARE(f.label().slot(labelModel, picture).fileName, path);
    QCOMPARE(slotView(labelModel, picture)->picture().size(), size);
    // No dialog was asked, no other slot was touched.
    QVERIFY(h.platform.fileRequests.empty());
    // Every one of the six slots other than the target must still be empty.
    for (LabelModel m : {LabelModel::Cd, LabelModel::BoxBack, LabelModel::BoxFront})
        for (int p : {1, 2})
            if (m != labelModel || p != picture)
                QVERIFY(f.label().slot(m, p).fileName.isEmpty());
    QVERIFY(h.platform.shown.isEmpty());
}

void FilesWindowTest::droppedPictureFailsAsTheDialogsChoiceDoes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("damaged PNG") << "bad.png" << truncated(fixture("quadrants.png"), 0.5);
    QTest::newRow("damaged TIFF") << "bad.tif" << truncated(fixture("quadrants.tif"), 0.5);
    QTest::newRow("damaged WebP") << "bad.webp" << truncated(fixture("quadrants.webp"), 0.5);
    QTest::newRow("BMP named .png") << "bmp.png" << bmpOf(2, 2, 0);
    QTest::newRow("missing file") << "" << QByteArray();
}

void FilesWindowTest::droppedPictureFailsAsTheDialogsChoiceDoes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const QString good = box.write(QStringLiteral("good.bmp"), bmpOf(6, 5, qRgb(9, 9, 9)));
    // For the missing-file row, "gone.png" is only a path and is never created.
    const QString bad =
        name.isEmpty() ? box.path(QStringLiteral("gone.png")) : box.write(name, data);
    // The dialog's message for the file, then the same file dropped.
    h.platform.fileAnswers = {good, bad};
    // The first click loads the good file. The second click tries the bad one, which must fail and
    // leave the good one in place.
    emit slotView(LabelModel::Cd, 1)->clicked();
    emit slotView(LabelModel::Cd, 1)->clicked();
    QCOMPARE(h.platform.errors.size(), 1);
    const QString dialogsMessage = h.platform.errors.first();
    // The dialog's error names the failing file, which is what makes it comparable with the
    // drop's.
    QVERIFY(dialogsMessage.contains(bad));
    const DropResult result = dropFile(f, centreOf(f, slotView(LabelModel::Cd, 1)), bad);
    QVERIFY(result.dropped);
    // The drop gives the very same message again, with nothing added to it.
    QCOMPARE(h.platform.errors, (QStringList{dialogsMessage, dialogsMessage}));
    QCOMPARE(f.label().slot(LabelModel::Cd, 1).fileName, good);
    QCOMPARE(slotView(LabelModel::Cd, 1)->picture().size(), QSize(6, 5));
}

void FilesWindowTest::picturesLandOnlyOnThePictureArea()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const QString path = box.write(QStringLiteral("p.png"), fixture("quadrants.png"));
    const QString x1 = controls(f).x1CmField->text();
    // Places outside the picture area, each tried in turn with the same PNG. Their object names
    // identify a failure.
    for (QWidget* elsewhere : std::initializer_list<QWidget*>{
             controls(f).toolbar, controls(f).printButton, controls(f).settingsPanel,
             controls(f).x1CmField, controls(f).rulerPanel}) {
        const DropResult result = dropFile(f, centreOf(f, elsewhere), path);
        QVERIFY2(!result.dropped, qPrintable(elsewhere->objectName()));
    }
    // A text field is not given the file's address either.
    QCOMPARE(controls(f).x1CmField->text(), x1);
    QVERIFY(f.label().slot(LabelModel::Cd, 1).fileName.isEmpty());
    // Carried on to the picture area, the same drag lands; the switches are part of it.
    QVERIFY(dropFile(f, centreOf(f, controls(f).picture2Button), path).dropped);
    QCOMPARE(f.label().slot(LabelModel::Cd, 1).fileName, path);
    QVERIFY(h.platform.shown.isEmpty());
}

void FilesWindowTest::parameterFileDroppedAnywhereOpensAsOpenAsDoes()
{
    Sandbox program, elsewhere;
    Harness h;
    MainWindow& f = mainWindow();
    // The program folder is a different sandbox, so the dropped files come from a folder the
    // program does not know.
    f.label().setProgramDir(program.path());
    // From a folder of its own, not the program's; the letter case of the extension is free.
    const QString front = elsewhere.write(QStringLiteral("front.clb"), kFrontRecord);
    const QString back = elsewhere.write(QStringLiteral("BACK.CLB"),
                                         "CD BOX - BACK\r\n2900\r\n2800\r\n1\r\n2\r\n3\r\n4\r\n");
    const QStringList frontFields = {"CD BOX - FRONT", "3000", "2000", "2,5", "1", "3", "15"};
    const QStringList backFields = {"CD BOX - BACK", "2900", "2800", "1", "2", "3", "4"};
    // The files are dropped on several places, including a picture area and the model list. Front
    // and back alternate so that each drop visibly changes all the fields.
    for (QWidget* where : std::initializer_list<QWidget*>{
             controls(f).toolbar, controls(f).x1CmField, slotView(LabelModel::Cd, 1),
             controls(f).settingsPanel, controls(f).modelList}) {
        const QString name = where->objectName();
        QVERIFY2(dropFile(f, centreOf(f, where), front).dropped, qPrintable(name));
        QCOMPARE(fields(f), frontFields);
        // Dropping the front record switches the model to box front.
        QCOMPARE(f.label().model(), LabelModel::BoxFront);
        QVERIFY2(dropFile(f, centreOf(f, where), back).dropped, qPrintable(name));
        QCOMPARE(fields(f), backFields);
    }
    // The positions went through their conversion, as when the dialog opens a file.
    QVERIFY(!controls(f).x1PixelsField->text().isEmpty());
    // The drop applies the file directly; the open dialog is never shown.
    QVERIFY(!openParametersDialog().isVisible());
    QVERIFY(h.platform.shown.isEmpty());
    // A file gone by the time it is dropped: the dialog's message, nothing changed.
    QFile::remove(front);
    QVERIFY(dropFile(f, centreOf(f, controls(f).toolbar), front).dropped);
    QCOMPARE(h.platform.messages, QStringList{kCannotOpen});
    QCOMPARE(fields(f), backFields);
}

void FilesWindowTest::otherDragsAreNotTaken()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const QString png = box.write(QStringLiteral("a.png"), fixture("quadrants.png"));
    const QString bmp = box.write(QStringLiteral("b.bmp"), bmpOf(2, 2, 0));
    const QString gif = box.write(QStringLiteral("c.gif"), fixture("quadrants.png"));
    const QPoint area = centreOf(f, slotView(LabelModel::Cd, 1));
    // Two files in one drag are refused, even though both are pictures.
    std::unique_ptr<QMimeData> two(filesData({png, bmp}));
    QVERIFY(!dropOn(f, area, two.get()).dropped);
    // The content is a PNG, but the ".gif" name alone is enough to refuse it.
    std::unique_ptr<QMimeData> unknown(filesData({gif}));
    QVERIFY(!dropOn(f, area, unknown.get()).dropped);
    // A web address is refused; it is not a local file.
    std::unique_ptr<QMimeData> remote(new QMimeData);
    remote->setUrls({QUrl(QStringLiteral("https://example.invalid/a.png"))});
    QVERIFY(!dropOn(f, area, remote.get()).dropped);
    // A path given only as text, with no address, is refused as well.
    std::unique_ptr<QMimeData> text(new QMimeData);
    text->setText(png);
    QVERIFY(!dropOn(f, area, text.get()).dropped);
    QVERIFY(f.label().slot(LabelModel::Cd, 1).fileName.isEmpty());
    QVERIFY(h.platform.shown.isEmpty());
    // Text dragged onto a field is still the field's.
    std::unique_ptr<QMimeData> digit(new QMimeData);
    digit->setText(QStringLiteral("1"));
    const QString before = controls(f).x1CmField->text();
    // The field takes the text drop and grows by one character, the dropped "1".
    QVERIFY(dropOn(f, centreOf(f, controls(f).x1CmField), digit.get()).dropped);
    QCOMPARE(controls(f).x1CmField->text().size(), before.size() + 1);
}

void FilesWindowTest::nothingLandsWhileADialogHoldsTheProgram()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const QString png = box.write(QStringLiteral("a.png"), fixture("quadrants.png"));
    const QString params = box.write(QStringLiteral("front.clb"), kFrontRecord);
    // An application-modal dialog is open, so both a picture drop and a parameter file drop must
    // be refused.
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QVERIFY(QApplication::activeModalWidget());
    QVERIFY(!dropFile(f, centreOf(f, slotView(LabelModel::Cd, 1)), png).dropped);
    QVERIFY(!dropFile(f, centreOf(f, controls(f).toolbar), params).dropped);
    QVERIFY(f.label().slot(LabelModel::Cd, 1).fileName.isEmpty());
    QCOMPARE(f.label().model(), LabelModel::Cd);
    dialog.hide();
    // Once the dialog is hidden, the same picture drop lands.
    QVERIFY(dropFile(f, centreOf(f, slotView(LabelModel::Cd, 1)), png).dropped);
    QCOMPARE(f.label().slot(LabelModel::Cd, 1).fileName, png);
}

void FilesWindowTest::commandLineFillsPictures1And2AfterTheParameterFile()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    box.write(QStringLiteral("first.png"), fixture("quadrants.png"));
    const QString second = box.write(QStringLiteral("second.webp"), fixture("quadrants.webp"));
    const QString params = box.write(QStringLiteral("front.clb"), kFrontRecord);
    // Relative names are the starting folder's; the slot keeps the full path.
    const QString start = QDir::currentPath();
    QDir::setCurrent(box.path());
    // The parameter file comes last in the list, yet it is applied first. The model becomes box
    // front, and the two pictures fill that model's slots 1 and 2, not the CD's.
    f.openFiles({QStringLiteral("first.png"), second, QStringLiteral("front.clb")});
    QDir::setCurrent(start);
    QCOMPARE(f.label().model(), LabelModel::BoxFront);
    QCOMPARE(fields(f).first(), QStringLiteral("CD BOX - FRONT"));
    QCOMPARE(f.label().slot(LabelModel::BoxFront, 1).fileName,
             QFileInfo(box.path(QStringLiteral("first.png"))).absoluteFilePath());
    QCOMPARE(f.label().slot(LabelModel::BoxFront, 2).fileName, second);
    QCOMPARE(slotView(LabelModel::BoxFront, 2)->picture().size(), QSize(40, 30));
    QVERIFY(f.label().slot(LabelModel::Cd, 1).fileName.isEmpty());
    QVERIFY(h.platform.shown.isEmpty());
    // Opening the parameter file leaves it on disk.
    QVERIFY(QFile::exists(params));
}

void FilesWindowTest::commandLineReportsEachFailureAndLoadsTheRest()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const QString bad =
        box.write(QStringLiteral("bad.tif"), truncated(fixture("quadrants.tif"), 0.4));
    const QString good = box.write(QStringLiteral("good.tiff"), fixture("two-pages.tif"));
    const QString third = box.write(QStringLiteral("third.bmp"), bmpOf(2, 2, 0));
    const QString gone = box.path(QStringLiteral("gone.clb"));
    // The order matters. The missing parameter file leaves the model on CD; the damaged TIFF
    // leaves picture 1 empty; the two-page TIFF takes picture 2; "third.bmp" then has no slot
    // left.
    f.openFiles({gone, bad, good, third});
    // The model stays "CD"; the damaged file keeps picture 1 empty, the next file is picture 2
    // and one more has no place.
    QCOMPARE(f.label().model(), LabelModel::Cd);
    QVERIFY(f.label().slot(LabelModel::Cd, 1).fileName.isEmpty());
    QCOMPARE(f.label().slot(LabelModel::Cd, 2).fileName, good);
    QCOMPARE(h.platform.messages, QStringList{kCannotOpen});
    QCOMPARE(h.platform.errors.size(), 2);
    // The first error names the damaged file and says the problem is with a TIFF.
    QVERIFY2(h.platform.errors.at(0).contains(bad) && h.platform.errors.at(0).contains("TIFF"),
             qPrintable(h.platform.errors.at(0)));
    // The second error is for the file with no slot left, and names it.
    QVERIFY2(h.platform.errors.at(1).contains(third), qPrintable(h.platform.errors.at(1)));
}

// Six pictures: the first two load, the other four are named in one message, not one each.
void FilesWindowTest::commandLineNamesThePicturesBeyondTwoInOneMessage()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    QStringList six;
    // Each file gets its own colour, so the six are distinct files.
    for (int i = 1; i <= 6; ++i)
        six << box.write(QStringLiteral("p%1.bmp").arg(i), bmpOf(2, 2, qRgb(i, 0, 0)));
    f.openFiles(six);
    QCOMPARE(f.label().slot(LabelModel::Cd, 1).fileName, six[0]);
    QCOMPARE(f.label().slot(LabelModel::Cd, 2).fileName, six[1]);
    // All four extra names go in one message, each in quotes, with "and" before the last.
    QCOMPARE(h.platform.shown,
             QStringList{QStringLiteral("A label holds two pictures: \"%1\", \"%2\", \"%3\" and "
                                        "\"%4\" are not loaded.")
                             .arg(six[2], six[3], six[4], six[5])});
    h.platform.shown.clear();
    // With three files, the single extra name gets the singular wording.
    f.openFiles(six.mid(0, 3));
    QCOMPARE(h.platform.shown,
             QStringList{
                 QStringLiteral("A label holds two pictures: \"%1\" is not loaded.").arg(six[2])});
}

// A 20 GB parameter file (sparse: it takes no room) is refused from its size, naming it, with
// nothing read and nothing changed; the pictures named with it still load.
void FilesWindowTest::commandLineRefusesAHugeParameterFileUnread()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const QString huge = box.write(QStringLiteral("huge.clb"), kFrontRecord);
    QFile file(huge);
    // 20 << 30 is 21474836480 bytes. Divided by 1 << 20 that gives the 20480 MB reported in the
    // message.
    QVERIFY(file.resize(qint64(20) << 30));
    const QString picture = box.write(QStringLiteral("p.bmp"), bmpOf(2, 2, 0));
    f.openFiles({huge, picture});
    QCOMPARE(h.platform.errors,
             QStringList{QStringLiteral("\"%1\" is too large to be a parameter file (20480 MB or "
                                        "more; a parameter file holds a few hundred bytes).")
                             .arg(huge)});
    QCOMPARE(f.label().model(), LabelModel::Cd);
    // The picture named with the refused file still loads into CD picture 1.
    QCOMPARE(f.label().slot(LabelModel::Cd, 1).fileName, picture);
}

void FilesWindowTest::parameterFileWaitsForALatePrinterAnswer_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::newRow("named when the program starts") << false;
    QTest::newRow("dropped on the window") << true;
}

// A print system slow to answer: the parameter file, and the picture named after it, wait for
// the printer. They then apply as if opened by hand: no message, the file's printed size kept
// rather than replaced by the printer's answer, its positions in the printer's pixels.
void FilesWindowTest::parameterFileWaitsForALatePrinterAnswer()
{
    QFETCH(bool, dropped);
    Sandbox box;
    const QString params = box.write(QStringLiteral("front.clb"), kFrontRecord);
    const QString picture = box.write(QStringLiteral("one.bmp"), bmpOf(3, 2, qRgb(1, 2, 3)));
    // The harness is built so that the printer list has not answered yet, as `lookingForPrinters`
    // confirms below.
    Harness h({examplePrinter()}, 0, true);
    MainWindow& f = mainWindow();
    if (dropped) {
        QVERIFY(dropFile(f, centreOf(f, controls(f).toolbar), params).dropped);
    } else {
        f.start({params, picture});
        // The file starts waiting only once the window is up, so the test waits for it to be shown
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
    }
    // While the printers are still being looked for, nothing is applied: the model stays CD and
    // nothing is shown.
    QVERIFY(f.lookingForPrinters());
    QCOMPARE(f.label().model(), LabelModel::Cd);
    QVERIFY(h.platform.shown.isEmpty());

    // Once the printers answer, the waiting file is applied with no message.
    h.platform.recorder.answerPrinters();
    QVERIFY(h.platform.shown.isEmpty());
    QCOMPARE(fields(f), (QStringList{"CD BOX - FRONT", "3000", "2000", "2,5", "1", "3", "15"}));
    // Positions in the printer's pixels, derived from the file's centimetre values once the
    // printer is known.
    QCOMPARE((QStringList{controls(f).x1PixelsField->text(), controls(f).y1PixelsField->text(),
                          controls(f).x2PixelsField->text(), controls(f).y2PixelsField->text()}),
             (QStringList{"571", "228", "686", "3421"}));
    // Only the command line names the picture along with the parameter file. The drop carried the
    // parameter file alone, so the slot stays empty in that case.
    QCOMPARE(f.label().slot(LabelModel::BoxFront, 1).fileName, dropped ? QString() : picture);
}

QTEST_MAIN(FilesWindowTest)
#include "test_files_window.moc"
