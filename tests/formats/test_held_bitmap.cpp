// SPDX-License-Identifier: GPL-3.0-or-later
// Large BMP and PNG files held as their file: the rows read back band by band, the full picture
// and the copy the views are made from, each against the whole decode of the same bytes, in
// every BMP variant and cut short and every kind of PNG; and a file that changes on disk after
// loading, in every way it can.
#include "formats/BmpDecoder.h"
#include "formats/BmpPicture.h"
#include "formats/Error.h"
#include "formats/HeldRaster.h"
#include "formats/PdfPage.h"
#include "formats/Picture.h"
#include "formats/QtRasterDecoder.h"
#include "hostile_files.h"
#include "picture_makers.h"
#include "testutils.h"

#include <QBuffer>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// Wider than two kept copies, so that the picture is held; 64 rows of 24-bit pixels span
// several of the file's checked blocks, so that bands start and end inside them.
constexpr int kWidth = 2 * kKeptCover.width() + 61;
constexpr int kHeight = 64;

const std::vector<QRgb> kPalette = {qRgb(10, 200, 30),   qRgb(0, 192, 192), qRgb(192, 0, 192),
                                    qRgb(255, 255, 255), qRgb(250, 128, 5), qRgb(0, 0, 0)};

// Every pixel its own index, hashed, so that a row or column read from the wrong place shows.
std::vector<std::vector<int>> indices(int colors, int seed = 0)
{
    std::vector<std::vector<int>> rows(kHeight, std::vector<int>(kWidth));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            rows[size_t(y)][size_t(x)] = int((quint32(x * 7919 + y * 104729 + seed) >> 3) % colors);
    return rows;
}

QByteArray bmpOf(BmpVariant variant, int seed = 0)
{
    const bool twoColors = variant == BmpVariant::Bpp1;
    const std::vector<QRgb> palette =
        twoColors ? std::vector<QRgb>(kPalette.begin(), kPalette.begin() + 2) : kPalette;
    return makeBmp(variant, indices(int(palette.size()), seed), palette);
}

// Image objects in a PDF file of ours, which writes each as one "/Subtype /Image".
int pdfImageCount(const QByteArray& pdf)
{
    return int(pdf.count("/Subtype /Image"));
}

QImage rgb32(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Every band of the rows, maxRows at a time, put together again.
QImage fromBands(const Picture& picture, int maxRows)
{
    const std::unique_ptr<RasterRows> rows = picture.rows();
    QImage whole(picture.size(), QImage::Format_RGB32);
    int y = 0;
    for (QImage band = rows->next(maxRows); !band.isNull(); band = rows->next(maxRows)) {
        EXPECT_LE(band.height(), maxRows);
        EXPECT_EQ(band.width(), picture.size().width());
        const QImage converted = rgb32(band);
        for (int i = 0; i < band.height() && y < whole.height(); ++i, ++y)
            std::copy_n(converted.constScanLine(i), whole.bytesPerLine(), whole.scanLine(y));
    }
    EXPECT_EQ(y, picture.size().height());
    return whole;
}

struct HeldCase
{
    BmpVariant variant;
    qint64 cutTo; // bytes kept of the file; 0 for the whole file
};

std::string caseName(const HeldCase& c)
{
    return std::string(bmpVariantName(c.variant)) + (c.cutTo ? "CutShort" : "");
}

class HeldBitmapTest : public testing::TestWithParam<HeldCase>
{
};

} // namespace

// The file's own decode of all its bytes is the reference: what the program did before it held
// large files, and what it still does for small ones.
TEST_P(HeldBitmapTest, rowsFullPictureAndViewsAreThoseOfTheWholeDecode)
{
    Sandbox box;
    QByteArray bytes = bmpOf(GetParam().variant);
    if (GetParam().cutTo)
        bytes.truncate(
            qsizetype(GetParam().cutTo < 0 ? bytes.size() + GetParam().cutTo : GetParam().cutTo));
    const QImage whole = rgb32(decodeBmp(bytes));
    const Picture picture = loadPicture(box.write(QStringLiteral("large.bmp"), bytes));
    ASSERT_EQ(picture.kind(), Picture::Kind::Bitmap);
    ASSERT_EQ(picture.size(), whole.size());

    EXPECT_EQ(maxChannelDifference(rgb32(picture.image()), whole), 0);
    for (int maxRows : {1, 7, 64, 1000})
        EXPECT_EQ(maxChannelDifference(fromBands(picture, maxRows), whole), 0) << maxRows;

    // The copy the views come from: every second pixel of every row, from the file's rows as
    // they were read; asked for at its own size, it is given as it is. Run-length coded
    // pictures are held decoded and shown from the whole.
    if (GetParam().variant == BmpVariant::Rle4 || GetParam().variant == BmpVariant::Rle8)
        return;
    const QSize kept(kWidth / 2, kHeight);
    const QImage copy = rgb32(picture.rendered(kept));
    ASSERT_EQ(copy.size(), kept);
    int wrong = 0;
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x)
            wrong += copy.pixel(x, y) != whole.pixel(1 + 2 * x, y);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, HeldBitmapTest,
    testing::Values(HeldCase{BmpVariant::Bpp1, 0}, HeldCase{BmpVariant::Bpp4, 0},
                    HeldCase{BmpVariant::Bpp8, 0}, HeldCase{BmpVariant::Rgb555, 0},
                    HeldCase{BmpVariant::Rgb565, 0}, HeldCase{BmpVariant::Bpp24, 0},
                    HeldCase{BmpVariant::Bpp24TopDown, 0}, HeldCase{BmpVariant::Bpp32, 0},
                    HeldCase{BmpVariant::Bpp32Fields, 0}, HeldCase{BmpVariant::Os2Bpp8, 0},
                    HeldCase{BmpVariant::Os2Bpp24, 0},
                    // Run-length coded files are decoded whole: the same pictures all the same.
                    HeldCase{BmpVariant::Rle4, 0}, HeldCase{BmpVariant::Rle8, 0},
                    // Cut inside a row well into the file, and a few bytes before its end.
                    HeldCase{BmpVariant::Bpp24, 100'003}, HeldCase{BmpVariant::Bpp24TopDown, -5},
                    HeldCase{BmpVariant::Bpp8, 20'001}, HeldCase{BmpVariant::Bpp1, 3'001},
                    HeldCase{BmpVariant::Rgb565, -1}),
    [](const testing::TestParamInfo<HeldCase>& info) { return caseName(info.param); });

namespace {

struct Change
{
    const char* name;
    // Changes the file at path; true when the picture loaded can no longer be read from it.
    bool (*apply)(const Sandbox& box, const QString& path);
};

void overwrite(const QString& path, const QByteArray& bytes)
{
    // In place: the same file, as a program that rewrites it without a new file does.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

const Change kChanges[] = {
    {"OtherPixelsInPlace",
     [](const Sandbox&, const QString& path) {
         overwrite(path, bmpOf(BmpVariant::Bpp24, 1));
         return true;
     }},
    {"OneByteInPlace",
     [](const Sandbox&, const QString& path) {
         QByteArray bytes = readAll(path);
         bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
         overwrite(path, bytes);
         return true;
     }},
    {"CutShort",
     [](const Sandbox&, const QString& path) {
         return ::truncate(QFile::encodeName(path).constData(), 70'000) == 0;
     }},
    {"Emptied",
     [](const Sandbox&, const QString& path) {
         return ::truncate(QFile::encodeName(path).constData(), 0) == 0;
     }},
    // The picture's bytes as they were: still the picture loaded.
    {"GrownAtTheEnd",
     [](const Sandbox&, const QString& path) {
         QFile file(path);
         return !(file.open(QIODevice::Append) && file.write(QByteArray(100'000, 'x')) > 0);
     }},
    {"ReplacedUnderItsName",
     [](const Sandbox& box, const QString& path) {
         const QString other = box.write(QStringLiteral("new.bmp"), bmpOf(BmpVariant::Bpp24, 2));
         return std::rename(QFile::encodeName(other).constData(),
                            QFile::encodeName(path).constData()) != 0;
     }},
    {"Deleted", [](const Sandbox&, const QString& path) { return !QFile::remove(path); }},
};

class ChangedOnDiskTest : public testing::TestWithParam<Change>
{
};

} // namespace

TEST_P(ChangedOnDiskTest, isRefusedWhereTheFileIsReadWhileTheViewsStay)
{
    Sandbox box;
    const QByteArray bytes = bmpOf(BmpVariant::Bpp24);
    const QImage whole = rgb32(decodeBmp(bytes));
    const QString path = box.write(QStringLiteral("large.bmp"), bytes);
    const Picture picture = loadPicture(path);
    const QImage viewBefore = picture.rendered(QSize(300, 20));

    const bool refused = GetParam().apply(box, path);
    if (refused) {
        for (auto read : {+[](const Picture& p) { (void)p.image(); },
                          +[](const Picture& p) { (void)p.rows()->next(kHeight); },
                          +[](const Picture& p) { (void)fromBands(p, 5); }}) {
            try {
                read(picture);
                ADD_FAILURE() << "the changed file was read as the picture";
            } catch (const Error& error) {
                EXPECT_TRUE(error.message().contains(
                    QStringLiteral("\"%1\" was changed after it was loaded").arg(path)))
                    << qPrintable(error.message());
            }
        }
    } else {
        EXPECT_EQ(maxChannelDifference(rgb32(picture.image()), whole), 0);
        EXPECT_EQ(maxChannelDifference(fromBands(picture, 9), whole), 0);
    }
    // The views never read the file again: they stay as they were, whatever happened to it.
    EXPECT_EQ(picture.rendered(QSize(300, 20)), viewBefore);
    EXPECT_FALSE(picture.rendered(QSize(kWidth / 2, 50)).isNull());
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedOnDiskTest, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change>& info) {
                             return std::string(info.param.name);
                         });

TEST(HeldBitmap, damagedHeaderIsRefusedWhenLoadedAndSmallPicturesAreDecodedWhole)
{
    Sandbox box;
    // A large picture's header claiming a compression no reader knows: refused at once, not
    // when it is first drawn.
    QByteArray bytes = bmpOf(BmpVariant::Bpp24);
    bytes[30] = 9;
    EXPECT_THROW(loadPicture(box.write(QStringLiteral("damaged.bmp"), bytes)), Error);
    // A picture within its kept copy is decoded whole: it no longer needs its file.
    const QByteArray small = makeBmp(BmpVariant::Bpp24, {{0, 1, 2}, {3, 4, 5}}, kPalette);
    const QString path = box.write(QStringLiteral("small.bmp"), small);
    const Picture picture = loadPicture(path);
    ASSERT_TRUE(QFile::resize(path, 0));
    EXPECT_EQ(maxChannelDifference(rgb32(picture.image()), rgb32(decodeBmp(small))), 0);
}

TEST(HeldBitmap, pageWrittenFromItsRowsIsTheSameFileAsFromTheWholeDecode)
{
    // Two pictures, encoded side by side, one of them placed twice, beside an indexed one.
    Sandbox box;
    const QByteArray first = bmpOf(BmpVariant::Bpp24), second = bmpOf(BmpVariant::Bpp8, 3);
    const Picture held1 = loadPicture(box.write(QStringLiteral("one.bmp"), first));
    const Picture held2 = loadPicture(box.write(QStringLiteral("two.bmp"), second));
    const Picture whole1 = Picture::fromImage(decodeBmp(first));
    const Picture whole2 = Picture::fromImage(decodeBmp(second));
    PdfPageSetup setup;
    setup.sizePoints = QSizeF(595.3, 841.9);
    setup.origin = QPoint(12, 30);
    setup.resolution = 600;
    setup.title = QStringLiteral("Tessaroo");
    auto page = [&](const Picture& a, const Picture& b) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(writePdfPage(out, setup,
                                 {{QRect(10, 20, 2800, 2800), a},
                                  {QRect(10, 3000, 2800, 300), b},
                                  {QRect(10, 4000, -500, 400), a}}));
        return out.data();
    };
    const QByteArray fromRows = page(held1, held2);
    EXPECT_EQ(fromRows, page(whole1, whole2));
    EXPECT_EQ(pdfImageCount(fromRows), 2);

    // Changed on disk: the page is refused before anything is written.
    overwrite(box.path(QStringLiteral("two.bmp")), bmpOf(BmpVariant::Bpp8, 4));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_THROW(writePdfPage(out, setup,
                              {{QRect(0, 0, 100, 100), held1}, {QRect(0, 200, 100, 100), held2}}),
                 Error);
    EXPECT_TRUE(out.data().isEmpty());
}

namespace {

struct RasterCase
{
    const char* file; // in tests/data/pictures/held, written by ImageMagick
    bool held;        // read row by row; the others go through Qt's reader whole
};

class HeldRasterTest : public testing::TestWithParam<RasterCase>
{
};

} // namespace

// Every kind of PNG and TIFF file: the rows read through libpng and libtiff are the pixels of
// Qt's reader, laid over white, as the program read every such file before.
TEST_P(HeldRasterTest, rowsAreThePixelsOfQtsReader)
{
    Sandbox box;
    const QString name = QLatin1String(GetParam().file);
    const QByteArray bytes = readAll(dataPath(QStringLiteral("pictures/held/") + name));
    ASSERT_FALSE(bytes.isEmpty());
    const bool png = name.endsWith(QLatin1String(".png"));
    const QImage qt = decodeQtRaster(png ? QtRasterKind::Png : QtRasterKind::Tiff, bytes);
    const QString path =
        box.write(png ? QStringLiteral("large.png") : QStringLiteral("large.tif"), bytes);
    const Picture picture = loadPicture(path);
    ASSERT_EQ(picture.size(), qt.size());
    EXPECT_EQ(picture.kind(), Picture::Kind::Bitmap);
    EXPECT_EQ(maxChannelDifference(rgb32(picture.image()), qt), 0);
    EXPECT_EQ(maxChannelDifference(fromBands(picture, 3), qt), 0);
    // Held as its file, or decoded whole: the file cut short afterwards tells which.
    ASSERT_TRUE(QFile::resize(path, bytes.size() / 2));
    if (GetParam().held) {
        EXPECT_THROW(picture.image(), Error);
        EXPECT_FALSE(picture.rendered(QSize(200, 8)).isNull());
    } else {
        EXPECT_EQ(maxChannelDifference(rgb32(picture.image()), qt), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HeldRasterTest,
    testing::Values(
        RasterCase{"rgb8.png", true}, RasterCase{"rgba8.png", true},
        RasterCase{"rgb8-trns.png", true}, RasterCase{"gray8.png", true},
        RasterCase{"gray8-trns.png", true}, RasterCase{"gray4.png", true},
        RasterCase{"gray2.png", true}, RasterCase{"gray1.png", true},
        RasterCase{"grayalpha8.png", true}, RasterCase{"palette.png", true},
        RasterCase{"palette-trns.png", true}, RasterCase{"rgb16.png", true},
        RasterCase{"rgba16.png", true}, RasterCase{"gray16.png", true},
        RasterCase{"grayalpha16.png", true}, RasterCase{"interlaced.png", false},
        RasterCase{"profiled.png", false},
        // TIFF: 32-bit pages through libtiff's RGBA reading, the others as their samples.
        RasterCase{"rgb8.tif", true}, RasterCase{"rgba8.tif", true},
        RasterCase{"rgba8-associated.tif", true}, RasterCase{"gray8.tif", true},
        RasterCase{"gray8-miniswhite.tif", true}, RasterCase{"palette8.tif", true},
        RasterCase{"palette4.tif", true}, RasterCase{"mono.tif", true},
        RasterCase{"jpeg.tif", true}, RasterCase{"one-strip.tif", true},
        RasterCase{"planes.tif", true}, RasterCase{"two-pages.tif", true},
        RasterCase{"rgb16.tif", false}, RasterCase{"oriented.tif", false},
        RasterCase{"tiled.tif", false}),
    [](const testing::TestParamInfo<RasterCase>& info) {
        QString name = QString::fromLatin1(info.param.file);
        name.replace(QLatin1Char('.'), QLatin1Char('_'));
        return name.remove(QLatin1Char('-')).toStdString();
    });

TEST(HeldPng, textChunksAreLeftUnread)
{
    // A thousand compressed texts of 7.9 MB each around a large picture another program wrote,
    // after its pixels and before them: the picture as it is, in a small part of the time
    // inflating them would take.
    Sandbox box;
    const QByteArray png = readAll(dataPath(QStringLiteral("pictures/held/rgba8.png")));
    const QByteArray after = pngWithTextChunks(png, 1000, 7'900'000);
    const QByteArray texts = after.mid(png.size() - 12, after.size() - png.size());
    const QByteArray before = png.left(33) + texts + png.mid(33); // right after the header
    for (const QByteArray& crafted : {after, before}) {
        const QString path = box.write(QStringLiteral("texts.png"), crafted);
        const double start = threadCpuSeconds();
        const Picture picture = loadPicture(path);
        EXPECT_LT(threadCpuSeconds() - start, 1.0);
        EXPECT_EQ(
            maxChannelDifference(rgb32(picture.image()), decodeQtRaster(QtRasterKind::Png, png)),
            0);
        ASSERT_TRUE(QFile::resize(path, 1000)); // held: the file is read again
        EXPECT_THROW(picture.image(), Error);
    }
}

TEST(HeldPng, damageAnywhereIsRefusedWhenLoaded)
{
    // A flipped byte in the last picture data and a file cut before its end: libpng finds both
    // only by decoding every row, which loading does.
    Sandbox box;
    const QByteArray bytes = readAll(dataPath(QStringLiteral("pictures/held/rgb8.png")));
    QByteArray flipped = bytes;
    flipped[flipped.size() - 20] = char(flipped[flipped.size() - 20] ^ 0x40);
    for (const QByteArray& damaged : {flipped, bytes.left(bytes.size() - 30)})
        EXPECT_THROW(loadPicture(box.write(QStringLiteral("damaged.png"), damaged)), Error);
}
