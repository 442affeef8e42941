// SPDX-License-Identifier: GPL-3.0-or-later
// Metafiles as gnuplot and LibreOffice write them (tests/data/metafiles/README.md): gnuplot's
// monochrome pattern brushes, LibreOffice's gradients in bands of polygons clipped to their
// shape with XOR, drawn as their writers draw them, on an image and on a PDF page.
#include "formats/Picture.h"
#include "pdftools.h"
#include "testutils.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

Picture loaded(const QString& name)
{
    return loadPicture(dataPath(QStringLiteral("metafiles/") + name));
}

// A drawing saved in /tmp for a look when the test has failed by the end of its scope.
struct KeptOnFailure
{
    QImage image;
    QString name;
    ~KeptOnFailure()
    {
        if (testing::Test::HasFailure())
            image.save(QStringLiteral("/tmp/writers-") + name + QStringLiteral(".png"));
    }
};

// A seam between two bands of a gradient: a pixel lighter than both its neighbours along a
// line across the bands. Returns the rows of those along column x from top to bottom.
std::vector<int> seamsDown(const QImage& image, int x, int top, int bottom)
{
    std::vector<int> seams;
    for (int y = top + 1; y < bottom; ++y) {
        const int above = qGray(image.pixel(x, y - 1)), here = qGray(image.pixel(x, y)),
                  below = qGray(image.pixel(x, y + 1));
        if (here > above + 3 && here > below + 3)
            seams.push_back(y);
    }
    return seams;
}

// One of gnuplot's bars, as its file places it (in pixels of its 400 x 300 viewport), the
// colour of its series and the share of its brush's 8 x 8 bits that are 0 (drawn in that
// colour; the 1 bits are the white background).
struct Bar
{
    QRect inside;
    QRgb colour;
    double inked;
};

void expectPatternedBars(const QImage& drawn)
{
    const QRgb violet = qRgb(148, 0, 211), green = qRgb(0, 158, 115), blue = qRgb(86, 180, 233);
    const Bar bars[] = {
        {QRect(QPoint(93, 144), QPoint(107, 262)), violet, 14 / 64.0},
        {QRect(QPoint(262, 20), QPoint(277, 262)), violet, 14 / 64.0},
        {QRect(QPoint(114, 61), QPoint(128, 262)), green, 24 / 64.0},
        {QRect(QPoint(199, 185), QPoint(213, 262)), green, 24 / 64.0},
        {QRect(QPoint(135, 185), QPoint(149, 262)), blue, 8 / 64.0},
        {QRect(QPoint(220, 20), QPoint(234, 262)), blue, 8 / 64.0},
        {QRect(QPoint(95, 26), QPoint(124, 31)), violet, 14 / 64.0}, // the key's sample
    };
    for (const Bar& bar : bars) {
        // The picture is its frame, a little narrower than the viewport: clear of the borders.
        const QRect inside = bar.inside.adjusted(1, 0, -2, -1);
        int inked = 0, white = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb p = drawn.pixel(x, y);
                inked += sameColor(p, bar.colour, 8);
                white += sameColor(p, qRgb(255, 255, 255), 8);
            }
        }
        const double all = inside.width() * inside.height();
        EXPECT_NEAR(inked / all, bar.inked, 0.05) << bar.inside.x() << "," << bar.inside.y();
        EXPECT_GT((inked + white) / all, 0.97) << bar.inside.x() << "," << bar.inside.y();
    }
}

// The picture drawn on a PDF page of its own size at 96 dpi, as Ghostscript prints it.
QImage printedAt96(const Picture& picture)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    const QSize size = picture.size();
    {
        QPdfWriter writer(pdf);
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QSizeF(size) / 96.0, QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        picture.draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    const QImage printed = rasterisePdf(pdf, 96);
    return printed.isNull() ? printed : printed.copy(QRect(QPoint(0, 0), size));
}

} // namespace

TEST(GnuplotChart, patternFilledBarsShowTheirPatternInTheirSeriesColour)
{
    const Picture chart = loaded(QStringLiteral("gnuplot-histogram.emf"));
    ASSERT_EQ(chart.size(), QSize(399, 299)); // its frame, 105.48 x 79.11 mm
    const QImage drawn = drawnOnWhite(chart, chart.size());
    const KeptOnFailure kept{drawn, QStringLiteral("gnuplot-histogram")};
    expectPatternedBars(drawn);
}

TEST(GnuplotChart, patternsReachPaper)
{
    const QImage printed = printedAt96(loaded(QStringLiteral("gnuplot-histogram.emf")));
    ASSERT_FALSE(printed.isNull());
    const KeptOnFailure kept{printed, QStringLiteral("printed-gnuplot-histogram")};
    expectPatternedBars(printed);
}

struct DrawPage
{
    const char* name;
    // The EMF holds the half-transparent box's colour in EMF+ records, where LibreOffice reads
    // it; the WMF only in the EMF it embeds, its own records holding the box opaque.
    bool boxTransparent;
};

std::ostream& operator<<(std::ostream& os, const DrawPage& page)
{
    return os << page.name;
}

class LibreOfficeGradients : public testing::TestWithParam<DrawPage>
{
protected:
    // The half-transparent box, left out of the comparison where the file holds it opaque.
    static QRect box()
    {
        return GetParam().boxTransparent ? QRect() : QRect(QPoint(43, 51), QPoint(183, 108));
    }
    static QImage reference()
    {
        return dataImage(QStringLiteral("metafiles/libreoffice-gradients.png"));
    }
};

// The gradients are bands of polygons drawn with XOR, the shape filled black, the bands again
// with XOR: inside the shape the gradient, outside it the page. The bands meet without seams.
TEST_P(LibreOfficeGradients, drawsAsLibreOfficeDrawsThePage)
{
    const Picture page = loaded(QLatin1String(GetParam().name));
    const QImage ref = reference();
    ASSERT_EQ(page.size(), ref.size());
    const QImage drawn = drawnOnWhite(page, page.size());
    const KeptOnFailure kept{drawn, QLatin1String(GetParam().name)};
    EXPECT_LE(shareOff(drawn, ref, box()), 0.03);
    // Outside the circle, inside its square: the page, not the radial gradient's bands.
    for (const QPoint corner : {QPoint(205, 21), QPoint(205, 130), QPoint(196, 132)})
        EXPECT_TRUE(sameColor(drawn.pixel(corner), qRgb(255, 255, 255), 8)) << corner.x();
    // Half of the box's green over white, over the blue gradient, over the circle.
    if (GetParam().boxTransparent) {
        for (const QPoint inside : {QPoint(60, 60), QPoint(60, 100), QPoint(170, 80)})
            EXPECT_TRUE(sameColor(drawn.pixel(inside), ref.pixel(inside), 12)) << inside.x();
    }
    // Across the linear gradient's bands, and the radial one's rings below the box.
    EXPECT_EQ(seamsDown(drawn, 20, 9, 142), std::vector<int>());
    EXPECT_EQ(seamsDown(drawn, 151, 110, 134), std::vector<int>());
}

// On paper there is no XOR: the PDF page must hold the gradients already clipped.
TEST_P(LibreOfficeGradients, printsAsLibreOfficeDrawsThePage)
{
    const QImage printed = printedAt96(loaded(QLatin1String(GetParam().name)));
    ASSERT_FALSE(printed.isNull());
    const KeptOnFailure kept{printed, QStringLiteral("printed-") + QLatin1String(GetParam().name)};
    EXPECT_LE(shareOff(printed, reference(), box()), 0.03);
}

// 128 bands of a slanted gradient, nearly alike in colour, meet inside pixels: each pixel is
// one band's or the next's colour, never lighter than both as where two antialiased edges
// each let a part of the page through.
TEST_P(LibreOfficeGradients, bandsOfAGradientMeetWithoutSeams)
{
    const QString name = QString::fromLatin1(GetParam().name)
                             .replace(QStringLiteral("gradients"), QStringLiteral("stripes"));
    const Picture page = loaded(name);
    const QImage ref = dataImage(QStringLiteral("metafiles/libreoffice-stripes.png"));
    ASSERT_EQ(page.size(), ref.size());
    for (const QSize size : {page.size(), page.size() * 3}) {
        const QImage drawn = drawnOnWhite(page, size);
        const KeptOnFailure kept{drawn, QStringLiteral("%1-%2").arg(name).arg(size.width())};
        const int top = size.height() * 10 / 100, bottom = size.height() * 90 / 100;
        for (int x = size.width() / 10; x < size.width() * 9 / 10; x += size.width() / 10)
            EXPECT_EQ(seamsDown(drawn, x, top, bottom), std::vector<int>())
                << x << " " << size.width();
        if (size == page.size()) {
            EXPECT_LE(shareOff(drawn, ref), 0.03);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Both, LibreOfficeGradients,
    testing::Values(DrawPage{"libreoffice-gradients.emf", true},
                    DrawPage{"libreoffice-gradients.wmf", false}),
    [](const testing::TestParamInfo<DrawPage>& info) {
        return std::string(
            QByteArray(info.param.name).replace('-', '_').replace('.', '_').constData());
    });
