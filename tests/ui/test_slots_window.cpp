// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's label models and picture slots: which slot panel shows, the current
// picture, and loading a picture file into each slot, with its failures.
#include "harness.h"
#include "hostile_files.h"
#include "picture_makers.h"
#include "testutils.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

const QString kFilter = QStringLiteral("*.bmp;*.jpg;*.ico;*.emf;*.wmf");

QByteArray bmpOf(int width, int height, QRgb color)
{
    std::vector<std::vector<int>> indices(size_t(height), std::vector<int>(size_t(width), 0));
    return makeBmp(BmpVariant::Bpp24, indices, {color});
}

// The slot panels in table order, with their picture view and the slot they show.
struct Slot
{
    BevelPanel* panel;
    PictureView* image;
    LabelModel model;
    int picture;
    QString fileName() const { return label().slot(model, picture).fileName; }
};

std::vector<Slot> slotsOf(MainWindow&)
{
    std::vector<Slot> all;
    for (LabelModel model : {LabelModel::Cd, LabelModel::BoxBack, LabelModel::BoxFront}) {
        for (int picture : {1, 2})
            all.push_back({slotPanel(model, picture), slotView(model, picture), model, picture});
    }
    return all;
}

// The one visible slot panel, or null when none or several are.
BevelPanel* visibleSlotPanel(MainWindow& f)
{
    BevelPanel* visible = nullptr;
    for (const Slot& s : slotsOf(f)) {
        if (s.panel->isHidden())
            continue;
        if (visible)
            return nullptr;
        visible = s.panel;
    }
    return visible;
}

void selectModel(MainWindow& f, int index)
{
    controls(f).modelList->setCurrentIndex(index);
    emit controls(f).modelList->activated(index); // as the user's choice does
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
    void openDialogKeepsItsFilterAndListsEveryKind();
    void cancelKeepsAndASecondFileReplaces();
    void capitalExtensionsLoad();
    void failuresKeepPictureAndFileName_data();
    void failuresKeepPictureAndFileName();
    void metafileWithABitmapItCannotHoldLoadsAndSaysSo();
    void slotKeepsFullResolutionAndShowsItStretched();
    void slotControlsShowTheHandAndTheCaptionWhileEmpty();
    void loadedDrawingShowsWhiteWhereItIsTransparent_data();
    void loadedDrawingShowsWhiteWhereItIsTransparent();
    void waitCursorCoversLoadingAndConverting();
    void modelListShowsEachModelWhole();
    void captionsAreWholeInsideTheirPanels();
};

void SlotsWindowTest::switchesShowExactlyTheCurrentSlot_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("presses"); // '1' picture 1, '2' picture 2
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("status");
    const char* models[] = {"CD", "BACK", "FRONT"};
    const char* panels[3][2] = {{"cd1Panel", "cd2Panel"},
                                {"boxBack1Panel", "boxBack2Panel"},
                                {"boxFront1Panel", "boxFront2Panel"}};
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
    MainWindow& f = mainWindow();
    // Arrive at the model from picture 2 of another one, the hardest start.
    selectModel(f, (model + 1) % 3);
    controls(f).picture2Button->click();
    selectModel(f, model);
    for (QChar press : presses)
        (press == QLatin1Char('1') ? controls(f).picture1Button : controls(f).picture2Button)
            ->click();
    BevelPanel* visible = visibleSlotPanel(f);
    QVERIFY(visible);
    QCOMPARE(visible->objectName(), panel);
    QCOMPARE(controls(f).statusBar->panelText(0), status);
    QVERIFY(h.platform.shown.isEmpty());
}

void SlotsWindowTest::modelChangeShowsPicture1AndKeepsEveryModelsPictures()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const QString cd2 = box.write(QStringLiteral("cd2.bmp"), bmpOf(3, 2, qRgb(255, 0, 0)));
    const QString back1 = box.write(QStringLiteral("back1.bmp"), bmpOf(5, 4, qRgb(0, 0, 255)));
    controls(f).picture2Button->click();
    h.platform.fileAnswers = {cd2, back1};
    emit slotView(LabelModel::Cd, 2)->clicked();
    selectModel(f, 1);
    QCOMPARE(controls(f).statusBar->panelText(0), QStringLiteral("Image 1"));
    emit slotView(LabelModel::BoxBack, 1)->clicked();
    selectModel(f, 0);
    QCOMPARE(visibleSlotPanel(f), slotPanel(LabelModel::Cd, 1));
    QCOMPARE(controls(f).statusBar->panelText(0), QStringLiteral("Image 1"));
    controls(f).picture2Button->click();
    QCOMPARE(visibleSlotPanel(f), slotPanel(LabelModel::Cd, 2));
    QCOMPARE(slotView(LabelModel::Cd, 2)->picture().size(), QSize(3, 2));
    QCOMPARE(f.label().slot(LabelModel::Cd, 2).fileName, cd2);
    QCOMPARE(slotView(LabelModel::BoxBack, 1)->picture().size(), QSize(5, 4));
    QCOMPARE(f.label().slot(LabelModel::BoxBack, 1).fileName, back1);
    QVERIFY(slotView(LabelModel::Cd, 1)->picture().isEmpty());
    QVERIFY(f.label().slot(LabelModel::Cd, 1).fileName.isEmpty());
    QVERIFY(h.platform.shown.isEmpty());
}

void SlotsWindowTest::eachImageLoadsIntoItsOwnSlot()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const std::vector<Slot> all = slotsOf(f);
    for (size_t i = 0; i < all.size(); ++i) {
        const QString path =
            box.write(QStringLiteral("slot%1.bmp").arg(i), bmpOf(int(i) + 1, 1, qRgb(0, 0, 0)));
        h.platform.fileAnswers = {path};
        f.loadPicture(all[i].model, all[i].picture);
        for (size_t j = 0; j < all.size(); ++j) {
            const bool loaded = j <= i;
            QCOMPARE(all[j].image->picture().isEmpty(), !loaded);
            QCOMPARE(all[j].fileName().isEmpty(), !loaded);
        }
        QCOMPARE(all[i].image->picture().size(), QSize(int(i) + 1, 1));
        QCOMPARE(all[i].fileName(), path);
    }
}

void SlotsWindowTest::openDialogKeepsItsFilterAndListsEveryKind()
{
    Harness h;
    emit slotView(LabelModel::BoxFront, 1)->clicked();
    QCOMPARE(h.platform.fileRequests.size(), size_t(1));
    const FileDialogRequest& request = h.platform.fileRequests.front();
    QCOMPARE(request.kind, FileDialogRequest::Kind::Open);
    QVERIFY(request.title.isEmpty());
    QCOMPARE(request.filters.size(), 2);
    // The first entry is shown under its own name; the patterns in brackets are the same five,
    // as the file dialog wants them.
    QVERIFY(request.filters.first().startsWith(kFilter + QLatin1String(" (")));
    QCOMPARE(
        request.filters.first().section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(' ')),
        kFilter.split(QLatin1Char(';')));
    // The second lists every extension a slot reads.
    QStringList every =
        request.filters.at(1).section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(' '));
    every.sort();
    QCOMPARE(every, (QStringList{"*.bmp", "*.emf", "*.ico", "*.jpeg", "*.jpg", "*.png", "*.tif",
                                 "*.tiff", "*.webp", "*.wmf"}));
    for (const QString& pattern : every)
        QVERIFY(pictureFormatOfSuffix(pattern.mid(2)).has_value());
}

void SlotsWindowTest::cancelKeepsAndASecondFileReplaces()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const QString first = box.write(QStringLiteral("first.bmp"), bmpOf(2, 2, qRgb(1, 2, 3)));
    const QString second = box.write(QStringLiteral("second.jpg"), makeJpeg(testPattern(7, 3)));
    h.platform.fileAnswers = {first};
    f.loadPicture(LabelModel::Cd, 1);
    h.platform.fileAnswers = {std::nullopt};
    f.loadPicture(LabelModel::Cd, 1);
    QCOMPARE(f.label().slot(LabelModel::Cd, 1).fileName, first);
    QCOMPARE(slotView(LabelModel::Cd, 1)->picture().size(), QSize(2, 2));
    h.platform.fileAnswers = {second};
    f.loadPicture(LabelModel::Cd, 1);
    QCOMPARE(f.label().slot(LabelModel::Cd, 1).fileName, second);
    QCOMPARE(slotView(LabelModel::Cd, 1)->picture().kind(), Picture::Kind::Jpeg);
    QCOMPARE(slotView(LabelModel::Cd, 1)->picture().size(), QSize(7, 3));
    QVERIFY(h.platform.shown.isEmpty());
}

void SlotsWindowTest::capitalExtensionsLoad()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    WmfWriter wmf(40, 30, 96);
    wmf.rectangle(QRect(0, 0, 40, 30));
    const struct
    {
        QString name;
        QByteArray data;
        Picture::Kind kind;
    } files[] = {
        {QStringLiteral("A.BMP"), bmpOf(2, 2, 0), Picture::Kind::Bitmap},
        {QStringLiteral("B.JPG"), makeJpeg(testPattern(4, 4)), Picture::Kind::Jpeg},
        {QStringLiteral("C.Ico"), makeIcon({solidImage(16, 16, 0)}), Picture::Kind::Icon},
        {QStringLiteral("D.WMF"), wmf.finish(), Picture::Kind::Metafile},
        {QStringLiteral("E.PNG"), readAll(dataPath(QStringLiteral("pictures/quadrants.png"))),
         Picture::Kind::Bitmap},
        {QStringLiteral("F.Tif"), readAll(dataPath(QStringLiteral("pictures/quadrants.tif"))),
         Picture::Kind::Bitmap},
        {QStringLiteral("G.TIFF"), readAll(dataPath(QStringLiteral("pictures/two-pages.tif"))),
         Picture::Kind::Bitmap},
        {QStringLiteral("H.WEBP"), readAll(dataPath(QStringLiteral("pictures/quadrants.webp"))),
         Picture::Kind::Bitmap}};
    for (const auto& file : files) {
        h.platform.fileAnswers = {box.write(file.name, file.data)};
        emit slotView(LabelModel::BoxBack, 2)->clicked();
        QCOMPARE(slotView(LabelModel::BoxBack, 2)->picture().kind(), file.kind);
        QCOMPARE(f.label().slot(LabelModel::BoxBack, 2).fileName, box.path(file.name));
    }
    QVERIFY(h.platform.shown.isEmpty());
}

// The drawing loads without the bitmap, and the user is told what is missing from it once the
// wait cursor is down.
void SlotsWindowTest::metafileWithABitmapItCannotHoldLoadsAndSaysSo()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const QString path =
        box.write(QStringLiteral("drawing.wmf"), wmfWithShortBitmapBetween(10000, 10000));
    h.platform.fileAnswers = {path};
    emit slotView(LabelModel::Cd, 1)->clicked();
    QCOMPARE(f.label().slot(LabelModel::Cd, 1).fileName, path);
    QCOMPARE(slotView(LabelModel::Cd, 1)->picture().kind(), Picture::Kind::Metafile);
    QCOMPARE(h.platform.shown.size(), qsizetype(1));
    QVERIFY2(h.platform.shown[0].contains(QStringLiteral("bitmap")),
             qPrintable(h.platform.shown[0]));
}

void SlotsWindowTest::failuresKeepPictureAndFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("says");
    auto row = [](const char* tag, const char* name, const QByteArray& data, const char* says) {
        QTest::newRow(tag) << QString::fromLatin1(name) << data << QString::fromLatin1(says);
    };
    row("unknown extension", "photo.gif", bmpOf(2, 2, 0), "\".gif\"");
    const QByteArray png = readAll(dataPath(QStringLiteral("pictures/quadrants.png")));
    const QByteArray tiff = readAll(dataPath(QStringLiteral("pictures/quadrants.tif")));
    const QByteArray webp = readAll(dataPath(QStringLiteral("pictures/quadrants.webp")));
    row("truncated PNG", "photo.png", truncated(png, 0.6), "PNG");
    row("truncated TIFF", "photo.tif", truncated(tiff, 0.6), "TIFF");
    row("truncated WebP", "photo.webp", truncated(webp, 0.6), "WebP");
    row("BMP content named .png", "photo.png", bmpOf(2, 2, 0), "PNG");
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
    MainWindow& f = mainWindow();
    const QString good = box.write(QStringLiteral("good.bmp"), bmpOf(6, 5, qRgb(9, 9, 9)));
    const QString bad =
        name.isEmpty() ? box.path(QStringLiteral("gone.bmp")) : box.write(name, data);
    h.platform.fileAnswers = {good, bad};
    emit slotView(LabelModel::BoxFront, 2)->clicked();
    emit slotView(LabelModel::BoxFront, 2)->clicked();
    QCOMPARE(h.platform.errors.size(), 1);
    QVERIFY2(h.platform.errors.first().contains(says), qPrintable(h.platform.errors.first()));
    QVERIFY(h.platform.messages.isEmpty());
    QCOMPARE(f.label().slot(LabelModel::BoxFront, 2).fileName, good);
    QCOMPARE(slotView(LabelModel::BoxFront, 2)->picture().size(), QSize(6, 5));
}

void SlotsWindowTest::slotKeepsFullResolutionAndShowsItStretched()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    // Left half red, right half blue, 600 x 400: far more pixels than the 261 x 261 control.
    QImage source(600, 400, QImage::Format_RGB32);
    source.fill(Qt::red);
    for (int y = 0; y < 400; ++y)
        for (int x = 300; x < 600; ++x)
            source.setPixel(x, y, qRgb(0, 0, 255));
    h.platform.fileAnswers = {box.write(QStringLiteral("big.jpg"), makeJpeg(source, {}))};
    f.loadPicture(LabelModel::Cd, 1);
    QCOMPARE(slotView(LabelModel::Cd, 1)->picture().image().size(), QSize(600, 400));
    const QImage shown = slotView(LabelModel::Cd, 1)->grab().toImage();
    QCOMPARE(shown.size(), QSize(261, 261));
    auto closeTo = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) < 40 && std::abs(qBlue(p) - qBlue(q)) < 40;
    };
    QVERIFY(closeTo(shown.pixel(60, 130), qRgb(255, 0, 0)));
    QVERIFY(closeTo(shown.pixel(200, 130), qRgb(0, 0, 255)));
    QVERIFY(closeTo(shown.pixel(60, 255), qRgb(255, 0, 0))); // stretched to the bottom too
}

void SlotsWindowTest::slotControlsShowTheHandAndTheCaptionWhileEmpty()
{
    Harness h;
    MainWindow& f = mainWindow();
    for (const Slot& s : slotsOf(f)) {
        QCOMPARE(s.image->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!s.image->autoFillBackground());
        QVERIFY(s.panel->caption().endsWith(QLatin1String("click here to load a picture !")));
    }
    // The second "CD BOX - FRONT" view sits at 10,26 in its panel, its lower right part cut off.
    QCOMPARE(slotView(LabelModel::BoxFront, 2)->geometry(), QRect(10, 26, 263, 260));
    QVERIFY(!slotPanel(LabelModel::BoxFront, 2)
                 ->rect()
                 .contains(slotView(LabelModel::BoxFront, 2)->geometry()));
}

// A gnuplot chart leaves most of its square transparent: there the slot is white, as the chart
// is on paper, and nowhere in the slot is the caption the empty slot shows.
void SlotsWindowTest::loadedDrawingShowsWhiteWhereItIsTransparent_data()
{
    QTest::addColumn<LabelModel>("model");
    QTest::addColumn<int>("picture");
    QTest::newRow("CD 1") << LabelModel::Cd << 1;
    // Its view sits off its panel's middle, the caption wider than the view.
    QTest::newRow("CD BOX - FRONT 2") << LabelModel::BoxFront << 2;
}

void SlotsWindowTest::loadedDrawingShowsWhiteWhereItIsTransparent()
{
    QFETCH(LabelModel, model);
    QFETCH(int, picture);
    Harness h;
    MainWindow& f = mainWindow();
    const QString chart = dataPath(QStringLiteral("metafiles/gnuplot-histogram.emf"));
    h.platform.fileAnswers = {chart};
    f.loadPicture(model, picture);
    PictureView* view = slotView(model, picture);
    BevelPanel* panel = slotPanel(model, picture);
    QVERIFY(!view->picture().isEmpty());

    QImage expected(view->size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.drawImage(0, 0, loadPicture(chart).rendered(view->size()));
    painter.end();
    const QImage whole = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The caption's band across the middle of the panel: the chart inside the view, the
    // panel's white beside it (within the bevels).
    const int middle = panel->height() / 2;
    int differing = 0;
    for (int y = middle - 10; y <= middle + 10; ++y) {
        for (int x = 2; x < panel->width() - 2; ++x) {
            const QRgb shown = whole.pixel(x, y);
            const QPoint inView = QPoint(x, y) - view->pos();
            const QRgb wanted =
                expected.rect().contains(inView) ? expected.pixel(inView) : qRgb(255, 255, 255);
            differing += std::abs(qGray(shown) - qGray(wanted)) > 60;
        }
    }
    QCOMPARE(differing, 0);
}

// The wait cursor goes up before the work (the slot or the output file is still as it was) and
// is down again after it, also when the work fails, and no message or dialog is ever shown
// under it.
void SlotsWindowTest::waitCursorCoversLoadingAndConverting()
{
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const QString good = box.write(QStringLiteral("good.bmp"), bmpOf(6, 5, qRgb(9, 9, 9)));
    const QString damaged =
        box.write(QStringLiteral("damaged.bmp"), bmpOf(6, 5, qRgb(9, 9, 9)).left(20));
    const QString output = box.path(QStringLiteral("converted.bmp"));
    QStringList atWaitCursor; // the slot's file name, or whether the output exists yet
    h.platform.onWaitCursor = [&] {
        atWaitCursor << f.label().slot(LabelModel::Cd, 1).fileName + QLatin1Char('|') +
                            (QFile::exists(output) ? QStringLiteral("written") : QString());
    };
    int depthAtMessages = 0;
    h.platform.onMessage = [&](const QString&) { depthAtMessages += h.platform.waitDepth; };

    h.platform.fileAnswers = {good, damaged};
    f.loadPicture(LabelModel::Cd, 1);
    QCOMPARE(h.platform.waitCursors, 1);
    QCOMPARE(h.platform.waitDepth, 0);
    QCOMPARE(f.label().slot(LabelModel::Cd, 1).fileName, good);
    h.platform.run([&] { f.loadPicture(LabelModel::Cd, 1); });
    QCOMPARE(h.platform.waitCursors, 2);
    QCOMPARE(h.platform.waitDepth, 0);
    QCOMPARE(h.platform.errors.size(), 1);
    QCOMPARE(atWaitCursor, (QStringList{QStringLiteral("|"), good + QLatin1Char('|')}));

    // Converting: up while the header is read and while the file is written, down over the
    // save dialog between them.
    const QString jpeg = box.write(QStringLiteral("photo.jpg"), makeJpeg(testPattern(33, 21)));
    h.platform.fileAnswers = {jpeg, output};
    controls(f).converterButton->click();
    QVERIFY(QFile::exists(output));
    QCOMPARE(h.platform.waitCursors, 4);
    QCOMPARE(h.platform.waitDepth, 0);
    QCOMPARE(atWaitCursor.mid(2), (QStringList{good + QLatin1Char('|'), good + QLatin1Char('|')}));

    // An empty JPEG fails while the file is written; the error shows after the wait cursor is
    // down.
    const QString empty = box.write(QStringLiteral("empty.jpg"), QByteArray());
    h.platform.fileAnswers = {empty, box.path(QStringLiteral("empty.bmp"))};
    controls(f).converterButton->click();
    QCOMPARE(h.platform.waitCursors, 6);
    QCOMPARE(h.platform.waitDepth, 0);
    QCOMPARE(h.platform.errors.size(), 2);

    QCOMPARE(depthAtMessages, 0);
    QCOMPARE(h.platform.shownUnderWaitCursor, 0);
}

QTEST_MAIN(SlotsWindowTest)
void SlotsWindowTest::modelListShowsEachModelWhole()
{
    // Each model, chosen, fits the list's text field at the window's own font, and its line in
    // the opened list.
    Harness h;
    QComboBox& list = *controls(mainWindow()).modelList;
    for (int i = 0; i < list.count(); ++i) {
        list.setCurrentIndex(i);
        QStyleOptionComboBox option;
        option.initFrom(&list);
        option.currentText = list.currentText();
        option.editable = false;
        option.frame = true;
        option.subControls = QStyle::SC_All;
        const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, &list);
        // The style draws the text one pixel inside the field on each side.
        const int width = QFontMetrics(list.font()).horizontalAdvance(list.currentText());
        QVERIFY2(width <= field.width() - 2, qPrintable(QStringLiteral("%1: %2 px in %3 px")
                                                            .arg(list.currentText())
                                                            .arg(width)
                                                            .arg(field.width() - 2)));
    }
}

void SlotsWindowTest::captionsAreWholeInsideTheirPanels()
{
    // The caption of each empty slot, as the panel draws it: no ink at the panel's edges, where
    // a caption too long for it would be cut, and every line of it within the panel.
    Harness h;
    for (const Slot& s : slotsOf(mainWindow())) {
        BevelPanel& panel = *s.panel;
        const QString caption = panel.caption();
        QImage drawn(panel.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        panel.render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        // The ink of the caption: dark pixels, away from the bevels.
        int left = drawn.width(), right = -1, top = drawn.height(), bottom = -1;
        for (int y = 3; y < drawn.height() - 3; ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (qGray(drawn.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        const QRect inside = panel.contentsRect().adjusted(3, 3, -3, -3);
        QVERIFY2(right >= 0, qPrintable(caption));
        QVERIFY2(inside.contains(QRect(QPoint(left, top), QPoint(right, bottom))),
                 qPrintable(QStringLiteral("%1: ink %2..%3 in %4..%5")
                                .arg(caption)
                                .arg(left)
                                .arg(right)
                                .arg(inside.left())
                                .arg(inside.right())));
        // Measured: a caption wider than the panel is on two lines, the longer at least half
        // of it (nothing left out); one that fits stays whole on one line.
        const QFontMetrics metrics(panel.font());
        const int oneLine = metrics.horizontalAdvance(caption);
        const int inkWidth = right - left + 1;
        if (oneLine > panel.contentsRect().width() - 4) {
            QVERIFY2(bottom - top + 1 > metrics.height(), qPrintable(caption));
            QVERIFY2(inkWidth >= oneLine / 2, qPrintable(caption));
        } else {
            QVERIFY2(bottom - top + 1 <= metrics.height(), qPrintable(caption));
            QVERIFY2(std::abs(inkWidth - oneLine) <= 3, qPrintable(caption));
        }
    }
}

#include "test_slots_window.moc"
