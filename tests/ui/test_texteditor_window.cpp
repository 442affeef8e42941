// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor windows: opening a slot's picture, the lists and the part they act on, the
// picture buttons and their effect on the main window, saving, and the insert-text window.
#include "formats/BitmapFile.h"
#include "formats/Error.h"
#include "harness.h"
#include "model/CdMask.h"
#include "model/EditorLists.h"
#include "model/EditorText.h"
#include "testutils.h"
#include "ui/InsertTextWindow.h"
#include "ui/MainWindow.h"
#include "ui/SimpleComboBox.h"
#include "ui/TextEditorWindow.h"

#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

using namespace tessaroo;
using namespace tessaroo::test;
using tessaroo::test::Harness;
using tessaroo::test::Sandbox;
using tessaroo::test::solidImage;

namespace {

// The face that initTestCase must load before any test runs; tests pick it by name from the font
// list and compare stored faces, labels and widget fonts against it.
const QString kSans = QStringLiteral("DejaVu Sans");
// Set by initTestCase only when the serif file loads and yields a family; while it stays empty,
// secondCdPictureTakesTheBodyFaceFromTheFontList skips itself.
QString serifFace;

// Each value is cast straight to LabelModel and, in Session::load, the main window's model list
// index is cast back, so these numbers must match both the enum's order and the list's order.
enum Model { Cd = 0, Back = 1, Front = 2 };

// A picture whose pixels differ from each other and from white.
QImage patterned(int width, int height)
{
    // RGB32 keeps alpha at 0xFF, so pixel() results compare exactly with qRgb values. For example,
    // pixel (10, 160) gets red 40 + 10 = 50, green 40 + 160 % 150 = 50 and blue 90. Red and green
    // stay within 40..189 and blue is always 90, so no pixel can be white.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(40 + x % 150, 40 + y % 150, 90));
    return image;
}

// This is an exact match against opaque white. Tests use it on masked or grabbed pictures, where
// the mask's holes and corners come out pure white.
bool white(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// All windows over the scripted platform, a sandbox for picture files, and a few steps a
// user would take in the main window.
struct Session
{
    // Members are built in declaration order, so the harness and the sandbox exist before the
    // three window references below are bound.
    Harness h;
    // This holds every picture file the session writes; path(name) resolves a name inside it.
    Sandbox box;
    // These references point at the application's shared windows. The session does not own them;
    // each test reaches the same windows through its own harness.
    MainWindow& f = mainWindow();
    TextEditorWindow& e = textEditorWindow();
    InsertTextWindow& t = insertTextWindow();

    // Writes the image as a BMP under the sandbox and returns its path. Parent folders are made
    // first, so names such as "in/picture.bmp" work. A failed write ends the whole run through
    // qFatal, because every later step would read that file.
    QString bitmap(const QString& name, const QImage& image)
    {
        const QString path = box.path(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "BMP"))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Picks the model in the main window. Only picture 2 needs an explicit showPicture call; any
    // other value leaves whichever picture choosing the model shows.
    void choose(Model model, int picture)
    {
        f.chooseModel(LabelModel(model));
        if (picture == 2)
            f.showPicture(2);
    }
    // Loads a file into the current slot through the slot's own click.
    void load(const QString& path)
    {
        // Panel 0 of the status bar tells which picture the main window shows: exactly "Image 2"
        // means picture 2, and any other text means picture 1.
        const int picture = controls(f).statusBar->panelText(0) == QLatin1String("Image 2") ? 2 : 1;
        // The path is queued before the click, so the file dialog that the slot's click opens
        // takes it as the user's answer.
        h.platform.fileAnswers.push_back(path);
        // Emits the slot view's clicked signal directly for the current model and picture, so the
        // main window's own loading path runs without a mouse event.
        emit slotView(LabelModel(controls(f).modelList->currentIndex()), picture)->clicked();
    }
    // Returns the main window's view for one model and picture, so tests can read what the main
    // window holds.
    PictureView* slot(Model model, int picture) const
    {
        return slotView(LabelModel(model), picture);
    }
    // Clicks "Text Editor"; inside runs while the editor is shown.
    void open(std::function<void()> inside = {})
    {
        // The hook runs while the editor is shown modally. It copies inside by value, so it stays
        // valid after open returns. When the editor refuses to open, the hook never runs.
        h.platform.onModal = [inside](QWidget&) {
            if (inside)
                inside();
        };
        // Opening goes through the main window's button, so its checks on the slot (empty, JPEG,
        // unreadable) run exactly as they do for a user.
        controls(f).textEditorButton->click();
    }
    // Like open, but clicks Accept after inside, so the editor closes and writes its picture back
    // into the main window's slot.
    void openAndAccept(std::function<void()> inside = {})
    {
        // Captures this and inside by value for the modal hook.
        open([this, inside] {
            if (inside)
                inside();
            controls(e).acceptButton->click();
        });
    }
    // The image the editor's picture view currently holds; Apply, Reset and opening all change it.
    QImage editorPicture() const { return controls(e).pictureView->picture().image(); }
};

// Selects an entry by changing the list's current row, the way a keyboard or programmatic choice
// would. A failed check returns from this helper only, and the calling test goes on.
void pick(SimpleComboBox* list, const QString& entry)
{
    const int index = list->items().indexOf(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    // The entry must not already be current: setting the same row again changes nothing, so the
    // editor would receive no pick. clickEntry covers that case.
    QVERIFY(index != list->itemIndex());
    list->list()->setCurrentRow(index);
}

// A mouse click on a list's entry, as the user makes it.
void clickEntry(SimpleComboBox* list, const QString& entry)
{
    // Unlike pick, this sends a real mouse click at the centre of the entry's rectangle. It
    // therefore reaches the list even when the entry is already highlighted.
    const int index = list->items().indexOf(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    const QRect rect = list->list()->visualItemRect(list->list()->item(index));
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, rect.center());
}

// A press and release at (3, 3) inside the box's viewport. The editor decides which text part
// later picks go to from this press; tests read the result through textTarget.
void clickInto(QAbstractScrollArea* box)
{
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
}

} // namespace

// QTest runs each private slot as one test; a slot ending in _data supplies the rows for the slot
// of the same name.
class TextEditorWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests, so the fonts it adds are in the font database for every later
    // font list.
    void initTestCase();
    void editorWindowLayout();
    void insertTextWindowLayout();
    void emptySlotGivesTheMessageAndStillResetsTheSizes();
    void jpegSlotsAreRefused_data();
    void jpegSlotsAreRefused();
    void slotPictureThatIsNoBitmapIsReported();
    void openingACdPicture();
    void pngTiffAndWebpOpenAsBitmaps_data();
    void pngTiffAndWebpOpenAsBitmaps();
    void openingResetsTheListsButKeepsTheText();
    void caseInsertsOpenFromTheirFile();
    void facePickOnAnEmptyTitleSwitchesToTheBody();
    void picksForAnEmptyTitleStoreNothing();
    void picksForTheTitle();
    void picksForTheBody();
    void typedTextInTheListsPicksOnlyAnEntry();
    void clickOnTheHighlightedEntryStoresIt();
    void applyDrawsTheTextOnACleanPicture();
    void applyWithAnEmptyTitleSwitchesToTheBody();
    void secondCdPictureTakesTheBodyFaceFromTheFontList();
    void insertWindowApplyRunsTheEditorsApply();
    void acceptPutsTheMaskedPictureIntoTheSlot();
    void cancelAndCloseBoxWriteNothingBack();
    void resetOfACdSlotReloadsTheMainWindow();
    void resetOfACaseInsertKeepsTheText();
    void resetWithAMissingFileKeepsTheEditorOpen();
    void saveWritesTheViewSizedBitmap_data();
    void saveWritesTheViewSizedBitmap();
    void saveFailureIsReported();
    void importReplacesTheText();
    void importFailureKeepsTheText();
    void quitAndShowAgainKeepTheText();
    void insertWindowStaysUsableBesideTheModalEditor();
    void statusBarShowsTheIcon();
    void largeBitmapIsShownFromItsFileAndDecodedWhereDrawnWhole();
};

void TextEditorWindowTest::initTestCase()
{
    // The Sans file is required: a failed load fails this run, since most picks use kSans. The
    // path is a fixed system path.
    QVERIFY(QFontDatabase::addApplicationFont(
                QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) >= 0);
    // The serif face is optional; addApplicationFont returns -1 on failure, and the face then
    // stays empty.
    const int serif = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"));
    if (serif >= 0)
        serifFace = QFontDatabase::applicationFontFamilies(serif).value(0);
}

// Checks the editor's fixed size, its child geometry, captions, button texts and the state a run
// starts with.
void TextEditorWindowTest::editorWindowLayout()
{
    Harness h;
    TextEditorWindow& e = textEditorWindow();
    // The expected title is compared as it stands.
    QCOMPARE(e.windowTitle(), QStringLiteral("ZidoVAruviz"));
    QCOMPARE(e.size(), QSize(744, 474));
    // Each entry names a child widget by object name. geometry() is relative to the widget's own
    // parent, so nested panels' children carry small offsets.
    const struct
    {
        const char* name;
        QRect rect;
    } places[] = {
        {"pictureFrame", QRect(0, 0, 521, 456)},      {"pictureView", QRect(8, 24, 505, 409)},
        {"toolsPanel", QRect(520, 0, 224, 455)},      {"fontList", QRect(9, 6, 208, 91)},
        {"sizeList", QRect(9, 114, 56, 87)},          {"colorList", QRect(73, 114, 80, 87)},
        {"tabsField", QRect(160, 112, 57, 22)},       {"samplePanel", QRect(8, 216, 209, 49)},
        {"resetButton", QRect(5, 275, 68, 25)},       {"applyButton", QRect(77, 275, 68, 25)},
        {"acceptButton", QRect(149, 275, 68, 57)},    {"cancelButton", QRect(5, 307, 68, 25)},
        {"saveButton", QRect(77, 307, 68, 25)},       {"titleBox", QRect(8, 352, 210, 17)},
        {"insertTextButton", QRect(8, 382, 209, 61)}, {"statusBar", QRect(0, 455, 744, 19)},
    };
    // findChild searches all descendants, so nested widgets are found by name alone; a missing
    // name fails with that name as the message.
    for (const auto& p : places) {
        auto* w = e.findChild<QWidget*>(QLatin1String(p.name));
        QVERIFY2(w, p.name);
        QCOMPARE(w->geometry(), p.rect);
    }
    // Captions are checked by text and by position relative to their parent.
    const struct
    {
        const char* name;
        const char* text;
        QPoint at;
    } texts[] = {{"fontCaption", "Name :", {8, 29}},
                 {"sizeCaption", "Size :", {8, 96}},
                 {"colorCaption", "Colors :", {72, 96}},
                 {"tabsCaption", "Tabs :", {160, 96}},
                 {"sampleCaption", "Sample of selected font", {8, 200}},
                 {"titleCaption", "Insert title :", {9, 338}}};
    for (const auto& t : texts) {
        auto* l = e.findChild<QLabel*>(QLatin1String(t.name));
        QVERIFY2(l, t.name);
        QCOMPARE(l->text(), QLatin1String(t.text));
        QCOMPARE(l->pos(), t.at);
    }
    QCOMPARE(controls(e).resetButton->text(), QStringLiteral("Reset"));
    QCOMPARE(controls(e).applyButton->text(), QStringLiteral("Apply"));
    QCOMPARE(controls(e).acceptButton->text(), QStringLiteral("Accept"));
    QCOMPARE(controls(e).cancelButton->text(), QStringLiteral("Cancel"));
    QCOMPARE(controls(e).saveButton->text(), QStringLiteral("Save ..."));
    QCOMPARE(controls(e).saveButton->hint(), QStringLiteral("Save as BMP ..."));
    QCOMPARE(controls(e).insertTextButton->text(), QStringLiteral("Click here to insert text"));
    QCOMPARE(controls(e).samplePanel->caption(), QStringLiteral("Tessaroo"));
    // The tabs field accepts 1..5000 and starts at 1.
    QCOMPARE(controls(e).tabsField->minimum(), 1);
    QCOMPARE(controls(e).tabsField->maximum(), 5000);
    QCOMPARE(controls(e).tabsField->value(), 1);
    // The mask view is never shown, but it holds the CD mask that openings apply to CD pictures.
    QVERIFY(controls(e).maskView->isHidden());
    QCOMPARE(controls(e).maskView->picture().image(), cdMask());
    QCOMPARE(controls(e).statusBar->panelCount(), 3);

    // Forty-seven sizes run from 6 to 100. Size 84 is absent, so the entry after 82 is 86.
    const QStringList sizes = controls(e).sizeList->items();
    QCOMPARE(sizes.size(), 47);
    QCOMPARE(sizes.first(), QStringLiteral("6"));
    QCOMPARE(sizes.last(), QStringLiteral("100"));
    QVERIFY(!sizes.contains(QStringLiteral("84")));
    QCOMPARE(sizes.at(sizes.indexOf(QStringLiteral("82")) + 1), QStringLiteral("86"));
    QCOMPARE(controls(e).colorList->items(), (QStringList{"White", "Black", "Red", "Green", "Blue",
                                                          "Gray", "Maroon", "Lime", "Yellow"}));
    // These are the expected colours in list order. Green is 0x008000 and Lime is 0x00FF00, so
    // "Green" is the darker one.
    const QRgb rgb[] = {0xFFFFFF, 0x000000, 0xFF0000, 0x008000, 0x0000FF,
                        0x808080, 0x800000, 0x00FF00, 0xFFFF00};
    // rgb() carries an 0xFF alpha byte, so it is masked off before comparing with the plain 24-bit
    // values.
    for (size_t i = 0; i < 9; ++i)
        QCOMPARE(colorEntries()[i].color.rgb() & 0xFFFFFF, rgb[i]);

    // The state a run starts with.
    QCOMPARE(e.textTarget(), 0);
    // Both stored sizes start at 0 while their labels show "8", and both colours start black with
    // empty faces shown as "Default".
    QCOMPARE(e.titleSize(), 0);
    QCOMPARE(e.bodySize(), 0);
    QCOMPARE(e.titleColor(), QColor(Qt::black));
    QCOMPARE(e.bodyColor(), QColor(Qt::black));
    QVERIFY(e.titleFace().isEmpty() && e.bodyFace().isEmpty());
    QCOMPARE(controls(e).bodyFaceLabel->text(), QStringLiteral("Default"));
    QCOMPARE(controls(e).titleFaceLabel->text(), QStringLiteral("Default"));
    QCOMPARE(controls(e).bodySizeLabel->text(), QStringLiteral("8"));
    QCOMPARE(controls(e).titleSizeLabel->text(), QStringLiteral("8"));
    // The four holder labels keep the stored face and size for each part but are never visible.
    for (QLabel* holder : {controls(e).bodyFaceLabel, controls(e).titleFaceLabel,
                           controls(e).bodySizeLabel, controls(e).titleSizeLabel})
        QVERIFY(holder->isHidden());
}

// Checks the insert window's title, size, buttons and how its body box scrolls.
void TextEditorWindowTest::insertTextWindowLayout()
{
    Harness h;
    InsertTextWindow& t = insertTextWindow();
    QCOMPARE(t.windowTitle(), QStringLiteral("Insert Text :"));
    QCOMPARE(t.size(), QSize(316, 291));
    // Unequal minimum and maximum sizes mean the user can resize the window.
    QVERIFY(t.minimumSize() != t.maximumSize()); // resizable
    // The window stays on top and is a top-level window, although it has a parent widget.
    QVERIFY(t.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(t.isWindow());
    // Owned by the editor, so that the modal editor leaves it usable.
    QCOMPARE(t.parentWidget(), static_cast<QWidget*>(&textEditorWindow()));
    // Checks the three buttons' texts and fixed geometry.
    QCOMPARE(controls(t).quitButton->text(), QStringLiteral("Quit"));
    QCOMPARE(controls(t).importButton->text(), QStringLiteral("Import Text"));
    QCOMPARE(controls(t).applyButton->text(), QStringLiteral("Apply"));
    QCOMPARE(controls(t).quitButton->geometry(), QRect(52, 4, 69, 25));
    QCOMPARE(controls(t).importButton->geometry(), QRect(128, 4, 100, 25));
    QCOMPARE(controls(t).applyButton->geometry(), QRect(235, 4, 65, 25));
    // With no wrapping and both scroll bars always on, long lines and many lines scroll instead of
    // reflowing.
    QCOMPARE(controls(t).bodyBox->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(controls(t).bodyBox->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(controls(t).bodyBox->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// A refused opening still puts both stored sizes and their labels back to 8.
void TextEditorWindowTest::emptySlotGivesTheMessageAndStillResetsTheSizes()
{
    Session s;
    // Sizes 40 and 30 picked for the title and the body of picture 1; picture 2 is empty.
    s.load(s.bitmap(QStringLiteral("cd.bmp"), patterned(50, 50)));
    // The body must hold text before opening, so that a press in the body box can make the body
    // the target.
    controls(s.t).bodyBox->setPlainText(QStringLiteral("Body"));
    s.open([&] {
        controls(s.e).titleBox->setPlainText(QStringLiteral("Title"));
        // The title holds text, so this press makes the title the target and the next size pick
        // stores 40 for it.
        s.e.titleBoxPressed();
        pick(controls(s.e).sizeList, QStringLiteral("40"));
        // Switches the target to the body, so the following pick stores 30 as the body's size.
        s.t.bodyBoxPressed();
        pick(controls(s.e).sizeList, QStringLiteral("30"));
    });
    // The picked sizes outlive the editor's closing, which is what the refused opening below must
    // undo.
    QCOMPARE(s.e.titleSize(), 40);
    QCOMPARE(s.e.bodySize(), 30);
    QCOMPARE(controls(s.e).bodySizeLabel->text(), QStringLiteral("30"));
    QCOMPARE(controls(s.e).titleSizeLabel->text(), QStringLiteral("40"));
    // Picture 2 of the CD has never been loaded, so opening it must fail.
    s.choose(Cd, 2);
    // The recorders are cleared so only this opening's message and windows are counted.
    s.h.platform.shown.clear();
    s.h.platform.modalWindows.clear();
    s.open();
    // Exactly one message is shown and no modal window is recorded. Both sizes still return to 8,
    // in the stored values and in the labels.
    QCOMPARE(s.h.platform.shown, QStringList{QStringLiteral("Please, load a picture ...")});
    QVERIFY(s.h.platform.modalWindows.isEmpty());
    QCOMPARE(s.e.bodySize(), 8);
    QCOMPARE(s.e.titleSize(), 8);
    QCOMPARE(controls(s.e).bodySizeLabel->text(), QStringLiteral("8"));
    QCOMPARE(controls(s.e).titleSizeLabel->text(), QStringLiteral("8"));
}

// Each row gives the model, the picture, the slot's file name and the converter word expected in
// the message.
void TextEditorWindowTest::jpegSlotsAreRefused_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("word");
    // Only the "back 2" row expects the capitalised converter word; every other row expects the
    // lower-case one.
    const QString lower = QStringLiteral("[converter]"), upper = QStringLiteral("[Converter]");
    // The rows show refusal for an upper-case extension, for a folder name holding JPG while the
    // file is .bmp, and for ".jpg" inside a ".png" name.
    QTest::newRow("CD 1 upper-case extension") << int(Cd) << 1 << "/p/a.JPG" << lower;
    QTest::newRow("CD 2") << int(Cd) << 2 << "/p/a.jpg" << lower;
    QTest::newRow("back 1") << int(Back) << 1 << "/p/a.jpg" << lower;
    QTest::newRow("back 2") << int(Back) << 2 << "/p/a.jpg" << upper;
    QTest::newRow("front 1 folder name") << int(Front) << 1 << "/p/JPG pictures/a.bmp" << lower;
    QTest::newRow("front 2") << int(Front) << 2 << "/p/a.jpg" << lower;
    QTest::newRow("back 1 PNG") << int(Back) << 1 << "/p/scan.jpg.png" << lower;
}

void TextEditorWindowTest::jpegSlotsAreRefused()
{
    QFETCH(int, model);
    QFETCH(int, picture);
    QFETCH(QString, path);
    QFETCH(QString, word);
    Session s;
    s.choose(Model(model), picture);
    // Only the slot's file name is set and no picture is loaded, so the refusal comes from the
    // name alone.
    s.f.label().setSlotFileName(LabelModel(model), picture, path);
    s.open();
    // The two parts are joined by a carriage return (character 13) with no line feed, which the
    // next check confirms.
    const QString message = QStringLiteral("Your picture must be a [BITMAP] file !") + QChar(13) +
                            QStringLiteral("Convert your [JPG] with ") + word;
    QCOMPARE(s.h.platform.shown, QStringList{message});
    QVERIFY(!message.contains(QLatin1Char('\n')));
    QVERIFY(s.h.platform.modalWindows.isEmpty());
}

// An icon file loads into the main window's slot, but the editor cannot read it as a bitmap and
// must report it without opening.
void TextEditorWindowTest::slotPictureThatIsNoBitmapIsReported()
{
    Session s;
    const QString icon = s.box.path(QStringLiteral("a.ico"));
    // The slot does hold a picture afterwards, so the failure comes from the editor's own reading,
    // not from an empty slot.
    QVERIFY(solidImage(32, 32, qRgb(1, 2, 3)).save(icon, "ICO"));
    for (Model model : {Cd, Front}) {
        s.choose(model, 1);
        s.load(icon);
        QVERIFY(!s.slot(model, 1)->picture().isEmpty());
        const QImage before = s.slot(model, 1)->picture().image();
        s.h.platform.errors.clear();
        // The wait cursor count is taken before opening so that exactly one more wait can be
        // checked.
        const int waitCursors = s.h.platform.waitCursors;
        s.open();
        QCOMPARE(s.h.platform.errors.size(), 1);
        QVERIFY(s.h.platform.modalWindows.isEmpty());
        // The picture is read under the wait cursor, which is down before the error shows.
        QCOMPARE(s.h.platform.waitCursors, waitCursors + 1);
        QCOMPARE(s.h.platform.waitDepth, 0);
        QCOMPARE(s.h.platform.shownUnderWaitCursor, 0);
        // The failed opening leaves the main window's picture as it was.
        QCOMPARE(s.slot(model, 1)->picture().image(), before);
    }
    // The failure goes to the error recorder only, never to the plain message recorder.
    QVERIFY(s.h.platform.messages.isEmpty());
}

// Covers the CD's view geometry, the mask, the status text and the insert box face for both CD
// pictures.
void TextEditorWindowTest::openingACdPicture()
{
    Session s;
    const QImage source = patterned(600, 600);
    s.load(s.bitmap(QStringLiteral("cd.bmp"), source));
    // Picture 1 of a CD keeps this face on the insert box, while picture 2 sets the default face
    // (checked at the end).
    s.t.setInsertBoxFace(kSans); // picture 1 of a CD leaves the insert box's face alone
    QImage shown;
    s.open([&] {
        shown = s.editorPicture();
        // A 600x600 picture is shown in a 450x450 view at (40, 1).
        QCOMPARE(controls(s.e).pictureView->geometry(), QRect(40, 1, 450, 450));
        QVERIFY(controls(s.e).pictureView->isVisible());
        QCOMPARE(controls(s.e).statusBar->panelText(0), QStringLiteral("600/600 Pixels"));
    });
    QCOMPARE(s.h.platform.modalWindows, QStringList{QStringLiteral("TextEditorWindow")});
    // The editor shows the source through the CD mask, while the slot keeps the unmasked source.
    QCOMPARE(shown, withCdMask(source, cdMask()));
    QCOMPARE(controls(s.t).bodyBox->font().family(), kSans);
    // The main window's picture is untouched until Accept.
    QCOMPARE(s.slot(Cd, 1)->picture().image(), source);

    // Picture 2 leaves panel 0 as picture 1 set it, and a wide picture gets elliptic holes.
    s.choose(Cd, 2);
    // A solid blue 800x400 picture whose shape differs from the square mask.
    s.load(s.bitmap(QStringLiteral("wide.bmp"), solidImage(800, 400, qRgb(0, 0, 200))));
    s.open([&] {
        shown = s.editorPicture();
        QCOMPARE(controls(s.e).statusBar->panelText(0), QStringLiteral("600/600 Pixels"));
    });
    // The picture keeps its 800x400 size, so the mask is stretched across it. The centre hole and
    // the corners come out white, while (5, 200) near the left edge stays blue.
    QCOMPARE(shown.size(), QSize(800, 400));
    QVERIFY(white(shown, 400, 200) && white(shown, 0, 0));
    QCOMPARE(shown.pixel(5, 200), qRgb(0, 0, 200));
    // Column x shows mask column x * 450 / 800: the hole starts at 294 (mask column 165).
    QCOMPARE(shown.pixel(293, 200), qRgb(0, 0, 200));
    // Column 293 maps to mask column 293 * 450 / 800 = 164.8, truncated to 164, which is still
    // picture; 294 gives 165, the first hole column.
    QVERIFY(white(shown, 294, 200));
    // Opening picture 2 of the CD replaces the face set before with the default face.
    QCOMPARE(controls(s.t).bodyBox->font().family(), kDefaultFace);
}

// Six rows: the PNG, TIFF and WebP files each opened in CD picture 1 and front picture 1.
void TextEditorWindowTest::pngTiffAndWebpOpenAsBitmaps_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("file");
    for (const char* file : {"quadrants.png", "quadrants.tif", "quadrants.webp"}) {
        QTest::addRow("CD 1 %s", file) << int(Cd) << QString::fromLatin1(file);
        QTest::addRow("front 1 %s", file) << int(Front) << QString::fromLatin1(file);
    }
}

// Files of other programs' bitmap kinds open as BMP files do, the CD through its mask, the
// half-transparent quarter laid over white.
void TextEditorWindowTest::pngTiffAndWebpOpenAsBitmaps()
{
    // The loaded picture, the editor's image and the sampled pixels are checked for each file
    // kind.
    QFETCH(int, model);
    QFETCH(QString, file);
    Session s;
    s.choose(Model(model), 1);
    s.load(dataPath(QStringLiteral("pictures/") + file));
    // All three test files hold a 40x30 picture.
    QCOMPARE(s.slot(Model(model), 1)->picture().size(), QSize(40, 30));
    QImage shown;
    s.open([&] { shown = s.editorPicture(); });
    QCOMPARE(s.h.platform.modalWindows, QStringList{QStringLiteral("TextEditorWindow")});
    QVERIFY(s.h.platform.shown.isEmpty());
    QCOMPARE(shown.size(), QSize(40, 30));
    // Inside the disc for the CD: its quarters' middles lie on the ring.
    auto near = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) <= 2 && std::abs(qGreen(p) - qGreen(q)) <= 2 &&
               std::abs(qBlue(p) - qBlue(q)) <= 2;
    };
    QVERIFY(near(shown.pixel(8, 10), qRgb(255, 0, 0)));
    QVERIFY(near(shown.pixel(32, 10), qRgb(0, 255, 0)));
    QVERIFY(near(shown.pixel(8, 20), qRgb(0, 0, 255)));
    // On failure, the message gives the actual pixel in hexadecimal.
    QVERIFY2(near(shown.pixel(32, 20), qRgb(128, 128, 128)),
             qPrintable(QString::number(shown.pixel(32, 20), 16)));
}

// Lists return to Default, 8 and Black at each opening, while stored text, face, colour and tabs
// stay.
void TextEditorWindowTest::openingResetsTheListsButKeepsTheText()
{
    Session s;
    s.load(s.bitmap(QStringLiteral("cd.bmp"), patterned(100, 100)));
    s.open([&] {
        const QStringList fonts = controls(s.e).fontList->items();
        // The font list equals screenFonts(): "Default" first, then the rest in case-insensitive
        // order, with no duplicates and no name holding '['.
        QCOMPARE(fonts, screenFonts());
        QCOMPARE(fonts.first(), QStringLiteral("Default"));
        QVERIFY(fonts.contains(kSans));
        QStringList rest = fonts.mid(1);
        QStringList sorted = rest;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(rest, sorted);
        // removeDuplicates returns how many entries it removed, so 0 means the list had none.
        QCOMPARE(rest.removeDuplicates(), 0);
        for (const QString& face : rest)
            QVERIFY2(!face.contains(QLatin1Char('[')), qPrintable(face));
        // The first opening selects entry 0 of the fonts, size 8 and Black.
        QCOMPARE(controls(s.e).fontList->itemIndex(), 0);
        QCOMPARE(controls(s.e).sizeList->selectedItem(), QStringLiteral("8"));
        QCOMPARE(controls(s.e).colorList->selectedItem(), QStringLiteral("Black"));
        controls(s.e).titleBox->setPlainText(QStringLiteral("Title"));
        controls(s.t).bodyBox->setPlainText(QStringLiteral("Body"));
        // The title holds text, so the picks that follow are stored for the title.
        clickInto(controls(s.e).titleBox);
        pick(controls(s.e).fontList, kSans);
        pick(controls(s.e).sizeList, QStringLiteral("40"));
        pick(controls(s.e).colorList, QStringLiteral("Red"));
        controls(s.e).tabsField->setValue(30);
        // Cancel closes the editor; the title size of 40 still holds after the editor has closed.
        controls(s.e).cancelButton->click();
    });
    QCOMPARE(s.e.titleSize(), 40);
    // Reopening resets the three list selections and the title size to 8, while face, colour, tabs
    // and both texts remain.
    s.open([&] {
        QCOMPARE(controls(s.e).fontList->itemIndex(), 0);
        QCOMPARE(controls(s.e).sizeList->selectedItem(), QStringLiteral("8"));
        QCOMPARE(controls(s.e).colorList->selectedItem(), QStringLiteral("Black"));
        QCOMPARE(s.e.titleSize(), 8);
        QCOMPARE(controls(s.e).titleSizeLabel->text(), QStringLiteral("8"));
        // What the user wrote and chose otherwise stays.
        QCOMPARE(controls(s.e).titleBox->toPlainText(), QStringLiteral("Title"));
        QCOMPARE(controls(s.t).bodyBox->toPlainText(), QStringLiteral("Body"));
        QCOMPARE(s.e.titleFace(), kSans);
        QCOMPARE(controls(s.e).titleFaceLabel->text(), kSans);
        QCOMPARE(s.e.titleColor(), QColor(Qt::red));
        QCOMPARE(controls(s.e).tabsField->value(), 30);
    });
}

// The back and front slots, unlike the CD, open from their file rather than from the slot's
// current picture.
void TextEditorWindowTest::caseInsertsOpenFromTheirFile()
{
    Session s;
    const QImage file = patterned(300, 200);
    s.choose(Back, 2);
    s.load(s.bitmap(QStringLiteral("back.bmp"), file));
    // Panel 0 is preset so that the check inside can show that opening back picture 2 leaves it
    // untouched.
    controls(s.e).statusBar->setPanelText(0, QStringLiteral("earlier"));
    s.open([&] {
        // Back picture 2 uses the full view geometry and shows the file unmasked.
        QCOMPARE(controls(s.e).pictureView->geometry(), QRect(8, 24, 505, 409));
        QCOMPARE(s.editorPicture(), file);
        QCOMPARE(controls(s.e).statusBar->panelText(0), QStringLiteral("earlier"));
    });

    // Text accepted into a case insert is not shown again: the editor reads the file.
    s.choose(Front, 1);
    // Front picture 1 uses a 450x450 view at (40, 2).
    s.load(s.bitmap(QStringLiteral("front.bmp"), file));
    // The title is set before opening, so Apply draws it and Accept writes the drawn picture into
    // the slot.
    controls(s.e).titleBox->setPlainText(QStringLiteral("Accepted"));
    s.openAndAccept([&] {
        QCOMPARE(controls(s.e).pictureView->geometry(), QRect(40, 2, 450, 450));
        controls(s.e).applyButton->click();
        QVERIFY(s.editorPicture() != file);
    });
    // The slot holds the drawn picture, yet reopening shows the plain file again; a CD slot
    // differs here (see acceptPutsTheMaskedPictureIntoTheSlot).
    QVERIFY(s.slot(Front, 1)->picture().image() != file);
    s.open([&] { QCOMPARE(s.editorPicture(), file); });
}

// A face picked while the title is empty moves the target to the body and takes over the size
// picked earlier.
void TextEditorWindowTest::facePickOnAnEmptyTitleSwitchesToTheBody()
{
    Session s;
    s.load(s.bitmap(QStringLiteral("cd.bmp"), patterned(50, 50)));
    controls(s.t).bodyBox->setPlainText(QStringLiteral("Body"));
    s.open([&] {
        // No part is the target before any press or pick.
        QCOMPARE(s.e.textTarget(), 0);
        // Neither part is the target yet: the size only shows in the sample, and the switch
        // to the body takes it from the size list.
        pick(controls(s.e).sizeList, QStringLiteral("20"));
        // The size pick alone stores nothing in the body.
        QCOMPARE(s.e.bodySize(), 8);
        pick(controls(s.e).fontList, kSans);
        // The face pick sets target 1 and carries the earlier size of 20 into the body, along with
        // the face.
        QCOMPARE(s.e.textTarget(), 1);
        QCOMPARE(s.e.bodySize(), 20);
        QCOMPARE(s.e.bodyFace(), kSans);
        QCOMPARE(controls(s.e).bodyFaceLabel->text(), kSans);
        // The insert window's title shows the face with two spaces before the size part, which
        // reads 8 here.
        QCOMPARE(s.t.windowTitle(), QStringLiteral("Font :") + kSans + QStringLiteral("  Size :8"));
        QCOMPARE(controls(s.t).bodyBox->font().family(), kSans);
        QCOMPARE(controls(s.e).samplePanel->font().family(), kSans);
        QVERIFY(s.e.titleFace().isEmpty());
    });
}

// With an empty title, pressing the title box sets no target, and size and colour picks store
// nothing.
void TextEditorWindowTest::picksForAnEmptyTitleStoreNothing()
{
    Session s;
    s.load(s.bitmap(QStringLiteral("cd.bmp"), patterned(50, 50)));
    s.open([&] {
        // The press leaves the target at 0, but panel 1 still shows the title's face and size with
        // four spaces between them.
        clickInto(controls(s.e).titleBox);
        QCOMPARE(s.e.textTarget(), 0);
        QCOMPARE(controls(s.e).statusBar->panelText(1), QStringLiteral("Font :Default    Size :8"));
        pick(controls(s.e).sizeList, QStringLiteral("36"));
        pick(controls(s.e).colorList, QStringLiteral("Red"));
        // Size, label and colour all stay at their start values.
        QCOMPARE(s.e.titleSize(), 8);
        QCOMPARE(controls(s.e).titleSizeLabel->text(), QStringLiteral("8"));
        QCOMPARE(s.e.titleColor(), QColor(Qt::black));
        // Only the preview follows the size, at 28 points at most.
        QCOMPARE(controls(s.e).samplePanel->font().pixelSize(), characterHeight(28));
    });
}

// With text in the title, picks go to the title only.
void TextEditorWindowTest::picksForTheTitle()
{
    Session s;
    s.load(s.bitmap(QStringLiteral("cd.bmp"), patterned(50, 50)));
    controls(s.t).bodyBox->setPlainText(QStringLiteral("Body"));
    s.open([&] {
        controls(s.e).titleBox->setPlainText(QStringLiteral("Title"));
        controls(s.e).titleBox->selectAll();
        clickInto(controls(s.e).titleBox);
        pick(controls(s.e).sizeList, QStringLiteral("36"));
        QCOMPARE(s.e.titleSize(), 36);
        QCOMPARE(controls(s.e).titleSizeLabel->text(), QStringLiteral("36"));
        QCOMPARE(controls(s.e).statusBar->panelText(1),
                 QStringLiteral("Font :Default    Size :36"));
        // Size 36 is capped at 28 in the sample, while 20 below the cap shows as 20.
        QCOMPARE(controls(s.e).samplePanel->font().pixelSize(), characterHeight(28));
        pick(controls(s.e).sizeList, QStringLiteral("20"));
        QCOMPARE(controls(s.e).samplePanel->font().pixelSize(), characterHeight(20));
        pick(controls(s.e).colorList, QStringLiteral("Red"));
        QCOMPARE(s.e.titleColor(), QColor(255, 0, 0));
        // A title colour pick leaves the sample's text colour black; a body pick colours it (see
        // picksForTheBody).
        QCOMPARE(controls(s.e).samplePanel->palette().color(QPalette::WindowText),
                 QColor(Qt::black));
        pick(controls(s.e).fontList, kSans);
        QCOMPARE(s.e.titleFace(), kSans);
        QCOMPARE(controls(s.e).titleFaceLabel->text(), kSans);
        QCOMPARE(controls(s.e).statusBar->panelText(1),
                 QStringLiteral("Font :") + kSans + QStringLiteral("    Size :20"));
        // The title box shows the face; the body is left alone.
        QCOMPARE(controls(s.e).titleBox->currentFont().family(), kSans);
        QCOMPARE(s.e.bodySize(), 8);
        QCOMPARE(s.e.bodyColor(), QColor(Qt::black));
        QVERIFY(s.e.bodyFace().isEmpty());
        // Title picks never change the insert window's title.
        QCOMPARE(s.t.windowTitle(), QStringLiteral("Insert Text :"));
    });
}

// With a press in the insert window's body box, the body receives the picks and the title is left
// alone.
void TextEditorWindowTest::picksForTheBody()
{
    Session s;
    s.load(s.bitmap(QStringLiteral("cd.bmp"), patterned(50, 50)));
    controls(s.e).titleBox->setPlainText(QStringLiteral("Title"));
    controls(s.t).bodyBox->setPlainText(QStringLiteral("Body"));
    s.open([&] {
        // The insert button shows the insert window; the press in its body box then makes the body
        // the target (1).
        controls(s.e).insertTextButton->click();
        QVERIFY(s.t.isVisible());
        clickInto(controls(s.t).bodyBox);
        QCOMPARE(s.e.textTarget(), 1);
        // Before any pick the title reads with one space; after a size pick it has four spaces,
        // and after a face pick two.
        QCOMPARE(s.t.windowTitle(), QStringLiteral("Font :Default Size :8"));
        pick(controls(s.e).sizeList, QStringLiteral("12"));
        QCOMPARE(s.e.bodySize(), 12);
        QCOMPARE(controls(s.e).bodySizeLabel->text(), QStringLiteral("12"));
        QCOMPARE(s.t.windowTitle(), QStringLiteral("Font :Default    Size :12"));
        pick(controls(s.e).colorList, QStringLiteral("Green"));
        // "Green" is stored as 0x008000 and also colours the sample text.
        QCOMPARE(s.e.bodyColor(), QColor(0, 0x80, 0));
        QCOMPARE(controls(s.e).samplePanel->palette().color(QPalette::WindowText),
                 QColor(0, 0x80, 0));
        pick(controls(s.e).fontList, kSans);
        QCOMPARE(s.t.windowTitle(),
                 QStringLiteral("Font :") + kSans + QStringLiteral("  Size :12"));
        QCOMPARE(s.e.titleSize(), 8);
        QCOMPARE(s.e.titleColor(), QColor(Qt::black));
        // The title's size, colour and face stay at their start values.
        QVERIFY(s.e.titleFace().isEmpty());
        // Body picks never touch the status bar's title text.
        QVERIFY(controls(s.e).statusBar->panelText(1).isEmpty());
    });
}

// Typed text stores a value only when it matches a list entry exactly.
void TextEditorWindowTest::typedTextInTheListsPicksOnlyAnEntry()
{
    Session s;
    s.load(s.bitmap(QStringLiteral("cd.bmp"), patterned(50, 50)));
    controls(s.e).titleBox->setPlainText(QStringLiteral("Title"));
    s.open([&] {
        clickInto(controls(s.e).titleBox);
        // Typing "33", which is not an entry, leaves the title size and the selection at 8. Typing
        // "24", which is an entry, selects it and stores it for the title.
        QLineEdit* line = controls(s.e).sizeList->editLine();
        line->clear();
        QTest::keyClicks(line, QStringLiteral("33"));
        QCOMPARE(s.e.titleSize(), 8);
        QCOMPARE(controls(s.e).sizeList->selectedItem(), QStringLiteral("8"));
        line->clear();
        QTest::keyClicks(line, QStringLiteral("24"));
        QCOMPARE(s.e.titleSize(), 24);
        QCOMPARE(controls(s.e).sizeList->selectedItem(), QStringLiteral("24"));
        controls(s.e).colorList->editLine()->clear();
        // Neither an unknown colour nor an unknown face changes the title, and no message is shown
        // for them.
        QTest::keyClicks(controls(s.e).colorList->editLine(), QStringLiteral("purple"));
        QCOMPARE(s.e.titleColor(), QColor(Qt::black));
        QTest::keyClicks(controls(s.e).fontList->editLine(), QStringLiteral("No such face"));
        QVERIFY(s.e.titleFace().isEmpty());
    });
    QVERIFY(s.h.platform.shown.isEmpty());
}

// A mouse click stores an entry even when it is already highlighted, which pick cannot do.
void TextEditorWindowTest::clickOnTheHighlightedEntryStoresIt()
{
    Session s;
    s.load(s.bitmap(QStringLiteral("cd.bmp"), patterned(50, 50)));
    controls(s.e).titleBox->setPlainText(QStringLiteral("Title"));
    s.open([&] {
        clickInto(controls(s.e).titleBox);
        // This first opening makes the title red and then cancels.
        clickEntry(controls(s.e).colorList, QStringLiteral("Red"));
        QVERIFY(s.e.titleColor() != QColor(Qt::black));
        controls(s.e).cancelButton->click();
    });
    // The next opening highlights Black again while the title is still red, so only a click on the
    // highlighted entry can bring black back.
    s.open([&] {
        // The opening highlights "Black"; clicking it gives the title black.
        QCOMPARE(controls(s.e).colorList->selectedItem(), QStringLiteral("Black"));
        // The title must be the target before the click, or the click would store nothing.
        clickInto(controls(s.e).titleBox);
        clickEntry(controls(s.e).colorList, QStringLiteral("Black"));
        QCOMPARE(s.e.titleColor(), QColor(Qt::black));
        QCOMPARE(controls(s.e).colorList->editLine()->text(), QStringLiteral("Black"));
        controls(s.e).cancelButton->click();
    });
    QVERIFY(s.h.platform.shown.isEmpty());
}

// Apply draws the title and body exactly as drawEditorText would, and each Apply starts again from
// the clean picture.
void TextEditorWindowTest::applyDrawsTheTextOnACleanPicture()
{
    Session s;
    // A white 450x450 source, so the mask changes nothing the drawing depends on.
    const QImage source = solidImage(450, 450, qRgb(255, 255, 255));
    s.load(s.bitmap(QStringLiteral("cd.bmp"), source));
    controls(s.e).titleBox->setPlainText(QStringLiteral("Title"));
    controls(s.t).bodyBox->setPlainText(QStringLiteral("First line\nSecond line"));
    s.open([&] {
        // The title gets size 20, Sans and red; after the press in the body box, the body gets
        // size 10 and keeps no face of its own.
        clickInto(controls(s.e).titleBox);
        pick(controls(s.e).sizeList, QStringLiteral("20"));
        pick(controls(s.e).fontList, kSans);
        pick(controls(s.e).colorList, QStringLiteral("Red"));
        clickInto(controls(s.t).bodyBox);
        pick(controls(s.e).sizeList, QStringLiteral("10"));
        // The tabs value becomes EditorText::tabs in the expected drawing.
        controls(s.e).tabsField->setValue(5);
        controls(s.e).applyButton->click();
        const QImage first = s.editorPicture();
        // Drawn as the pure drawing would: the body in the title's face, lines 2 apart.
        EditorText text;
        // The expected text mirrors the picks above, with a line gap of 2 for the body.
        text.tabs = 5;
        text.bodyLineGap = 2;
        text.title = {{QStringLiteral("Title")}, 20, Qt::red, kSans};
        text.body = {{QStringLiteral("First line"), QStringLiteral("Second line")},
                     10,
                     Qt::black,
                     QString()};
        // The expected picture is the masked source with the same text drawn, compared pixel for
        // pixel.
        QImage expected = withCdMask(source, cdMask());
        drawEditorText(expected, text);
        QCOMPARE(first, expected);
        // Each Apply starts from a clean picture.
        controls(s.e).applyButton->click();
        // A second Apply gives the same image, so text is never drawn twice.
        QCOMPARE(s.editorPicture(), first);
        // Both boxes empty: the picture is only prepared again.
        controls(s.e).titleBox->clear();
        controls(s.t).bodyBox->clear();
        controls(s.e).applyButton->click();
        QCOMPARE(s.editorPicture(), withCdMask(source, cdMask()));
        QCOMPARE(controls(s.e).titleBox->toPlainText(), QString());
        // Clearing the title box leaves its stored size label at 20.
        QCOMPARE(controls(s.e).titleSizeLabel->text(), QStringLiteral("20"));
        controls(s.e).cancelButton->click();
    });
    QVERIFY(s.h.platform.shown.isEmpty());
}

// Apply with an empty title moves the target to the body and stores the size shown in the list.
void TextEditorWindowTest::applyWithAnEmptyTitleSwitchesToTheBody()
{
    Session s;
    const QImage source = solidImage(200, 120, qRgb(255, 255, 255));
    // Back picture 1 is not masked, so the expected image is built from the plain source.
    s.choose(Back, 1);
    s.load(s.bitmap(QStringLiteral("back.bmp"), source));
    controls(s.t).bodyBox->setPlainText(QStringLiteral("a\nb\nc"));
    s.open([&] {
        QCOMPARE(s.e.textTarget(), 0);
        pick(controls(s.e).sizeList,
             QStringLiteral("6")); // neither part is the target: only the preview
        // Apply sets target 1 and stores 6 as the body size, while the body's label stays at "8"
        // and the title size stays 0.
        controls(s.e).applyButton->click();
        QCOMPARE(s.e.titleSize(), 0);
        QCOMPARE(s.e.textTarget(), 1);
        QCOMPARE(s.e.bodySize(), 6);
        QCOMPARE(controls(s.e).bodySizeLabel->text(), QStringLiteral("8"));
        EditorText text;
        // The expected drawing: three body lines at size 6, black, with a line gap of 1.
        text.bodyLineGap = 1;
        text.body = {{"a", "b", "c"}, 6, Qt::black, QString()};
        QImage expected = source;
        drawEditorText(expected, text);
        QCOMPARE(s.editorPicture(), expected);
        // A title typed now is drawn at size 0 (the default height) until a size is picked.
        controls(s.e).titleBox->setPlainText(QStringLiteral("Late"));
        // The title's stored size is still 0, and the expected drawing uses 0 for it.
        controls(s.e).applyButton->click();
        QCOMPARE(s.e.titleSize(), 0);
        text.title = {{QStringLiteral("Late")}, 0, Qt::black, QString()};
        expected = source;
        drawEditorText(expected, text);
        QCOMPARE(s.editorPicture(), expected);
    });
}

// The body face used by Apply comes from the stored pick for picture 1 and from the font list's
// current entry for picture 2.
void TextEditorWindowTest::secondCdPictureTakesTheBodyFaceFromTheFontList()
{
    // Two distinct faces are needed to tell the stored face from the list's entry.
    if (serifFace.isEmpty())
        QSKIP("DejaVuSerif.ttf is not installed");
    Session s;
    const QImage source = solidImage(300, 300, qRgb(255, 255, 255));
    const QString path = s.bitmap(QStringLiteral("cd.bmp"), source);
    // The same file is loaded into both CD pictures, so only the face can differ between the two
    // runs.
    s.load(path);
    s.choose(Cd, 2);
    s.load(path);
    controls(s.t).bodyBox->setPlainText(QStringLiteral("Body text"));
    // Builds the masked source with the body text drawn at size 8 in black in the given face.
    const auto expectedWith = [&](const QString& face) {
        EditorText text;
        text.body = {{QStringLiteral("Body text")}, 8, Qt::black, face};
        QImage expected = withCdMask(source, cdMask());
        drawEditorText(expected, text);
        return expected;
    };
    // The same steps run for picture 1 and picture 2 of the CD.
    for (int picture : {1, 2}) {
        s.choose(Cd, picture);
        s.open([&] {
            // The body's face was picked, then the list moved on without a pick.
            s.t.bodyBoxPressed();
            // The serif pick is stored as the body's face before the list moves to Sans by index,
            // which counts as no pick.
            pick(controls(s.e).fontList, serifFace);
            QCOMPARE(s.e.bodyFace(), serifFace);
            controls(s.e).fontList->setItemIndex(controls(s.e).fontList->items().indexOf(kSans));
            controls(s.e).applyButton->click();
            // Picture 2 draws in the list's current entry (Sans), picture 1 in the stored serif
            // face.
            QCOMPARE(s.editorPicture(), expectedWith(picture == 2 ? kSans : serifFace));
        });
    }
}

// The insert window's Apply draws on the editor's picture and leaves the insert window shown.
void TextEditorWindowTest::insertWindowApplyRunsTheEditorsApply()
{
    Session s;
    const QImage source = solidImage(200, 200, qRgb(255, 255, 255));
    s.choose(Front, 2);
    s.load(s.bitmap(QStringLiteral("front.bmp"), source));
    controls(s.t).bodyBox->setPlainText(QStringLiteral("Body"));
    s.open([&] {
        controls(s.e).insertTextButton->click();
        controls(s.t).applyButton->click();
        // Only the body holds text, so the changed picture shows that the body was drawn.
        QVERIFY(s.editorPicture() != source);
        QVERIFY(s.t.isVisible());
    });
}

// Accept writes the masked picture, with any drawn text, into the main window's slot as a bitmap.
void TextEditorWindowTest::acceptPutsTheMaskedPictureIntoTheSlot()
{
    Session s;
    const QImage source = patterned(600, 600);
    const QString path = s.bitmap(QStringLiteral("cd.bmp"), source);
    s.load(path);
    // The insert window is opened before Accept, so the check below covers both windows closing.
    s.openAndAccept([&] { controls(s.e).insertTextButton->click(); });
    QVERIFY(s.e.isHidden());
    QVERIFY(s.t.isHidden());
    const Picture& accepted = s.slot(Cd, 1)->picture();
    // The slot holds a bitmap equal to the masked source, and the slot's file name stays the
    // loaded path.
    QCOMPARE(accepted.kind(), Picture::Kind::Bitmap);
    QCOMPARE(accepted.image(), withCdMask(source, cdMask()));
    QCOMPARE(s.f.label().slot(LabelModel::Cd, 1).fileName, path);

    // Accepted text stays in a CD slot and is shown at the next opening.
    // (Inside the disc: the mask laid over again at the next opening whitens the rest.)
    controls(s.e).titleBox->setPlainText(QStringLiteral("Kept"));
    // Holds the drawn image from the second opening.
    QImage withText;
    s.openAndAccept([&] {
        // Tabs set to 280 for this Apply.
        controls(s.e).tabsField->setValue(280);
        controls(s.e).applyButton->click();
        withText = s.editorPicture();
    });
    // The drawn title changed the picture, and Accept put exactly that image into the CD slot.
    QVERIFY(withText != withCdMask(source, cdMask()));
    QCOMPARE(s.slot(Cd, 1)->picture().image(), withText);
    controls(s.e).titleBox->clear();
    // With the title cleared, reopening still shows the accepted text, because a CD opens from the
    // slot's picture.
    s.open([&] { QCOMPARE(s.editorPicture(), withText); });
}

// Cancel and the title bar's close box each hide both windows and leave the slot's picture as it
// was.
void TextEditorWindowTest::cancelAndCloseBoxWriteNothingBack()
{
    Session s;
    const QImage source = patterned(120, 120);
    s.load(s.bitmap(QStringLiteral("cd.bmp"), source));
    controls(s.e).titleBox->setPlainText(QStringLiteral("Title"));
    s.open([&] {
        controls(s.e).insertTextButton->click();
        controls(s.e).applyButton->click();
        // Cancel after Apply: the drawn picture is dropped and the insert window closes too.
        controls(s.e).cancelButton->click();
        QVERIFY(s.e.isHidden());
        QVERIFY(s.t.isHidden());
    });
    QCOMPARE(s.slot(Cd, 1)->picture().image(), source);
    s.open([&] {
        controls(s.e).insertTextButton->click();
        controls(s.e).applyButton->click();
        // close() stands for the title bar's close box and has the same effect as Cancel.
        s.e.close(); // the title bar's close box
        QVERIFY(s.e.isHidden());
        QVERIFY(s.t.isHidden());
    });
    // The slot's picture is unchanged after both ways of closing.
    QCOMPARE(s.slot(Cd, 1)->picture().image(), source);
}

// Reset of a CD slot reloads the file, and the main window shows it again even after Cancel.
void TextEditorWindowTest::resetOfACdSlotReloadsTheMainWindow()
{
    Session s;
    const QImage source = patterned(200, 200);
    s.load(s.bitmap(QStringLiteral("cd.bmp"), source));
    controls(s.e).titleBox->setPlainText(QStringLiteral("Accepted"));
    s.openAndAccept([&] { controls(s.e).applyButton->click(); });
    // The accepted picture holds the drawn title, so it differs from the masked source.
    QVERIFY(s.slot(Cd, 1)->picture().image() != withCdMask(source, cdMask()));
    s.open([&] {
        // Reset shows the masked file in the editor, dropping the text drawn before.
        controls(s.e).resetButton->click();
        QCOMPARE(s.editorPicture(), withCdMask(source, cdMask()));
        controls(s.e).cancelButton->click();
    });
    // The main window shows the file's picture again, without the mask or the text.
    QCOMPARE(s.slot(Cd, 1)->picture().image(), source);
    // Reset and Cancel leave the title box text as it was.
    QCOMPARE(controls(s.e).titleBox->toPlainText(), QStringLiteral("Accepted"));
}

// Reset of a case insert restores the file in the editor, keeps both texts and leaves the slot
// untouched.
void TextEditorWindowTest::resetOfACaseInsertKeepsTheText()
{
    Session s;
    const QImage source = patterned(200, 100);
    s.choose(Back, 1);
    s.load(s.bitmap(QStringLiteral("back.bmp"), source));
    controls(s.e).titleBox->setPlainText(QStringLiteral("Title"));
    controls(s.t).bodyBox->setPlainText(QStringLiteral("Body"));
    s.open([&] {
        controls(s.e).applyButton->click();
        QVERIFY(s.editorPicture() != source);
        controls(s.e).resetButton->click();
        // The back slot is unmasked, so Reset gives exactly the source.
        QCOMPARE(s.editorPicture(), source);
        QCOMPARE(controls(s.e).titleBox->toPlainText(), QStringLiteral("Title"));
        QCOMPARE(controls(s.t).bodyBox->toPlainText(), QStringLiteral("Body"));
    });
    QCOMPARE(s.slot(Back, 1)->picture().image(), source);
}

// When the file has gone, Reset reports one error and the editor stays open with its drawn
// picture.
void TextEditorWindowTest::resetWithAMissingFileKeepsTheEditorOpen()
{
    Session s;
    const QImage source = patterned(100, 100);
    const QString path = s.bitmap(QStringLiteral("cd.bmp"), source);
    s.load(path);
    controls(s.e).titleBox->setPlainText(QStringLiteral("Title"));
    s.open([&] {
        controls(s.e).applyButton->click();
        const QImage drawn = s.editorPicture();
        // The file is removed between Apply and Reset, so Reset's reload fails.
        QVERIFY(QFile::remove(path));
        controls(s.e).resetButton->click();
        QCOMPARE(s.h.platform.errors.size(), 1);
        QVERIFY(s.e.isVisible());
        QCOMPARE(s.editorPicture(), drawn);
        controls(s.e).cancelButton->click();
    });
    // After Cancel, the slot keeps its original picture.
    QCOMPARE(s.slot(Cd, 1)->picture().image(), source);
}

// Columns: model, source picture size, the name answered to the save dialog, the name expected on
// disk, and the saved size.
void TextEditorWindowTest::saveWritesTheViewSizedBitmap_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QSize>("size");
    // A CD picture of 1200x1200 saves at the 450x450 view size with ".bmp" added. A front picture
    // of 300x300 also saves at 450x450 and keeps ".BMP". A back picture saves at 505x409, and
    // "bmp" inside a name means nothing is added.
    QTest::newRow("CD, extension added") << int(Cd) << QSize(1200, 1200) << "label"
                                         << "label.bmp" << QSize(450, 450);
    QTest::newRow("front, upper-case extension kept")
        << int(Front) << QSize(300, 300) << "label.BMP"
        << "label.BMP" << QSize(450, 450);
    QTest::newRow("back, bmp inside the name") << int(Back) << QSize(1510, 1190) << "mybmpnotes"
                                               << "mybmpnotes" << QSize(505, 409);
}

void TextEditorWindowTest::saveWritesTheViewSizedBitmap()
{
    QFETCH(int, model);
    QFETCH(QSize, picture);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QSize, size);
    Session s;
    s.choose(Model(model), 1);
    // A solid colour, so any pixel inside the picture can be checked against it.
    const QImage source = solidImage(picture.width(), picture.height(), qRgb(20, 90, 160));
    s.load(s.bitmap(QStringLiteral("in/picture.bmp"), source));
    // The load call used the first queued answer; this one answers the save dialog.
    s.h.platform.fileAnswers.push_back(s.box.path(chosen));
    s.open([&] { controls(s.e).saveButton->click(); });
    // Two requests in all: the load's open dialog and the save dialog.
    QCOMPARE(s.h.platform.fileRequests.size(), size_t(2));
    const FileDialogRequest& request = s.h.platform.fileRequests.back();
    QCOMPARE(request.kind, FileDialogRequest::Kind::Save);
    QCOMPARE(request.filters, QStringList{QStringLiteral("BMP file")});
    // The suggested name is compared as it stands.
    QCOMPARE(request.fileName, QStringLiteral("Vimbrel"));
    QVERIFY(s.h.platform.shown.isEmpty());
    // The file is written under the expected name; readAll gives its raw bytes.
    const QString path = s.box.path(written);
    const QByteArray bytes = tessaroo::test::readAll(path);
    // A BMP starts with "BM", and byte 28 holds the bits per pixel of the standard info header; 24
    // means no alpha channel.
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(quint8(bytes[28]), quint8(24));
    const QImage saved(path, "BMP");
    QCOMPARE(saved.size(), size);
    // The whole picture is in the view, out to its edges (a CD's corners are white).
    QCOMPARE(saved.pixel(2, size.height() / 2), qRgb(20, 90, 160));
    // A CD's corners are white from the mask, so only the other models check the corners for the
    // picture's colour.
    if (model != Cd) {
        QCOMPARE(saved.pixel(0, 0), qRgb(20, 90, 160));
        QCOMPARE(saved.pixel(size.width() - 1, size.height() - 1), qRgb(20, 90, 160));
    }
}

// A save into a missing folder reports one error naming "out.bmp", so the extension is added
// before writing.
void TextEditorWindowTest::saveFailureIsReported()
{
    Session s;
    s.load(s.bitmap(QStringLiteral("cd.bmp"), patterned(50, 50)));
    s.h.platform.fileAnswers.push_back(s.box.path(QStringLiteral("no such folder/out")));
    s.open([&] {
        controls(s.e).saveButton->click(); // fails
        controls(s.e).saveButton->click(); // cancelled: nothing happens
        QVERIFY(s.e.isVisible());
    });
    QCOMPARE(s.h.platform.errors.size(), 1);
    QVERIFY(s.h.platform.errors.first().contains(QStringLiteral("out.bmp")));
    // Only the loaded cd.bmp is in the sandbox, so the failed save wrote nothing there.
    QCOMPARE(QDir(s.box.path()).entryList(QDir::Files), QStringList{QStringLiteral("cd.bmp")});
}

void TextEditorWindowTest::importReplacesTheText()
{
    Session s;
    // The CRLF line ends become plain newlines, and the trailing line end leaves no empty last
    // line.
    const QString file = s.box.write(QStringLiteral("body.txt"), "one\r\ntwo\r\nthree\r\n");
    controls(s.t).bodyBox->setPlainText(QStringLiteral("typed before"));
    s.h.platform.fileAnswers.push_back(file);
    controls(s.t).importButton->click();
    QCOMPARE(controls(s.t).bodyBox->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    // The import dialog is asked with no file filters.
    QVERIFY(s.h.platform.fileRequests.back().filters.isEmpty());

    // Three body lines at the Tabs value, in the file's order.
    const QImage source = solidImage(300, 200, qRgb(255, 255, 255));
    // Front picture 1 is unmasked, so the expected image is the plain source with the text drawn.
    s.choose(Front, 1);
    s.load(s.bitmap(QStringLiteral("front.bmp"), source));
    s.open([&] {
        // The imported lines are drawn at tabs 40 with a line gap of 1, in the file's order.
        controls(s.e).tabsField->setValue(40);
        controls(s.t).applyButton->click();
        EditorText text;
        text.tabs = 40;
        text.bodyLineGap = 1;
        text.body = {{"one", "two", "three"}, 8, Qt::black, QString()};
        QImage expected = source;
        drawEditorText(expected, text);
        QCOMPARE(s.editorPicture(), expected);
    });

    // Text in a one-byte encoding comes in as Latin-1.
    s.h.platform.fileAnswers.push_back(s.box.write(QStringLiteral("latin.txt"), "caf\xe9"));
    // The byte 0xE9 on its own is not valid UTF-8, and it comes in as the Latin-1 character é.
    controls(s.t).importButton->click();
    QCOMPARE(controls(s.t).bodyBox->toPlainText(), QStringLiteral("caf\u00e9"));
}

// A missing file and a folder each report one error, a cancelled dialog reports none, and the text
// stays.
void TextEditorWindowTest::importFailureKeepsTheText()
{
    Session s;
    controls(s.t).bodyBox->setPlainText(QStringLiteral("keep me"));
    s.h.platform.fileAnswers.push_back(s.box.path(QStringLiteral("missing.txt")));
    controls(s.t).importButton->click();
    QVERIFY(QDir(s.box.path()).mkdir(QStringLiteral("folder")));
    s.h.platform.fileAnswers.push_back(s.box.path(QStringLiteral("folder")));
    // A folder's path is answered like a file's and must fail the same way.
    controls(s.t).importButton->click();
    controls(s.t).importButton->click(); // cancelled
    QCOMPARE(s.h.platform.errors.size(), 2);
    QCOMPARE(controls(s.t).bodyBox->toPlainText(), QStringLiteral("keep me"));
}

// Quit hides the insert window only. Showing it again keeps its text and makes no second window.
void TextEditorWindowTest::quitAndShowAgainKeepTheText()
{
    Session s;
    s.load(s.bitmap(QStringLiteral("cd.bmp"), patterned(50, 50)));
    s.open([&] {
        controls(s.e).insertTextButton->click();
        QVERIFY(s.t.isVisible());
        controls(s.t).bodyBox->setPlainText(QStringLiteral("text"));
        controls(s.t).quitButton->click();
        QVERIFY(s.t.isHidden());
        QVERIFY(s.e.isVisible());
        // Two clicks in a row leave the window shown, so the button shows the window and never
        // hides it.
        controls(s.e).insertTextButton->click();
        controls(s.e).insertTextButton->click();
        QVERIFY(s.t.isVisible());
        QCOMPARE(controls(s.t).bodyBox->toPlainText(), QStringLiteral("text"));
        // count() finds the window once among the top-level widgets, so no second insert window
        // was made.
        QCOMPARE(QApplication::topLevelWidgets().count(&s.t), 1);
        controls(s.e).acceptButton->click();
    });
    // Accept closes the insert window along with the editor.
    QVERIFY(s.t.isHidden());
}

// With the real modal loop, clicks through the window system must still reach the insert window
// while the editor is modal.
void TextEditorWindowTest::insertWindowStaysUsableBesideTheModalEditor()
{
    Session s;
    s.load(s.bitmap(QStringLiteral("cd.bmp"), patterned(50, 50)));
    // The real modal loop, with clicks delivered as the window system delivers them, so that
    // a window blocked by the modal editor would not receive them.
    s.h.platform.realModalLoop = true;
    // Sends the click to the button's window handle at the button's centre mapped into window
    // coordinates, so the click travels the path that modal blocking filters.
    const auto click = [](QWidget* button) {
        QWidget* window = button->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(window, button->rect().center()));
    };
    bool shown = false, quit = false;
    // A zero-delay timer fires only once the event loop runs, which here is the editor's modal
    // loop started by the button click below.
    QTimer::singleShot(0, &s.e, [&] {
        controls(s.e).insertTextButton->click();
        // qWaitForWindowExposed waits, up to its default timeout, until the window system has
        // exposed the window.
        shown = QTest::qWaitForWindowExposed(&s.t);
        click(controls(s.t).quitButton); // Quit
        // The Quit click worked only if it reached the window despite the modal editor.
        quit = s.t.isHidden();
        click(controls(s.e).cancelButton); // Cancel
    });
    // If the clicks never close the editor, hiding it after ten seconds ends the modal loop so the
    // test returns.
    QTimer::singleShot(10000, &s.e, [&] { s.e.hide(); }); // never hang the test run
    // This click returns only when the modal editor closes.
    controls(s.f).textEditorButton->click();
    // The flag is restored after the loop ends, so the checks below run with the scripted platform
    // again.
    s.h.platform.realModalLoop = false;
    QVERIFY(shown);
    QVERIFY(quit);
    QVERIFY(s.e.isHidden());
}

// The status bar draws the 15x15 icon with its top-left corner at (5, 2).
void TextEditorWindowTest::statusBarShowsTheIcon()
{
    Harness h;
    TextEditorWindow& e = textEditorWindow();
    QCOMPARE(e.statusIcon().size(), QSize(15, 15));
    const QImage bar =
        controls(e).statusBar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Bar pixel (12, 9) is icon pixel (7, 7) offset by (5, 2).
    const QRgb centre = bar.pixel(5 + 7, 2 + 7);
    QCOMPARE(centre, QColor(e.statusIcon().pixel(7, 7)).rgb());
    // An icon pixel differs from the bar's background further along, so the icon is drawn and the
    // match above is not the background.
    QVERIFY(bar.pixel(5 + 2, 2 + 7) != bar.pixel(160, 9));
}

// Generates main(), which runs every private slot of the class, including the one defined below.
QTEST_MAIN(TextEditorWindowTest)
// A bitmap large enough to be held as its file: the editor shows it, cut to the CD's shape,
// from the copy the slot holds, and decodes it where text is drawn on it or it is accepted.
void TextEditorWindowTest::largeBitmapIsShownFromItsFileAndDecodedWhereDrawnWhole()
{
    Session s;
    // 2100x700 is large enough for the slot to hold the picture as its file.
    const QImage source = patterned(2100, 700);
    const QString path = s.bitmap(QStringLiteral("large.bmp"), source);
    s.load(path);
    const QImage masked = withCdMask(source, cdMask());
    s.open([&] {
        // Panel 0 gives the file's full pixel size.
        QCOMPARE(controls(s.e).statusBar->panelText(0), QStringLiteral("2100/700 Pixels"));
        // The view is grabbed as drawn and compared with the masked picture smoothly scaled to the
        // view size, within 4 units on red and green.
        const QImage view =
            controls(s.e).pictureView->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected =
            masked.scaled(view.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Where the picture shows, and where the mask whitens it.
        for (const QPoint p :
             {QPoint(30, 225), QPoint(400, 225), QPoint(225, 40), QPoint(120, 330)})
            QVERIFY2(qAbs(qRed(view.pixel(p)) - qRed(expected.pixel(p))) <= 4 &&
                         qAbs(qGreen(view.pixel(p)) - qGreen(expected.pixel(p))) <= 4,
                     qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        // The corners lie outside the disc and the centre lies in the hole, so all three must be
        // white.
        for (const QPoint p : {QPoint(0, 0), QPoint(449, 449), QPoint(225, 225)})
            QVERIFY(white(view, p.x(), p.y()));
        // Drawn whole where it is accepted.
        controls(s.e).acceptButton->click();
    });
    // Accept stores the whole decoded picture, masked at full size.
    QCOMPARE(s.f.label().slot(LabelModel::Cd, 1).picture.image(), masked);

    // The file of the second CD picture rewritten while the editor is open: text cannot be drawn
    // on pixels that are no longer there, and the slot keeps its picture.
    s.choose(Cd, 2);
    // A second file is written so that it can be overwritten while the editor is open.
    const QString back = s.bitmap(QStringLiteral("second.bmp"), source);
    s.load(back);
    controls(s.e).titleBox->setPlainText(QStringLiteral("Title"));
    s.open([&] {
        {
            QFile file(back);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The file's first 100 bytes become 'x', so its content no longer matches what was
            // loaded.
            QVERIFY(file.write(QByteArray(100, 'x')) == 100);
        }
        // Apply reports one error with the "changed after it was loaded" wording, and the editor
        // stays open.
        controls(s.e).applyButton->click();
        QCOMPARE(s.h.platform.errors.size(), 1);
        QVERIFY2(
            s.h.platform.errors.front().contains(QStringLiteral("was changed after it was loaded")),
            qPrintable(s.h.platform.errors.front()));
        QVERIFY(s.e.isVisible());
        controls(s.e).cancelButton->click();
    });
    // After Cancel, the second slot still holds its 2100x700 picture.
    QCOMPARE(s.slot(Cd, 2)->picture().size(), QSize(2100, 700));
}

#include "test_texteditor_window.moc"
