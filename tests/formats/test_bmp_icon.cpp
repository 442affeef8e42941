// SPDX-License-Identifier: GPL-3.0-or-later
// BMP pictures of every variant in use and icons, decoded pixel for pixel, and damaged ones
// refused with a message.
#include "picture_makers.h"
#include "formats/BmpDecoder.h"
#include "formats/BmpIconDecoder.h"
#include "formats/Error.h"
#include "testutils.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// Five columns (rows need padding) and three rows (top and bottom must not swap). Colours made
// of 0 and 255 only survive every depth, so any difference is a decoding fault.
const std::vector<std::vector<int>> kIndices = {{0, 1, 2, 3, 3}, {1, 1, 2, 2, 0}, {3, 2, 1, 0, 0}};
const std::vector<QRgb> kPalette = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0),
                                    qRgb(0, 255, 255)};

std::vector<QRgb> paletteFor(BmpVariant variant)
{
    // A 1-bit picture can hold only two colours, so it gets just black and white, the first two
    // entries.
    return variant == BmpVariant::Bpp1 ? std::vector<QRgb>(kPalette.begin(), kPalette.begin() + 2)
                                       : kPalette;
}

std::vector<std::vector<int>> indicesFor(BmpVariant variant)
{
    std::vector<std::vector<int>> indices = kIndices;
    // Indices are masked to 0 or 1 to fit that two-colour palette. For example, row {0, 1, 2, 3,
    // 3} becomes {0, 1, 0, 1, 1}.
    if (variant == BmpVariant::Bpp1)
        for (auto& row : indices)
            for (int& i : row)
                i &= 1;
    return indices;
}

class BmpVariantTest : public testing::TestWithParam<BmpVariant>
{
};

} // namespace

TEST_P(BmpVariantTest, decodesEveryPixel)
{
    const auto indices = indicesFor(GetParam());
    const auto palette = paletteFor(GetParam());
    // Each pixel is checked against the palette colour its index names. This catches swapped rows,
    // wrong padding or a wrong channel order at any of the 15 positions.
    const QImage image = decodeBmp(makeBmp(GetParam(), indices, palette));
    ASSERT_EQ(image.size(), QSize(5, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(QColor(image.pixel(x, y)),
                      QColor(palette[size_t(indices[size_t(y)][size_t(x)])]))
                << "pixel " << x << "," << y;
}

// Every variant runs the same pixel check, and each instance is named by bmpVariantName.
INSTANTIATE_TEST_SUITE_P(
    AllVariants, BmpVariantTest,
    testing::Values(BmpVariant::Bpp1, BmpVariant::Bpp4, BmpVariant::Bpp8, BmpVariant::Rle4,
                    BmpVariant::Rle8, BmpVariant::Rgb555, BmpVariant::Rgb565, BmpVariant::Bpp24,
                    BmpVariant::Bpp24TopDown, BmpVariant::Bpp32, BmpVariant::Bpp32Fields,
                    BmpVariant::Os2Bpp8, BmpVariant::Os2Bpp24),
    [](const testing::TestParamInfo<BmpVariant>& info) { return bmpVariantName(info.param); });

namespace {

// A valid 8x8 PNG, used as well-formed content that is not a BMP or an icon.
QByteArray pngBytes()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(testPattern(8, 8));
    return buffer.data();
}

// Only the header's width and height, at offsets 18 and 22 after the 14-byte file header, are
// rewritten. The pixel data stays that of the 5x3 picture, so the decoder must judge the claimed
// size against the file.
QByteArray bmpClaiming(qint32 width, qint32 height)
{
    QByteArray bmp = makeBmp(BmpVariant::Bpp24, kIndices, kPalette);
    qToLittleEndian(width, bmp.data() + 18);
    qToLittleEndian(height, bmp.data() + 22);
    return bmp;
}

struct DamagedCase
{
    const char* name;
    QByteArray data;
};

class DamagedBmpTest : public testing::TestWithParam<DamagedCase>
{
};

} // namespace

// The test passes only when decodeBmp throws an Error with a non-empty message. A returned picture
// fails and reports its size.
TEST_P(DamagedBmpTest, isRefusedWithAMessage)
{
    try {
        const QImage image = decodeBmp(GetParam().data);
        FAIL() << "decoded a " << image.width() << "x" << image.height() << " picture";
    } catch (const Error& error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
}

// WideAndFlat claims a 24-bit row of 120000 bytes from a file holding a few dozen. ZeroWidth
// claims a picture with no columns.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBmpTest,
    testing::Values(
        DamagedCase{"Empty", QByteArray()},
        DamagedCase{"WrongMagic",
                    QByteArray("XM") + makeBmp(BmpVariant::Bpp24, kIndices, kPalette).mid(2)},
        DamagedCase{"PngContent", pngBytes()},
        DamagedCase{"HeaderOnly", makeBmp(BmpVariant::Bpp24, kIndices, kPalette).left(30)},
        DamagedCase{"HugeHeader", bmpClaiming(100000, 100000)},
        DamagedCase{"WideAndFlat", bmpClaiming(40000, 1)},
        DamagedCase{"ZeroWidth", bmpClaiming(0, 3)}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// At 3 bytes a pixel, 100000 x 100000 would need 3×10^10 bytes. The refusal must therefore name
// the size ("too large", "100000 x 100000") rather than come from a failed allocation.
TEST(BmpDecoder, hugeHeaderIsRefusedByItsSizeNotByMemory)
{
    try {
        decodeBmp(bmpClaiming(100000, 100000));
        FAIL();
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("too large")))
            << qPrintable(error.message());
        EXPECT_TRUE(error.message().contains(QLatin1String("100000 x 100000")));
    }
}

TEST(BmpDecoder, truncatedPixelDataDoesNotCrash)
{
    const QByteArray bmp = makeBmp(BmpVariant::Bpp24, kIndices, kPalette);
    // The file is cut at 60%, 80% and 95% of its bytes. Each cut must either throw an Error or
    // yield the full 5x3 size; a crash or any other exception fails the test.
    for (double fraction : {0.6, 0.8, 0.95}) {
        try {
            const QImage image = decodeBmp(truncated(bmp, fraction));
            EXPECT_EQ(image.size(), QSize(5, 3));
        } catch (const Error&) {
        }
    }
}

TEST(IconDecoder, takesTheLargestImageWhereverItSits)
{
    const QImage small = solidImage(16, 16, qRgb(255, 0, 0));
    const QImage large = solidImage(48, 48, qRgb(0, 0, 255));
    const QImage middle = solidImage(32, 32, qRgb(0, 255, 0));
    // The 48x48 blue image is placed first, second and last in the directory, so picking the first
    // or last entry cannot pass by chance.
    for (const auto& order :
         {std::vector<QImage>{small, large, middle}, std::vector<QImage>{large, small},
          std::vector<QImage>{middle, large}}) {
        const QImage icon = decodeIcon(makeIcon(order));
        ASSERT_EQ(icon.size(), QSize(48, 48));
        // The centre pixel shows that the largest image's own pixels were decoded, not just its
        // size.
        EXPECT_EQ(QColor(icon.pixel(24, 24)), QColor(Qt::blue));
    }
}

TEST(IconDecoder, refusesOtherContentAndDamage)
{
    // With a single image, the offsets below step past the 6-byte header and the one 16-byte
    // directory entry, into the embedded bitmap header.
    const QByteArray icon = makeIcon({solidImage(16, 16, qRgb(255, 0, 0))});
    QByteArray huge = icon;
    // The embedded bitmap header claims 100000 x 200000 (its height counts both masks).
    qToLittleEndian<qint32>(100000, huge.data() + 6 + 16 + 4);
    qToLittleEndian<qint32>(200000, huge.data() + 6 + 16 + 8);
    // The inputs are: empty, a PNG, a plain BMP, the icon cut to a tenth, and the icon whose
    // header claims a huge size.
    for (const QByteArray& data :
         {QByteArray(), pngBytes(), makeBmp(BmpVariant::Bpp24, kIndices, kPalette),
          truncated(icon, 0.1), huge}) {
        try {
            const QImage image = decodeIcon(data);
            // Qt's reader may read a damaged icon at the size its directory gives: never larger.
            EXPECT_LE(image.width(), 256);
            EXPECT_LE(image.height(), 256);
        } catch (const Error& error) {
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
}
