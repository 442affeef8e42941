// SPDX-License-Identifier: GPL-3.0-or-later
// The streaming JPEG decoder: colours of every kind of JPEG, both row formats, damaged data
// and the reuse of one decoder for several files.
#include "hostile_files.h"
#include "picture_makers.h"
#include "formats/Error.h"
#include "formats/JpegDecoder.h"
#include "formats/PictureLimits.h"
#include "testutils.h"

#include <QPainter>
#include <gtest/gtest.h>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// Four flat quadrants aligned to the 16-pixel blocks of 4:2:0, so that even subsampled
// chroma comes back close to the source.
QImage quadrants()
{
    QImage image(64, 48, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 32, 16, QColor(200, 30, 40));
    p.fillRect(32, 0, 32, 16, QColor(20, 180, 60));
    p.fillRect(0, 16, 32, 32, QColor(30, 60, 210));
    p.fillRect(32, 16, 32, 32, QColor(240, 230, 90));
    return image;
}

QImage decodeBytes(const QByteArray& jpeg)
{
    JpegDecoder decoder;
    decoder.openData(jpeg);
    return decoder.decodeImage();
}

// Rows decoded as 24-bit BMP rows, put back into an image to compare.
QImage decodeBgrRows(const QByteArray& jpeg)
{
    JpegDecoder decoder;
    decoder.openData(jpeg);
    decoder.start(JpegDecoder::RowFormat::Bgr24);
    QImage image(decoder.width(), decoder.height(), QImage::Format_RGB32);
    std::vector<unsigned char> row(size_t(decoder.width()) * 3);
    unsigned char* rows[1] = {row.data()};
    while (decoder.nextRow() < decoder.height()) {
        const int y = decoder.nextRow();
        if (decoder.readRows(rows, 1) != 1)
            break;
        for (int x = 0; x < decoder.width(); ++x)
            image.setPixel(x, y, qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
    }
    decoder.finish();
    return image;
}

struct KindCase
{
    const char* name;
    JpegOptions options;
};

class JpegKindTest : public testing::TestWithParam<KindCase>
{
};

JpegOptions with(void (*set)(JpegOptions&))
{
    JpegOptions o;
    o.quality = 100;
    set(o);
    return o;
}

} // namespace

TEST_P(JpegKindTest, decodesCloseToTheSourceInBothRowFormats)
{
    const JpegOptions& options = GetParam().options;
    const QImage source = quadrants();
    const QByteArray jpeg = makeJpeg(source, options);
    const QImage image = decodeBytes(jpeg);
    ASSERT_EQ(image.size(), source.size());
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    QImage expected = source;
    if (options.grey) {
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const int g = qGray(expected.pixel(x, y));
                expected.setPixel(x, y, qRgb(g, g, g));
            }
    }
    // Away from the quadrant edges, where subsampled chroma is blended with the neighbours.
    for (const QRect inside :
         {QRect(3, 3, 26, 10), QRect(35, 3, 26, 10), QRect(3, 19, 26, 26), QRect(35, 19, 26, 26)})
        EXPECT_LE(maxChannelDifference(image.copy(inside), expected.copy(inside)), 4);
    // Format_RGB32 needs 255 in the fourth byte of every pixel.
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(row[x]), 255) << x << "," << y;
    }
    EXPECT_EQ(maxChannelDifference(decodeBgrRows(jpeg), image), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegKindTest,
    testing::Values(
        KindCase{"Baseline444", with([](JpegOptions&) {})},
        KindCase{"Baseline420", with([](JpegOptions& o) { o.subsample420 = true; })},
        KindCase{"Progressive", with([](JpegOptions& o) { o.progressive = true; })},
        KindCase{"Greyscale", with([](JpegOptions& o) { o.grey = true; })},
        KindCase{"AdobeCmyk", with([](JpegOptions& o) { o.ink = JpegOptions::Ink::AdobeCmyk; })},
        KindCase{"PlainCmyk", with([](JpegOptions& o) { o.ink = JpegOptions::Ink::PlainCmyk; })},
        KindCase{"Ycck", with([](JpegOptions& o) { o.ink = JpegOptions::Ink::Ycck; })}),
    [](const testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST(JpegDecoder, headerGivesTheSizeBeforeAnyPixel)
{
    JpegDecoder decoder;
    decoder.openData(makeJpeg(testPattern(37, 19)));
    EXPECT_FALSE(decoder.hasHeader());
    decoder.readHeader();
    EXPECT_EQ(decoder.width(), 37);
    EXPECT_EQ(decoder.height(), 19);
    EXPECT_EQ(decoder.nextRow(), 0);
}

TEST(JpegDecoder, dataEndingEarlyKeepsWhatWasDecoded)
{
    const QByteArray jpeg = makeJpeg(testPattern(64, 64));
    const QImage whole = decodeBytes(jpeg);
    const QImage cut = decodeBytes(truncated(jpeg, 0.5));
    ASSERT_EQ(cut.size(), whole.size());
    // The first rows decode as before; the missing ones come out as the decoder's grey.
    EXPECT_EQ(maxChannelDifference(cut.copy(0, 0, 64, 8), whole.copy(0, 0, 64, 8)), 0);
    EXPECT_EQ(QColor(cut.pixel(63, 63)), QColor(128, 128, 128));
}

TEST(JpegDecoder, fatalErrorsCarryTheDecodersMessageAndNumber)
{
    struct Case
    {
        QByteArray data;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {QByteArray("\x89PNG\r\n\x1a\n0000000000000000", 24), JERR_NO_SOI, "Not a JPEG file"},
        {QByteArray(), JERR_INPUT_EMPTY, "Empty input file"},
        {makeJpeg(testPattern(16, 16)).left(4), -1, nullptr},
    };
    for (const Case& c : cases) {
        JpegDecoder decoder;
        try {
            decoder.openData(c.data);
            decoder.decodeImage();
            FAIL() << "decoded " << c.data.size() << " bytes";
        } catch (const JpegError& error) {
            if (c.code >= 0) {
                EXPECT_EQ(error.code(), c.code);
                EXPECT_TRUE(error.message().contains(QString::number(c.code)));
                EXPECT_TRUE(error.decoderMessage().startsWith(QLatin1String(c.text)))
                    << qPrintable(error.decoderMessage());
            }
        }
    }
}

TEST(JpegDecoder, absurdSizeIsRefusedBeforeAllocating)
{
    QByteArray jpeg = makeJpeg(testPattern(16, 16));
    // The frame header: FF C0, length, precision, then height and width, big-endian.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    jpeg[sof + 5] = char(0xFD);
    jpeg[sof + 6] = char(0xE8);
    jpeg[sof + 7] = char(0xFD);
    jpeg[sof + 8] = char(0xE8); // 65000 x 65000
    JpegDecoder decoder;
    decoder.openData(jpeg);
    decoder.readHeader();
    EXPECT_EQ(decoder.width(), 65000);
    try {
        decoder.decodeImage();
        FAIL();
    } catch (const JpegError&) {
        FAIL() << "the decoder ran";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("too large")));
    }
}

TEST(JpegDecoder, endlessScansAreCutShort)
{
    // A progressive file whose last scan is repeated past any real file's count.
    const QByteArray jpeg =
        makeJpeg(testPattern(16, 16), with([](JpegOptions& o) { o.progressive = true; }));
    const qsizetype lastScan = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const QByteArray scan = jpeg.mid(lastScan, jpeg.size() - 2 - lastScan);
    const QByteArray hostile =
        jpeg.left(lastScan) + scan.repeated(1200) + QByteArray("\xFF\xD9", 2);
    try {
        decodeBytes(hostile);
        FAIL();
    } catch (const JpegError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("scans")));
    }
}

TEST(JpegDecoder, hugeProgressiveHeaderIsRefusedBeforeAnyScanIsRead)
{
    // 344 bytes claiming 32767 x 32767: libjpeg alone would take 3 GB for the coefficients
    // and go over a billion pixels' blocks before the first row.
    for (bool grey : {false, true}) {
        JpegDecoder decoder;
        decoder.openData(progressiveClaiming(32767, 32767, grey));
        for (auto format : {JpegDecoder::RowFormat::Bgr24, JpegDecoder::RowFormat::Rgb32}) {
            try {
                decoder.start(format);
                FAIL() << "started";
            } catch (const JpegError& error) {
                FAIL() << qPrintable(error.message());
            } catch (const Error& error) {
                EXPECT_TRUE(error.message().contains(QLatin1String("too large")));
            }
            EXPECT_EQ(decoder.blocksScanned(), 0);
            decoder.openData(progressiveClaiming(32767, 32767, grey));
        }
    }
}

TEST(JpegDecoder, dataTooShortForItsPictureIsRefusedBeforeDecoding)
{
    // 10 KB claiming 10000 x 12000 pixels: far less than a bit for each of its 2.8 million
    // blocks. Once it took 360 MB of coefficients and seconds of work.
    const QByteArray jpeg = withEmptyScans(progressiveClaiming(10000, 12000), 999);
    for (const QByteArray& data : {jpeg, progressiveClaiming(4000, 3000, true)}) {
        JpegDecoder decoder;
        decoder.openData(data);
        try {
            decoder.decodeImage();
            FAIL();
        } catch (const JpegError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String("cannot hold")))
                << qPrintable(error.message());
        }
        EXPECT_EQ(decoder.blocksScanned(), 0);
    }
    // A photo cut short keeps what it has (see dataEndingEarlyKeepsWhatWasDecoded) as long as
    // it could hold its picture: half of a small one still does.
    JpegDecoder decoder;
    decoder.openData(truncated(makeJpeg(testPattern(300, 200)), 0.5));
    EXPECT_EQ(decoder.decodeImage().size(), QSize(300, 200));
}

TEST(JpegDecoder, scansAreBoundedByTheWorkTheyMake)
{
    // Empty scans cost the decoder a pass over their blocks each. 999 of them over
    // 10000 x 12000 pixels (10 KB) took 14 to 22 seconds; a few hundred over a small
    // picture, or a real file's dozen over any picture, are little work.
    const struct
    {
        int width, height, scans;
        bool refused;
    } cases[] = {
        {10000, 12000, 999, true},
        {3000, 2000, 12, false},
        {64, 48, 500, false},
    };
    for (const auto& c : cases) {
        // The luma blocks of 4:2:0, and the chroma's a quarter of them each.
        const qint64 luma = qint64((c.width + 15) / 16 * 2) * ((c.height + 15) / 16 * 2);
        const qint64 blocks = luma + 2 * (luma / 4);
        // Long enough to pass the check of the data's length (a bit for each block).
        const QByteArray jpeg = paddedTo(
            withEmptyScans(progressiveClaiming(c.width, c.height), c.scans), blocks / 8 + 1);
        JpegDecoder decoder;
        decoder.openData(jpeg);
        try {
            const QImage image = decoder.decodeImage(QSize(64, 48));
            EXPECT_FALSE(c.refused) << c.width << "x" << c.height << ", " << c.scans << " scans";
            EXPECT_FALSE(image.isNull());
        } catch (const JpegError& error) {
            EXPECT_TRUE(c.refused) << qPrintable(error.message());
            EXPECT_TRUE(error.message().contains(QLatin1String("scans")))
                << qPrintable(error.message());
        }
        // At most 20 passes over the picture's blocks, and the scan that went over.
        EXPECT_LE(decoder.blocksScanned(), std::max<qint64>(4'000'000, 20 * blocks) + luma);
    }
}

TEST(JpegDecoder, scaledDecodeIsTheSmallestScaleCoveringTheView)
{
    const JpegOptions options = with([](JpegOptions& o) { o.quality = 95; });
    const QByteArray jpeg = makeJpeg(testPattern(800, 600), options);
    const struct
    {
        QSize fill;
        QSize out;
    } cases[] = {
        {QSize(), QSize(800, 600)},         {QSize(100, 75), QSize(100, 75)},
        {QSize(101, 10), QSize(200, 150)},  {QSize(10, 76), QSize(200, 150)},
        {QSize(261, 261), QSize(400, 300)}, {QSize(700, 10), QSize(700, 525)},
        {QSize(801, 601), QSize(800, 600)},
    };
    JpegDecoder full;
    full.openData(jpeg);
    const QImage whole = full.decodeImage();
    for (const auto& c : cases) {
        JpegDecoder decoder;
        decoder.openData(jpeg);
        const QImage image = decoder.decodeImage(c.fill);
        ASSERT_EQ(image.size(), c.out) << c.fill.width() << "x" << c.fill.height();
        // The scaled decode against the full one scaled down: close, away from the pattern's
        // sharpest edges.
        const QImage reference =
            whole.scaled(c.out, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        long long sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb a = image.pixel(x, y), b = reference.pixel(x, y);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                       std::abs(qBlue(a) - qBlue(b));
            }
        EXPECT_LT(double(sum) / (3.0 * image.width() * image.height()), 6.0)
            << c.fill.width() << "x" << c.fill.height();
    }
}

TEST(JpegDecoder, oneDecoderServesFileAfterMemoryAfterError)
{
    Sandbox box;
    const QImage source = quadrants();
    const QString path = box.write(QStringLiteral("a.jpg"), makeJpeg(source));
    JpegDecoder decoder;
    decoder.openData(makeJpeg(testPattern(20, 10)));
    EXPECT_EQ(decoder.decodeImage().size(), QSize(20, 10));
    decoder.openFile(path);
    EXPECT_LE(maxChannelDifference(decoder.decodeImage(), source), 4);
    decoder.openData(QByteArray("garbage"));
    EXPECT_THROW(decoder.decodeImage(), JpegError);
    decoder.openFile(path);
    EXPECT_EQ(decoder.decodeImage().size(), source.size());
    EXPECT_THROW(decoder.openFile(box.path(QStringLiteral("missing.jpg"))), Error);
}
