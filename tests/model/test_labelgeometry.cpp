// SPDX-License-Identifier: GPL-3.0-or-later
// Printed picture sizes and position conversion.
#include "formats/Error.h"
#include "model/LabelGeometry.h"

#include <gtest/gtest.h>

using namespace tessaroo;

struct SizeCase
{
    LabelModel model;
    int width;
    int height;
};

class PrintedSizeTest : public testing::TestWithParam<SizeCase>
{
};

// A printer reporting 4800 x 6774 pixels on 203 x 286 mm.
TEST_P(PrintedSizeTest, FollowsThePrintersOwnPixelsPerMillimetre)
{
    const SizeCase& c = GetParam();
    const PhysicalSize size = modelSize(c.model);
    // 2837 is 4800 * 120 / 203 = 2837.4 rounded, so the CD case stands for 120 mm across; heights
    // use 6774 pixels per 286 mm.
    EXPECT_EQ(printedPixels(4800, 203, size.widthCm), c.width);
    EXPECT_EQ(printedPixels(6774, 286, size.heightCm), c.height);
}

INSTANTIATE_TEST_SUITE_P(Models, PrintedSizeTest,
                         testing::Values(SizeCase{LabelModel::Cd, 2837, 2842},
                                         SizeCase{LabelModel::BoxBack, 3570, 2819},
                                         SizeCase{LabelModel::BoxFront, 2861, 2842}));

TEST(PrintedSize, HalfwayGoesToEven)
{
    // 195 / 208 = 0.9375 pixels per mm; 120 mm give 112.5.
    EXPECT_EQ(printedPixels(195, 208, 12), 112);
}

TEST(PrintedSize, ZeroMillimetresIsAnError)
{
    // A printer reporting 0 mm throws instead of dividing by zero.
    EXPECT_THROW(printedPixels(4800, 0, 12), Error);
}

TEST(ModelText, IsExactAndCaseSensitive)
{
    EXPECT_EQ(labelModelFromText(u"CD"), LabelModel::Cd);
    EXPECT_EQ(labelModelFromText(u"CD BOX - BACK"), LabelModel::BoxBack);
    EXPECT_EQ(labelModelFromText(u"CD BOX - FRONT"), LabelModel::BoxFront);
    // There is no trimming and no case folding: the text must match exactly, and anything else
    // gives an empty result.
    EXPECT_FALSE(labelModelFromText(u"cd"));
    EXPECT_FALSE(labelModelFromText(u"CD "));
}

// res is the page's pixel count across or down; across picks the X factor.
struct PositionCase
{
    double res;
    bool across;
    double cm;
    int pixels;
};

class PositionTest : public testing::TestWithParam<PositionCase>
{
};

TEST_P(PositionTest, ConvertsCentimetresOfAnA4Page)
{
    const PositionCase& c = GetParam();
    const double factor = c.across ? pixelsPerCmX(c.res) : pixelsPerCmY(c.res);
    // The cases fit a page 21 by 29.7 cm. 4800 / 21 = 228.57 per cm, so 4 cm is 914.3, giving 914.
    // 4725 / 21 = 225 makes 0.5 cm exactly 112.5, which rounds to the even 112.
    EXPECT_EQ(positionPixels(factor, c.cm), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PositionTest,
    testing::Values(PositionCase{4800, true, 4, 914}, PositionCase{6774, false, 1, 228},
                    PositionCase{6774, false, 14, 3193}, PositionCase{4725, true, 0.5, 112},
                    PositionCase{4725, true, 2.5, 562}, PositionCase{4800, true, -3, -686},
                    PositionCase{4800, true, 0, 0}));

TEST(Position, PastThirtyTwoBitsIsAnError)
{
    // 1e7 cm at about 228.6 pixels per cm is near 2.3 billion, beyond the int range.
    EXPECT_THROW(positionPixels(pixelsPerCmX(4800), 1e7), Error);
}
