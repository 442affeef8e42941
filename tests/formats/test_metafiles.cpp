// SPDX-License-Identifier: GPL-3.0-or-later
// EMF and WMF pictures: drawn in their colours at any size, sharp when enlarged, and damaged
// files refused without a crash.
#include "picture_makers.h"
#include "formats/EmfPicture.h"
#include "formats/Error.h"
#include "formats/WmfPicture.h"
#include "testutils.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>
#include <libEMF/emf.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

QImage renderAt(const VectorPicture& picture, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    picture.render(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

bool closeTo(QRgb pixel, QColor expected, int tolerance = 24)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

// A blue rectangle with a red outline and a green ellipse, 20 x 10 mm, written by libEMF.
QByteArray makeEmf(const Sandbox& box)
{
    const QString path = box.path(QStringLiteral("drawing.emf"));
    RECT frame{0, 0, 2000, 1000};
    HDC dc = CreateEnhMetaFileA(0, QFile::encodeName(path).constData(), &frame, nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    SelectObject(dc, pen);
    SelectObject(dc, blue);
    Rectangle(dc, 4, 4, 30, 28);
    SelectObject(dc, green);
    Ellipse(dc, 36, 4, 60, 28);
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    DeleteObject(pen);
    DeleteObject(blue);
    DeleteObject(green);
    return readAll(path);
}

// 200 x 100 units at 96 units an inch: one unit is one pixel.
QByteArray makeWmf(int penWidth = 1, bool filled = true)
{
    WmfWriter wmf(200, 100, 96);
    wmf.select(wmf.createPen(0, penWidth, qRgb(0, 0, 0)));
    wmf.select(filled ? wmf.createBrush(0, qRgb(255, 0, 0)) : wmf.createBrush(1, 0));
    wmf.rectangle(QRect(QPoint(20, 20), QPoint(79, 79)));
    wmf.select(wmf.createBrush(0, qRgb(0, 0, 255)));
    wmf.ellipse(QRect(QPoint(120, 10), QPoint(189, 89)));
    return wmf.finish();
}

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

template <class Decode> void expectRefusedOrDrawn(const QByteArray& data, Decode decode)
{
    try {
        const auto picture = decode(data);
        renderAt(*picture, QSize(50, 40)); // whatever was read must draw without harm
    } catch (const Error& error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
}

// The file cut short at several places, and with bytes changed at random past its first
// header (which alone would only make it unrecognisable).
template <class Decode>
void expectDamageRefusedOrDrawn(const QByteArray& data, int keepHeader, Decode decode)
{
    for (double fraction : {0.2, 0.5, 0.7, 0.9, 0.99})
        expectRefusedOrDrawn(truncated(data, fraction), decode);
    for (quint32 seed = 1; seed <= 30; ++seed) {
        QByteArray damaged = data;
        QRandomGenerator random(seed);
        for (int i = 0; i < 6; ++i)
            damaged[random.bounded(keepHeader, int(damaged.size()))] = char(random.bounded(256));
        expectRefusedOrDrawn(damaged, decode);
    }
}

} // namespace

TEST(EmfPicture, drawsItsShapesInTheirColoursAtAnySize)
{
    Sandbox box;
    const auto picture = EmfPicture::fromData(makeEmf(box));
    EXPECT_EQ(picture->size(), QSize(76, 38)); // its frame, 20 x 10 mm, at 96 pixels an inch
    for (QSize size : {QSize(64, 32), QSize(256, 64)}) {
        const QImage image = renderAt(*picture, size);
        const double sx = size.width() / 64.0, sy = size.height() / 32.0;
        EXPECT_TRUE(closeTo(image.pixel(int(17 * sx), int(16 * sy)), Qt::blue));
        EXPECT_TRUE(closeTo(image.pixel(int(48 * sx), int(16 * sy)), QColor(0, 160, 0)));
        EXPECT_TRUE(closeTo(image.pixel(int(33 * sx), int(30 * sy)), Qt::white));
    }
}

TEST(EmfPicture, refusesOtherKindsAndAbsurdSizes)
{
    Sandbox box;
    const QByteArray emf = makeEmf(box);
    QByteArray huge = emf; // a frame of 10 x 10 m
    qToLittleEndian<qint32>(1000000, huge.data() + 32);
    qToLittleEndian<qint32>(1000000, huge.data() + 36);
    for (const QByteArray& data : {QByteArray(), makeWmf(), randomBytes(500, 1), huge}) {
        try {
            EmfPicture::fromData(data);
            FAIL() << "accepted " << data.size() << " bytes";
        } catch (const Error& error) {
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
}

TEST(EmfPicture, damagedFilesNeverCrash)
{
    Sandbox box;
    expectDamageRefusedOrDrawn(makeEmf(box), 88, EmfPicture::fromData);
}

TEST(WmfPicture, drawsItsShapesInTheirColoursStretchedToAnySize)
{
    const auto picture = WmfPicture::fromData(makeWmf());
    EXPECT_EQ(picture->size(), QSize(200, 100));
    for (QSize size : {QSize(200, 100), QSize(400, 100), QSize(100, 300)}) {
        const QImage image = renderAt(*picture, size);
        const double sx = size.width() / 200.0, sy = size.height() / 100.0;
        EXPECT_TRUE(closeTo(image.pixel(int(50 * sx), int(50 * sy)), Qt::red)) << size.width();
        EXPECT_TRUE(closeTo(image.pixel(int(155 * sx), int(50 * sy)), Qt::blue)) << size.width();
        EXPECT_TRUE(closeTo(image.pixel(int(100 * sx), int(95 * sy)), Qt::white)) << size.width();
        int outline = 255; // the one-pixel outline, spread over two pixels when stretched
        for (int x = int(20 * sx) - 1; x <= int(20 * sx) + 1; ++x)
            outline = qMin(outline, qGray(image.pixel(x, int(50 * sy))));
        EXPECT_LT(outline, 140) << size.width();
    }
}

TEST(WmfPicture, penIsAsThickAcrossAsDown)
{
    // libwmf measures x and y in different units; a square pen must stay square.
    const auto picture = WmfPicture::fromData(makeWmf(8, false));
    const QImage image = renderAt(*picture, picture->size());
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    int across = 0, down = 0;
    for (int x = 5; x < 40; ++x)
        across += dark(x, 50);
    for (int y = 5; y < 40; ++y)
        down += dark(50, y);
    EXPECT_NEAR(across, 8, 1);
    EXPECT_NEAR(down, 8, 1);
}

TEST(WmfPicture, staysSharpWhenEnlarged)
{
    const auto picture = WmfPicture::fromData(makeWmf());
    const QImage image = renderAt(*picture, QSize(2000, 1000));
    // Across the left edge of the rectangle at ten times its size, only a pixel or two is
    // neither white nor black nor red: a scaled-up raster would blur over ten.
    int blurred = 0;
    for (int x = 150; x < 260; ++x) {
        const QRgb p = image.pixel(x, 500);
        if (!closeTo(p, Qt::white) && !closeTo(p, Qt::black) && !closeTo(p, Qt::red))
            ++blurred;
    }
    EXPECT_LE(blurred, 4);
}

TEST(WmfPicture, refusesOtherKindsAndAbsurdSizes)
{
    Sandbox box;
    // 30000 units at one unit an inch: nearly three million pixels on a side.
    WmfWriter hugeWriter(30000, 30000, 1);
    hugeWriter.rectangle(QRect(0, 0, 100, 100));
    for (const QByteArray& data :
         {QByteArray(), makeEmf(box), randomBytes(500, 7), hugeWriter.finish()}) {
        try {
            WmfPicture::fromData(data);
            FAIL() << "accepted " << data.size() << " bytes";
        } catch (const Error& error) {
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
}

TEST(WmfPicture, damagedFilesNeverCrash)
{
    expectDamageRefusedOrDrawn(makeWmf(), 22, WmfPicture::fromData);
}

TEST(WmfPicture, textHangsBelowItsPointAndArcsRunCounterclockwise)
{
    WmfWriter wmf(200, 100, 96);
    wmf.select(wmf.createPen(0, 2, qRgb(0, 0, 255)));
    // From three o'clock to twelve o'clock, counterclockwise: the upper right quarter only.
    wmf.arc(QRect(QPoint(100, 20), QPoint(159, 79)), QPoint(160, 50), QPoint(130, 20));
    wmf.select(wmf.createFont(-30, "DejaVu Sans"));
    wmf.textOut(QPoint(20, 20), "HH");
    const auto picture = WmfPicture::fromData(wmf.finish());
    const QImage image = renderAt(*picture, QSize(200, 100));
    auto inkIn = [&](const QRect& area) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += qGray(image.pixel(x, y)) < 160;
        return ink;
    };
    EXPECT_GT(inkIn(QRect(20, 22, 40, 24)), 60);  // the letters, below their point
    EXPECT_EQ(inkIn(QRect(0, 0, 100, 18)), 0);    // nothing above it
    EXPECT_GT(inkIn(QRect(131, 19, 31, 31)), 20); // the arc's quarter
    EXPECT_EQ(inkIn(QRect(100, 55, 62, 30)), 0);  // not below the centre
}

TEST(WmfPicture, embeddedBitmapsAreDrawnInPlaceAndAbsurdOnesLeftOut)
{
    // Two columns, red and blue, stretched over 100 x 50 units from (40, 30).
    const QByteArray bmp =
        makeBmp(BmpVariant::Bpp24, {{0, 1}, {0, 1}}, {qRgb(255, 0, 0), qRgb(0, 0, 255)});
    QByteArray hugeDib = bmp.mid(14);
    qToLittleEndian<qint32>(100000, hugeDib.data() + 4);
    qToLittleEndian<qint32>(100000, hugeDib.data() + 8);
    WmfWriter wmf(200, 100, 96);
    wmf.stretchDib(QRect(40, 30, 100, 50), 2, 2, bmp.mid(14));
    wmf.stretchDib(QRect(0, 0, 200, 100), 100000 & 0x7fff, 100, hugeDib);
    const auto picture = WmfPicture::fromData(wmf.finish());
    const QImage image = renderAt(*picture, QSize(200, 100));
    EXPECT_TRUE(closeTo(image.pixel(60, 55), Qt::red));
    EXPECT_TRUE(closeTo(image.pixel(120, 55), Qt::blue));
    EXPECT_TRUE(closeTo(image.pixel(20, 10), Qt::white));
    EXPECT_TRUE(closeTo(image.pixel(160, 90), Qt::white));
}
