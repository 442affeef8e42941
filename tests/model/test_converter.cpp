// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG to BMP conversion: the file-name rules, the written file against djpeg's for the
// same JPEG, and failures that must leave no file behind and an existing one intact.
#include "filesizelimit.h"
#include "formats/Error.h"
#include "formats/JpegToBmp.h"
#include "hostile_files.h"
#include "model/FileNames.h"
#include "picture_makers.h"
#include "testutils.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tessaroo;
using namespace tessaroo::test;

TEST(ConverterNames, jpgIsLookedForInTheWholeLowerCasedPath)
{
    const struct
    {
        const char* path;
        bool accepted;
    } cases[] = {
        {"/home/a/photo.jpg", true},       {"/home/a/PHOTO.JPG", true},
        {"/home/a/photo.jpeg", false},     {"/home/JPG/photo.png", true},
        {"/home/a/jpgs/photo.jpeg", true}, {"/home/a/photo.JpG.txt", true},
        {"/home/a/photo.jp g", false},     {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isJpegFileName(QString::fromLatin1(c.path)), c.accepted) << c.path;
}

TEST(ConverterNames, bmpIsAppendedUnlessThePathHoldsIt)
{
    const struct
    {
        const char* chosen;
        const char* target;
    } cases[] = {
        {"/out/label", "/out/label.bmp"},
        {"/out/label.bmp", "/out/label.bmp"},
        {"/out/LABEL.BMP", "/out/LABEL.BMP"},
        {"/out/bmp/label", "/out/bmp/label"}, // a folder named bmp: no extension at all
        {"/out/label.png", "/out/label.png.bmp"},
        {"/out/bitmap", "/out/bitmap.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bmpFileName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.target));
}

namespace {

QString djpeg()
{
    return QStandardPaths::findExecutable(QStringLiteral("djpeg"));
}

// djpeg -bmp on the same file: the reference the converter's pixels must match. It exits with
// 2 after warnings (data ending early), having written what it decoded.
QImage djpegBmp(const QString& jpeg, const QString& out)
{
    QProcess process;
    process.start(djpeg(), {QStringLiteral("-bmp"), QStringLiteral("-outfile"), out, jpeg});
    if (!process.waitForFinished(60000) || (process.exitCode() != 0 && process.exitCode() != 2))
        return {};
    return QImage(out, "BMP").convertToFormat(QImage::Format_RGB32);
}

QImage converted(const QString& jpeg, const QString& bmp)
{
    JpegToBmp converter;
    converter.load(jpeg);
    converter.save(bmp);
    return QImage(bmp, "BMP").convertToFormat(QImage::Format_RGB32);
}

struct DjpegCase
{
    const char* name;
    int width, height;
    JpegOptions options;
    double keep = 1.0; // fraction of the file kept: below 1, data ending early
};

JpegOptions opts(bool progressive, bool subsample420, bool grey, int quality = 85)
{
    JpegOptions o;
    o.progressive = progressive;
    o.subsample420 = subsample420;
    o.grey = grey;
    o.quality = quality;
    return o;
}

class SameAsDjpegTest : public testing::TestWithParam<DjpegCase>
{
};

} // namespace

TEST_P(SameAsDjpegTest, writesDjpegsPixelsIn24BitRows)
{
    if (djpeg().isEmpty())
        GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is not installed";
    const DjpegCase& c = GetParam();
    Sandbox box;
    const QString jpeg =
        box.write(QStringLiteral("in.jpg"),
                  truncated(makeJpeg(testPattern(c.width, c.height), c.options), c.keep));
    const QImage reference = djpegBmp(jpeg, box.path(QStringLiteral("djpeg.bmp")));
    ASSERT_FALSE(reference.isNull());
    const QString out = box.path(QStringLiteral("out.bmp"));
    const QImage ours = converted(jpeg, out);
    ASSERT_EQ(ours.size(), QSize(c.width, c.height));
    EXPECT_EQ(maxChannelDifference(ours, reference), 0);

    // The file itself: 24 bits a pixel, bottom-up, rows padded with zeros to 4 bytes.
    const QByteArray file = readAll(out);
    const auto* h = reinterpret_cast<const uchar*>(file.constData());
    const int stride = (c.width * 3 + 3) / 4 * 4;
    EXPECT_EQ(file.size(), 54 + stride * c.height);
    EXPECT_EQ(qFromLittleEndian<quint32>(h + 2), quint32(file.size()));
    EXPECT_EQ(qFromLittleEndian<qint32>(h + 18), c.width);
    EXPECT_EQ(qFromLittleEndian<qint32>(h + 22), c.height);
    EXPECT_EQ(qFromLittleEndian<quint16>(h + 28), 24);
    for (int row = 0; row < c.height; ++row)
        for (int pad = c.width * 3; pad < stride; ++pad)
            ASSERT_EQ(h[54 + row * stride + pad], 0) << "row " << row;
    EXPECT_EQ(QDir(box.path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // no leftovers
}

INSTANTIATE_TEST_SUITE_P(
    Jpegs, SameAsDjpegTest,
    testing::Values(DjpegCase{"Baseline444", 64, 48, opts(false, false, false)},
                    DjpegCase{"Progressive", 80, 40, opts(true, false, false)},
                    DjpegCase{"Subsampled420", 97, 61, opts(false, true, false)},
                    DjpegCase{"ProgressiveSubsampled", 50, 33, opts(true, true, false, 60)},
                    DjpegCase{"Greyscale", 45, 30, opts(false, false, true)},
                    DjpegCase{"OddWidthPadded", 37, 5, opts(false, false, false, 95)},
                    DjpegCase{"OnePixel", 1, 1, opts(false, false, false)},
                    DjpegCase{"DataEndingEarly", 64, 64, opts(false, false, false), 0.6}),
    [](const testing::TestParamInfo<DjpegCase>& info) { return info.param.name; });

TEST(Converter, failureHalfWayLeavesTheExistingFileAndNoOther)
{
    Sandbox box;
    const QString jpeg = box.write(QStringLiteral("in.jpg"), makeJpeg(testPattern(300, 200)));
    const QString target = box.write(QStringLiteral("out.bmp"), QByteArray("the old file"));
    JpegToBmp converter;
    converter.load(jpeg);
    {
        FileSizeLimit limit(60000); // the BMP needs 180054 bytes
        EXPECT_THROW(converter.save(target), Error);
    }
    EXPECT_EQ(readAll(target), QByteArray("the old file"));
    EXPECT_EQ(QDir(box.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("in.jpg"), QStringLiteral("out.bmp")}));
}

TEST(Converter, fatalDecoderErrorWritesNothing)
{
    Sandbox box;
    // A progressive file whose second scan asks for coefficients 60 to 70: libjpeg stops.
    QByteArray jpeg = makeJpeg(testPattern(40, 40), opts(true, false, false));
    const qsizetype second =
        jpeg.indexOf(QByteArray("\xFF\xDA", 2), jpeg.indexOf(QByteArray("\xFF\xDA", 2)) + 2);
    ASSERT_GT(second, 0);
    const int components = jpeg[second + 4];
    jpeg[second + 5 + 2 * components] = char(60);
    jpeg[second + 6 + 2 * components] = char(70);
    const QString path = box.write(QStringLiteral("bad.jpg"), jpeg);
    const QString target = box.write(QStringLiteral("out.bmp"), QByteArray("kept"));
    JpegToBmp converter;
    converter.load(path); // the header is sound
    EXPECT_EQ(converter.width(), 40);
    EXPECT_THROW(converter.save(target), JpegError);
    EXPECT_EQ(readAll(target), QByteArray("kept"));
    EXPECT_EQ(QDir(box.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(Converter, emptyFileLoadsAndFailsWhenWritten)
{
    Sandbox box;
    const QString empty = box.write(QStringLiteral("empty.jpg"), QByteArray());
    JpegToBmp converter;
    EXPECT_NO_THROW(converter.load(empty));
    try {
        converter.save(box.path(QStringLiteral("out.bmp")));
        FAIL();
    } catch (const JpegError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("Empty input file")));
    }
    EXPECT_FALSE(QFile::exists(box.path(QStringLiteral("out.bmp"))));
}

// The converter writes through the program's one file writer and follows its rules.
TEST(Converter, replacesFilesAsEveryWriterDoes)
{
    Sandbox box;
    const QString jpeg = box.write(QStringLiteral("in.jpg"), makeJpeg(testPattern(8, 8)));
    const auto convert = [&](const QString& target) {
        JpegToBmp converter;
        converter.load(jpeg);
        converter.save(target);
    };
    const auto mode = [](const QString& path) {
        struct stat st
        {
        };
        return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
    };

    const QString readOnly = box.write(QStringLiteral("read-only.bmp"), "kept");
    chmod(QFile::encodeName(readOnly).constData(), 0444);
    try {
        convert(readOnly);
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Cannot create file \"%1\". Permission denied.").arg(readOnly));
    }
    EXPECT_EQ(readAll(readOnly), QByteArray("kept"));

    const QString private_ = box.write(QStringLiteral("private.bmp"), "old");
    chmod(QFile::encodeName(private_).constData(), 0600);
    convert(private_);
    EXPECT_EQ(mode(private_) & 07777, 0600u);
    EXPECT_TRUE(readAll(private_).startsWith("BM"));

    const QString real = box.write(QStringLiteral("elsewhere/real.bmp"), "old");
    const QString link = box.path(QStringLiteral("link.bmp"));
    ASSERT_TRUE(QFile::link(QStringLiteral("elsewhere/real.bmp"), link));
    convert(link);
    EXPECT_TRUE(S_ISLNK(mode(link)));
    EXPECT_TRUE(readAll(real).startsWith("BM"));

    const QString longName = box.path(QString(246, QLatin1Char('n')) + QStringLiteral(".bmp"));
    convert(longName);
    EXPECT_TRUE(readAll(longName).startsWith("BM"));
}

TEST(Converter, unwritableTargetSaysSo)
{
    Sandbox box;
    const QString jpeg = box.write(QStringLiteral("in.jpg"), makeJpeg(testPattern(8, 8)));
    JpegToBmp converter;
    converter.load(jpeg);
    try {
        converter.save(box.path(QStringLiteral("no/such/folder/out.bmp")));
        FAIL();
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().startsWith(QLatin1String("Cannot create file")));
    }
}

TEST(Converter, hostileJpegsAreRefusedAtOnceAndWriteNothing)
{
    Sandbox box;
    const struct
    {
        const char* name;
        QByteArray jpeg;
        const char* says;
    } cases[] = {
        // 344 bytes claiming 32767 x 32767: once 7.8 s and 2.1 GB before "too large".
        {"huge.jpg", progressiveClaiming(32767, 32767), "too large"},
        {"huge-grey.jpg", progressiveClaiming(32767, 32767, true), "too large"},
        // A thousand empty scans over 10000 x 12000 pixels: once 14 to 22 s. In 10 KB, far
        // too short for the picture; padded to 360 KB, stopped by the work of its scans.
        {"scans.jpg", withEmptyScans(progressiveClaiming(10000, 12000), 999), "cannot hold"},
        {"padded.jpg", paddedTo(withEmptyScans(progressiveClaiming(10000, 12000), 999), 360000),
         "scans"},
    };
    for (const auto& c : cases) {
        const QString path = box.write(QString::fromLatin1(c.name), c.jpeg);
        const QString target = box.path(QStringLiteral("out.bmp"));
        JpegToBmp converter;
        converter.load(path);
        const double before = threadCpuSeconds();
        try {
            converter.save(target);
            FAIL() << c.name;
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.says)))
                << qPrintable(error.message());
        }
        // Generous: the huge header is refused in microseconds; the scans after about 2 s of
        // processor time on this machine, nearly all of it taking the coefficient memory that a
        // real picture of 10000 x 12000 needs as well. The old runs took 8 to 22 s.
        EXPECT_LT(threadCpuSeconds() - before, 6.0) << c.name;
        EXPECT_FALSE(QFile::exists(target));
    }
    EXPECT_EQ(QDir(box.path()).entryList(QDir::Files | QDir::Hidden).size(), 4); // no leftovers
}

TEST(Converter, devicesAndPipesAreRefusedWithoutWaiting)
{
    Sandbox box;
    const QString zero = box.path(QStringLiteral("zero.jpg"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString fifo = box.path(QStringLiteral("fifo.jpg"));
    const FifoWithWatchdog pipe(fifo);
    ASSERT_TRUE(pipe.made());
    for (const QString& path : {zero, fifo}) {
        JpegToBmp converter;
        try {
            converter.load(path);
            FAIL() << qPrintable(path);
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String("not a regular file")))
                << qPrintable(error.message());
        }
    }
}

namespace {

class ConverterOrientationTest : public testing::TestWithParam<int>
{
};

} // namespace

// The BMP holds the picture upright, whichever of the eight orientations exiftool wrote; an
// upright file (orientation 1) converts to exactly djpeg's pixel bytes.
TEST_P(ConverterOrientationTest, bmpHoldsTheUprightPicture)
{
    const int n = GetParam();
    Sandbox box;
    const QString jpeg = photoPath(QStringLiteral("orientation-%1.jpg").arg(n));
    const QString out = box.path(QStringLiteral("out.bmp"));
    const QImage ours = converted(jpeg, out);
    const QImage upright = photoImage(QStringLiteral("reference-upright.png"));
    ASSERT_EQ(ours.size(), QSize(64, 48));
    EXPECT_LE(maxChannelDifference(ours, upright), n <= 4 ? 0 : 4);
    if (n == 1 && !djpeg().isEmpty()) {
        const QString reference = box.path(QStringLiteral("djpeg.bmp"));
        ASSERT_FALSE(djpegBmp(jpeg, reference).isNull());
        // The pixels byte for byte (the headers differ only in fields djpeg leaves at zero).
        EXPECT_EQ(readAll(out).mid(54), readAll(reference).mid(54));
    }
    EXPECT_EQ(QDir(box.path()).entryList(QDir::Files | QDir::Hidden).size(), n == 1 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Exif, ConverterOrientationTest, testing::Range(1, 9));

// A JPEG with a wide-gamut RGB, a CMYK or a grey profile converts to a BMP in the colours of
// ImageMagick's colour-managed conversion; one whose profile is sRGB converts to djpeg's
// pixel bytes.
TEST(Converter, bmpOfAProfiledJpegIsInSrgb)
{
    Sandbox box;
    const struct
    {
        const char* file;
        double tolerance;
    } cases[] = {{"wide", 0.004}, {"cmyk", 0.025}, {"grey", 0.004}};
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.file);
        const QImage ours = converted(photoPath(name + QStringLiteral(".jpg")),
                                      box.path(name + QStringLiteral(".bmp")));
        const QImage want(photoPath(QStringLiteral("reference-%1-jpg.png").arg(name)));
        EXPECT_LT(rmsDifference(ours, want), c.tolerance) << c.file;
    }
    if (djpeg().isEmpty())
        GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is not installed";
    const QString srgb = photoPath(QStringLiteral("srgb.jpg"));
    converted(srgb, box.path(QStringLiteral("srgb.bmp")));
    ASSERT_FALSE(djpegBmp(srgb, box.path(QStringLiteral("djpeg.bmp"))).isNull());
    EXPECT_EQ(readAll(box.path(QStringLiteral("srgb.bmp"))).mid(54),
              readAll(box.path(QStringLiteral("djpeg.bmp"))).mid(54));
}

// 12-bit and lossless JPEGs are refused when loaded, before the save dialog, in the program's
// words.
TEST(Converter, twelveBitAndLosslessJpegsAreRefusedWhenLoaded)
{
    for (const char* file : {"12-bit.jpg", "lossless.jpg"}) {
        const QString path = photoPath(QString::fromLatin1(file));
        JpegToBmp converter;
        QString message;
        try {
            converter.load(path);
        } catch (const Error& e) {
            message = e.message();
        }
        EXPECT_TRUE(message.startsWith(QLatin1Char('"') + path + QStringLiteral("\" is a ")))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral(" JPEG, which this program cannot read.")))
            << message.toStdString();
    }
}
