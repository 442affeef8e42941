// SPDX-License-Identifier: GPL-3.0-or-later
// drawBitmap: what reaches the page canvas for whole, partial, empty and missing bitmaps.
#include "formats/Error.h"
#include "formats/Picture.h"
#include "printing/Printer.h"
#include "testutils.h"

#include <gtest/gtest.h>

using namespace tessaroo;

namespace {

// CanvasSpy keeps each destination and image passed to drawImage, in call order; stretchDraw calls
// are ignored.
struct CanvasSpy : PageCanvas
{
    std::vector<std::pair<QRect, QImage>> drawn;
    void drawImage(const QRect& dest, const QImage& bits) override
    {
        drawn.emplace_back(dest, bits);
    }
    void stretchDraw(const QRect&, const Picture&) override {}
};

} // namespace

TEST(DrawBitmap, WholeBitmapGoesAsItIsPartsAsCopies)
{
    CanvasSpy canvas;
    QImage bits = test::solidImage(30, 20, qRgb(1, 2, 3));
    bits.setPixel(29, 19, qRgb(9, 9, 9));
    // The full source rectangle is passed with the destination as given, even with negative width
    // and height.
    drawBitmap(canvas, QRect(5, -7, 300, -200), QRect(0, 0, 30, 20), bits);
    drawBitmap(canvas, QRect(0, 0, 10, 10), QRect(20, 10, 10, 10), bits);
    drawBitmap(canvas, QRect(0, 0, 10, 10), QRect(0, 0, 0, 10), bits); // empty source: nothing
    ASSERT_EQ(canvas.drawn.size(), 2u);
    EXPECT_EQ(canvas.drawn[0].first, QRect(5, -7, 300, -200));
    // Equal cache keys mean the same image went through, not a copy.
    EXPECT_EQ(canvas.drawn[0].second.cacheKey(), bits.cacheKey()); // no copy, no scaling
    // A partial source is drawn as a copy of just that region.
    EXPECT_EQ(canvas.drawn[1].second, bits.copy(20, 10, 10, 10));
    // A null image throws Error.
    EXPECT_THROW(drawBitmap(canvas, QRect(0, 0, 1, 1), QRect(0, 0, 1, 1), QImage()), Error);
}
