// SPDX-License-Identifier: GPL-3.0-or-later
// A job's page, and its PDF file.
#include "printing/JobPage.h"

#include "formats/Error.h"
#include "formats/PdfPage.h"
#include "printing/PageSetup.h"

#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace tessaroo {

namespace {

// Draws an item stretched to its place; a negative width or height mirrors it, as on the page
// written by writePdfPage.
void drawStretched(QPainter& painter, const JobPage::Item& item)
{
    const QRect& dest = item.dest;
    if (dest.width() == 0 || dest.height() == 0)
        return;
    painter.save();
    painter.translate(dest.x(), dest.y());
    painter.scale(dest.width() < 0 ? -1 : 1, dest.height() < 0 ? -1 : 1);
    const QRectF target(0, 0, std::abs(dest.width()), std::abs(dest.height()));
    // A bitmap at its own pixels, read from its file now when it is held as one.
    if (item.vectors.isEmpty())
        painter.drawImage(target, item.bitmap.image());
    else
        item.vectors.draw(painter, target);
    painter.restore();
}

} // namespace

void JobPage::drawImage(const QRect& dest, const QImage& bits)
{
    if (bits.isNull())
        throw Error(QStringLiteral("Bitmap image is not valid"));
    m_items.push_back({dest, Picture::fromImage(bits), {}});
}

void JobPage::stretchDraw(const QRect& dest, const Picture& picture)
{
    if (picture.isEmpty())
        return;
    // A raster picture goes at its own pixels, as drawImage takes it.
    if (picture.isRaster())
        m_items.push_back({dest, picture, {}});
    else
        m_items.push_back({dest, {}, picture});
}

void JobPage::drawRaster(const QRect& dest, const Picture& picture)
{
    if (!picture.isRaster())
        throw Error(QStringLiteral("Bitmap image is not valid"));
    m_items.push_back({dest, picture, {}});
}

// A page of bitmaps only goes through our own writer, which keeps them lossless and is several
// times quicker than Qt's PDF engine at it; a metafile needs Qt's engine to stay vectors, and
// there the bitmaps are kept lossless by the render hint.
bool JobPage::write(QIODevice& out, const PageSetup& setup, const QString& title) const
{
    const QString creator = QStringLiteral("Tessaroo");
    const QPoint origin = setup.printablePixels().topLeft();
    const bool bitmapsOnly = std::all_of(m_items.begin(), m_items.end(),
                                         [](const Item& item) { return item.vectors.isEmpty(); });
    if (bitmapsOnly) {
        PdfPageSetup pdf;
        pdf.sizePoints = setup.sheetPoints;
        pdf.layoutHeightPoints = setup.layoutHeightPoints();
        pdf.origin = origin;
        pdf.resolution = setup.resolution;
        pdf.title = title;
        pdf.creator = creator;
        std::vector<PlacedImage> images;
        images.reserve(m_items.size());
        for (const Item& item : m_items)
            images.emplace_back(item.dest, item.bitmap);
        return writePdfPage(out, pdf, images);
    }
    QPdfWriter writer(&out);
    writer.setResolution(setup.resolution);
    // The whole sheet in millimetres, without margins: the drawing is moved onto the printable
    // area by the same whole pixels as our own writer moves it, not by Qt's rounding of them.
    const QSizeF sheetMm = setup.sheetPoints * (25.4 / 72);
    writer.setPageLayout(
        QPageLayout(QPageSize(sheetMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    writer.setTitle(title);
    writer.setCreator(creator);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(origin);
    const double raise = setup.layoutHeightPoints() - setup.sheetPoints.height();
    painter.translate(0, -raise * setup.resolution / 72);
    for (const Item& item : m_items)
        drawStretched(painter, item);
    return painter.end();
}

} // namespace tessaroo
