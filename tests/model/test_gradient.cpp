// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the gradient: its band table, its picture and the BMP file written from it.
#include "formats/BitmapFile.h"
#include "formats/Error.h"
#include "model/Gradient.h"
#include "testutils.h"

#include <QFile>
#include <QImageReader>
#include <cmath>
#include <gtest/gtest.h>

using namespace tessaroo;

namespace {

// Black to white makes each band's grey equal to its band number, which the picture and colour
// tests rely on.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// The band a row lies in, worked out from the band edges i * 450 / 256 rounded half up.
int bandOfRow(int row)
{
    // Band 0 runs from floor(0 + 0.5) = 0 to floor(1.758 + 0.5) = 2, and band 63 ends at
    // floor(112.5 + 0.5) = 113, which are the edges the band table is checked against.
    for (int i = 0; i < 256; ++i) {
        const int top = int(std::floor(i * 450.0 / 256 + 0.5));
        const int bottom = int(std::floor((i + 1) * 450.0 / 256 + 0.5));
        if (row >= top && row < bottom)
            return i;
    }
    // Rows below 0 or from 450 on lie in no band.
    return -1;
}

TEST(Gradient, RowsOfBands)
{
    const auto bands = gradientBands(kBlack, kWhite);
    ASSERT_EQ(bands.size(), 256u);
    // The first three bands show the 2, 2, 1 row pattern, and band 63 ends at 113 because its edge
    // 112.5 rounds up.
    const struct
    {
        int band, top, bottom;
    } expected[] = {{0, 0, 2},      {1, 2, 4},      {2, 4, 5},
                    {63, 111, 113}, {64, 113, 114}, {255, 448, 450}};
    for (const auto& e : expected) {
        EXPECT_EQ(bands[size_t(e.band)].top, e.top) << "band " << e.band;
        EXPECT_EQ(bands[size_t(e.band)].bottom, e.bottom) << "band " << e.band;
    }
}

TEST(Gradient, EveryRowInExactlyOneBand)
{
    const auto bands = gradientBands(kBlack, kWhite);
    // cover.at throws if a band reaches past the picture, and every row being counted exactly once
    // means there is no gap and no overlap.
    std::vector<int> cover(kGradientSize, 0);
    int twoRows = 0, oneRow = 0;
    for (const GradientBand& band : bands) {
        for (int row = band.top; row < band.bottom; ++row)
            ++cover.at(size_t(row));
        // The comparisons add as 0 or 1; 194 two-row bands and 62 one-row bands give 388 + 62 =
        // 450 rows.
        twoRows += band.bottom - band.top == 2;
        oneRow += band.bottom - band.top == 1;
    }
    EXPECT_EQ(std::count(cover.begin(), cover.end(), 1), kGradientSize);
    EXPECT_EQ(twoRows, 194);
    EXPECT_EQ(oneRow, 62);
}

// Only the bands listed in bands are checked, so a case may sample just a few.
struct ColorCase
{
    const char* name;
    QRgb first, last;
    std::vector<std::pair<int, QRgb>> bands; // band number, its colour
};

// Lets gtest print a case by its name instead of a dump of its bytes.
void PrintTo(const ColorCase& c, std::ostream* os)
{
    *os << c.name;
}

class GradientColors : public testing::TestWithParam<ColorCase>
{
};

TEST_P(GradientColors, BandColors)
{
    const ColorCase& c = GetParam();
    const auto bands = gradientBands(c.first, c.last);
    for (const auto& [band, color] : c.bands)
        EXPECT_EQ(bands[size_t(band)].color, color) << "band " << band;
}

// Band i is grey i when rising, or 255 - i when falling.
std::vector<std::pair<int, QRgb>> greys(bool falling)
{
    std::vector<std::pair<int, QRgb>> list;
    for (int i = 0; i < 256; ++i) {
        const int g = falling ? 255 - i : i;
        list.push_back({i, qRgb(g, g, g)});
    }
    return list;
}

// The expected reds fit 100 * i / 255 rounded to nearest: band 1 gives 0.39 and so 0, band 2 gives
// 0.78 and so 1, and band 128 gives 50.2 and so 50. The last case checks only the two ends, where
// each component must land exactly.
INSTANTIATE_TEST_SUITE_P(
    Gradient, GradientColors,
    testing::Values(
        ColorCase{"BlackToWhite", kBlack, kWhite, greys(false)},
        ColorCase{"WhiteToBlack", kWhite, kBlack, greys(true)},
        ColorCase{"BlackToRed100",
                  kBlack,
                  qRgb(100, 0, 0),
                  {{0, qRgb(0, 0, 0)},
                   {1, qRgb(0, 0, 0)},
                   {2, qRgb(1, 0, 0)},
                   {128, qRgb(50, 0, 0)},
                   {255, qRgb(100, 0, 0)}}},
        ColorCase{"SameColorEverywhere",
                  qRgb(12, 200, 99),
                  qRgb(12, 200, 99),
                  {{0, qRgb(12, 200, 99)}, {77, qRgb(12, 200, 99)}, {255, qRgb(12, 200, 99)}}},
        ColorCase{"EndsExactAcrossComponents",
                  qRgb(250, 3, 128),
                  qRgb(7, 251, 129),
                  {{0, qRgb(250, 3, 128)}, {255, qRgb(7, 251, 129)}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With black to white, row r must be grey bandOfRow(r); the columns checked cover both edges and
// the middle.
TEST(Gradient, PictureRowsFollowTheirBands)
{
    const QImage picture = drawGradient(kBlack, kWhite);
    ASSERT_EQ(picture.size(), QSize(450, 450));
    for (int row = 0; row < 450; ++row) {
        const int g = bandOfRow(row);
        for (int col : {0, 1, 225, 449})
            ASSERT_EQ(picture.pixel(col, row), qRgb(g, g, g)) << "row " << row << " col " << col;
    }
}

// Reads four little-endian bytes; the uchar cast stops bytes of 0x80 and above from
// sign-extending.
quint32 le32(const QByteArray& bytes, int at)
{
    return quint32(uchar(bytes[at])) | quint32(uchar(bytes[at + 1])) << 8 |
           quint32(uchar(bytes[at + 2])) << 16 | quint32(uchar(bytes[at + 3])) << 24;
}

TEST(Gradient, BmpFileReadsBackPixelForPixel)
{
    test::Sandbox box;
    // The path already holds a file, so the size check below shows that the write replaces it
    // instead of leaving old bytes behind.
    const QString path = box.write(QStringLiteral("cd1.bmp"), "an older file");
    const QImage picture = drawGradient(qRgb(10, 200, 30), qRgb(240, 5, 160));
    writeBmpFile(path, picture);
    const QByteArray bytes = test::readAll(path);
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(le32(bytes, 18), 450u);                        // width
    EXPECT_EQ(le32(bytes, 22), 450u);                        // height, bottom-up
    EXPECT_EQ(uchar(bytes[28]) | uchar(bytes[29]) << 8, 24); // bits per pixel
    // Each row holds 450 * 3 = 1350 bytes, padded to 1352, so the file is 54 + 450 * 1352 = 608454
    // bytes.
    EXPECT_EQ(bytes.size(), 54 + 450 * (450 * 3 + 2));       // rows padded to 4 bytes
    // Reading the file back through Qt's BMP reader compares every pixel, so both the colour order
    // and the bottom-up row order count.
    const QImage back(path);
    ASSERT_EQ(back.size(), picture.size());
    for (int row = 0; row < 450; ++row)
        for (int col = 0; col < 450; ++col)
            ASSERT_EQ(back.pixel(col, row), picture.pixel(col, row)) << row << "," << col;
}

TEST(Gradient, BmpWriteFailureNamesThePath)
{
    test::Sandbox box;
    // The folder is never created, so the write has to fail, and afterwards no file may be left at
    // the path.
    const QString path = box.path(QStringLiteral("missing/cd1.bmp"));
    try {
        writeBmpFile(path, drawGradient(kBlack, kWhite));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
