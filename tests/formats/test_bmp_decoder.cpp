// SPDX-License-Identifier: GPL-3.0-or-later
// The BMP reader against files written field by field: every information header, bit fields
// of every width, RLE streams that skip and stop, files cut short, each compared with the
// pixels it is meant to hold, and each the same on a second load.
#include "picture_makers.h"
#include "formats/BmpDecoder.h"
#include "formats/Error.h"

#include <QtEndian>
#include <array>
#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// Colour index 0 is a green no other pixel uses: what a pixel shows that the file skips.
const QRgb kFill = qRgb(10, 200, 30);
const QRgb kBlack = qRgb(0, 0, 0);
const std::vector<QRgb> kPalette = {kFill, qRgb(0, 192, 192), qRgb(192, 0, 192),
                                    qRgb(255, 255, 255)};

using Grid = std::vector<std::vector<QRgb>>; // top row first
using Values = std::vector<std::vector<quint32>>;

struct Fixture
{
    std::string name;
    QByteArray file;
    Grid pixels;
};

Grid colorsOf(const Values& indices, const std::vector<QRgb>& palette = kPalette)
{
    Grid grid;
    for (const auto& row : indices) {
        grid.emplace_back();
        for (quint32 i : row)
            grid.back().push_back(palette[i]);
    }
    return grid;
}

BmpFields fields(quint32 headerSize, int width, int height, int bits, quint32 compression = 0)
{
    BmpFields f;
    f.headerSize = headerSize;
    f.width = width;
    f.height = height;
    f.bits = bits;
    f.compression = compression;
    return f;
}

// Five columns (rows need padding), three rows (top and bottom must not swap).
const Values kIndices = {{0, 1, 2, 3, 3}, {1, 1, 2, 2, 0}, {3, 2, 1, 0, 1}};

// A picture with a colour table under each information header.
std::vector<Fixture> headerFixtures()
{
    std::vector<Fixture> out;
    for (quint32 size : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u}) {
        for (int bits : {1, 4, 8}) {
            BmpFields f = fields(size, 5, 3, bits);
            Values indices = kIndices;
            if (bits == 1)
                for (auto& row : indices)
                    for (quint32& i : row)
                        i &= 1;
            f.palette =
                bits == 1 ? std::vector<QRgb>(kPalette.begin(), kPalette.begin() + 2) : kPalette;
            // OS/2 1.x tables have all 2^bits entries; the other headers say how many.
            if (size == 12)
                f.palette.resize(size_t(1) << bits, kBlack);
            else
                f.colorsUsed = quint32(f.palette.size());
            out.push_back({"Header" + std::to_string(size) + "Bpp" + std::to_string(bits),
                           bmpFile(f, bmpRows(bits, indices)), colorsOf(indices)});
        }
        // The same as 24-bit pixels, blue, green, red.
        Values direct;
        for (const auto& row : kIndices) {
            direct.emplace_back();
            for (quint32 i : row)
                direct.back().push_back(kPalette[i] & 0xFFFFFF);
        }
        out.push_back({"Header" + std::to_string(size) + "Bpp24",
                       bmpFile(fields(size, 5, 3, 24), bmpRows(24, direct)), colorsOf(kIndices)});
    }
    // Rows top-down, as a negative height says.
    BmpFields topDown = fields(40, 5, -3, 8);
    topDown.palette = kPalette;
    topDown.colorsUsed = 4;
    Values flipped(kIndices.rbegin(), kIndices.rend());
    out.push_back({"TopDown", bmpFile(topDown, bmpRows(8, flipped)), colorsOf(kIndices)});
    // A table shorter than the depth holds though the header names no count: the pixels'
    // offset tells where it ends.
    BmpFields shortTable = fields(40, 5, 3, 8);
    shortTable.palette = kPalette;
    out.push_back({"ShortTable", bmpFile(shortTable, bmpRows(8, kIndices)), colorsOf(kIndices)});
    return out;
}

// Sixteen and 32-bit pixels: standard layouts and bit fields in every header that holds them.
struct FieldCase
{
    const char* name;
    quint32 headerSize;
    int bits;
    quint32 compression;
    std::array<quint32, 4> masks;
    std::vector<quint32> values;
    std::vector<QRgb> colors;
};

const FieldCase kFieldCases[] = {
    // 5-6-5: 16 of 31 is 132, 32 of 63 is 130.
    {"Rgb565Header56",
     56,
     16,
     3,
     {0xF800, 0x07E0, 0x001F, 0},
     {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x8410},
     {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(132, 130, 132)}},
    {"Rgb565Header52",
     52,
     16,
     3,
     {0xF800, 0x07E0, 0x001F, 0},
     {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x8410},
     {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(132, 130, 132)}},
    {"Rgb565Header40",
     40,
     16,
     3,
     {0xF800, 0x07E0, 0x001F, 0},
     {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x8410},
     {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(132, 130, 132)}},
    {"Rgb565Header108",
     108,
     16,
     3,
     {0xF800, 0x07E0, 0x001F, 0},
     {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x8410},
     {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(132, 130, 132)}},
    // 4-4-4 with and without alpha: fully transparent pixels still show their colour.
    {"Argb4444Header56",
     56,
     16,
     3,
     {0x0F00, 0x00F0, 0x000F, 0xF000},
     {0xF0F0, 0x0F80, 0x1234, 0x0000, 0xFFFF},
     {qRgb(0, 255, 0), qRgb(255, 136, 0), qRgb(34, 51, 68), kBlack, qRgb(255, 255, 255)}},
    {"Xrgb4444Header56",
     56,
     16,
     3,
     {0x0F00, 0x00F0, 0x000F, 0},
     {0xF0F0, 0x0F80, 0x1234, 0x0000, 0xFFFF},
     {qRgb(0, 255, 0), qRgb(255, 136, 0), qRgb(34, 51, 68), kBlack, qRgb(255, 255, 255)}},
    {"Argb4444Header40AlphaFields",
     40,
     16,
     6,
     {0x0F00, 0x00F0, 0x000F, 0xF000},
     {0xF0F0, 0x0F80, 0x1234, 0x0000, 0xFFFF},
     {qRgb(0, 255, 0), qRgb(255, 136, 0), qRgb(34, 51, 68), kBlack, qRgb(255, 255, 255)}},
    // 5-5-5 with alpha, and the standard 5-5-5 of an uncompressed 16-bit picture.
    {"Argb1555Header56",
     56,
     16,
     3,
     {0x7C00, 0x03E0, 0x001F, 0x8000},
     {0x8000, 0x7FFF, 0xFC00, 0x0200, 0x001F},
     {kBlack, qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 132, 0), qRgb(0, 0, 255)}},
    {"Rgb555Plain",
     40,
     16,
     0,
     {},
     {0x8000, 0x7FFF, 0xFC00, 0x0200, 0x001F},
     {kBlack, qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 132, 0), qRgb(0, 0, 255)}},
    // 32 bits: channels in any order; the fourth byte, alpha or not, changes nothing.
    {"Xbgr32Header56",
     56,
     32,
     3,
     {0xFF, 0xFF00, 0xFF0000, 0},
     {0x00332211, 0xFF0000FF, 0x0000FF00, 0x12FF0000, 0},
     {qRgb(0x11, 0x22, 0x33), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), kBlack}},
    {"Argb32Header124",
     124,
     32,
     3,
     {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
     {0x00112233, 0x80FF0000, 0xFF00FF00, 0x000000FF, 0},
     {qRgb(0x11, 0x22, 0x33), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), kBlack}},
    {"Xrgb32Plain",
     40,
     32,
     0,
     {},
     {0xAB112233, 0x00FF0000, 0xFF00FF00, 0x000000FF, 0},
     {qRgb(0x11, 0x22, 0x33), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), kBlack}},
    // Ten bits a channel.
    {"Rgb101010Header56",
     56,
     32,
     3,
     {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
     {0x3FF00000, 0x000FFC00, 0x000003FF, 0x20080200, 0},
     {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(128, 128, 128), kBlack}},
    // Masks of 31 and 32 bits (once an overflow).
    {"Masks31And32Bits",
     56,
     32,
     3,
     {0x7FFFFFFF, 0x80000000, 0, 0},
     {0x7FFFFFFF, 0x80000000, 0x40000000, 0xFFFFFFFF, 0},
     {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(128, 0, 0), qRgb(255, 255, 0), kBlack}},
    {"Mask32Bits",
     56,
     32,
     3,
     {0, 0, 0xFFFFFFFF, 0},
     {0xFFFFFFFF, 0x80000000, 0, 0xFFFFFFFF, 0},
     {qRgb(0, 0, 255), qRgb(0, 0, 128), kBlack, qRgb(0, 0, 255), kBlack}},
};

std::vector<Fixture> fieldFixtures()
{
    std::vector<Fixture> out;
    for (const FieldCase& c : kFieldCases) {
        BmpFields f = fields(c.headerSize, int(c.values.size()), 2, c.bits, c.compression);
        std::copy(c.masks.begin(), c.masks.end(), f.masks);
        // The values on the top row, the same reversed below.
        const std::vector<quint32> reversed(c.values.rbegin(), c.values.rend());
        const std::vector<QRgb> colorsReversed(c.colors.rbegin(), c.colors.rend());
        out.push_back({c.name,
                       bmpFile(f, bmpRows(c.bits, {c.values, reversed})),
                       {c.colors, colorsReversed}});
    }
    return out;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// RLE streams, six pixels wide and four rows high, bottom row first. Everything they skip
// is index 0.
std::vector<Fixture> rleFixtures()
{
    auto rle = [](int bits, const QByteArray& stream) {
        BmpFields f = fields(40, 6, 4, bits, bits == 8 ? 1 : 2);
        f.palette = kPalette;
        f.colorsUsed = 4;
        return bmpFile(f, stream);
    };
    std::vector<Fixture> out;
    out.push_back(
        {"Rle8DeltaAndEarlyEnds", rle(8, bytes({3, 1, 0, 0, // bottom row: 1 1 1, then end of line
                                                2, 2, 0, 2, 2, 1, // 2 2, then two right and one up
                                                2, 3, 0, 0,       // 3 3 at the end of the third row
                                                0, 3, 1, 2, 3, 0, // top row: 1 2 3 as they stand
                                                0, 1})),          // end of bitmap
         colorsOf(
             {{1, 2, 3, 0, 0, 0}, {0, 0, 0, 0, 3, 3}, {2, 2, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}})});
    out.push_back(
        {"Rle8DataStops", rle(8, bytes({6, 1, 0, 0, 3, 2})),
         colorsOf(
             {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {2, 2, 2, 0, 0, 0}, {1, 1, 1, 1, 1, 1}})});
    out.push_back(
        {"Rle8StopsInsideLiteral", rle(8, bytes({0, 0, 0, 5, 3, 2})),
         colorsOf(
             {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {3, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}})});
    out.push_back(
        {"Rle8StopsInsideDelta", rle(8, bytes({2, 3, 0, 2, 1})),
         colorsOf(
             {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {3, 3, 0, 0, 0, 0}})});
    out.push_back(
        {"Rle8RunsPastTheRowAndTheTop",
         rle(8, bytes({200, 2, 3, 1, 0, 0,   // clipped at the row's end: no wrap
                       0,   3, 1, 1, 1, 0,   // 1 1 1 on the next row
                       0,   0, 0, 2, 0, 200, // far beyond the top
                       6,   3, 0, 1})),
         colorsOf(
             {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, {2, 2, 2, 2, 2, 2}})});
    out.push_back(
        {"Rle8NoEndOfBitmap", rle(8, bytes({6, 1, 0, 0, 6, 2, 0, 0, 6, 3, 0, 0, 6, 1})),
         colorsOf(
             {{1, 1, 1, 1, 1, 1}, {3, 3, 3, 3, 3, 3}, {2, 2, 2, 2, 2, 2}, {1, 1, 1, 1, 1, 1}})});
    out.push_back(
        {"Rle4AlternatingRunsAndLiterals",
         rle(4, bytes({5, 0x12, 0,    0,             // 1 2 1 2 1, then end of line
                       0, 3,    0x31, 0x20,          // 3 1 2 as they stand
                       0, 2,    1,    1,             // one right, one up
                       2, 0x33, 0,    0,             // 3 3
                       0, 5,    0x12, 0x31, 0x20, 0, // 1 2 3 1 2, padded to a word
                       0, 1})),
         colorsOf(
             {{1, 2, 3, 1, 2, 0}, {0, 0, 0, 0, 3, 3}, {3, 1, 2, 0, 0, 0}, {1, 2, 1, 2, 1, 0}})});
    out.push_back(
        {"Rle4DataStops", rle(4, bytes({6, 0x31, 0, 0, 0, 6, 0x12})),
         colorsOf(
             {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, {3, 1, 3, 1, 3, 1}})});
    return out;
}

// Uncompressed pictures cut three bytes into their second row: the rows and pixels the file
// no longer holds are index 0, or black without a colour table.
std::vector<Fixture> truncatedFixtures()
{
    std::vector<Fixture> out;
    const Values indices = {
        {3, 2, 1, 3, 2, 1}, {1, 2, 3, 3, 2, 1}, {2, 2, 2, 1, 1, 1}, {3, 1, 3, 1, 3, 1}};
    // Whole pixels within three bytes of the second row from the bottom.
    const struct
    {
        int bits;
        int kept;
    } cases[] = {{1, 6}, {4, 6}, {8, 3}, {16, 1}, {24, 1}, {32, 0}};
    for (const auto& c : cases) {
        BmpFields f = fields(40, 6, 4, c.bits);
        Values rows = indices;
        Grid expected = colorsOf(indices);
        const bool direct = c.bits > 8;
        if (c.bits == 1)
            for (auto& row : rows)
                for (quint32& i : row)
                    i &= 1;
        if (direct) {
            for (auto& row : rows)
                for (quint32& v : row)
                    v = c.bits == 16 ? 0x7C00 >> (5 * (v - 1)) : kPalette[v] & 0xFFFFFF;
            const QRgb c16[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
            for (size_t y = 0; y < indices.size(); ++y)
                for (size_t x = 0; x < 6; ++x)
                    if (c.bits == 16)
                        expected[y][x] = c16[indices[y][x] - 1];
        } else {
            f.palette =
                c.bits == 1 ? std::vector<QRgb>(kPalette.begin(), kPalette.begin() + 2) : kPalette;
            f.colorsUsed = quint32(f.palette.size());
            expected = colorsOf(rows);
        }
        const QByteArray pixels = bmpRows(c.bits, rows);
        const int stride = int(pixels.size()) / 4;
        QByteArray file = bmpFile(f, pixels);
        file.chop(2 * stride + (stride - 3));
        const QRgb fill = direct ? kBlack : kFill;
        for (int x = c.kept; x < 6; ++x)
            expected[2][size_t(x)] = fill;
        for (auto* row : {&expected[0], &expected[1]})
            std::fill(row->begin(), row->end(), fill);
        out.push_back({"TruncatedBpp" + std::to_string(c.bits), file, expected});
    }
    return out;
}

std::vector<Fixture> allFixtures()
{
    std::vector<Fixture> all;
    for (auto&& list : {headerFixtures(), fieldFixtures(), rleFixtures(), truncatedFixtures()})
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

class BmpFixtureTest : public testing::TestWithParam<Fixture>
{
};

QString colorText(QRgb c)
{
    return QColor(c).name();
}

} // namespace

TEST_P(BmpFixtureTest, decodesThePixelsTheFileHolds)
{
    const Fixture& fixture = GetParam();
    const QImage image = decodeBmp(fixture.file);
    const int height = int(fixture.pixels.size());
    const int width = int(fixture.pixels.front().size());
    ASSERT_EQ(image.size(), QSize(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(colorText(image.pixel(x, y)), colorText(fixture.pixels[size_t(y)][size_t(x)]))
                << "pixel " << x << "," << y;
}

TEST_P(BmpFixtureTest, givesTheSamePixelsOnEveryLoad)
{
    // Garbage left on the heap between the loads: memory the decoder failed to set differs.
    const QImage first = decodeBmp(GetParam().file);
    {
        std::vector<char> dirt(size_t(first.sizeInBytes()) * 4, char(0x5A));
        volatile char sink = dirt[dirt.size() / 2];
        (void)sink;
    }
    const QImage second = decodeBmp(GetParam().file);
    EXPECT_EQ(first.convertToFormat(QImage::Format_RGB32),
              second.convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BmpFixtureTest, testing::ValuesIn(allFixtures()),
                         [](const testing::TestParamInfo<Fixture>& info) {
                             return info.param.name;
                         });

TEST(BmpDecoder, palettePicturesStayIndexed)
{
    // One byte a pixel with a colour table, four for the others: no picture takes more
    // memory than its kind needs.
    BmpFields f = fields(40, 5, 3, 4);
    f.palette = kPalette;
    EXPECT_EQ(decodeBmp(bmpFile(f, bmpRows(4, kIndices))).format(), QImage::Format_Indexed8);
    EXPECT_EQ(decodeBmp(bmpFile(fields(56, 1, 1, 16, 3), bmpRows(16, {{0}}))).format(),
              QImage::Format_RGB32);
}

namespace {

struct RefusedCase
{
    const char* name;
    QByteArray file;
    const char* says;
};

QByteArray withField32(QByteArray file, int at, quint32 value)
{
    qToLittleEndian(value, file.data() + at);
    return file;
}

QByteArray plain(quint32 headerSize, int bits = 24, quint32 compression = 0)
{
    BmpFields f = fields(headerSize, 2, 2, bits, compression);
    if (bits <= 8)
        f.palette = kPalette;
    f.masks[0] = 0xF800;
    f.masks[1] = 0x07E0;
    f.masks[2] = 0x001F;
    return bmpFile(f, bmpRows(bits, {{1, 2}, {3, 0}}));
}

class RefusedBmpTest : public testing::TestWithParam<RefusedCase>
{
};

} // namespace

TEST_P(RefusedBmpTest, isRefusedWithAMessage)
{
    try {
        const QImage image = decodeBmp(GetParam().file);
        FAIL() << "decoded a " << image.width() << "x" << image.height() << " picture";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String(GetParam().says)))
            << qPrintable(error.message());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedBmpTest,
    testing::Values(
        RefusedCase{"UnknownHeaderSize", withField32(plain(40), 14, 100), "100 bytes"},
        RefusedCase{"HeaderBeyondTheFile", withField32(plain(40), 14, 124), "cut short"},
        RefusedCase{"ThreeBitsAPixel", plain(40, 3), "3 bits"},
        RefusedCase{"Rle8OfFourBits", withField32(plain(40, 4), 30, 1), "run-length"},
        RefusedCase{"Os2Huffman", plain(64, 1, 3), "OS/2"},
        RefusedCase{"EmbeddedJpeg", plain(40, 24, 4), "JPEG"},
        RefusedCase{"UnknownCompression", plain(40, 24, 9), "compression 9"},
        RefusedCase{"MasksCutShort", plain(40, 16, 3).left(14 + 40 + 6), "masks"},
        RefusedCase{"NoPixelData", plain(124, 24).left(14 + 124), "no pixel data"},
        RefusedCase{"PixelsBeyondTheFile", withField32(plain(40), 10, 100000), "no pixel data"},
        // Sizes beyond the limits, refused from the header in each kind of header.
        RefusedCase{"WideOs2Core", bmpFile(fields(12, 40000, 1, 24), QByteArray(4, '\0')),
                    "too large"},
        RefusedCase{"HugeOs2V2", withField32(plain(64), 22, 100000), "too large"},
        RefusedCase{"HugeHeader56", withField32(withField32(plain(56), 18, 30000), 22, 30000),
                    "too large"},
        RefusedCase{"TallTopDownHeader124", withField32(plain(124), 22, quint32(-40000)),
                    "too large"},
        RefusedCase{"MostNegativeHeight", withField32(plain(108), 22, 0x80000000u), "too large"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });
