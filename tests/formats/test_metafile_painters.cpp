// SPDX-License-Identifier: GPL-3.0-or-later
// Metafiles of other programs drawn under the painter states printing and the preview give
// them: a translation, an unequal stretch, mirroring, a clip of the caller's, and the PDF
// engine's own base transform at 1200 dpi (rasterised by Ghostscript). Each must show the same
// pixels as the file drawn at that size onto an image with nothing set.
#include "formats/Picture.h"
#include "pdftools.h"
#include "testutils.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <functional>
#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// Where the picture lands on a canvas, and what those pixels must be, from the identity
// rendering at the same device size.
struct Drawn
{
    QImage part;     // the canvas's pixels where the picture was drawn, turned back upright
    QImage expected; // the identity rendering, with what the caller clipped away left white
};

struct PainterState
{
    const char* name;
    // Draws the picture onto a white canvas under some painter state; its device size is
    // kTarget.
    std::function<Drawn(const Picture&)> draw;
};

constexpr QSize kTarget(360, 200); // an unequal stretch of every file below

Drawn onCanvas(const Picture& picture, const std::function<void(QPainter&)>& setUp,
               const QRectF& target, const QRect& onDevice, bool mirrorX, bool mirrorY)
{
    QImage canvas(500, 400, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    setUp(painter);
    picture.draw(painter, target);
    painter.end();
    return {canvas.copy(onDevice).mirrored(mirrorX, mirrorY), drawnOnWhite(picture, kTarget)};
}

// A page of exactly the canvas size at 1200 dpi, written by Qt's PDF engine as the print job
// writes it and rasterised by Ghostscript.
Drawn onPdfPage(const Picture& picture, bool mirrored, bool clipped)
{
    const int dpi = 1200;
    const QSize target(kTarget * 5); // 1800 × 1000 device pixels: 1.5 × 0.83 inches
    const QRect place(QPoint(300, 200), target);
    Sandbox box;
    const QString pdf = box.path(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(dpi);
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(50, 30), QPageSize::Millimeter, {}, QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        if (clipped)
            painter.setClipRect(QRect(place.topLeft(), QSize(target.width() / 2, target.height())));
        if (mirrored) {
            painter.translate(place.right() + 1, place.top());
            painter.scale(-1, 1);
        } else {
            painter.translate(place.topLeft());
        }
        picture.draw(painter, QRectF(QPointF(0, 0), QSizeF(target)));
    }
    const QImage page = rasterisePdf(pdf, dpi);
    QImage expected = drawnOnWhite(picture, target);
    if (clipped) {
        QPainter blank(&expected);
        // The clip keeps the left half of the page: of a mirrored picture, its right half.
        blank.fillRect(mirrored ? QRect(0, 0, target.width() / 2, target.height())
                                : QRect(target.width() / 2, 0, target.width(), target.height()),
                       Qt::white);
    }
    if (page.isNull())
        return {};
    return {page.copy(place).mirrored(mirrored, false), expected};
}

const PainterState kStates[] = {
    {"translated",
     [](const Picture& p) {
         return onCanvas(
             p, [](QPainter& painter) { painter.translate(70, 90); },
             QRectF(QPointF(0, 0), QSizeF(kTarget)), QRect(QPoint(70, 90), kTarget), false, false);
     }},
    {"scaled unequally",
     [](const Picture& p) {
         return onCanvas(
             p, [](QPainter& painter) { painter.scale(3, 2); },
             QRectF(10, 20, kTarget.width() / 3.0, kTarget.height() / 2.0),
             QRect(QPoint(30, 40), kTarget), false, false);
     }},
    {"mirrored across",
     [](const Picture& p) {
         return onCanvas(
             p,
             [](QPainter& painter) {
                 painter.translate(50 + kTarget.width(), 30);
                 painter.scale(-1, 1);
             },
             QRectF(QPointF(0, 0), QSizeF(kTarget)), QRect(QPoint(50, 30), kTarget), true, false);
     }},
    {"mirrored down",
     [](const Picture& p) {
         return onCanvas(
             p,
             [](QPainter& painter) {
                 painter.translate(50, 30 + kTarget.height());
                 painter.scale(1, -1);
             },
             QRectF(QPointF(0, 0), QSizeF(kTarget)), QRect(QPoint(50, 30), kTarget), false, true);
     }},
    {"clipped by the caller",
     [](const Picture& p) {
         Drawn drawn = onCanvas(
             p,
             [](QPainter& painter) {
                 painter.setClipRect(QRect(40, 40, kTarget.width() / 2, kTarget.height()));
             },
             QRectF(QPointF(40, 40), QSizeF(kTarget)), QRect(QPoint(40, 40), kTarget), false,
             false);
         QPainter blank(&drawn.expected);
         blank.fillRect(QRect(kTarget.width() / 2, 0, kTarget.width(), kTarget.height()),
                        Qt::white);
         return drawn;
     }},
    {"PDF at 1200 dpi", [](const Picture& p) { return onPdfPage(p, false, false); }},
    {"PDF at 1200 dpi, mirrored and clipped",
     [](const Picture& p) { return onPdfPage(p, true, true); }},
};

class MetafileUnderPainterStates : public testing::TestWithParam<const char*>
{
};

} // namespace

// The penguins are the files that printed an empty page and enlarged fragments; the clip files
// set clips of their own, which must stay within the caller's.
TEST_P(MetafileUnderPainterStates, drawsAsOnAPlainImage)
{
    const QString name = QString::fromLatin1(GetParam());
    const Picture picture = loadPicture(dataPath(QStringLiteral("metafiles/") + name));
    for (const PainterState& state : kStates) {
        const Drawn drawn = state.draw(picture);
        ASSERT_FALSE(drawn.part.isNull()) << state.name << ": Ghostscript drew no page";
        ASSERT_EQ(drawn.part.size(), drawn.expected.size()) << state.name;
        const double off = shareOff(drawn.part, drawn.expected);
        if (off > kMetafileShareOff) {
            drawn.part.save(QStringLiteral("/tmp/painters-%1-%2.png")
                                .arg(name, QString::fromLatin1(state.name).replace(' ', '-')));
            drawn.expected.save(QStringLiteral("/tmp/painters-%1-%2-expected.png")
                                    .arg(name, QString::fromLatin1(state.name).replace(' ', '-')));
        }
        EXPECT_LE(off, kMetafileShareOff) << state.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, MetafileUnderPainterStates,
                         testing::Values("inkscape-icon.wmf", "inkscape-icon.emf",
                                         "inkscape-clip.wmf", "libreoffice-clip.emf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-' || c == '.')
                                     c = '_';
                             return name;
                         });
