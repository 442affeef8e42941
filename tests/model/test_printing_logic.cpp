// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG name test and the calibration frame picture.
#include "model/CalibrationFrame.h"
#include "model/FileNames.h"

#include <gtest/gtest.h>

using namespace tessaroo;

// The cases match "jpg" anywhere in the full path, in any mix of A to Z case. A folder named
// "jpgs" or a name like "myjpgpicture" counts. ".jpeg" and "j.p.g" do not, since the three letters
// must stand together.
TEST(JpegName, AnyJpgInTheFullNameInAnyCaseOfAToZ)
{
    const struct
    {
        const char* name;
        bool jpeg;
    } cases[] = {
        {"/home/u/photo.jpg", true},        {"/home/u/PHOTO.JPG", true},
        {"/home/u/Photo.JpG", true},        {"/home/u/jpgs/cover.bmp", true},
        {"/home/u/myjpgpicture.bmp", true}, {"/home/u/cover.jpeg", false},
        {"/home/u/cover.bmp", false},       {"", false},
        {"/home/u/j.p.g.bmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isJpegFileName(QString::fromUtf8(c.name)), c.jpeg) << c.name;
    // Only A to Z are lower-cased: a full-width "ＪＰＧ" is not "jpg".
    EXPECT_FALSE(isJpegFileName(QStringLiteral("/home/u/\uFF2A\uFF30\uFF27.bmp")));
}

TEST(CalibrationFrame, OneBitWhiteWithAOnePixelBlackBorder)
{
    const QImage frame = calibrationFrame();
    // The frame is 400 x 400 and one bit deep. Its colour table holds black at index 0 and white
    // at index 1.
    ASSERT_EQ(frame.size(), QSize(400, 400));
    EXPECT_EQ(frame.depth(), 1);
    ASSERT_EQ(frame.colorCount(), 2);
    EXPECT_EQ(frame.color(0), qRgb(0, 0, 0));
    EXPECT_EQ(frame.color(1), qRgb(255, 255, 255));
    int black = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool edge = x == 0 || y == 0 || x == 399 || y == 399;
            const bool isBlack = frame.pixel(x, y) == qRgb(0, 0, 0);
            EXPECT_EQ(isBlack, edge) << x << "," << y;
            black += isBlack;
            // Stops at the first wrong pixel, so a broken frame gives one failure instead of up to
            // 160000.
            if (isBlack != edge)
                return;
        }
    // Four edges of 400 pixels share four corners: 4 * 400 - 4 = 1596 = 4 * 399.
    EXPECT_EQ(black, 4 * 399);
}
