// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing of a previewed page.
#include "ui/PreviewPage.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tessaroo {

namespace {

// A device-pixel rectangle at the scale, keeping its direction (a negative printed size
// mirrors the picture, as on paper).
QRectF scaled(const QRect& rect, double scale)
{
    return QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
}

void drawMirrored(QPainter& painter, const QRectF& target, const QImage& image)
{
    if (target.width() == 0 || target.height() == 0 || image.isNull())
        return;
    painter.save();
    painter.translate(target.x(), target.y());
    painter.scale(target.width() < 0 ? -1 : 1, target.height() < 0 ? -1 : 1);
    painter.drawImage(QRectF(0, 0, std::abs(target.width()), std::abs(target.height())), image);
    painter.restore();
}

// A drawing as the print job draws it: played in printer pixels at the place it prints,
// mirrored as the printed size says, the preview's scale on top.
void drawDrawing(QPainter& painter, const PreviewItem& item, double scale)
{
    const QRect& dest = item.rect;
    if (dest.width() == 0 || dest.height() == 0)
        return;
    painter.save();
    painter.scale(scale, scale);
    painter.translate(dest.x(), dest.y());
    painter.scale(dest.width() < 0 ? -1 : 1, dest.height() < 0 ? -1 : 1);
    item.picture.draw(painter, QRectF(0, 0, std::abs(dest.width()), std::abs(dest.height())));
    painter.restore();
}

// A mark of the check page: strokes a few printer pixels wide, which a drawing smaller than
// the printer's pixels would skip; shrunk by averaging, they stay as grey lines.
void drawMark(QPainter& painter, const QRectF& target, const QImage& mark)
{
    const QSize size(int(std::ceil(std::abs(target.width()))),
                     int(std::ceil(std::abs(target.height()))));
    if (size.width() >= mark.width() || size.height() >= mark.height() || size.isEmpty()) {
        drawMirrored(painter, target, mark);
        return;
    }
    drawMirrored(painter, target,
                 mark.convertToFormat(QImage::Format_RGB32)
                     .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The calibration frame as it prints: white with a black border one four-hundredth of the
// frame's side thick, and never thinner than a pixel of the drawing.
void drawFrame(QPainter& painter, const QRectF& target)
{
    const QRectF box = target.normalized();
    if (box.isEmpty())
        return;
    painter.fillRect(box, Qt::white);
    const double across = std::max(1.0, box.width() / 400);
    const double down = std::max(1.0, box.height() / 400);
    painter.fillRect(QRectF(box.left(), box.top(), box.width(), down), Qt::black);
    painter.fillRect(QRectF(box.left(), box.bottom() - down, box.width(), down), Qt::black);
    painter.fillRect(QRectF(box.left(), box.top(), across, box.height()), Qt::black);
    painter.fillRect(QRectF(box.right() - across, box.top(), across, box.height()), Qt::black);
}

void drawMargins(QPainter& painter, const PagePreview& page, double scale)
{
    const QRectF paper(0, 0, page.sheet.paper.width() * scale, page.sheet.paper.height() * scale);
    QPainterPath margins;
    margins.addRect(paper);
    QPainterPath printable;
    printable.addRect(scaled(page.sheet.printable, scale).intersected(paper));
    painter.fillPath(margins.subtracted(printable), QColor(0, 0, 0, 56));
    painter.setPen(QPen(QColor(150, 150, 150), 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(scaled(page.sheet.printable, scale));
}

void drawNote(QPainter& painter, const QRectF& box, const QString& text, const QColor& color)
{
    const QFontMetrics metrics(painter.font());
    const QRectF where(box.center().x() - 200, box.bottom() + 2, 400, metrics.height());
    painter.setPen(color);
    painter.drawText(where, Qt::AlignHCenter | Qt::AlignTop, text);
}

void drawAnnotations(QPainter& painter, const PreviewItem& item, double scale)
{
    const QRectF box = scaled(item.rect, scale).normalized();
    if (item.kind == PreviewItem::Kind::Skipped) {
        painter.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        painter.setPen(QColor(90, 90, 90));
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Picture %1\n%2").arg(item.slotPicture).arg(item.reason));
        return;
    }
    if (item.kind == PreviewItem::Kind::Picture && item.drawing) {
        drawNote(painter, box,
                 QStringLiteral("Picture %1: a drawing, printed as vectors").arg(item.slotPicture),
                 QColor(40, 40, 40));
    } else if (item.kind == PreviewItem::Kind::Picture && !item.dpiOnPaper.isEmpty()) {
        drawNote(painter, box,
                 QStringLiteral("Picture %1: %2 × %3 dpi")
                     .arg(item.slotPicture)
                     .arg(qRound(item.dpiOnPaper.width()))
                     .arg(qRound(item.dpiOnPaper.height())),
                 item.lowResolution ? kLowResolutionColor : QColor(40, 40, 40));
    } else if (item.kind == PreviewItem::Kind::Frame) {
        drawNote(painter, box, QStringLiteral("Picture %1").arg(item.slotPicture),
                 QColor(40, 40, 40));
    }
}

} // namespace

void drawPreviewPage(QPainter& painter, const PagePreview& page, const PreviewDrawing& drawing)
{
    const double scale = drawing.scale;
    painter.save();
    painter.fillRect(
        QRectF(0, 0, page.sheet.paper.width() * scale, page.sheet.paper.height() * scale),
        Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A picture reaching into the margins is drawn whole; the shading over the margins shows
    // what the printer cannot put on paper.
    painter.save();
    painter.setClipRect(
        QRectF(0, 0, page.sheet.paper.width() * scale, page.sheet.paper.height() * scale));
    for (const PreviewItem& item : page.items) {
        if (item.kind == PreviewItem::Kind::Picture && item.drawing)
            drawDrawing(painter, item, scale);
        else if (item.kind == PreviewItem::Kind::Picture)
            drawMirrored(painter, scaled(item.rect, scale), item.screenCopy);
        else if (item.kind == PreviewItem::Kind::Frame)
            drawFrame(painter, scaled(item.rect, scale));
        else if (item.kind == PreviewItem::Kind::Mark)
            drawMark(painter, scaled(item.rect, scale), item.picture.image());
    }
    painter.restore();
    if (drawing.annotate) {
        drawMargins(painter, page, scale);
        for (const PreviewItem& item : page.items)
            drawAnnotations(painter, item, scale);
    }
    painter.restore();
}

QImage renderPreviewPage(const PagePreview& page, const PreviewDrawing& drawing)
{
    const QSize size(int(std::ceil(page.sheet.paper.width() * drawing.scale)),
                     int(std::ceil(page.sheet.paper.height() * drawing.scale)));
    QImage image(size.expandedTo({1, 1}), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPreviewPage(painter, page, drawing);
    painter.end();
    return image;
}

} // namespace tessaroo
