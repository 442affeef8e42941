// SPDX-License-Identifier: GPL-3.0-or-later
// Reading slot pictures as Windows bitmaps and saving the editor's view.
#include "formats/BitmapFile.h"
#include "formats/Error.h"
#include "model/FileNames.h"
#include "testutils.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tessaroo;
using tessaroo::test::Sandbox;
using tessaroo::test::solidImage;

// Going by the cases, ".bmp" is appended unless the path already holds "bmp" in any letter case,
// anywhere in it. That includes the middle of a word ("mybmpnotes") and a folder name
// ("/tmp/BMPs/cover"). Another extension is kept, so "cover.png" becomes "cover.png.bmp".
TEST(BmpFileName, AppendsTheExtensionOnlyWithoutBmpAnywhere)
{
    const std::pair<const char*, const char*> cases[] = {
        {"label", "label.bmp"},
        {"label.BMP", "label.BMP"},
        {"mybmpnotes", "mybmpnotes"},
        {"/tmp/pictures/Vimbrel", "/tmp/pictures/Vimbrel.bmp"},
        {"/tmp/BMPs/cover", "/tmp/BMPs/cover"},
        {"cover.png", "cover.png.bmp"},
    };
    for (auto [chosen, saved] : cases)
        EXPECT_EQ(bmpFileName(QString::fromLatin1(chosen)), QString::fromLatin1(saved));
}

// The 1200 square picture is scaled into 450 x 450 and into 505 x 409, which are not its
// proportions. Because it is one solid colour, green in both far corners shows the view is filled
// to its edges with no border.
TEST(ViewBitmap, HasTheViewsSizeWhateverThePicturesSize)
{
    const Picture big = Picture::fromImage(solidImage(1200, 1200, qRgb(10, 200, 30)));
    EXPECT_EQ(viewBitmap(big, QSize(450, 450)).size(), QSize(450, 450));
    const QImage view = viewBitmap(big, QSize(505, 409));
    EXPECT_EQ(view.size(), QSize(505, 409));
    EXPECT_EQ(view.pixel(0, 0), qRgb(10, 200, 30));
    EXPECT_EQ(view.pixel(504, 408), qRgb(10, 200, 30));
}

// The file starts as text, so success must replace it. The one odd pixel at (4, 2), the last of a
// 5 x 3 picture, checks that rows and columns come back in place.
TEST(WriteBmpFile, Writes24BitsPerPixelAndReplacesAnEarlierFile)
{
    Sandbox box;
    const QString path = box.write(QStringLiteral("out.bmp"), "old contents");
    QImage picture = solidImage(5, 3, qRgb(1, 2, 3));
    picture.setPixel(4, 2, qRgb(250, 128, 7));
    writeBmpFile(path, picture);
    const QByteArray bytes = tessaroo::test::readAll(path);
    // A BMP's headers take 54 bytes (14 for the file, 40 for the info). Bytes 28 and 29 hold the
    // bits per pixel, little-endian, so they must exist before they are read.
    ASSERT_GT(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(quint8(bytes[28]) | quint8(bytes[29]) << 8, 24);
    const QImage back(path, "BMP");
    EXPECT_EQ(back.size(), QSize(5, 3));
    EXPECT_EQ(back.pixel(4, 2), qRgb(250, 128, 7));
    EXPECT_EQ(back.pixel(0, 0), qRgb(1, 2, 3));
    // Only the target is listed, so the write left no temporary file beside it.
    EXPECT_EQ(QDir(box.path()).entryList(QDir::Files), QStringList{"out.bmp"});
}

TEST(WriteBmpFile, FailureLeavesNoFileBehind)
{
    Sandbox box;
    const QImage picture = solidImage(4, 4, qRgb(0, 0, 0));
    // The parent folder "missing" does not exist, so the write must throw rather than create it.
    EXPECT_THROW(writeBmpFile(box.path(QStringLiteral("missing/out.bmp")), picture), Error);
    // A folder in the way of the target: nothing replaces it and no temporary file stays.
    ASSERT_TRUE(QDir(box.path()).mkdir(QStringLiteral("taken.bmp")));
    EXPECT_THROW(writeBmpFile(box.path(QStringLiteral("taken.bmp")), picture), Error);
    EXPECT_TRUE(QFileInfo(box.path(QStringLiteral("taken.bmp"))).isDir());
    // No regular file at all remains, neither the target nor a temporary one.
    EXPECT_EQ(QDir(box.path()).entryList(QDir::Files), QStringList());
}

// A valid ICO file is refused even though it is a readable picture. A missing file and text under
// a .bmp name are refused too, all with Error.
TEST(LoadBitmapFile, ReadsBitmapsAndRefusesOtherPictures)
{
    Sandbox box;
    const QString bmp = box.path(QStringLiteral("a.bmp"));
    ASSERT_TRUE(solidImage(6, 4, qRgb(9, 8, 7)).save(bmp, "BMP"));
    const QImage read = loadBitmapFile(bmp);
    EXPECT_EQ(read.size(), QSize(6, 4));
    EXPECT_EQ(read.pixel(5, 3), qRgb(9, 8, 7));

    const QString ico = box.path(QStringLiteral("a.ico"));
    ASSERT_TRUE(solidImage(16, 16, qRgb(9, 8, 7)).save(ico, "ICO"));
    EXPECT_THROW(loadBitmapFile(ico), Error);
    EXPECT_THROW(loadBitmapFile(box.path(QStringLiteral("gone.bmp"))), Error);
    EXPECT_THROW(loadBitmapFile(box.write(QStringLiteral("bad.bmp"), "not a bitmap")), Error);
}

TEST(BitmapPixels, OnlyForBitmapPictures)
{
    const QImage image = solidImage(3, 3, qRgb(1, 1, 1));
    // Picture::fromImage with no kind is accepted here and gives back the same pixels. A null
    // Picture and the Icon and Jpeg kinds throw.
    EXPECT_EQ(bitmapPixels(Picture::fromImage(image)), image);
    EXPECT_THROW(bitmapPixels(Picture()), Error);
    EXPECT_THROW(bitmapPixels(Picture::fromImage(image, Picture::Kind::Icon)), Error);
    EXPECT_THROW(bitmapPixels(Picture::fromImage(image, Picture::Kind::Jpeg)), Error);
}
