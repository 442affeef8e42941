// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's label models and picture slots: which slot panel shows, the current
// picture, and loading a picture file into each slot, with its failures.
#include "app/Unit1.h"
#include "harness.h"
#include "picture_makers.h"
#include "testutils.h"

#include <QSignalSpy>
#include <QTest>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// The five patterns joined by semicolons. openDialogHasTheOneFilter expects this string both as
// the filter's shown name and, split at ';', as the bracketed patterns.
const QString kFilter = QStringLiteral("*.bmp;*.jpg;*.ico;*.emf;*.wmf");

// Every pixel index is 0 into a one-entry palette, so the whole height × width picture is the
// given colour, e.g. bmpOf(3, 2, red) is a red 3 × 2 bitmap.
QByteArray bmpOf(int width, int height, QRgb color)
{
    std::vector<std::vector<int>> indices(size_t(height), std::vector<int>(size_t(width), 0));
    return makeBmp(BmpVariant::Bpp24, indices, {color});
}

// The slot panels in table order, with their image control and file-name field.
struct Slot
{
    TPanel* panel;
    TImage* image;
    TEdit* fileName;
    // The form's load handler for this slot, called as (f.*click)() without going through the
    // image's clicked signal.
    void (TForm1::*click)();
};

std::vector<Slot> slotsOf(TForm1& f)
{
    // Two slots per model in the order CD, BACK, FRONT, the same order as the panels table in
    // switchesShowExactlyTheCurrentSlot_data and the ComboBox2 indices.
    return {{f.Panel4, f.Image1, f.Edit17, &TForm1::Image1Click},
            {f.Panel5, f.Image6, f.Edit18, &TForm1::Image6Click},
            {f.Panel11, f.Image7, f.Edit19, &TForm1::Image7Click},
            {f.Panel12, f.Image8, f.Edit20, &TForm1::Image8Click},
            {f.Panel15, f.Image9, f.Edit21, &TForm1::Image9Click},
            {f.Panel17, f.Image11, f.Edit22, &TForm1::Image11Click}};
}

// The one visible slot panel, or null when none or several are.
TPanel* visibleSlotPanel(TForm1& f)
{
    TPanel* visible = nullptr;
    for (const Slot& s : slotsOf(f)) {
        if (s.panel->isHidden())
            continue;
        // A second visible panel returns null at once, so a stale panel of another model fails the
        // test just as no visible panel does.
        if (visible)
            return nullptr;
        visible = s.panel;
    }
    return visible;
}

void selectModel(TForm1& f, int index)
{
    f.ComboBox2->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, so the form's model handler would not run
    // without this.
    emit f.ComboBox2->activated(index); // as the user's choice does
}

} // namespace

class SlotsWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void switchesShowExactlyTheCurrentSlot_data();
    void switchesShowExactlyTheCurrentSlot();
    void modelChangeShowsPicture1AndKeepsEveryModelsPictures();
    void eachImageLoadsIntoItsOwnSlot();
    void openDialogHasTheOneFilter();
    void cancelKeepsAndASecondFileReplaces();
    void capitalExtensionsLoad();
    void failuresKeepPictureAndFileName_data();
    void failuresKeepPictureAndFileName();
    void slotKeepsFullResolutionAndShowsItStretched();
    void slotControlsShowTheHandAndTheCaptionWhileEmpty();
};

void SlotsWindowTest::switchesShowExactlyTheCurrentSlot_data()
{
    // Each row lists the model index, the SpeedButton presses in order, the one panel expected
    // visible and the status text. The second slot wins only when the last press is '2': "21" ends
    // on the first slot and "Image 1", while "22" stays on the second.
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("presses"); // '1' SpeedButton9, '2' SpeedButton10
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("status");
    const char* models[] = {"CD", "BACK", "FRONT"};
    const char* panels[3][2] = {
        {"Panel4", "Panel5"}, {"Panel11", "Panel12"}, {"Panel15", "Panel17"}};
    for (int m = 0; m < 3; ++m) {
        const QString one = QString::fromLatin1(panels[m][0]);
        const QString two = QString::fromLatin1(panels[m][1]);
        const QString image1 = QStringLiteral("Image 1"), image2 = QStringLiteral("Image 2");
        QTest::addRow("%s none", models[m]) << m << QString() << one << image1;
        QTest::addRow("%s 2", models[m]) << m << QStringLiteral("2") << two << image2;
        QTest::addRow("%s 2 2", models[m]) << m << QStringLiteral("22") << two << image2;
        QTest::addRow("%s 2 1", models[m]) << m << QStringLiteral("21") << one << image1;
        QTest::addRow("%s 1 1 2 1", models[m]) << m << QStringLiteral("1121") << one << image1;
    }
}

void SlotsWindowTest::switchesShowExactlyTheCurrentSlot()
{
    QFETCH(int, model);
    QFETCH(QString, presses);
    QFETCH(QString, panel);
    QFETCH(QString, status);
    Harness h;
    TForm1& f = *Form1;
    // Arrive at the model from picture 2 of another one, the hardest start.
    selectModel(f, (model + 1) % 3);
    f.SpeedButton10->click();
    selectModel(f, model);
    for (QChar press : presses)
        (press == QLatin1Char('1') ? f.SpeedButton9 : f.SpeedButton10)->click();
    TPanel* visible = visibleSlotPanel(f);
    QVERIFY(visible);
    QCOMPARE(visible->objectName(), panel);
    QCOMPARE(f.StatusBar1->panelText(0), status);
    QVERIFY(h.platform.shown.isEmpty());
}

// SpeedButton10 shows CD picture 2, so the first answer loads into Image6. Switching to BACK
// returns to picture 1, so the second answer loads into Image7. Back on CD, picture 1 shows again,
// and pressing 2 shows Panel5 with the picture loaded earlier. Only Image1 stays empty.
void SlotsWindowTest::modelChangeShowsPicture1AndKeepsEveryModelsPictures()
{
    Sandbox box;
    Harness h;
    TForm1& f = *Form1;
    const QString cd2 = box.write(QStringLiteral("cd2.bmp"), bmpOf(3, 2, qRgb(255, 0, 0)));
    const QString back1 = box.write(QStringLiteral("back1.bmp"), bmpOf(5, 4, qRgb(0, 0, 255)));
    f.SpeedButton10->click();
    // Each open dialog takes the next answer in this list, so the two clicks below get cd2 and
    // back1 in that order.
    h.platform.fileAnswers = {cd2, back1};
    emit f.Image6->clicked();
    selectModel(f, 1);
    QCOMPARE(f.StatusBar1->panelText(0), QStringLiteral("Image 1"));
    emit f.Image7->clicked();
    selectModel(f, 0);
    QCOMPARE(visibleSlotPanel(f), f.Panel4);
    QCOMPARE(f.StatusBar1->panelText(0), QStringLiteral("Image 1"));
    f.SpeedButton10->click();
    QCOMPARE(visibleSlotPanel(f), f.Panel5);
    QCOMPARE(f.Image6->picture().size(), QSize(3, 2));
    QCOMPARE(f.Edit18->text(), cd2);
    QCOMPARE(f.Image7->picture().size(), QSize(5, 4));
    QCOMPARE(f.Edit19->text(), back1);
    QVERIFY(f.Image1->picture().isEmpty());
    QVERIFY(f.Edit17->text().isEmpty());
    QVERIFY(h.platform.shown.isEmpty());
}

void SlotsWindowTest::eachImageLoadsIntoItsOwnSlot()
{
    Sandbox box;
    Harness h;
    TForm1& f = *Form1;
    const std::vector<Slot> all = slotsOf(f);
    // After loading slot i, slots 0 to i hold a picture and a file name and every later slot is
    // still empty, so each load touches only its own slot. The width i + 1 tells the pictures
    // apart.
    for (size_t i = 0; i < all.size(); ++i) {
        const QString path =
            box.write(QStringLiteral("slot%1.bmp").arg(i), bmpOf(int(i) + 1, 1, qRgb(0, 0, 0)));
        h.platform.fileAnswers = {path};
        (f.*all[i].click)();
        for (size_t j = 0; j < all.size(); ++j) {
            const bool loaded = j <= i;
            QCOMPARE(all[j].image->picture().isEmpty(), !loaded);
            QCOMPARE(all[j].fileName->text().isEmpty(), !loaded);
        }
        QCOMPARE(all[i].image->picture().size(), QSize(int(i) + 1, 1));
        QCOMPARE(all[i].fileName->text(), path);
    }
}

void SlotsWindowTest::openDialogHasTheOneFilter()
{
    Harness h;
    TForm1& f = *Form1;
    emit f.Image9->clicked();
    // Clicking Image9 must open exactly one Open dialog with no title and a single filter.
    QCOMPARE(h.platform.fileRequests.size(), size_t(1));
    const FileDialogRequest& request = h.platform.fileRequests.front();
    QCOMPARE(request.kind, FileDialogRequest::Kind::Open);
    QVERIFY(request.title.isEmpty());
    QCOMPARE(request.filters.size(), 1);
    // Shown under its own name; the patterns in brackets are the same five, as the file
    // dialog wants them.
    QVERIFY(request.filters.first().startsWith(kFilter + QLatin1String(" (")));
    // The text after '(' with its closing ')' chopped off is "*.bmp *.jpg *.ico *.emf *.wmf",
    // which split at spaces must equal kFilter split at ';'.
    QCOMPARE(
        request.filters.first().section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(' ')),
        kFilter.split(QLatin1Char(';')));
}

void SlotsWindowTest::cancelKeepsAndASecondFileReplaces()
{
    Sandbox box;
    Harness h;
    TForm1& f = *Form1;
    const QString first = box.write(QStringLiteral("first.bmp"), bmpOf(2, 2, qRgb(1, 2, 3)));
    const QString second = box.write(QStringLiteral("second.jpg"), makeJpeg(testPattern(7, 3)));
    h.platform.fileAnswers = {first};
    f.Image1Click();
    // A nullopt answer is a cancelled dialog: the first file's name and 2 × 2 picture must stay.
    h.platform.fileAnswers = {std::nullopt};
    f.Image1Click();
    QCOMPARE(f.Edit17->text(), first);
    QCOMPARE(f.Image1->picture().size(), QSize(2, 2));
    h.platform.fileAnswers = {second};
    f.Image1Click();
    QCOMPARE(f.Edit17->text(), second);
    QCOMPARE(f.Image1->picture().kind(), Picture::Kind::Jpeg);
    QCOMPARE(f.Image1->picture().size(), QSize(7, 3));
    QVERIFY(h.platform.shown.isEmpty());
}

// Upper and mixed-case extensions must still pick the right loader, and the name field shows the
// path exactly as written.
void SlotsWindowTest::capitalExtensionsLoad()
{
    Sandbox box;
    Harness h;
    TForm1& f = *Form1;
    // A 40 × 30 metafile holding one rectangle, small but with real content for the metafile
    // loader.
    WmfWriter wmf(40, 30, 96);
    wmf.rectangle(QRect(0, 0, 40, 30));
    const struct
    {
        QString name;
        QByteArray data;
        Picture::Kind kind;
    } files[] = {{QStringLiteral("A.BMP"), bmpOf(2, 2, 0), Picture::Kind::Bitmap},
                 {QStringLiteral("B.JPG"), makeJpeg(testPattern(4, 4)), Picture::Kind::Jpeg},
                 {QStringLiteral("C.Ico"), makeIcon({solidImage(16, 16, 0)}), Picture::Kind::Icon},
                 {QStringLiteral("D.WMF"), wmf.finish(), Picture::Kind::Metafile}};
    for (const auto& file : files) {
        h.platform.fileAnswers = {box.write(file.name, file.data)};
        emit f.Image8->clicked();
        QCOMPARE(f.Image8->picture().kind(), file.kind);
        QCOMPARE(f.Edit20->text(), box.path(file.name));
    }
    QVERIFY(h.platform.shown.isEmpty());
}

void SlotsWindowTest::failuresKeepPictureAndFileName_data()
{
    // Each row gives a file name, its contents and a piece of text that the single error must
    // contain. An empty name stands for a path that is never written, "gone.bmp".
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("says");
    auto row = [](const char* tag, const char* name, const QByteArray& data, const char* says) {
        QTest::newRow(tag) << QString::fromLatin1(name) << data << QString::fromLatin1(says);
    };
    row("unknown extension", "photo.png", bmpOf(2, 2, 0), "\".png\"");
    // The wording follows the extension and not the content: JPEG bytes named .bmp fail with a BMP
    // message, and bitmap bytes named .jpg fail with a JPEG message.
    row("JPEG content named .bmp", "photo.bmp", makeJpeg(testPattern(4, 4)), "BMP");
    row("bitmap named .jpg", "photo.jpg", bmpOf(2, 2, 0), "Not a JPEG file");
    row("truncated header", "photo.bmp", bmpOf(2, 2, 0).left(20), "BMP");
    row("missing file", "", QByteArray(), "Cannot open");
}

void SlotsWindowTest::failuresKeepPictureAndFileName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, says);
    Sandbox box;
    Harness h;
    TForm1& f = *Form1;
    const QString good = box.write(QStringLiteral("good.bmp"), bmpOf(6, 5, qRgb(9, 9, 9)));
    const QString bad =
        name.isEmpty() ? box.path(QStringLiteral("gone.bmp")) : box.write(name, data);
    // A good file loads first, then the bad one into the same slot. The failure must raise one
    // error and no other message, and leave the good 6 × 5 picture and its name.
    h.platform.fileAnswers = {good, bad};
    emit f.Image11->clicked();
    emit f.Image11->clicked();
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY2(h.platform.errors.first().contains(says), qPrintable(h.platform.errors.first()));
    QVERIFY(h.platform.messages.isEmpty());
    QCOMPARE(f.Edit22->text(), good);
    QCOMPARE(f.Image11->picture().size(), QSize(6, 5));
}

void SlotsWindowTest::slotKeepsFullResolutionAndShowsItStretched()
{
    Sandbox box;
    Harness h;
    TForm1& f = *Form1;
    // Left half red, right half blue, 600 x 400: far more pixels than the 261 x 261 control.
    QImage source(600, 400, QImage::Format_RGB32);
    source.fill(Qt::red);
    for (int y = 0; y < 400; ++y)
        for (int x = 300; x < 600; ++x)
            source.setPixel(x, y, qRgb(0, 0, 255));
    h.platform.fileAnswers = {box.write(QStringLiteral("big.jpg"), makeJpeg(source, {}))};
    f.Image1Click();
    // The slot stores the picture at full 600 × 400, not scaled to the control.
    QCOMPARE(f.Image1->picture().image().size(), QSize(600, 400));
    const QImage shown = f.Image1->grab().toImage();
    QCOMPARE(shown.size(), QSize(261, 261));
    // The 40-step margin on red and blue absorbs JPEG and scaling blur; green is not compared.
    auto closeTo = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) < 40 && std::abs(qBlue(p) - qBlue(q)) < 40;
    };
    // x = 60 and x = 200 of 261 are about 23% and 77% across, which lands in the red and blue
    // halves.
    QVERIFY(closeTo(shown.pixel(60, 130), qRgb(255, 0, 0)));
    QVERIFY(closeTo(shown.pixel(200, 130), qRgb(0, 0, 255)));
    // Kept in its 3:2 aspect, the picture would be 261 × 174, and row 255 would lie below it. Red
    // there means it fills the full 261 rows.
    QVERIFY(closeTo(shown.pixel(60, 255), qRgb(255, 0, 0))); // stretched to the bottom too
}

void SlotsWindowTest::slotControlsShowTheHandAndTheCaptionWhileEmpty()
{
    Harness h;
    TForm1& f = *Form1;
    // Every slot, empty at this point, shows the pointing hand, fills no background of its own and
    // carries the load prompt at the end of its caption.
    for (const Slot& s : slotsOf(f)) {
        QCOMPARE(s.image->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!s.image->autoFillBackground());
        QVERIFY(s.panel->caption().endsWith(QLatin1String("click here to load a picture !")));
    }
    // Image11 sits at 10,26 in its panel, its lower right part cut off.
    QCOMPARE(f.Image11->geometry(), QRect(10, 26, 263, 260));
    // The image's rectangle reaches past the panel's own rectangle, so the panel does not contain
    // it.
    QVERIFY(!f.Panel17->rect().contains(f.Image11->geometry()));
}

QTEST_MAIN(SlotsWindowTest)
#include "test_slots_window.moc"
