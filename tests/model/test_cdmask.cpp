// SPDX-License-Identifier: GPL-3.0-or-later
// The CD mask and the overlay that cuts a picture to the shape of a CD.
#include "model/CdMask.h"
#include "testutils.h"

#include <gtest/gtest.h>

using namespace tessaroo;
using tessaroo::test::solidImage;

namespace {

bool white(const QImage& image, int x, int y)
{
    // Exact match with pure white, so a near-white smoothed pixel does not count.
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// A picture whose every pixel differs from its neighbours and from white.
QImage patterned(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Every channel stays below 200, so no pixel is ever pure white. A white pixel in an overlay's
    // output can then come only from the mask.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 200, y % 200, (x + y) % 200));
    return image;
}

} // namespace

// ASSERT stops at the first pixel that is neither pure black nor pure white and reports its
// coordinates.
TEST(CdMask, IsATwoColourPaletteSquare)
{
    const QImage mask = cdMask();
    EXPECT_EQ(mask.size(), QSize(450, 450));
    EXPECT_EQ(mask.format(), QImage::Format_Indexed8);
    for (int y = 0; y < 450; ++y)
        for (int x = 0; x < 450; ++x) {
            const QRgb c = mask.pixel(x, y);
            ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << x << "," << y;
        }
}

// With 450 pixels there is no single middle, so rows and columns 224 and 225 are both checked. The
// hole is white for 165 to 285 inclusive, which is 121 pixels. Everything else on those lines is
// black disc, out to pixels 0 and 449.
TEST(CdMask, HoleSpansPixels165To285OnTheMiddleRowAndColumn)
{
    const QImage mask = cdMask();
    for (int middle : {224, 225}) {
        for (int i = 0; i < 450; ++i) {
            const bool inHole = i >= 165 && i <= 285;
            EXPECT_EQ(white(mask, i, middle), inHole) << "row " << middle << " x " << i;
            EXPECT_EQ(white(mask, middle, i), inHole) << "column " << middle << " y " << i;
        }
    }
}

TEST(CdMask, DiscTouchesEveryEdgeAndLeavesTheCornersWhite)
{
    const QImage mask = cdMask();
    for (QPoint edge : {QPoint(0, 224), QPoint(449, 224), QPoint(224, 0), QPoint(224, 449)})
        EXPECT_FALSE(white(mask, edge.x(), edge.y())) << edge.x() << "," << edge.y();
    // (60, 60) and (389, 389) lie on the diagonals. Each is about 164.5 × 1.414 ≈ 233 pixels from
    // the centre at 224.5, which is beyond the disc's reach of about 225, so they must be white
    // corner.
    for (QPoint corner : {QPoint(0, 0), QPoint(449, 0), QPoint(0, 449), QPoint(449, 449),
                          QPoint(60, 60), QPoint(389, 389)})
        EXPECT_TRUE(white(mask, corner.x(), corner.y())) << corner.x() << "," << corner.y();
}

TEST(CdMaskOverlay, KeepsPixelsUnderBlackAndWhitensTheRest)
{
    const QImage mask = cdMask();
    const QImage picture = patterned(450, 450);
    // Output pixels are white where the mask is white and keep the picture's pixel where it is
    // black, checked one pixel at a time.
    const QImage out = withCdMask(picture, mask);
    ASSERT_EQ(out.size(), picture.size());
    for (int y = 0; y < 450; ++y)
        for (int x = 0; x < 450; ++x) {
            const QRgb expected = white(mask, x, y) ? qRgb(255, 255, 255) : picture.pixel(x, y);
            ASSERT_EQ(out.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(CdMaskOverlay, StretchesToEllipsesOnAPictureThatIsNotSquare)
{
    // The 450 mask is stretched over 900 x 450, doubling it across but not down.
    const QImage out = withCdMask(solidImage(900, 450, qRgb(200, 0, 0)), cdMask());
    const QRgb red = qRgb(200, 0, 0);
    // Twice as wide: the hole spans columns 330 to 571 on the middle row...
    EXPECT_EQ(out.pixel(329, 225), red);
    EXPECT_TRUE(white(out, 330, 225));
    EXPECT_TRUE(white(out, 571, 225));
    EXPECT_EQ(out.pixel(572, 225), red);
    // ...but keeps its 121 pixels down the middle column.
    EXPECT_EQ(out.pixel(450, 164), red);
    EXPECT_TRUE(white(out, 450, 165));
    EXPECT_TRUE(white(out, 450, 285));
    EXPECT_EQ(out.pixel(450, 286), red);
    // The disc still touches the left and right edges.
    EXPECT_EQ(out.pixel(0, 224), red);
    EXPECT_EQ(out.pixel(899, 224), red);
    EXPECT_TRUE(white(out, 0, 0));
    EXPECT_TRUE(white(out, 899, 449));
}

TEST(CdMaskOverlay, SecondOverlayChangesNothing)
{
    const QImage mask = cdMask();
    // The 7 x 3 size shrinks the mask a great deal. A second pass must still give equal images:
    // whitened pixels stay white and kept pixels stay kept.
    for (QSize size : {QSize(450, 450), QSize(640, 480), QSize(7, 3)}) {
        const QImage once = withCdMask(patterned(size.width(), size.height()), mask);
        EXPECT_EQ(withCdMask(once, mask), once) << size.width() << "x" << size.height();
    }
}

TEST(CdMaskOverlay, TakesPalettePictures)
{
    // A one-colour palette picture. Column 100 on row 225 lies in the disc between the edge and
    // the hole, so it keeps that colour.
    QImage picture(450, 450, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(10, 20, 30)});
    picture.fill(0);
    const QImage out = withCdMask(picture, cdMask());
    EXPECT_EQ(out.pixel(100, 225), qRgb(10, 20, 30));
    EXPECT_TRUE(white(out, 225, 225));
    EXPECT_TRUE(white(out, 0, 0));
}
