// SPDX-License-Identifier: GPL-3.0-or-later
// WMF files as other programs write them and as an attacker would: objects deleted while a
// saved state holds them, state kept across SaveDC/RestoreDC, the header's mapping, Windows'
// pens, polygons libwmf cannot play, and files of absurd record, state or bitmap counts.
#include "picture_makers.h"
#include "formats/Error.h"
#include "formats/WmfPicture.h"
#include "formats/WmfRecords.h"

#include <QPainter>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

constexpr int kPsNull = 5, kPsDash = 1;
constexpr int kTransparent = 1, kOpaque = 2;
constexpr int kTaBaseline = 24;
constexpr int kMmAnisotropic = 8;

QImage renderAt(const VectorPicture& picture, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    picture.render(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QImage rendered(const QByteArray& wmf)
{
    const auto picture = WmfPicture::fromData(wmf);
    return renderAt(*picture, picture->size());
}

bool closeTo(QRgb pixel, QColor expected, int tolerance = 24)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

int count(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += test(image.pixel(x, y));
    return n;
}

bool dark(QRgb p)
{
    return qGray(p) < 128;
}

void setColor(WmfWriter& wmf, quint16 function, QRgb color)
{
    wmf.record(function, {qint16(qRed(color) | qGreen(color) << 8), qint16(qBlue(color))});
}

void expectRefused(const QByteArray& wmf, const char* words)
{
    try {
        WmfPicture::fromData(wmf);
        FAIL() << "accepted";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String(words))) << qPrintable(error.message());
    }
}

} // namespace

// LibreOffice writes files that delete a brush a saved state still holds; libwmf then reads
// the next object made in its slot (here a null pen) as that brush.
TEST(WmfRecords, objectDeletedWhileASavedStateHoldsItStaysThatObject)
{
    WmfWriter wmf(200, 100, 96);
    const int red = wmf.createBrush(0, qRgb(255, 0, 0));
    wmf.select(red);
    wmf.saveDc();
    wmf.select(wmf.createBrush(0, qRgb(0, 0, 255)));
    wmf.deleteObject(red);
    wmf.select(wmf.createPen(kPsNull, 1, 0)); // takes the freed slot
    wmf.restoreDc();
    wmf.rectangle(QRect(20, 20, 60, 60));
    const QImage image = rendered(wmf.finish());
    EXPECT_TRUE(closeTo(image.pixel(50, 50), Qt::red));
    EXPECT_TRUE(dark(image.pixel(20, 50))); // the saved state's pen: Windows' black one
}

TEST(WmfRecords, textAlignmentAndBackgroundModeSurviveRestoreDc)
{
    for (bool asLibreOffice : {false, true}) {
        WmfWriter wmf(200, 100, 96);
        const int first = wmf.createFont(-30, "DejaVu Sans");
        wmf.select(first);
        wmf.setTextAlign(kTaBaseline);
        wmf.setBackgroundMode(kTransparent);
        setColor(wmf, 0x0201, qRgb(255, 255, 0)); // a yellow background, never to be seen
        wmf.saveDc();
        if (asLibreOffice) {
            // Two states saved, one restored, then a new font made and the saved one deleted.
            wmf.saveDc();
            wmf.restoreDc();
            wmf.select(wmf.createFont(-30, "DejaVu Sans"));
            wmf.deleteObject(first);
        } else {
            wmf.restoreDc();
        }
        wmf.textOut(QPoint(20, 60), "HH");
        const QImage image = rendered(wmf.finish());
        EXPECT_GT(count(image, QRect(20, 30, 50, 28), dark), 60)
            << asLibreOffice; // on its baseline
        EXPECT_EQ(count(image, QRect(0, 62, 200, 38), dark), 0) << asLibreOffice;
        EXPECT_EQ(count(image, image.rect(), [](QRgb p) { return closeTo(p, Qt::yellow); }), 0);
    }
}

TEST(WmfRecords, opaqueRotatedTextFillsItsTurnedCellOnly)
{
    WmfWriter wmf(300, 220, 96);
    wmf.select(wmf.createFont(-30, "DejaVu Sans", 450));
    wmf.setBackgroundMode(kOpaque);
    setColor(wmf, 0x0201, qRgb(255, 255, 0));
    wmf.textOut(QPoint(20, 180), "HHHHHH");
    const QImage image = rendered(wmf.finish());
    auto yellow = [](QRgb p) { return closeTo(p, Qt::yellow, 40); };
    EXPECT_GT(count(image, image.rect(), yellow), 1000);
    // The corners of the upright box around the turned text stay white.
    EXPECT_EQ(count(image, QRect(110, 165, 30, 35), yellow), 0);
    EXPECT_EQ(count(image, QRect(15, 80, 25, 25), yellow), 0);
}

// Windows draws a wide CreatePen dash with the one-pixel pen's pattern (18 on, 6 off).
TEST(WmfRecords, wideDashedPenKeepsWindowsDashLengths)
{
    WmfWriter wmf(500, 100, 96);
    wmf.select(wmf.createPen(kPsDash, 16, qRgb(0, 0, 0)));
    wmf.record(0x0325, {2, 10, 50, 490, 50}); // Polyline
    const QImage image = rendered(wmf.finish());
    int dashes = 0;
    bool inDash = false;
    for (int x = 10; x < 490; ++x) {
        const bool ink = dark(image.pixel(x, 50));
        dashes += ink && !inDash;
        inDash = ink;
    }
    EXPECT_GE(dashes, 17);
    EXPECT_LE(dashes, 21);
}

TEST(WmfRecords, polyPolygonKeepsItsPolygonsWhenOneHasTooFewPoints)
{
    WmfWriter wmf(200, 100, 96);
    wmf.select(wmf.createBrush(0, qRgb(255, 0, 0)));
    wmf.polyPolygon({QPolygon({QPoint(10, 10), QPoint(20, 20)}),
                     QPolygon({QPoint(50, 20), QPoint(100, 20), QPoint(100, 70), QPoint(50, 70)})});
    const QImage image = rendered(wmf.finish());
    EXPECT_TRUE(closeTo(image.pixel(75, 45), Qt::red));
}

// Inkscape's files: a placeable header of 1200 units an inch, MM_ANISOTROPIC, a window extent
// and no viewport extent.
TEST(WmfRecords, placeableFileMapsItsWindowOntoItsHeaderBox)
{
    WmfWriter wmf(2000, 1000, 1200); // 160 x 80 pixels
    wmf.record(0x0103, {kMmAnisotropic});
    wmf.select(wmf.createBrush(0, qRgb(255, 0, 0)));
    wmf.select(wmf.createPen(kPsNull, 1, 0));
    wmf.rectangle(QRect(0, 0, 1000, 500));
    const auto picture = WmfPicture::fromData(wmf.finish());
    EXPECT_EQ(picture->size(), QSize(160, 80));
    const QImage image = renderAt(*picture, picture->size());
    EXPECT_TRUE(closeTo(image.pixel(40, 20), Qt::red));
    EXPECT_TRUE(closeTo(image.pixel(120, 60), Qt::white));
}

TEST(WmfRecords, fileWithoutHeaderBoxIsItsViewport)
{
    WmfWriter wmf(200, 100, 96); // window 200 x 100 from (0, 0)
    wmf.record(0x0103, {kMmAnisotropic});
    wmf.record(0x020E, {200, 400}); // viewport extent y, x
    wmf.select(wmf.createBrush(0, qRgb(0, 0, 255)));
    wmf.rectangle(QRect(100, 0, 100, 50));
    const QByteArray withoutHeaderBox = wmf.finish().mid(22);
    const auto picture = WmfPicture::fromData(withoutHeaderBox);
    EXPECT_EQ(picture->size(), QSize(400, 200));
    const QImage image = renderAt(*picture, picture->size());
    EXPECT_TRUE(closeTo(image.pixel(300, 50), Qt::blue));
    EXPECT_TRUE(closeTo(image.pixel(100, 150), Qt::white));
}

TEST(WmfRecords, savedStateBombsAreRefusedUnplayed)
{
    for (int records : {50'000, 200'000}) {
        WmfWriter wmf(200, 100, 96);
        for (int i = 0; i < records; ++i)
            wmf.saveDc();
        expectRefused(wmf.finish(), "saves its state");
    }
    // Many states saved and restored one at a time are a drawing's ordinary life.
    WmfWriter wmf(200, 100, 96);
    for (int i = 0; i < 5000; ++i) {
        wmf.saveDc();
        wmf.restoreDc();
    }
    const PreparedWmf prepared = prepareWmf(wmf.finish());
    EXPECT_EQ(prepared.maxSavedStates, 1);
    EXPECT_NO_THROW(WmfPicture::fromData(wmf.finish()));
}

TEST(WmfRecords, bitmapsBeyondThePixelBudgetAreRefusedUndecoded)
{
    // 60 RLE8 bitmaps of 5000 x 6000 that end at once: 64 bytes each, 1.8 billion pixels.
    QByteArray dib(40, '\0');
    qToLittleEndian<quint32>(40, dib.data());
    qToLittleEndian<qint32>(5000, dib.data() + 4);
    qToLittleEndian<qint32>(6000, dib.data() + 8);
    qToLittleEndian<quint16>(1, dib.data() + 12);
    qToLittleEndian<quint16>(8, dib.data() + 14);
    qToLittleEndian<quint32>(1, dib.data() + 16); // RLE8
    qToLittleEndian<quint32>(2, dib.data() + 32); // two colours
    dib.append(QByteArray::fromHex("0000ff00ffffff00"));
    dib.append(QByteArray::fromHex("0001"));
    WmfWriter wmf(200, 100, 96);
    for (int i = 0; i < 60; ++i)
        wmf.stretchDib(QRect(0, 0, 200, 100), 5000, 6000, dib);
    expectRefused(wmf.finish(), "bitmap pixels");

    WmfWriter few(200, 100, 96);
    few.stretchDib(QRect(0, 0, 200, 100), 5000, 6000, dib);
    EXPECT_EQ(prepareWmf(few.finish()).bitmapPixels, 30'000'000);
}
