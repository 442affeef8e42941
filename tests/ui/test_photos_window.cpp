// SPDX-License-Identifier: GPL-3.0-or-later
// Photos from cameras and editors along the user's whole path: chosen in a slot's open dialog,
// converted with the converter's two dialogs, the converted bitmap loaded and shown on the page
// preview and in the text editor. Each orientation exiftool writes shows upright everywhere,
// and a picture with a colour profile in the colours ImageMagick's colour-managed conversion
// gives it.
#include "harness.h"
#include "testutils.h"
#include "ui/MainWindow.h"
#include "ui/PagePreviewWindow.h"
#include "ui/PreviewPage.h"
#include "ui/TextEditorWindow.h"

#include <QTest>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// What a view shows against the reference stretched to the view's size as the view stretches
// a picture. A picture turned the wrong way is 0.15 to 0.25 away; upright, the scaling alone
// leaves less than 0.02.
double shownAgainst(const QImage& shown, const QImage& want)
{
    return rmsDifference(
        shown.convertToFormat(QImage::Format_RGB32),
        want.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

constexpr double kShownTolerance = 0.03;

// The picture of a slot as the page preview draws it, at a tenth of the printer's pixels.
QImage previewedPicture(int slotPicture)
{
    PagePreviewWindow& w = windows().pagePreviewWindow();
    const PagePreview& page = w.preview();
    PreviewDrawing drawing;
    drawing.scale = 0.1;
    drawing.annotate = false;
    const QImage sheet = renderPreviewPage(page, drawing);
    for (const PreviewItem& item : page.items) {
        if (item.slotPicture == slotPicture && item.kind == PreviewItem::Kind::Picture) {
            const QRectF r(QPointF(item.rect.topLeft()) * 0.1, QSizeF(item.rect.size()) * 0.1);
            return sheet.copy(r.toAlignedRect().adjusted(2, 2, -2, -2));
        }
    }
    return {};
}

// The picture the text editor opens on, for picture 1 of a case insert (a model whose picture
// is not cut to the disc's shape) loaded from path through its slot's open dialog.
QImage editorPicture(Harness& h, LabelModel model, const QString& path)
{
    MainWindow& f = mainWindow();
    f.chooseModel(model);
    h.platform.fileAnswers = {path};
    emit controls(f).slotView(model, 1)->clicked();
    QImage edited;
    h.platform.onModal = [&](QWidget&) {
        edited = controls(textEditorWindow()).pictureView->picture().image();
        controls(textEditorWindow()).cancelButton->click();
    };
    controls(f).textEditorButton->click();
    h.platform.onModal = nullptr;
    return edited;
}

} // namespace

class PhotosWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void everyOrientationShowsUprightEverywhere_data();
    void everyOrientationShowsUprightEverywhere();
    void profiledPicturesShowInTheirColours_data();
    void profiledPicturesShowInTheirColours();
    void twelveBitJpegIsRefusedInTheProgramsWords();
};

void PhotosWindowTest::everyOrientationShowsUprightEverywhere_data()
{
    QTest::addColumn<int>("orientation");
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("orientation %d", n) << n;
}

void PhotosWindowTest::everyOrientationShowsUprightEverywhere()
{
    QFETCH(int, orientation);
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const QString jpeg = photoPath(QStringLiteral("orientation-%1.jpg").arg(orientation));
    const QImage upright = photoImage(QStringLiteral("reference-upright.png"));

    // The slot, through its open dialog.
    h.platform.fileAnswers = {jpeg};
    emit controls(f).slotView(LabelModel::Cd, 1)->clicked();
    QVERIFY2(h.platform.shown.isEmpty(), qPrintable(h.platform.shown.join('\n')));
    QCOMPARE(controls(f).slotView(LabelModel::Cd, 1)->picture().size(), QSize(64, 48));
    QVERIFY(shownAgainst(controls(f).slotView(LabelModel::Cd, 1)->grab().toImage(), upright) <
            kShownTolerance);

    // The converter, through its two dialogs.
    const QString bmp = box.path(QStringLiteral("photo.bmp"));
    h.platform.fileAnswers = {jpeg, bmp};
    controls(f).converterButton->click();
    QVERIFY2(h.platform.shown.isEmpty(), qPrintable(h.platform.shown.join('\n')));
    const QImage converted = QImage(bmp, "BMP").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(converted.size(), QSize(64, 48));
    QVERIFY(maxChannelDifference(converted, upright) <= (orientation <= 4 ? 0 : 4));

    // The converted bitmap on the page preview.
    h.platform.fileAnswers = {bmp};
    emit controls(f).slotView(LabelModel::Cd, 1)->clicked();
    controls(f).previewButton->click();
    const QImage previewed = previewedPicture(1);
    QVERIFY(!previewed.isNull());
    QVERIFY(shownAgainst(previewed, upright) < kShownTolerance);
    windows().pagePreviewWindow().close();

    // And in the text editor, as a case insert (a CD picture is cut to the disc's shape).
    const QImage edited = editorPicture(h, LabelModel::BoxBack, bmp);
    QVERIFY(maxChannelDifference(edited, upright) <= (orientation <= 4 ? 0 : 4));
}

void PhotosWindowTest::profiledPicturesShowInTheirColours_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("referenceFile");
    QTest::addRow("RGB JPEG") << "wide.jpg"
                              << "reference-wide-jpg.png";
    QTest::addRow("CMYK JPEG") << "cmyk.jpg"
                               << "reference-cmyk-jpg.png";
    QTest::addRow("PNG") << "wide.png"
                         << "reference-wide-png.png";
    QTest::addRow("TIFF") << "wide.tif"
                          << "reference-wide-tif.png";
}

// Shown in the slot; a bitmap kind on the page preview and in the editor, a JPEG through the
// converter's bitmap.
void PhotosWindowTest::profiledPicturesShowInTheirColours()
{
    QFETCH(QString, file);
    QFETCH(QString, referenceFile);
    Sandbox box;
    Harness h;
    MainWindow& f = mainWindow();
    const QImage want = photoImage(referenceFile);
    h.platform.fileAnswers = {photoPath(file)};
    emit controls(f).slotView(LabelModel::Cd, 2)->clicked();
    QVERIFY2(h.platform.shown.isEmpty(), qPrintable(h.platform.shown.join('\n')));
    QVERIFY(shownAgainst(controls(f).slotView(LabelModel::Cd, 2)->grab().toImage(), want) <
            kShownTolerance);

    QString bitmap = photoPath(file);
    if (file.endsWith(QLatin1String(".jpg"))) {
        bitmap = box.path(QStringLiteral("photo.bmp"));
        h.platform.fileAnswers = {photoPath(file), bitmap};
        controls(f).converterButton->click();
        QVERIFY2(h.platform.shown.isEmpty(), qPrintable(h.platform.shown.join('\n')));
        h.platform.fileAnswers = {bitmap};
        emit controls(f).slotView(LabelModel::Cd, 2)->clicked();
    }
    controls(f).previewButton->click();
    QVERIFY(shownAgainst(previewedPicture(2), want) < kShownTolerance);
    windows().pagePreviewWindow().close();

    QVERIFY(rmsDifference(editorPicture(h, LabelModel::BoxFront, bitmap), want) < 0.025);
}

// The slot's open dialog and the converter both say what the file is.
void PhotosWindowTest::twelveBitJpegIsRefusedInTheProgramsWords()
{
    Harness h;
    MainWindow& f = mainWindow();
    const QString jpeg = photoPath(QStringLiteral("12-bit.jpg"));
    const QString expected =
        QStringLiteral("\"%1\" is a 12-bit JPEG, which this program cannot read.").arg(jpeg);
    h.platform.fileAnswers = {jpeg};
    emit controls(f).slotView(LabelModel::Cd, 1)->clicked();
    QCOMPARE(h.platform.shown, QStringList{expected});
    QVERIFY(controls(f).slotView(LabelModel::Cd, 1)->picture().isEmpty());
    h.platform.shown.clear();
    h.platform.fileAnswers = {jpeg, QStringLiteral("/nonexistent/never.bmp")};
    controls(f).converterButton->click();
    QCOMPARE(h.platform.shown, QStringList{expected});
    QCOMPARE(h.platform.fileRequests.size(), size_t(2)); // no save dialog after the slot's
}

QTEST_MAIN(PhotosWindowTest)
#include "test_photos_window.moc"
