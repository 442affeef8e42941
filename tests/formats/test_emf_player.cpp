// SPDX-License-Identifier: GPL-3.0-or-later
// EMF records as Windows plays them, in small files written record by record: open and closed
// paths, fill modes, clipping paths, world transforms, pens, objects deleted while selected,
// RLE bitmaps, raster operations and pattern brushes, and files of absurd state or bitmap
// counts. Printing keeps them as vectors.
#include "picture_makers.h"
#include "formats/EmfPicture.h"
#include "formats/EmfPlayer.h"
#include "formats/Error.h"
#include "formats/Picture.h"
#include "formats/WmfPicture.h"
#include "testutils.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// An EMF of width x height pixels at 96 dots per inch, one logical unit a pixel.
class EmfWriter
{
public:
    void record(quint32 type, const std::vector<qint32>& words, QByteArray tail = {})
    {
        while (tail.size() % 4)
            tail.append('\0');
        append(m_records, type);
        append(m_records, quint32(8 + 4 * words.size() + tail.size()));
        for (qint32 w : words)
            append(m_records, quint32(w));
        m_records.append(tail);
        ++m_count;
    }
    void floats(quint32 type, const std::vector<float>& values)
    {
        std::vector<qint32> words;
        for (float v : values) {
            qint32 w;
            std::memcpy(&w, &v, 4);
            words.push_back(w);
        }
        record(type, words);
    }
    QByteArray finish(int width, int height)
    {
        record(14, {0, 16, 20}); // EOF
        QByteArray header;
        append(header, 1);
        append(header, 88);
        for (qint32 v : {0, 0, width - 1, height - 1}) // bounds in device pixels
            append(header, quint32(v));
        for (qint32 v : {0, 0, qRound(width * 2540 / 96.0), qRound(height * 2540 / 96.0)})
            append(header, quint32(v)); // frame in 0.01 mm
        append(header, 0x464D4520);
        append(header, 0x10000);
        append(header, quint32(88 + m_records.size()));
        append(header, quint32(m_count));
        append(header, 16); // handles, reserved
        append(header, 0);  // description
        append(header, 0);
        append(header, 0);    // palette entries
        append(header, 3780); // a device of 96 pixels an inch: 3780 pixels in 1000 mm
        append(header, 3780);
        append(header, 1000);
        append(header, 1000);
        return header + m_records;
    }

private:
    static void append(QByteArray& out, quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    QByteArray m_records;
    int m_count = 1;
};

enum : quint32 {
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kSaveDc = 33,
    kSetWorldTransform = 35,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kMoveTo = 27,
    kLineTo = 54,
    kBeginPath = 59,
    kEndPath = 60,
    kFillPath = 62,
    kStrokePath = 64,
    kSelectClipPath = 67,
    kStretchDiBits = 81,
    kPolyPolygon16 = 91,
    kCreateMonoBrush = 93,
    kExtCreatePen = 95,
};

qint32 colorRef(QRgb c)
{
    return qRed(c) | qGreen(c) << 8 | qBlue(c) << 16;
}

const std::vector<qint32> kNoBounds{0, 0, 0, 0};
const qint32 kNullPen = qint32(0x80000008u); // a stock object

QImage rendered(const QByteArray& emf)
{
    const auto picture = EmfPicture::fromData(emf);
    QImage image(picture->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture->render(painter, QRectF(image.rect()));
    return image;
}

bool closeTo(QRgb pixel, QColor expected, int tolerance = 24)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

int darkRuns(const QImage& image, int y, int from, int to)
{
    int runs = 0;
    bool in = false;
    for (int x = from; x < to; ++x) {
        const bool ink = qGray(image.pixel(x, y)) < 128;
        runs += ink && !in;
        in = ink;
    }
    return runs;
}

} // namespace

TEST(EmfPlayer, openPathsStayOpenAndEvenOddLeavesHoles)
{
    EmfWriter emf;
    emf.record(kCreatePen, {1, 0, 4, 0, colorRef(qRgb(0, 0, 0))});
    emf.record(kSelectObject, {1});
    emf.record(kBeginPath, {});
    emf.record(kMoveTo, {20, 80});
    emf.record(kLineTo, {60, 20});
    emf.record(kLineTo, {100, 80});
    emf.record(kEndPath, {});
    emf.record(kStrokePath, kNoBounds);
    // Two nested squares filled alternately: the inner one is a hole.
    emf.record(kCreateBrush, {2, 0, colorRef(qRgb(0, 0, 255)), 0});
    emf.record(kSelectObject, {2});
    emf.record(kSelectObject, {kNullPen}); // the null pen
    emf.record(kSetPolyFillMode, {1});
    QByteArray points;
    for (int v : {120, 10, 190, 10, 190, 90, 120, 90, 140, 30, 170, 30, 170, 70, 140, 70}) {
        char b[2];
        qToLittleEndian(qint16(v), b);
        points.append(b, 2);
    }
    std::vector<qint32> words = kNoBounds;
    words.insert(words.end(), {2, 8, 4, 4});
    emf.record(kPolyPolygon16, words, points);
    const QImage image = rendered(emf.finish(200, 100));
    EXPECT_LT(qGray(image.pixel(40, 50)), 128);           // the path's first side
    EXPECT_TRUE(closeTo(image.pixel(60, 79), Qt::white)); // no closing side along the bottom
    EXPECT_TRUE(closeTo(image.pixel(125, 50), Qt::blue));
    EXPECT_TRUE(closeTo(image.pixel(155, 50), Qt::white)); // the hole
}

TEST(EmfPlayer, clippingPathAndWorldTransformApply)
{
    EmfWriter emf;
    emf.record(kBeginPath, {});
    emf.record(kRectangle, {0, 0, 50, 50});
    emf.record(kEndPath, {});
    emf.record(kSelectClipPath, {5}); // copy
    emf.floats(kSetWorldTransform, {2, 0, 0, 2, 0, 0});
    emf.record(kCreateBrush, {1, 0, colorRef(qRgb(255, 0, 0)), 0});
    emf.record(kSelectObject, {1});
    emf.record(kSelectObject, {kNullPen});
    emf.record(kRectangle, {0, 0, 50, 40}); // 100 x 80 pixels once doubled, clipped to 50 x 50
    const QImage image = rendered(emf.finish(200, 100));
    EXPECT_TRUE(closeTo(image.pixel(25, 25), Qt::red));
    EXPECT_TRUE(closeTo(image.pixel(75, 25), Qt::white)); // drawn there, but clipped away
    EXPECT_TRUE(closeTo(image.pixel(25, 70), Qt::white));
}

// A monochrome pattern brush: its 0 bits in the text colour and its 1 bits in the background
// colour in force where it is drawn, one bit a device pixel. One claiming more rows than it holds
// is not made, and the brush selected before stays.
TEST(EmfPlayer, monochromePatternTakesTheColoursInForce)
{
    // 8 pixels wide, 1 bit, bottom-up, 8 rows of bits for a height of `height`.
    auto monoBrush = [](qint32 handle, qint32 height) {
        std::vector<qint32> words{handle, 2, 32, 40, 72, 32};
        for (qint32 w : {40, 8, height, 0x00010001, 0, 32, 0, 0, 0, 0})
            words.push_back(w);
        for (int row = 0; row < 8; ++row)
            words.push_back(0x0F); // left half 0 bits, right half 1 bits
        return words;
    };
    EmfWriter emf;
    emf.record(kSelectObject, {kNullPen});
    emf.record(kSetTextColor, {colorRef(qRgb(255, 0, 0))});
    emf.record(kSetBkColor, {colorRef(qRgb(0, 0, 255))});
    emf.record(kCreateMonoBrush, monoBrush(1, 8));
    emf.record(kSelectObject, {1});
    emf.record(kRectangle, {0, 0, 40, 40});
    emf.record(kSetTextColor, {colorRef(qRgb(0, 160, 0))});
    emf.record(kRectangle, {40, 0, 80, 40});
    emf.record(kCreateMonoBrush, monoBrush(2, 16));
    emf.record(kSelectObject, {2});
    emf.record(kRectangle, {80, 0, 120, 40});
    const QImage image = rendered(emf.finish(120, 40));
    for (int y : {1, 20, 38}) {
        EXPECT_TRUE(closeTo(image.pixel(1, y), Qt::red, 2)) << y;
        EXPECT_TRUE(closeTo(image.pixel(6, y), Qt::blue, 2)) << y;
        EXPECT_TRUE(closeTo(image.pixel(9, y), Qt::red, 2)) << y;
        EXPECT_TRUE(closeTo(image.pixel(41, y), QColor(0, 160, 0), 2)) << y;
        EXPECT_TRUE(closeTo(image.pixel(46, y), Qt::blue, 2)) << y;
        EXPECT_TRUE(closeTo(image.pixel(81, y), QColor(0, 160, 0), 2)) << y;
        EXPECT_TRUE(closeTo(image.pixel(86, y), Qt::blue, 2)) << y;
    }
}

// Each binary raster operation with the brush's colour (P) over the page's (D), bit by bit as
// Windows combines them.
TEST(EmfPlayer, rasterOperationsCombineThePenWithThePage)
{
    const QRgb page = qRgb(0xF0, 0x3C, 0x96), pen = qRgb(0x5A, 0xCC, 0x33);
    const std::function<int(int, int)> operations[] = {
        [](int, int) { return 0; },            // R2_BLACK
        [](int p, int d) { return ~(p | d); }, // R2_NOTMERGEPEN
        [](int p, int d) { return ~p & d; },   // R2_MASKNOTPEN
        [](int p, int) { return ~p; },         // R2_NOTCOPYPEN
        [](int p, int d) { return p & ~d; },   // R2_MASKPENNOT
        [](int, int d) { return ~d; },         // R2_NOT
        [](int p, int d) { return p ^ d; },    // R2_XORPEN
        [](int p, int d) { return ~(p & d); }, // R2_NOTMASKPEN
        [](int p, int d) { return p & d; },    // R2_MASKPEN
        [](int p, int d) { return ~(p ^ d); }, // R2_NOTXORPEN
        [](int, int d) { return d; },          // R2_NOP
        [](int p, int d) { return ~p | d; },   // R2_MERGENOTPEN
        [](int p, int) { return p; },          // R2_COPYPEN
        [](int p, int d) { return p | ~d; },   // R2_MERGEPENNOT
        [](int p, int d) { return p | d; },    // R2_MERGEPEN
        [](int, int) { return 255; },          // R2_WHITE
    };
    for (int mode = 1; mode <= 16; ++mode) {
        EmfWriter emf;
        emf.record(kSelectObject, {kNullPen});
        emf.record(kCreateBrush, {1, 0, colorRef(page), 0});
        emf.record(kSelectObject, {1});
        emf.record(kRectangle, {0, 0, 40, 40});
        emf.record(kSetRop2, {mode});
        emf.record(kCreateBrush, {2, 0, colorRef(pen), 0});
        emf.record(kSelectObject, {2});
        emf.record(kRectangle, {10, 10, 30, 30});
        const QImage image = rendered(emf.finish(40, 40));
        const auto& op = operations[mode - 1];
        const QColor expected(op(qRed(pen), qRed(page)) & 255, op(qGreen(pen), qGreen(page)) & 255,
                              op(qBlue(pen), qBlue(page)) & 255);
        EXPECT_TRUE(closeTo(image.pixel(20, 20), expected, 2))
            << "R2 mode " << mode << ": " << std::hex << image.pixel(20, 20);
        EXPECT_TRUE(closeTo(image.pixel(5, 5), QColor(page), 2)) << "R2 mode " << mode;
    }
}

// XOR steps are held back while they may be a mask trick: steps that turn out to be none are
// drawn in their order, with their own operations; the trick itself leaves its drawing inside
// the black shape and the page outside it.
TEST(EmfPlayer, xorStepsCombineInTheirOrderAndTheMaskTrickClips)
{
    const QRgb first = qRgb(0x30, 0x60, 0x90), second = qRgb(0x0F, 0xF0, 0x3C);
    auto brush = [](EmfWriter& emf, qint32 handle, QRgb colour) {
        emf.record(kCreateBrush, {handle, 0, colorRef(colour), 0});
        emf.record(kSelectObject, {handle});
    };
    EmfWriter emf;
    emf.record(kSelectObject, {kNullPen});
    // Not a trick: XOR, a black box, a different XOR.
    emf.record(kSetRop2, {7});
    brush(emf, 1, first);
    emf.record(kRectangle, {0, 0, 20, 20});
    emf.record(kSetRop2, {13});
    brush(emf, 2, qRgb(0, 0, 0));
    emf.record(kRectangle, {10, 0, 30, 20});
    emf.record(kSetRop2, {7});
    brush(emf, 3, second);
    emf.record(kRectangle, {0, 10, 20, 30});
    // The trick: XOR, a black circle, the same XOR.
    brush(emf, 4, first);
    emf.record(kRectangle, {40, 0, 80, 40});
    emf.record(kSetRop2, {13});
    brush(emf, 5, qRgb(0, 0, 0));
    emf.record(kEllipse, {45, 5, 75, 35});
    emf.record(kSetRop2, {7});
    brush(emf, 6, first);
    emf.record(kRectangle, {40, 0, 80, 40});
    const QImage image = rendered(emf.finish(80, 40));
    const QRgb white = qRgb(255, 255, 255);
    const struct
    {
        QPoint at;
        QRgb expected;
    } cases[] = {
        {{5, 5}, white ^ first},  {{15, 5}, qRgb(0, 0, 0)},
        {{25, 5}, qRgb(0, 0, 0)}, {{5, 15}, (white ^ first ^ second) | 0xFF000000},
        {{15, 15}, second},       {{5, 25}, white ^ second},
        {{60, 20}, first}, // inside the circle
        {{42, 2}, white},  // outside it, in the box
        {{78, 38}, white},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(closeTo(image.pixel(c.at), QColor(c.expected | 0xFF000000), 2))
            << c.at.x() << "," << c.at.y() << ": " << std::hex << image.pixel(c.at);
    }
}

// A brush deleted while selected: the state keeps its own copy, as Windows keeps the brush.
TEST(EmfPlayer, objectDeletedWhileSelectedStaysInUse)
{
    EmfWriter emf;
    emf.record(kCreateBrush, {1, 0, colorRef(qRgb(0, 160, 0)), 0});
    emf.record(kSelectObject, {1});
    emf.record(kSaveDc, {});
    emf.record(kDeleteObject, {1});
    emf.record(kCreatePen, {1, 5, 0, 0, 0}); // a null pen in the same slot
    emf.record(kSelectObject, {1});
    emf.record(kRectangle, {20, 20, 80, 80});
    const QImage image = rendered(emf.finish(100, 100));
    EXPECT_TRUE(closeTo(image.pixel(50, 50), QColor(0, 160, 0)));
}

// A geometric pen's own dashes count in logical units; a wide CreatePen dash keeps Windows'
// one-pixel lengths (18 on, 6 off).
TEST(EmfPlayer, pensDashAsWindowsDrawsThem)
{
    EmfWriter emf;
    const qint32 userStyle = 0x10000 | 7 | 0x200; // geometric, user dashes, flat caps
    emf.record(kExtCreatePen, {1, 0, 0, 0, 0, userStyle, 6, 0, 0, 0, 2, 20, 20});
    emf.record(kSelectObject, {1});
    emf.record(kMoveTo, {0, 20});
    emf.record(kLineTo, {400, 20});
    emf.record(kCreatePen, {2, 1, 12, 0, 0}); // PS_DASH, 12 wide
    emf.record(kSelectObject, {2});
    emf.record(kMoveTo, {0, 60});
    emf.record(kLineTo, {480, 60});
    const QImage image = rendered(emf.finish(500, 100));
    EXPECT_NEAR(darkRuns(image, 20, 0, 400), 10, 1);
    EXPECT_NEAR(darkRuns(image, 60, 0, 480), 20, 1);
}

TEST(EmfPlayer, rleBitmapsAreDrawn)
{
    // 4 x 2 pixels, RLE8, stored bottom row first: blue below, red above.
    QByteArray info(40, '\0');
    qToLittleEndian<quint32>(40, info.data());
    qToLittleEndian<qint32>(4, info.data() + 4);
    qToLittleEndian<qint32>(2, info.data() + 8);
    qToLittleEndian<quint16>(1, info.data() + 12);
    qToLittleEndian<quint16>(8, info.data() + 14);
    qToLittleEndian<quint32>(1, info.data() + 16);
    qToLittleEndian<quint32>(2, info.data() + 32);
    info.append(QByteArray::fromHex("0000ff00ff000000")); // red, blue (BGRA)
    const QByteArray bits = QByteArray::fromHex("040100000400000000010000");
    qToLittleEndian<quint32>(quint32(bits.size()), info.data() + 20);
    EmfWriter emf;
    std::vector<qint32> words = kNoBounds;
    words.insert(words.end(),
                 {10, 10, 0, 0, 4, 2, 80, qint32(info.size()), 80 + qint32(info.size()),
                  qint32(bits.size()), 0, 0x00CC0020, 80, 40});
    emf.record(kStretchDiBits, words, info + bits);
    const QImage image = rendered(emf.finish(100, 60));
    EXPECT_TRUE(closeTo(image.pixel(50, 20), Qt::red)) << std::hex << image.pixel(50, 20);
    EXPECT_TRUE(closeTo(image.pixel(50, 40), Qt::blue)) << std::hex << image.pixel(50, 40);
    EXPECT_TRUE(closeTo(image.pixel(5, 5), Qt::white));
}

TEST(EmfPlayer, savedStateAndBitmapBombsAreRefusedUnplayed)
{
    EmfWriter states;
    for (int i = 0; i < 50'000; ++i)
        states.record(kSaveDc, {});
    try {
        EmfPicture::fromData(states.finish(100, 100));
        FAIL() << "accepted";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("saves its state")));
    }

    QByteArray info(40, '\0');
    qToLittleEndian<quint32>(40, info.data());
    qToLittleEndian<qint32>(5000, info.data() + 4);
    qToLittleEndian<qint32>(6000, info.data() + 8);
    qToLittleEndian<quint16>(1, info.data() + 12);
    qToLittleEndian<quint16>(8, info.data() + 14);
    qToLittleEndian<quint32>(1, info.data() + 16);
    qToLittleEndian<quint32>(2, info.data() + 32);
    info.append(QByteArray(8, '\0'));
    const QByteArray bits = QByteArray::fromHex("0001");
    qToLittleEndian<quint32>(quint32(bits.size()), info.data() + 20);
    EmfWriter bitmaps;
    std::vector<qint32> words = kNoBounds;
    words.insert(words.end(),
                 {0, 0, 0, 0, 5000, 6000, 80, qint32(info.size()), 80 + qint32(info.size()),
                  qint32(bits.size()), 0, 0x00CC0020, 100, 100});
    for (int i = 0; i < 60; ++i)
        bitmaps.record(kStretchDiBits, words, info + bits);
    const QByteArray bomb = bitmaps.finish(100, 100);
    try {
        EmfPicture::fromData(bomb);
        FAIL() << "accepted";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("bitmap pixels")))
            << qPrintable(error.message());
    }
}

// The page's PDF holds the metafile as paths: no image of it.
TEST(EmfPlayer, printingKeepsMetafilesAsVectors)
{
    for (const char* name : {"metafiles/libreoffice-icon.emf", "metafiles/inkscape-icon.wmf"}) {
        const Picture picture = loadPicture(dataPath(QLatin1String(name)));
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&pdf);
            writer.setResolution(300);
            QPainter painter(&writer);
            picture.draw(painter, QRectF(100, 100, 1200, 900));
        }
        EXPECT_FALSE(pdf.data().contains("/Subtype /Image")) << name;
        EXPECT_GT(pdf.data().size(), 1000) << name;
    }
}
