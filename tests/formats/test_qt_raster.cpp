// SPDX-License-Identifier: GPL-3.0-or-later
// PNG, TIFF and WebP pictures that other programs wrote: loaded as bitmaps over white, and
// damaged, foreign or oversized files refused with a message before pixel memory is taken.
#include "formats/BitmapFile.h"
#include "formats/Error.h"
#include "formats/Picture.h"
#include "formats/PictureLimits.h"
#include "formats/QtRasterDecoder.h"
#include "hostile_files.h"
#include "picture_makers.h"
#include "testutils.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

QString loadError(const QString& path)
{
    try {
        loadPicture(path);
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

const QRgb kRed = qRgb(255, 0, 0), kLime = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
           kYellow = qRgb(255, 255, 0), kHalfBlackOnWhite = qRgb(128, 128, 128);

struct FixtureCase
{
    const char* file;
    QSize size;
    QRgb topLeft, topRight, bottomLeft, bottomRight;
    int tolerance; // lossy kinds come back near their colours only
};

class QtRasterFixtureTest : public testing::TestWithParam<FixtureCase>
{
};

} // namespace

TEST_P(QtRasterFixtureTest, loadsAsAnOpaqueBitmapWithTransparencyOverWhite)
{
    const FixtureCase& c = GetParam();
    const Picture picture = loadPicture(dataPath(QStringLiteral("pictures/") + c.file));
    ASSERT_EQ(picture.kind(), Picture::Kind::Bitmap);
    ASSERT_EQ(picture.size(), c.size);
    const QImage image = picture.image();
    EXPECT_FALSE(image.hasAlphaChannel());
    // The middle of each quarter.
    const int w = c.size.width(), h = c.size.height();
    const struct
    {
        QPoint at;
        QRgb expected;
    } samples[] = {{{w / 4, h / 4}, c.topLeft},
                   {{3 * w / 4, h / 4}, c.topRight},
                   {{w / 4, 3 * h / 4}, c.bottomLeft},
                   {{3 * w / 4, 3 * h / 4}, c.bottomRight}};
    for (const auto& s : samples)
        EXPECT_LE(channelDistance(image.pixel(s.at), s.expected), c.tolerance)
            << c.file << " at " << s.at.x() << "," << s.at.y() << ": " << std::hex
            << image.pixel(s.at);
    // The text editor takes them as it takes BMP files.
    EXPECT_EQ(bitmapPixels(picture).size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, QtRasterFixtureTest,
    testing::Values(
        FixtureCase{"quadrants.png", {40, 30}, kRed, kLime, kBlue, kHalfBlackOnWhite, 1},
        FixtureCase{"quadrants-16bit.png", {40, 30}, kRed, kLime, kBlue, kHalfBlackOnWhite, 1},
        FixtureCase{"opaque-palette.png", {40, 30}, kRed, kLime, kBlue, kYellow, 0},
        FixtureCase{"quadrants.tif", {40, 30}, kRed, kLime, kBlue, kHalfBlackOnWhite, 1},
        FixtureCase{"opaque-16bit.tif", {40, 30}, kRed, kLime, kBlue, kYellow, 0},
        FixtureCase{"opaque-jpeg.tif", {40, 30}, kRed, kLime, kBlue, kYellow, 12},
        // The first page of several.
        FixtureCase{"two-pages.tif", {40, 30}, kRed, kLime, kBlue, kYellow, 0},
        // Turned upright as its tag says: a quarter clockwise.
        FixtureCase{"oriented.tif", {30, 40}, kBlue, kRed, kYellow, kLime, 0},
        FixtureCase{"quadrants.webp", {40, 30}, kRed, kLime, kBlue, kHalfBlackOnWhite, 1},
        FixtureCase{"quadrants-lossy.webp", {40, 30}, kRed, kLime, kBlue, kHalfBlackOnWhite, 16}),
    [](const testing::TestParamInfo<FixtureCase>& info) {
        return QString::fromLatin1(info.param.file)
            .replace(QLatin1Char('.'), QLatin1Char('_'))
            .replace(QLatin1Char('-'), QLatin1Char('_'))
            .toStdString();
    });

TEST(QtRaster, extensionsInAnyLetterCaseChooseTheReader)
{
    Sandbox box;
    const QByteArray png = readAll(dataPath(QStringLiteral("pictures/quadrants.png")));
    const QByteArray tiff = readAll(dataPath(QStringLiteral("pictures/quadrants.tif")));
    const QByteArray webp = readAll(dataPath(QStringLiteral("pictures/quadrants.webp")));
    for (const auto& [name, data] : {std::pair{"a.PNG", png},
                                     {"b.Tif", tiff},
                                     {"c.tiff", tiff},
                                     {"d.TIFF", tiff},
                                     {"e.WebP", webp},
                                     {"f.webp", webp}}) {
        const Picture picture = loadPicture(box.write(QString::fromLatin1(name), data));
        EXPECT_EQ(picture.kind(), Picture::Kind::Bitmap) << name;
        EXPECT_EQ(picture.size(), QSize(40, 30)) << name;
    }
}

TEST(QtRaster, damagedOrForeignFilesAreRefusedNamingTheFileAndKind)
{
    Sandbox box;
    const QByteArray png = readAll(dataPath(QStringLiteral("pictures/quadrants.png")));
    const QByteArray tiff = readAll(dataPath(QStringLiteral("pictures/quadrants.tif")));
    const QByteArray webp = readAll(dataPath(QStringLiteral("pictures/quadrants.webp")));
    const QByteArray jpeg = makeJpeg(testPattern(8, 8));
    QByteArray pngBadPixels = png;
    // The compressed pixel data (IDAT), its checksum then no longer right.
    const qsizetype idat = pngBadPixels.indexOf("IDAT");
    ASSERT_GT(idat, 0);
    for (qsizetype i = idat + 4; i < idat + 20; ++i)
        pngBadPixels[i] = char(~pngBadPixels[i]);
    struct Case
    {
        const char* name;
        QByteArray data;
        const char* says;
    } cases[] = {
        {"empty.png", QByteArray(), "PNG"},
        {"header-only.png", png.left(40), "PNG"},
        {"half.png", truncated(png, 0.5), "PNG"},
        {"bad-pixels.png", pngBadPixels, "PNG"},
        {"jpeg.png", jpeg, "PNG"},
        {"empty.tif", QByteArray(), "TIFF"},
        {"half.tif", truncated(tiff, 0.5), "TIFF"},
        {"header-only.tif", tiff.left(8), "TIFF"},
        {"png.tiff", png, "TIFF"},
        {"empty.webp", QByteArray(), "WebP"},
        {"half.webp", truncated(webp, 0.5), "WebP"},
        {"riff-only.webp", webp.left(12), "WebP"},
        {"png.webp", png, "WebP"},
        // A BMP-named PNG is refused by the BMP reader, not read as a PNG.
        {"png.bmp", png, "BMP"},
    };
    for (const Case& c : cases) {
        const QString path = box.write(QString::fromLatin1(c.name), c.data);
        const QString message = loadError(path);
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("The picture \"%1\" cannot be loaded.").arg(path)))
            << c.name << ": " << qPrintable(message);
        EXPECT_TRUE(message.contains(QLatin1String(c.says)))
            << c.name << ": " << qPrintable(message);
    }
}

TEST(QtRaster, headersClaimingHugePicturesAreRefusedBeforeDecoding)
{
    // A few hundred bytes claiming hundreds of megapixels: refused from the header, at once,
    // with the message of every other kind.
    Sandbox box;
    const QByteArray png = readAll(dataPath(QStringLiteral("pictures/quadrants.png")));
    const QByteArray webp = readAll(dataPath(QStringLiteral("pictures/quadrants.webp")));
    struct Case
    {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"wide.png", pngClaiming(png, 40000, 2)},
        {"huge.png", pngClaiming(png, 30000, 30000)},
        {"huge.tif", tiffClaiming(30000, 30000)},
        {"wide.tiff", tiffClaiming(100000, 1)},
        {"huge.webp", webpClaiming(webp, 16384, 16384)},
    };
    for (const Case& c : cases) {
        const QString path = box.write(QString::fromLatin1(c.name), c.data);
        QElapsedTimer timer;
        timer.start();
        const QString message = loadError(path);
        EXPECT_TRUE(message.contains(QLatin1String("too large")))
            << c.name << ": " << qPrintable(message);
        EXPECT_LT(timer.elapsed(), 2000) << c.name;
        EXPECT_TRUE(message.contains(path)) << qPrintable(message);
    }
    // A text chunk after the pixels claiming 800 MB in a file of a few hundred bytes: libpng
    // once took that much memory before finding the data missing.
    const QByteArray textClaim = png.left(png.size() - 12) + QByteArray("\x30\0\0\0tEXt", 8) +
                                 QByteArray("date:create\0") + png.right(12);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(
        loadError(box.write(QStringLiteral("text.png"), textClaim))
            .contains(QLatin1String("not a readable PNG picture (it ends inside a chunk)")));
    EXPECT_LT(timer.elapsed(), 500);
    // Beyond what PNG allows at all: damaged.
    EXPECT_TRUE(
        loadError(box.write(QStringLiteral("max.png"), pngClaiming(png, 0x7FFFFFFF, 0x7FFFFFFF)))
            .contains(QLatin1String("not a readable PNG picture")));
    // Within the side limit, the pixel limit in force decides: a small limit refuses the
    // 40 x 30 fixtures from their headers.
    const qint64 saved = maxPicturePixels();
    setMaxPicturePixels(1000);
    for (const char* name : {"quadrants.png", "quadrants.tif", "quadrants.webp"})
        EXPECT_TRUE(loadError(dataPath(QStringLiteral("pictures/") + QLatin1String(name)))
                        .contains(QLatin1String("too large")))
            << name;
    setMaxPicturePixels(saved);
}

// Compressed text chunks by the dozen, each inflating to 7.9 MB, around a small PNG another
// program wrote: the picture loads as it is, and its texts (which the program never reads)
// are not inflated at all.
TEST(QtRaster, textChunksOfAPngAreLeftUnread)
{
    const QByteArray png = readAll(dataPath(QStringLiteral("pictures/quadrants.png")));
    const QImage plain = decodeQtRaster(QtRasterKind::Png, png);
    for (const auto& [chunks, bytes] : {std::pair{50, 7'900'000}, std::pair{1000, 7'900'000}}) {
        const QByteArray crafted = pngWithTextChunks(png, chunks, bytes);
        const QImage image = decodeQtRaster(QtRasterKind::Png, crafted);
        EXPECT_EQ(maxChannelDifference(image, plain), 0) << chunks;
        EXPECT_TRUE(image.textKeys().isEmpty()) << chunks;
    }
    EXPECT_LT(pngWithTextChunks(png, 50, 7'900'000).size(), 450'000);
}

// An animated WebP of 100 bytes whose canvas claims 119 megapixels around its one small frame
// is refused as such a file, before any canvas is made.
TEST(QtRaster, animatedWebpCanvasFarBeyondItsFramesIsRefused)
{
    const QByteArray still = readAll(dataPath(QStringLiteral("pictures/quadrants.webp")));
    const QByteArray crafted = animatedWebpClaiming(still, 10000, 11900);
    EXPECT_LT(crafted.size(), still.size() + 100);
    QString message;
    try {
        decodeQtRaster(QtRasterKind::Webp, crafted);
    } catch (const Error& e) {
        message = e.message();
    }
    EXPECT_EQ(message, QStringLiteral("The file is not a readable WebP picture (its frames cover "
                                      "40 x 30 pixels of the 10000 x 11900 it claims)."));
    // The same frame on a canvas of its own size, or a little larger, is an animation like
    // any other: its first frame, laid over white.
    const QImage own = decodeQtRaster(QtRasterKind::Webp, animatedWebpClaiming(still, 40, 30));
    EXPECT_EQ(maxChannelDifference(own, decodeQtRaster(QtRasterKind::Webp, still)), 0);
    const QImage larger = decodeQtRaster(QtRasterKind::Webp, animatedWebpClaiming(still, 80, 60));
    EXPECT_EQ(larger.size(), QSize(80, 60));
}
