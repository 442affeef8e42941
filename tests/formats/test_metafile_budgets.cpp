// SPDX-License-Identifier: GPL-3.0-or-later
// Metafiles as an attacker makes them: each is refused with a message naming why, or loads and
// prints at the size of a CD at 600 dpi. A bitmap the player cannot hold is left out, the
// rest of the drawing stays, and the picture says what it left out.
#include "formats/EmfPicture.h"
#include "formats/Error.h"
#include "formats/Picture.h"
#include "formats/WmfPicture.h"
#include "hostile_files.h"
#include "testutils.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// Drawn as the print job draws it: a CD of 12 cm on a PDF page at 600 dpi.
bool printedAt600Dpi(const Picture& picture)
{
    QByteArray pdf;
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setResolution(600);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    picture.draw(painter, QRectF(100, 100, 2835, 2835));
    return painter.end() && pdf.size() > 0;
}

bool near(QRgb pixel, QRgb expected)
{
    return std::abs(qRed(pixel) - qRed(expected)) <= 30 &&
           std::abs(qGreen(pixel) - qGreen(expected)) <= 30 &&
           std::abs(qBlue(pixel) - qBlue(expected)) <= 30;
}

Picture decode(const char* name, const QByteArray& bytes)
{
    const bool wmf = QByteArray(name).endsWith(".wmf");
    return decodePicture(wmf ? PictureFormat::Wmf : PictureFormat::Emf, bytes);
}

} // namespace

// What each crafted file comes to: the words its refusal names, or empty for one that loads.
TEST(MetafileBudgets, craftedFilesAreRefusedWithTheReasonOrDrawnAtPrintSize)
{
    const struct
    {
        const char* name;
        const char* refusal;
    } outcomes[] = {
        {"clip-region-through-9000-states.emf", ""},
        {"exclude-3000.emf", "clip"},
        {"exclude-2000-drawn.emf", "clip"},
        {"xor-regions-50.emf", "clip"},
        {"clip-path-20000.emf", ""},
        {"clip-rects-100000.emf", "clip"},
        {"pattern-fills-200.emf", ""},
        {"rle-pattern-16mp.wmf", ""},
        {"path-points-300000.emf", "too complex"},
        {"large-beziers.emf", "too complex"},
        {"rectangles-1m.emf", "points"},
        {"texts-100000.emf", "texts"},
        {"texts-30000.wmf", "texts"},
        {"font-names-20000.emf", "font names"},
        {"font-names-20000.wmf", "font names"},
        {"bitmap-claiming-100mp.wmf", ""},
        {"bitmap-claiming-100mp-between.wmf", ""},
    };
    const std::vector<CraftedMetafile> files = craftedMetafiles();
    ASSERT_EQ(files.size(), std::size(outcomes));
    for (size_t i = 0; i < files.size(); ++i) {
        const CraftedMetafile& file = files[i];
        ASSERT_STREQ(file.name, outcomes[i].name);
        const QString refusal = QString::fromLatin1(outcomes[i].refusal);
        try {
            const Picture picture = decode(file.name, file.bytes);
            EXPECT_TRUE(refusal.isEmpty()) << file.name << " loaded";
            EXPECT_TRUE(printedAt600Dpi(picture)) << file.name;
        } catch (const Error& error) {
            EXPECT_FALSE(refusal.isEmpty()) << file.name << ": " << qPrintable(error.message());
            if (!refusal.isEmpty())
                EXPECT_TRUE(error.message().contains(refusal))
                    << file.name << ": " << qPrintable(error.message());
        }
    }
}

// As many points as the crafted path, but as a drawing has them: short edges, a fine wave
// along the picture. It loads and prints.
TEST(MetafileBudgets, finePathOfManyPointsLoads)
{
    EmfRecordWriter emf;
    std::vector<QPoint> wave;
    for (int i = 0; i < 300000; ++i)
        wave.emplace_back(i % 20000 / 100, 10 + i / 20000 * 5 + i % 2);
    emf.record(27, {0, 10});    // MoveTo
    emf.points(6, wave, false); // PolylineTo
    const Picture picture = decodePicture(PictureFormat::Emf, emf.finish());
    EXPECT_TRUE(printedAt600Dpi(picture));
}

// Windows draws no bitmap whose rows its record does not hold; the shapes around it stay, and
// the picture tells what it left out.
TEST(MetafileBudgets, bitmapShortOfItsRowsIsLeftOutAndTold)
{
    const Picture picture =
        decodePicture(PictureFormat::Wmf, wmfWithShortBitmapBetween(10000, 10000));
    EXPECT_TRUE(picture.notice().contains(QStringLiteral("bitmap")))
        << qPrintable(picture.notice());
    const QImage image = drawnOnWhite(picture, picture.size());
    EXPECT_TRUE(near(image.pixel(35, 50), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(image.pixel(100, 50), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(image.pixel(160, 50), qRgb(0, 255, 0)));
}

// An honest bitmap beyond Qt's own image limit (5800 × 5800, 100 MB of rows) is drawn with
// what follows it, and nothing is said.
TEST(MetafileBudgets, largeHonestBitmapIsDrawnWithTheRest)
{
    const Picture picture = decodePicture(PictureFormat::Emf, emfWithBitmapBetween(5800, 5800));
    EXPECT_TRUE(picture.notice().isEmpty()) << qPrintable(picture.notice());
    const QImage image = drawnOnWhite(picture, picture.size());
    EXPECT_TRUE(near(image.pixel(35, 50), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(image.pixel(100, 50), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(image.pixel(160, 50), qRgb(0, 255, 0)));
}

// A clip put back by RestoreDC is not set again when it is the one in force, and is when it
// differs: the region of the first file stays in force around each saved rectangle, the
// second file's small clip ends with its state.
TEST(MetafileBudgets, restoredClipIsTheSavedOne)
{
    EmfRecordWriter kept;
    kept.clipRegion({QRect(0, 0, 100, 100)}, 5);
    kept.solidBrush(1, qRgb(255, 0, 0));
    for (int i = 0; i < 3; ++i) {
        kept.record(33, {});
        kept.rectangle(QRect(0, 0, 200, 100));
        kept.record(34, {-1});
    }
    QImage image = drawnOnWhite(decodePicture(PictureFormat::Emf, kept.finish()), QSize(200, 100));
    EXPECT_TRUE(near(image.pixel(50, 50), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(image.pixel(150, 50), qRgb(255, 255, 255)));

    EmfRecordWriter ended;
    ended.solidBrush(1, qRgb(0, 0, 255));
    ended.record(33, {});
    ended.record(30, {0, 0, 20, 20}); // IntersectClipRect
    ended.rectangle(QRect(0, 0, 200, 100));
    ended.record(34, {-1});
    ended.rectangle(QRect(100, 0, 100, 100));
    image = drawnOnWhite(decodePicture(PictureFormat::Emf, ended.finish()), QSize(200, 100));
    EXPECT_TRUE(near(image.pixel(10, 10), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(image.pixel(50, 50), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(image.pixel(150, 50), qRgb(0, 0, 255)));
}
