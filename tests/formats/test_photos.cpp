// SPDX-License-Identifier: GPL-3.0-or-later
// Photos as cameras and editors save them: turned upright as their Exif orientation says, in
// sRGB from their embedded colour profile, and the JPEG kinds no decoder here reads refused in
// the program's words. The files were written by exiftool, ImageMagick and dcmtk
// (tests/data/photos/README.md).
#include "formats/Error.h"
#include "formats/JpegDecoder.h"
#include "formats/Picture.h"
#include "picture_makers.h"
#include "testutils.h"

#include <QColorSpace>
#include <QPainter>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

QByteArray withApp1(const QByteArray& jpeg, const QByteArray& content)
{
    return withJpegMarker(jpeg, 0xE1, content);
}

// Exif data of one directory entry: the tag, its type, count and value, in either byte order.
QByteArray exifEntry(bool little, quint16 tag, quint16 type, quint32 count, quint16 value)
{
    QByteArray d = QByteArray("Exif\0\0", 6) + QByteArray(little ? "II*\0" : "MM\0*", 4);
    char b[12];
    const auto put16 = [&](quint16 v, char* at) {
        little ? qToLittleEndian(v, at) : qToBigEndian(v, at);
    };
    const auto put32 = [&](quint32 v, char* at) {
        little ? qToLittleEndian(v, at) : qToBigEndian(v, at);
    };
    put32(8, b);
    d.append(b, 4);
    put16(1, b);
    d.append(b, 2);
    std::memset(b, 0, sizeof b);
    put16(tag, b);
    put16(type, b + 2);
    put32(count, b + 4);
    put16(value, b + 8);
    d.append(b, 12);
    return d;
}

// A picture whose every quarter has its own colour, so that any turn shows.
QImage quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, QColor(220, 20, 20));
    p.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(20, 200, 20));
    p.fillRect(0, height / 2, width / 2, height - height / 2, QColor(20, 20, 220));
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(240, 240, 40));
    return image;
}

QImage decoded(const QByteArray& jpeg)
{
    JpegDecoder decoder;
    decoder.openData(jpeg);
    return decoder.decodeImage();
}

class OrientationTest : public testing::TestWithParam<int>
{
};

} // namespace

// Each of the eight orientations exiftool writes shows as the upright picture that
// ImageMagick decodes from the upright file; 5 to 8 swap the sides. The stored pixels were
// turned by jpegtran without loss, so only the rounding of the transposed blocks differs.
TEST_P(OrientationTest, slotPictureIsUpright)
{
    const int n = GetParam();
    const Picture picture = loadPicture(photoPath(QStringLiteral("orientation-%1.jpg").arg(n)));
    EXPECT_EQ(picture.kind(), Picture::Kind::Jpeg);
    EXPECT_EQ(picture.size(), QSize(64, 48));
    const QImage upright = photoImage(QStringLiteral("reference-upright.png"));
    EXPECT_LE(maxChannelDifference(picture.image(), upright), n <= 4 ? 0 : 4);
    EXPECT_EQ(picture.image().format(), QImage::Format_RGB32);
}

INSTANTIATE_TEST_SUITE_P(Exif, OrientationTest, testing::Range(1, 9));

// A photo larger than the slot is held as its file and decoded at reduced scales: its size and
// every scale are upright too.
TEST(Orientation, photoHeldAtReducedScalesIsUprightAtEveryScale)
{
    Sandbox box;
    const QImage stored = quarters(800, 600);
    // Orientation 6: the stored picture is seen turned a quarter clockwise.
    const QString path = box.write(QStringLiteral("turned.jpg"),
                                   withApp1(makeJpeg(stored), exifEntry(false, 0x0112, 3, 1, 6)));
    const Picture picture = loadPicture(path);
    ASSERT_EQ(picture.size(), QSize(600, 800));
    const QImage small = picture.rendered(QSize(60, 80));
    const QImage full = picture.image();
    ASSERT_EQ(full.size(), QSize(600, 800));
    const QImage expected = stored.transformed(QTransform().rotate(90));
    for (const QImage& seen : {small, full}) {
        const QImage want =
            expected.scaled(seen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The stored top-left quarter (red) is now the top-right one.
        const QRgb topRight = seen.pixel(seen.width() * 3 / 4, seen.height() / 4);
        EXPECT_GT(qRed(topRight), 180) << seen.width();
        EXPECT_LT(rmsDifference(seen, want), 0.05) << seen.width();
    }
}

// What a damaged or foreign Exif block says is no turn at all; the first Exif block counts.
TEST(Orientation, exifBlocksThatSayNothingValidLeaveThePictureAsStored)
{
    const QByteArray jpeg = makeJpeg(quarters(32, 16));
    const struct
    {
        const char* name;
        QByteArray exif;
        int orientation;
    } cases[] = {
        {"little-endian", exifEntry(true, 0x0112, 3, 1, 8), 8},
        {"big-endian", exifEntry(false, 0x0112, 3, 1, 3), 3},
        {"value out of range", exifEntry(true, 0x0112, 3, 1, 9), 1},
        {"value zero", exifEntry(true, 0x0112, 3, 1, 0), 1},
        {"type LONG", exifEntry(true, 0x0112, 4, 1, 6), 1},
        {"count zero", exifEntry(true, 0x0112, 3, 0, 6), 1},
        {"other tag", exifEntry(true, 0x0110, 3, 1, 6), 1},
        {"directory beyond the block", exifEntry(true, 0x0112, 3, 1, 6).left(12), 1},
        {"entry cut short", exifEntry(true, 0x0112, 3, 1, 6).chopped(4), 1},
        {"no byte order", QByteArray("Exif\0\0XX*\0\x08\0\0\0", 14), 1},
        {"XMP, not Exif", QByteArray("http://ns.adobe.com/xap/1.0/\0<x/>", 34), 1},
        {"empty", QByteArray(), 1},
    };
    for (const auto& c : cases) {
        JpegDecoder decoder;
        decoder.openData(withApp1(jpeg, c.exif));
        decoder.readHeader();
        EXPECT_EQ(decoder.orientation(), c.orientation) << c.name;
        const QImage image = decoder.decodeImage();
        EXPECT_EQ(image.size(), c.orientation >= 5 ? QSize(16, 32) : QSize(32, 16)) << c.name;
    }
    // Two Exif blocks: the first one's orientation.
    JpegDecoder decoder;
    decoder.openData(withApp1(withApp1(jpeg, exifEntry(true, 0x0112, 3, 1, 2)),
                              exifEntry(true, 0x0112, 3, 1, 6)));
    decoder.readHeader();
    EXPECT_EQ(decoder.orientation(), 6);
}

namespace {

struct ProfileCase
{
    const char* file;
    const char* reference;
    double tolerance; // RMSE against ImageMagick's colour-managed conversion
};

void PrintTo(const ProfileCase& c, std::ostream* os)
{
    *os << c.file;
}

class ProfileTest : public testing::TestWithParam<ProfileCase>
{
};

} // namespace

// A picture in a wide-gamut RGB space (JPEG, PNG, TIFF, WebP), in CMYK or in grey, each with
// its profile, shows in the colours ImageMagick gives it in sRGB. Unconverted they are 0.025
// (grey), 0.06 (RGB) and 0.22 (CMYK) away; the CMYK conversion interpolates in a grid (see
// ColourProfile.cpp), 0.02 away.
TEST_P(ProfileTest, colourManagedPictureIsInSrgb)
{
    const ProfileCase& c = GetParam();
    const Picture picture = loadPicture(photoPath(QString::fromLatin1(c.file)));
    const QImage want = photoImage(QString::fromLatin1(c.reference));
    ASSERT_EQ(picture.size(), want.size());
    EXPECT_LT(rmsDifference(picture.image(), want), c.tolerance);
    EXPECT_EQ(picture.image().format(), QImage::Format_RGB32);
}

INSTANTIATE_TEST_SUITE_P(Embedded, ProfileTest,
                         testing::Values(ProfileCase{"wide.jpg", "reference-wide-jpg.png", 0.004},
                                         ProfileCase{"wide.png", "reference-wide-png.png", 0.004},
                                         ProfileCase{"wide.tif", "reference-wide-tif.png", 0.004},
                                         ProfileCase{"wide.webp", "reference-wide-webp.png", 0.004},
                                         ProfileCase{"cmyk.jpg", "reference-cmyk-jpg.png", 0.025},
                                         ProfileCase{"grey.jpg", "reference-grey-jpg.png", 0.004}),
                         [](const testing::TestParamInfo<ProfileCase>& info) {
                             return QString::fromLatin1(info.param.file)
                                 .replace(QLatin1Char('.'), QLatin1Char('_'))
                                 .toStdString();
                         });

// Pictures without a profile keep their bytes: a PNG whose gamma and primaries ImageMagick
// wrote (Qt gives it a colour space of its own), a PNG whose gamma says 1.0 (shown with its
// raw values, as ImageMagick shows it), and a JPEG whose profile is sRGB itself.
TEST(Profile, picturesWithoutAWideProfileKeepTheirBytes)
{
    const QImage png = loadPicture(photoPath(QStringLiteral("gamma-1.png"))).image();
    QImage raw(photoPath(QStringLiteral("gamma-1.png")));
    raw.setColorSpace(QColorSpace());
    EXPECT_EQ(maxChannelDifference(png, raw), 0);
    const QImage plain = loadPicture(photoPath(QStringLiteral("reference-upright.png"))).image();
    EXPECT_EQ(maxChannelDifference(plain, photoImage(QStringLiteral("reference-upright.png"))), 0);

    JpegDecoder decoder;
    decoder.openFile(photoPath(QStringLiteral("srgb.jpg")));
    decoder.readHeader();
    EXPECT_FALSE(decoder.iccProfile().isEmpty());
    EXPECT_FALSE(decoder.needsWholePicture());
}

// A profile cut into pieces that do not fit together (one missing, one twice, numbers beyond
// the count) is no profile: the picture keeps its colours.
TEST(Profile, profilePiecesThatDoNotFitAreIgnored)
{
    const QByteArray jpeg = makeJpeg(quarters(16, 16));
    const auto piece = [](int number, int count, const QByteArray& data) {
        QByteArray marker("\xff\xe2", 2);
        char length[2];
        qToBigEndian<quint16>(quint16(2 + 14 + data.size()), length);
        return marker + QByteArray(length, 2) + QByteArray("ICC_PROFILE\0", 12) + char(number) +
               char(count) + data;
    };
    const auto with = [&](const QByteArray& markers) {
        return jpeg.left(2) + markers + jpeg.mid(2);
    };
    const struct
    {
        const char* name;
        QByteArray markers;
        QByteArray profile;
    } cases[] = {
        {"two pieces", piece(2, 2, "cd") + piece(1, 2, "ab"), "abcd"},
        {"one missing", piece(1, 3, "ab") + piece(3, 3, "ef"), {}},
        {"one twice", piece(1, 2, "ab") + piece(1, 2, "xy") + piece(2, 2, "cd"), {}},
        {"counts differ", piece(1, 2, "ab") + piece(2, 3, "cd"), {}},
        {"number zero", piece(0, 1, "ab"), {}},
        {"count zero", piece(0, 0, "ab"), {}},
    };
    for (const auto& c : cases) {
        JpegDecoder decoder;
        decoder.openData(with(c.markers));
        decoder.readHeader();
        EXPECT_EQ(decoder.iccProfile(), c.profile) << c.name;
        // Not a readable profile at all: the picture is decoded as it is.
        EXPECT_EQ(maxChannelDifference(decoder.decodeImage(), decoded(jpeg)), 0) << c.name;
    }
}

// 12-bit and lossless JPEGs (as dcmtk writes them for medical pictures) are refused in the
// program's words, naming the file.
TEST(UnsupportedJpeg, twelveBitAndLosslessAreRefusedInTheProgramsWords)
{
    for (const auto& [file, kind] :
         {std::pair{"12-bit.jpg", "a 12-bit JPEG"}, std::pair{"lossless.jpg", "a lossless JPEG"}}) {
        const QString path = photoPath(QString::fromLatin1(file));
        const QString expected = QStringLiteral("\"%1\" is %2, which this program cannot read.")
                                     .arg(path, QLatin1String(kind));
        EXPECT_EQ(errorOf([&] { loadPicture(path); }), expected);
        // Held in memory, the picture has no name.
        EXPECT_EQ(errorOf([&] { decodePicture(PictureFormat::Jpeg, readAll(path)); }),
                  QStringLiteral("The picture is %1, which this program cannot read.")
                      .arg(QLatin1String(kind)));
    }
}
