// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a picture file: the decoder chosen by the extension in any letter case, and the
// messages for files that cannot be opened, hold another kind or have an unknown extension.
#include "formats/Error.h"
#include "formats/JpegDecoder.h"
#include "formats/Picture.h"
#include "formats/PictureFile.h"
#include "formats/PictureLimits.h"
#include "hostile_files.h"
#include "picture_makers.h"
#include "testutils.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// Besides serving as the bitmap for the extension cases, where it must load at 2 x 2, this valid
// BMP is written under other extensions so that only the extension can make loading fail.
QByteArray smallBmp()
{
    return makeBmp(BmpVariant::Bpp24, {{0, 1}, {1, 0}}, {qRgb(255, 0, 0), qRgb(0, 0, 255)});
}

// The extension case expects this metafile at 30 x 20. The drawing test needs its one filled
// rectangle to cover the whole frame, so the middle of any target is not white.
QByteArray smallWmf()
{
    WmfWriter wmf(30, 20, 96);
    wmf.select(wmf.createBrush(0, qRgb(0, 128, 0)));
    wmf.rectangle(QRect(0, 0, 30, 20));
    return wmf.finish();
}

// Returns the message of the Error that loadPicture throws, or an empty string when loading
// succeeds. Exceptions of any other type are not caught.
QString loadError(const QString& path)
{
    try {
        loadPicture(path);
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

// The file name, whose extension alone picks the decoder, with the kind and size the loaded
// picture must report.
struct KindCase
{
    const char* fileName;
    Picture::Kind kind;
    QSize size;
};

class LoadByExtensionTest : public testing::TestWithParam<KindCase>
{
};

} // namespace

TEST_P(LoadByExtensionTest, choosesTheDecoderInAnyLetterCase)
{
    Sandbox box;
    const QString name = QString::fromLatin1(GetParam().fileName);
    // section(-1) takes the text after the last dot, so "dots.in.name.bmp" gives "bmp".
    // Lowercasing lets "B.BMP" and "d.JpG" pick the same maker as their lowercase forms.
    const QString suffix = name.section(QLatin1Char('.'), -1).toLower();
    QByteArray data;
    // The content always matches the extension, so a wrong kind here can only come from a wrong
    // choice of decoder. Every name that is not bmp, ico or wmf is a jpg or jpeg name and gets a 3
    // x 5 JPEG.
    if (suffix == QLatin1String("bmp"))
        data = smallBmp();
    else if (suffix == QLatin1String("ico"))
        data = makeIcon({solidImage(16, 16, qRgb(1, 2, 3))});
    else if (suffix == QLatin1String("wmf"))
        data = smallWmf();
    else
        data = makeJpeg(testPattern(3, 5));
    const Picture picture = loadPicture(box.write(name, data));
    EXPECT_EQ(picture.kind(), GetParam().kind);
    EXPECT_EQ(picture.size(), GetParam().size);
    EXPECT_EQ(picture.isRaster(), GetParam().kind != Picture::Kind::Metafile);
    // The requested size comes back exactly, even though 7 x 9 keeps the aspect of neither 2 x 2
    // nor 30 x 20.
    EXPECT_EQ(picture.rendered(QSize(7, 9)).size(), QSize(7, 9));
}

INSTANTIATE_TEST_SUITE_P(Extensions, LoadByExtensionTest,
                         testing::Values(KindCase{"a.bmp", Picture::Kind::Bitmap, QSize(2, 2)},
                                         KindCase{"B.BMP", Picture::Kind::Bitmap, QSize(2, 2)},
                                         KindCase{"c.jpg", Picture::Kind::Jpeg, QSize(3, 5)},
                                         KindCase{"d.JpG", Picture::Kind::Jpeg, QSize(3, 5)},
                                         KindCase{"e.jpeg", Picture::Kind::Jpeg, QSize(3, 5)},
                                         KindCase{"f.JPEG", Picture::Kind::Jpeg, QSize(3, 5)},
                                         KindCase{"g.ICO", Picture::Kind::Icon, QSize(16, 16)},
                                         KindCase{"h.Wmf", Picture::Kind::Metafile, QSize(30, 20)},
                                         KindCase{"dots.in.name.bmp", Picture::Kind::Bitmap,
                                                  QSize(2, 2)}),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "dots.in.name.bmp" becomes "dots_in_name_bmp".
                             return QString::fromLatin1(info.param.fileName)
                                 .replace(QLatin1Char('.'), QLatin1Char('_'))
                                 .toStdString();
                         });

TEST(LoadPicture, unknownExtensionIsNamedInTheMessage)
{
    Sandbox box;
    // Each file holds a valid BMP, so the refusal comes from the suffix alone. For "photo.bmp.gz"
    // only the last suffix counts, and ".jpe" is refused even though it is a JPEG name elsewhere.
    for (const char* name : {"photo.gif", "photo.GIF", "photo.bmp.gz", "photo.jpe"}) {
        const QString path = box.write(QString::fromLatin1(name), smallBmp());
        // For example ".gz" for "photo.bmp.gz", which the message must show in double quotes.
        const QString suffix = QLatin1Char('.') + path.section(QLatin1Char('.'), -1);
        const QString message = loadError(path);
        EXPECT_TRUE(message.contains(QLatin1Char('"') + suffix + QLatin1Char('"')))
            << qPrintable(message);
    }
    // With no dot, section(-1) would return the whole name, so the message must say "no extension"
    // instead of quoting a suffix.
    EXPECT_TRUE(loadError(box.write(QStringLiteral("noextension"), smallBmp()))
                    .contains(QLatin1String("no extension")));
}

TEST(LoadPicture, fileThatCannotBeOpenedSaysSo)
{
    Sandbox box;
    // box.path only builds the path, so the file does not exist.
    const QString missing = box.path(QStringLiteral("missing.bmp"));
    EXPECT_TRUE(loadError(missing).startsWith(QLatin1String("Cannot open")));
    const QString folder = box.path(QStringLiteral("folder.bmp"));
    QDir().mkpath(folder);
    // A directory named like a bitmap must give some message; its wording is not fixed here.
    EXPECT_FALSE(loadError(folder).isEmpty());
}

TEST(LoadPicture, devicesAndPipesAreRefusedWithoutReadingOrWaiting)
{
    // A link to /dev/zero once grew memory until the program died; a FIFO held it forever.
    Sandbox box;
    for (const char* suffix : {"bmp", "jpg", "ico", "wmf", "emf"}) {
        const QString zero = box.path(QStringLiteral("z.") + QLatin1String(suffix));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
        const FifoWithWatchdog fifo(box.path(QStringLiteral("f.") + QLatin1String(suffix)));
        ASSERT_TRUE(fifo.made());
        for (const QString& path : {zero, box.path(QStringLiteral("f.") + QLatin1String(suffix))}) {
            // Reading /dev/zero or opening the FIFO would block or never end, so this call
            // returning at all is part of the check.
            const QString message = loadError(path);
            EXPECT_TRUE(message.contains(path)) << qPrintable(message);
            EXPECT_TRUE(message.contains(QLatin1String("not a regular file")))
                << qPrintable(message);
        }
    }
}

TEST(LoadPicture, fileLargerThanAnyPictureIsRefusedUnread)
{
    // Sparse files just past the most bytes a picture may have: refused from their size.
    Sandbox box;
    // The pixel limit is global, so it is saved here and restored at the end for the tests that
    // follow.
    const qint64 saved = maxPicturePixels();
    setMaxPicturePixels(1000);
    for (const char* name : {"big.bmp", "big.jpg", "big.wmf"}) {
        const QString path = box.write(QString::fromLatin1(name), smallBmp());
        // maxPictureFileBytes is read after the pixel limit is lowered, so the file is sized one
        // byte past the limit then in force.
        QFile(path).resize(maxPictureFileBytes() + 1);
        const QString message = loadError(path);
        EXPECT_TRUE(message.contains(QLatin1String("too large for a picture")))
            << qPrintable(message);
        // At exactly the limit the size message must not appear. The padded file may still fail
        // for other reasons, so only that phrase is checked.
        QFile(path).resize(maxPictureFileBytes());
        EXPECT_FALSE(loadError(path).contains(QLatin1String("too large for a picture")));
    }
    setMaxPicturePixels(saved);
}

TEST(LoadPicture, contentOfAnotherKindIsRefused)
{
    Sandbox box;
    const QByteArray jpeg = makeJpeg(testPattern(4, 4));
    struct Case
    {
        const char* name;
        QByteArray data;
        const char* says;
    } cases[] = {
        {"jpeg.bmp", jpeg, "BMP"},
        {"bitmap.jpg", smallBmp(), "JPEG error 53"},
        {"jpeg.ico", jpeg, "icon"},
        {"bitmap.wmf", smallBmp(), "WMF"},
        {"wmf.emf", smallWmf(), "EMF"},
        {"empty.bmp", QByteArray(), "BMP"},
        {"empty.jpg", QByteArray(), "Empty input file"},
    };
    // Each message must name the file and carry the word of the reader the extension chose, not of
    // the kind the bytes really hold.
    for (const Case& c : cases) {
        const QString path = box.write(QString::fromLatin1(c.name), c.data);
        const QString message = loadError(path);
        EXPECT_TRUE(message.contains(path)) << qPrintable(message);
        EXPECT_TRUE(message.contains(QLatin1String(c.says))) << qPrintable(message);
    }
}

namespace {

// The mean difference of all channels of two images of the same size.
double meanDifference(const QImage& a, const QImage& b)
{
    // The sum is kept in long long because a 1200 x 800 canvas can reach 960000 × 765, about
    // 7.3e8, near the int limit.
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    // The result is the mean absolute difference per channel, on a scale of 0 to 255. b is read at
    // a's coordinates, so it must be at least as large as a.
    return double(sum) / (3.0 * a.width() * a.height());
}

} // namespace

TEST(LoadPicture, largeJpegIsShownFromAScaledDecodeAndDrawnWholeFromItsFile)
{
    Sandbox box;
    const QByteArray jpeg = makeJpeg(testPattern(2400, 1600));
    const QString path = box.write(QStringLiteral("photo.jpeg"), jpeg);
    JpegDecoder decoder;
    decoder.openData(jpeg);
    // The reference is decoded straight from the bytes, outside Picture, so each way Picture shows
    // the photo is compared with the same full decode.
    const QImage full = decoder.decodeImage();

    const Picture picture = loadPicture(path);
    EXPECT_EQ(picture.kind(), Picture::Kind::Jpeg);
    EXPECT_TRUE(picture.isRaster());
    EXPECT_EQ(picture.size(), QSize(2400, 1600)); // the true size, from the header
    // Shown in views small and large: the full decode scaled down, within a small tolerance.
    for (const QSize view : {QSize(261, 261), QSize(700, 500), QSize(90, 30), QSize(261, 261)}) {
        const QImage shown = picture.rendered(view);
        ASSERT_EQ(shown.size(), view);
        EXPECT_LT(meanDifference(
                      shown, full.scaled(view, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                  3.0)
            << view.width() << "x" << view.height();
    }
    // Drawn at twice the scale on a device: from a decode covering 1200 x 800 device pixels.
    QImage canvas(1200, 800, QImage::Format_RGB32);
    QPainter painter(&canvas);
    // With the scale, the 600 x 400 target covers all 1200 x 800 device pixels of the canvas.
    painter.scale(2, 2);
    picture.draw(painter, QRectF(0, 0, 600, 400));
    painter.end();
    EXPECT_LT(meanDifference(
                  canvas, full.scaled(1200, 800, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
              3.0);
    // Where the full picture is drawn (printing), it is the full decode, pixel for pixel.
    EXPECT_EQ(maxChannelDifference(picture.image(), full), 0);

    // A file replaced after loading is not read in its place: the picture stays the one
    // loaded, at the best scale it holds.
    box.write(QStringLiteral("photo.jpeg"), makeJpeg(solidImage(2400, 1600, qRgb(0, 255, 0))));
    // The file on disk now holds solid green, yet the image must still match the loaded pattern.
    // The comparison is made at 300 x 200 because the image may come from a reduced scale.
    const QImage after = picture.image();
    ASSERT_FALSE(after.isNull());
    EXPECT_LT(
        meanDifference(after.scaled(300, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                       full.scaled(300, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
        3.0);
}

TEST(Picture, drawStretchesRasterAndVectorPicturesToTheTarget)
{
    // Decoded from memory, with no file behind the picture.
    const Picture raster = decodePicture(PictureFormat::Bmp, smallBmp());
    const Picture vector = decodePicture(PictureFormat::Wmf, smallWmf());
    for (const Picture* picture : {&raster, &vector}) {
        QImage canvas(40, 40, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        // The target spans x 10 to 30 and y 10 to 20. (5,5) and (35,35) lie outside it and must
        // stay white, while (20,15) is its middle and must be painted.
        picture->draw(p, QRectF(10, 10, 20, 10));
        p.end();
        EXPECT_EQ(QColor(canvas.pixel(5, 5)), QColor(Qt::white));
        EXPECT_EQ(QColor(canvas.pixel(35, 35)), QColor(Qt::white));
        EXPECT_NE(QColor(canvas.pixel(20, 15)), QColor(Qt::white));
    }
}
