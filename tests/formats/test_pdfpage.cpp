// SPDX-License-Identifier: GPL-3.0-or-later
// The page writer of print jobs: pictures of every pixel format land on exactly their device
// pixels with their own colours, embedded once, losslessly, at their own size.
#include "pdftools.h"
#include "formats/PdfPage.h"
#include "testutils.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// The page is both written and rasterised at this resolution, so one device pixel of a placement
// is one pixel of the raster.
constexpr int kDpi = 300;

// An A4 page of 595 × 842 points, which is about 2479 × 3508 device pixels at 300 dpi. The
// optional origin offsets every placement on the page.
PdfPageSetup a4(QPoint origin = {})
{
    PdfPageSetup setup;
    setup.sizePoints = QSize(595, 842);
    setup.origin = origin;
    setup.resolution = kDpi;
    setup.title = QStringLiteral("Tessaroo");
    setup.creator = QStringLiteral("Tessaroo");
    return setup;
}

// Each call overwrites the sandbox's page.pdf. EXPECT is used because gtest's ASSERT macros only
// work in functions that return void. A failed open or write is recorded as a failure, but the
// path is still returned.
QString writePage(const Sandbox& box, const PdfPageSetup& setup,
                  const std::vector<PlacedImage>& images)
{
    const QString path = box.path(QStringLiteral("page.pdf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(writePdfPage(file, setup, images));
    return path;
}

// Non-white colours, so that the page's white shows where a picture ends.
const QRgb kColors[] = {qRgb(200, 0, 0),   qRgb(0, 0, 200),  qRgb(0, 150, 0),
                        qRgb(200, 200, 0), qRgb(0, 0, 0),    qRgb(150, 0, 150),
                        qRgb(0, 150, 150), qRgb(90, 90, 90), qRgb(240, 120, 0),
                        qRgb(30, 60, 90),  qRgb(60, 20, 10), qRgb(10, 100, 200)};

// One pixel format under test: how to build a sample picture, and the colour space and bits per
// component pdfimages must report for it.
struct Kind
{
    const char* name;
    QImage (*make)();
    const char* pdfColor; // as pdfimages names the colour space
    int bits;
};

// A 3 × 2 checkerboard of table indices (x + y) % 2: (0,0) is kColors[0], (1,0) is kColors[1].
QImage mono()
{
    QImage image(3, 2, QImage::Format_Mono);
    image.setColorTable({kColors[0], kColors[1]});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, (x + y) % 2);
    return image;
}

QImage monoLsb()
{
    return mono().convertToFormat(QImage::Format_MonoLSB);
}

// Index (x + 2y) % 4 gives every entry of the table: (3,2) gives 7 % 4 = 3, which is kColors[5].
QImage indexed()
{
    QImage image(4, 3, QImage::Format_Indexed8);
    image.setColorTable({kColors[2], kColors[3], kColors[4], kColors[5]});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, uint((x + 2 * y) % 4));
    return image;
}

// Gray levels 20 × (x + 3y), running from 0 at (0,0) to 160 at (2,2).
QImage gray()
{
    QImage image(3, 3, QImage::Format_Grayscale8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgb(20 * (x + 3 * y), 20 * (x + 3 * y), 20 * (x + 3 * y)));
    return image;
}

// x + 4y runs from 0 to 11, so each of the twelve pixels has its own colour from kColors.
QImage rgb()
{
    QImage image(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, kColors[x + 4 * y]);
    return image;
}

QImage rgb888()
{
    return rgb().convertToFormat(QImage::Format_RGB888);
}

// The middle pixel is fully transparent: the page shows through.
QImage transparent()
{
    QImage image(3, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, kColors[x + 3 * y]);
    image.setPixel(1, 1, qRgba(0, 0, 0, 0));
    return image;
}

QImage premultiplied()
{
    return transparent().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A colour table of grays only: black, white and a grey.
QImage grayTable()
{
    // The same indices as indexed(), but with a table holding only grays, so the writer must emit
    // gray.
    QImage image = indexed();
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(90, 90, 90), qRgb(0, 0, 0)});
    return image;
}

// The checkerboard again, now white and black, expected as gray rather than rgb.
QImage monoBlackWhite()
{
    QImage image = mono();
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    return image;
}

// Colour tables are expanded to 8-bit RGB (gray when they hold only grays): some printer
// filters drop 1-bit and indexed pictures.
const Kind kKinds[] = {
    {"Mono", mono, "rgb", 8},
    {"MonoLSB", monoLsb, "rgb", 8},
    {"MonoBlackWhite", monoBlackWhite, "gray", 8},
    {"Indexed8", indexed, "rgb", 8},
    {"IndexedGrays", grayTable, "gray", 8},
    {"Gray8", gray, "gray", 8},
    {"RGB32", rgb, "rgb", 8},
    {"RGB888", rgb888, "rgb", 8},
    {"ARGB32", transparent, "rgb", 8},
    {"Premultiplied", premultiplied, "rgb", 8},
};

class PdfPagePixels : public testing::TestWithParam<Kind>
{
};

} // namespace

// Each source pixel becomes a block of 20 x 15 device pixels: the block's corners and the
// white just outside the picture show that the edges fall on exactly the right pixels.
TEST_P(PdfPagePixels, LandExactlyOnTheirRectangle)
{
    Sandbox box;
    const QImage source = GetParam().make();
    // ARGB32 gives one format for reading each source pixel's colour and alpha, whatever format
    // the source has.
    const QImage expected = source.convertToFormat(QImage::Format_ARGB32);
    for (const QPoint origin : {QPoint(0, 0), QPoint(75, 100)}) {
        // For Indexed8 (4 × 3), dest is 80 × 45 at (101, 53); with origin (75, 100) it lands on
        // the page at (176, 153).
        const QRect dest(101, 53, source.width() * 20, source.height() * 15);
        const QImage page = rasterisePdf(writePage(box, a4(origin), {{dest, source}}), kDpi);
        ASSERT_FALSE(page.isNull());
        const QRect onPage = dest.translated(origin);
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                // A fully transparent pixel must show the page, which is white.
                const QRgb want =
                    qAlpha(expected.pixel(x, y)) == 0 ? qRgb(255, 255, 255) : expected.pixel(x, y);
                const QRect block(onPage.x() + 20 * x, onPage.y() + 15 * y, 20, 15);
                // The top-left, centre and bottom-right of each block are sampled, so each edge
                // between blocks must fall on exactly the right device pixel.
                for (const QPoint p : {block.topLeft(), block.center(), block.bottomRight()})
                    EXPECT_TRUE(sameColor(pixelAt(page, p.x(), p.y()), want, 2))
                        << GetParam().name << " pixel " << x << "," << y << " at " << p.x() << ","
                        << p.y() << " is " << std::hex << pixelAt(page, p.x(), p.y());
            }
        }
        const QRgb white = qRgb(255, 255, 255);
        // Each probe is one pixel outside an edge and one pixel inward along it, so it lies beside
        // the picture and not diagonally off its corner.
        EXPECT_EQ(pixelAt(page, onPage.left() - 1, onPage.top() + 1), white);
        EXPECT_EQ(pixelAt(page, onPage.left() + 1, onPage.top() - 1), white);
        EXPECT_EQ(pixelAt(page, onPage.right() + 1, onPage.bottom() - 1), white);
        EXPECT_EQ(pixelAt(page, onPage.right() - 1, onPage.bottom() + 1), white);
    }
}

TEST_P(PdfPagePixels, AreEmbeddedOnceAtTheirOwnSizeWithoutJpeg)
{
    Sandbox box;
    const QImage source = GetParam().make();
    const QString pdf =
        writePage(box, a4(), {{QRect(0, 0, 300, 300), source}, {QRect(400, 900, 50, 700), source}});
    std::vector<PdfImageInfo> images = pdfImages(pdf);
    ASSERT_FALSE(images.empty());
    EXPECT_EQ(images[0].type, QStringLiteral("image"));
    EXPECT_EQ(images[0].width, source.width());
    EXPECT_EQ(images[0].height, source.height());
    EXPECT_EQ(images[0].color, QLatin1String(GetParam().pdfColor));
    EXPECT_EQ(images[0].bitsPerComponent, GetParam().bits);
    EXPECT_EQ(images[0].encoding, QStringLiteral("image")); // Flate: no lossy encoding
    // Both placements show the one picture object.
    ASSERT_EQ(images.size(), 2u);
    // Equal object ids mean both placements refer to one embedded image object.
    EXPECT_EQ(images[1].objectId, images[0].objectId);
    // Both placements are on the page.
    const QImage page = rasterisePdf(pdf, kDpi);
    EXPECT_NE(pixelAt(page, 410, 1590), qRgb(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Formats, PdfPagePixels, testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PdfPage, NegativeSizesMirrorAndEmptySizesDrawNothing)
{
    Sandbox box;
    const QImage source = rgb();             // 4 x 3
    // Each source pixel is 80 / 4 = 20 device pixels wide and 60 / 3 = 20 tall.
    const QRect mirrored(500, 100, -80, 60); // spans 420..499, right to left
    const QImage page = rasterisePdf(
        writePage(box, a4(), {{mirrored, source}, {QRect(100, 600, 0, 50), source}}), kDpi);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(sameColor(pixelAt(page, 425, 105), source.pixel(3, 0), 2));
    EXPECT_TRUE(sameColor(pixelAt(page, 495, 105), source.pixel(0, 0), 2));
    EXPECT_EQ(pixelAt(page, 419, 105), qRgb(255, 255, 255));
    EXPECT_EQ(pixelAt(page, 500, 105), qRgb(255, 255, 255));
    // kColors[0] occurs only at (0,0) of rgb(), so its bounds are exactly one block: mirrored, it
    // is the rightmost block, 480 to 499.
    EXPECT_EQ(boundsOf(page, source.pixel(0, 0), 2), QRect(480, 100, 20, 20));
    // The zero-width placement at (100, 600) must leave its surroundings white.
    EXPECT_TRUE(boundsOf(page, qRgb(255, 255, 255), 0).contains(QRect(90, 590, 30, 70)));
}

TEST(PdfPage, LargeTextureStaysLossless)
{
    // Noise defeats any lossy coder: the raster must give back every pixel.
    Sandbox box;
    QImage source(64, 48, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            // A linear congruential step that wraps modulo 2^32. The top 24 bits become the RGB
            // value, and alpha is forced opaque.
            seed = seed * 1664525u + 1013904223u;
            source.setPixel(x, y, 0xff000000u | (seed >> 8));
        }
    const QImage page = rasterisePdf(
        writePage(box, a4(), {{QRect(30, 40, source.width() * 4, source.height() * 4), source}}),
        kDpi);
    ASSERT_FALSE(page.isNull());
    int wrong = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            wrong +=
                !sameColor(pixelAt(page, 30 + 4 * x + 2, 40 + 4 * y + 2), source.pixel(x, y), 1);
    EXPECT_EQ(wrong, 0);
}

TEST(PdfPage, RefusedWriteIsReported)
{
    Sandbox box;
    // The file exists but is opened read-only, so writing the page to it must fail and
    // writePdfPage must return false.
    const QString path = box.write(QStringLiteral("readonly.pdf"), "x");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(writePdfPage(file, a4(), {{QRect(0, 0, 10, 10), rgb()}}));
}
