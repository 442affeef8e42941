// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows metafile played by libwmf's record reader onto a QPainter. libwmf's own SVG and gd
// back ends lose colours and fills, so the drawing calls are ours: a small table of callbacks
// recording into a QPicture, in square pixels at 96 dots per inch.
#include "formats/WmfPicture.h"

#include "formats/Error.h"
#include "formats/PictureLimits.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <cmath>
#include <vector>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/defs.h>
#include <libwmf/ipa.h>
}

namespace tessaroo {

namespace {

// libwmf hands coordinates in its own device units: points from the window origin for a
// placeable file, and units whose scale may differ per axis otherwise. Every length is turned
// into picture pixels per axis; a length with no axis (a pen width) takes the mean of both.
struct Player
{
    QPainter painter;
    wmfD_Rect bbox{};    // what the drawing covers, in device units
    wmfD_Coord origin{}; // the device point drawn at the picture's top left
    double kx = 1, ky = 1;

    QPointF map(wmfD_Coord c) const { return {(c.x - origin.x) * kx, (c.y - origin.y) * ky}; }
    QRectF map(wmfD_Coord tl, wmfD_Coord br) const { return QRectF(map(tl), map(br)).normalized(); }

    static Player& of(wmfAPI* api) { return *static_cast<Player*>(api->device_data); }
};

QColor color(const wmfRGB& rgb)
{
    return QColor(rgb.r, rgb.g, rgb.b);
}

const QImage* bitmapOf(const wmfBMP& bmp)
{
    return static_cast<const QImage*>(bmp.data);
}

void applyPen(Player& p, wmfDC* dc)
{
    const wmfPen* pen = dc->pen;
    const unsigned style = pen->lopnStyle & PS_STYLE_MASK;
    if (style == PS_NULL) {
        p.painter.setPen(Qt::NoPen);
        return;
    }
    // A width of 0 is one device pixel whatever the scale: Qt's cosmetic pen.
    const double width = std::max(0.0, (pen->width * p.kx + pen->height * p.ky) / 2);
    QPen qpen(color(pen->lopnColor), width < 1.0 ? 0.0 : width);
    switch (style) {
    case PS_DASH:
        qpen.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
    case PS_ALTERNATE:
        qpen.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        qpen.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        qpen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        qpen.setStyle(Qt::SolidLine);
        break;
    }
    switch (pen->lopnStyle & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
        qpen.setCapStyle(Qt::SquareCap);
        break;
    case PS_ENDCAP_FLAT:
        qpen.setCapStyle(Qt::FlatCap);
        break;
    default:
        qpen.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (pen->lopnStyle & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
        qpen.setJoinStyle(Qt::BevelJoin);
        break;
    case PS_JOIN_MITER:
        qpen.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        qpen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    p.painter.setPen(qpen);
}

QBrush brushOf(const wmfBrush* brush)
{
    switch (brush->lbStyle) {
    case BS_NULL:
        return Qt::NoBrush;
    case BS_HATCHED: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                 Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(color(brush->lbColor),
                      brush->lbHatch < 6 ? hatches[brush->lbHatch] : Qt::SolidPattern);
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
        if (const QImage* image = bitmapOf(brush->bmp))
            return QBrush(*image);
        return QBrush(color(brush->lbColor));
    default:
        return QBrush(color(brush->lbColor));
    }
}

// Fills first with the background colour when an opaque hatch needs one, then sets the brush.
void applyBrush(Player& p, wmfDC* dc, const QPainterPath* area = nullptr)
{
    const QBrush brush = brushOf(dc->brush);
    if (area && dc->brush->lbStyle == BS_HATCHED && dc->bgmode == OPAQUE)
        p.painter.fillPath(*area, color(dc->bgcolor));
    p.painter.setBrush(brush);
}

void fillRule(QPainterPath& path, wmfDC* dc)
{
    path.setFillRule(dc->polyfillmode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void drawShape(Player& p, wmfDC* dc, QPainterPath path)
{
    fillRule(path, dc);
    applyBrush(p, dc, &path);
    applyPen(p, dc);
    p.painter.drawPath(path);
}

enum class ArcKind { Open, Chord, Pie };

// Start and end come relative to the centre; the arc runs from start to end with the angle
// growing in device space (y down), as libwmf's own back ends draw it.
void drawArc(wmfAPI* api, wmfDrawArc_t* arc, ArcKind kind)
{
    Player& p = Player::of(api);
    const QRectF box = p.map(arc->TL, arc->BR);
    double start = std::atan2(arc->start.y * p.ky, arc->start.x * p.kx) * 180 / M_PI;
    double end = std::atan2(arc->end.y * p.ky, arc->end.x * p.kx) * 180 / M_PI;
    if (end <= start)
        end += 360;
    QPainterPath path;
    if (kind == ArcKind::Pie)
        path.moveTo(box.center());
    path.arcMoveTo(box, -start);
    if (kind == ArcKind::Pie)
        path.lineTo(path.currentPosition());
    path.arcTo(box, -start, -(end - start));
    if (kind != ArcKind::Open) {
        path.closeSubpath();
        drawShape(p, arc->dc, path);
        return;
    }
    applyPen(p, arc->dc);
    p.painter.setBrush(Qt::NoBrush);
    p.painter.drawPath(path);
}

void drawPie(wmfAPI* api, wmfDrawArc_t* arc)
{
    drawArc(api, arc, ArcKind::Pie);
}
void drawChord(wmfAPI* api, wmfDrawArc_t* arc)
{
    drawArc(api, arc, ArcKind::Chord);
}
void drawOpenArc(wmfAPI* api, wmfDrawArc_t* arc)
{
    drawArc(api, arc, ArcKind::Open);
}

void drawEllipse(wmfAPI* api, wmfDrawArc_t* arc)
{
    Player& p = Player::of(api);
    QPainterPath path;
    path.addEllipse(p.map(arc->TL, arc->BR));
    drawShape(p, arc->dc, path);
}

void drawLine(wmfAPI* api, wmfDrawLine_t* line)
{
    Player& p = Player::of(api);
    applyPen(p, line->dc);
    p.painter.drawLine(p.map(line->from), p.map(line->to));
}

QPolygonF polygonOf(const Player& p, const wmfD_Coord* points, int count)
{
    QPolygonF polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << p.map(points[i]);
    return polygon;
}

void polyLine(wmfAPI* api, wmfPolyLine_t* line)
{
    Player& p = Player::of(api);
    if (line->count < 2)
        return;
    applyPen(p, line->dc);
    p.painter.drawPolyline(polygonOf(p, line->pt, line->count));
}

void drawPolygon(wmfAPI* api, wmfPolyLine_t* line)
{
    Player& p = Player::of(api);
    if (line->count < 3)
        return;
    QPainterPath path;
    path.addPolygon(polygonOf(p, line->pt, line->count));
    path.closeSubpath();
    drawShape(p, line->dc, path);
}

void drawPolyPolygon(wmfAPI* api, wmfPolyPoly_t* poly)
{
    Player& p = Player::of(api);
    QPainterPath path;
    for (int i = 0; i < poly->npoly; ++i) {
        if (!poly->pt[i] || poly->count[i] < 3)
            continue;
        path.addPolygon(polygonOf(p, poly->pt[i], poly->count[i]));
        path.closeSubpath();
    }
    drawShape(p, poly->dc, path);
}

void drawRectangle(wmfAPI* api, wmfDrawRectangle_t* rect)
{
    Player& p = Player::of(api);
    QPainterPath path;
    const QRectF box = p.map(rect->TL, rect->BR);
    if (rect->width > 0 || rect->height > 0)
        path.addRoundedRect(box, rect->width * p.kx / 2, rect->height * p.ky / 2);
    else
        path.addRect(box);
    drawShape(p, rect->dc, path);
}

void drawPixel(wmfAPI* api, wmfDrawPixel_t* pixel)
{
    Player& p = Player::of(api);
    p.painter.fillRect(
        QRectF(p.map(pixel->pt), QSizeF(pixel->pixel_width * p.kx, pixel->pixel_height * p.ky)),
        color(pixel->color));
}

// Pattern blits: only the ones that paint something of their own are drawn.
void ropDraw(wmfAPI* api, wmfROP_Draw_t* rop)
{
    Player& p = Player::of(api);
    const QRectF box = p.map(rop->TL, rop->BR);
    switch (rop->ROP) {
    case PATCOPY:
        p.painter.fillRect(box, brushOf(rop->dc->brush));
        break;
    case BLACKNESS:
        p.painter.fillRect(box, Qt::black);
        break;
    case WHITENESS:
        p.painter.fillRect(box, Qt::white);
        break;
    default:
        break;
    }
}

// A device-independent bitmap from a record: its header and colours, then its pixels. Qt's BMP
// reader decodes it once a file header is put in front.
void bmpRead(wmfAPI*, wmfBMP_Read_t* read)
{
    read->bmp.data = nullptr;
    if (!read->buffer || read->length < 12)
        return;
    const auto* dib = reinterpret_cast<const uchar*>(read->buffer);
    const quint32 headerSize = qFromLittleEndian<quint32>(dib);
    qint64 width = 0, height = 0, paletteBytes = 0;
    if (headerSize == 12) {
        width = qFromLittleEndian<quint16>(dib + 4);
        height = qFromLittleEndian<quint16>(dib + 6);
        const int bits = qFromLittleEndian<quint16>(dib + 10);
        paletteBytes = bits <= 8 ? 3 * (qint64(1) << bits) : 0;
    } else if (headerSize >= 40 && read->length >= 40) {
        width = qFromLittleEndian<qint32>(dib + 4);
        height = std::abs(qint64(qFromLittleEndian<qint32>(dib + 8)));
        const int bits = qFromLittleEndian<quint16>(dib + 14);
        const quint32 compression = qFromLittleEndian<quint32>(dib + 16);
        const quint32 used = qFromLittleEndian<quint32>(dib + 32);
        const qint64 colours = used ? qint64(used) : (bits <= 8 ? qint64(1) << bits : 0);
        paletteBytes = 4 * std::min<qint64>(colours, 256);
        if (headerSize == 40 && compression == 3)
            paletteBytes += 12; // the three bit-field masks follow a short header
    } else {
        return;
    }
    try {
        checkPictureSize(width, height);
    } catch (const Error&) {
        return; // an absurd bitmap is left out; the rest of the drawing stays
    }
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + read->length), file.data() + 2);
    qToLittleEndian<quint32>(quint32(14 + headerSize + paletteBytes), file.data() + 10);
    file.append(reinterpret_cast<const char*>(read->buffer), read->length);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull() || image.width() > 0xffff || image.height() > 0xffff)
        return;
    read->bmp.width = quint16(image.width());
    read->bmp.height = quint16(image.height());
    read->bmp.data = new QImage(std::move(image));
}

void bmpFree(wmfAPI*, wmfBMP* bmp)
{
    delete static_cast<QImage*>(bmp->data);
    bmp->data = nullptr;
}

void bmpDraw(wmfAPI* api, wmfBMP_Draw_t* draw)
{
    Player& p = Player::of(api);
    const QImage* image = bitmapOf(draw->bmp);
    if (!image)
        return;
    // The source rectangle counts its rows from the bottom, as in a bottom-up DIB.
    const QRect source(draw->crop.x, image->height() - draw->crop.y - draw->crop.h, draw->crop.w,
                       draw->crop.h);
    const QRectF target(p.map(draw->pt), QSizeF(draw->crop.w * draw->pixel_width * p.kx,
                                                draw->crop.h * draw->pixel_height * p.ky));
    p.painter.drawImage(target, *image, source & image->rect());
}

void drawText(wmfAPI* api, wmfDrawText_t* text)
{
    Player& p = Player::of(api);
    if (!text->str || !*text->str || !QGuiApplication::instance())
        return;
    const wmfFont* font = text->dc->font;
    // Glyphs are laid out at a fixed size, then scaled per axis to the cell libwmf asks for.
    constexpr int kLayoutSize = 100;
    QFont qfont(font && font->lfFaceName ? QString::fromLatin1(font->lfFaceName) : QString());
    qfont.setPixelSize(kLayoutSize);
    if (font) {
        qfont.setWeight(QFont::Weight(font->lfWeight ? qBound(1, int(font->lfWeight), 1000) : 400));
        qfont.setItalic(font->lfItalic);
        qfont.setUnderline(font->lfUnderline);
        qfont.setStrikeOut(font->lfStrikeOut);
    }
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, 0), qfont, QString::fromLatin1(text->str));
    const double height = text->font_height * p.ky / kLayoutSize;
    const double width = text->font_height * text->font_ratio * p.kx / kLayoutSize;
    QTransform place;
    place.translate(p.map(text->pt).x(), p.map(text->pt).y());
    if (font && font->lfEscapement)
        place.rotate(-font->lfEscapement / 10.0);
    place.scale(width > 0 ? width : height, height);
    const QPainterPath shape = place.map(glyphs);
    if (text->dc->bgmode == OPAQUE)
        p.painter.fillRect(shape.boundingRect(), color(text->dc->bgcolor));
    p.painter.fillPath(shape, color(text->dc->textcolor));
}

std::vector<QRectF> rectsOf(const Player& p, const wmfPolyRectangle_t* rects)
{
    std::vector<QRectF> out;
    for (unsigned i = 0; i < rects->count; ++i)
        out.push_back(p.map(rects->TL[i], rects->BR[i]));
    return out;
}

void regionPaint(wmfAPI* api, wmfPolyRectangle_t* rects)
{
    Player& p = Player::of(api);
    const QBrush brush = brushOf(rects->dc->brush);
    for (const QRectF& r : rectsOf(p, rects))
        p.painter.fillRect(r, brush);
}

void regionFrame(wmfAPI* api, wmfPolyRectangle_t* rects)
{
    Player& p = Player::of(api);
    const QBrush brush = brushOf(rects->dc->brush);
    const double w = rects->width * p.kx, h = rects->height * p.ky;
    for (const QRectF& r : rectsOf(p, rects)) {
        p.painter.fillRect(QRectF(r.left(), r.top(), r.width(), h), brush);
        p.painter.fillRect(QRectF(r.left(), r.bottom() - h, r.width(), h), brush);
        p.painter.fillRect(QRectF(r.left(), r.top(), w, r.height()), brush);
        p.painter.fillRect(QRectF(r.right() - w, r.top(), w, r.height()), brush);
    }
}

void regionClip(wmfAPI* api, wmfPolyRectangle_t* rects)
{
    Player& p = Player::of(api);
    if (rects->count == 0) {
        p.painter.setClipping(false);
        return;
    }
    QPainterPath clip;
    for (const QRectF& r : rectsOf(p, rects))
        clip.addRect(r);
    p.painter.setClipPath(clip);
}

// Text widths, asked by the player to place aligned text: in points for a font of one point.
float stringWidth(wmfAPI*, wmfFont* font, char* str)
{
    if (!str || !QGuiApplication::instance())
        return 0;
    QFont qfont(font && font->lfFaceName ? QString::fromLatin1(font->lfFaceName) : QString());
    qfont.setPixelSize(100);
    return float(QFontMetricsF(qfont).horizontalAdvance(QString::fromLatin1(str)) / 100);
}

void mapFont(wmfAPI*, wmfFont*) {}

void installCallbacks(wmfAPI* api)
{
    auto* table = static_cast<wmfFunctionReference*>(api->function_reference);
    table->draw_pixel = drawPixel;
    table->draw_pie = drawPie;
    table->draw_chord = drawChord;
    table->draw_arc = drawOpenArc;
    table->draw_ellipse = drawEllipse;
    table->draw_line = drawLine;
    table->poly_line = polyLine;
    table->draw_polygon = drawPolygon;
    table->draw_polypolygon = drawPolyPolygon;
    table->draw_rectangle = drawRectangle;
    table->rop_draw = ropDraw;
    table->bmp_draw = bmpDraw;
    table->bmp_read = bmpRead;
    table->bmp_free = bmpFree;
    table->draw_text = drawText;
    table->region_frame = regionFrame;
    table->region_paint = regionPaint;
    table->region_clip = regionClip;
}

wmfFontData g_fontData{mapFont, stringWidth, nullptr};

// The libwmf instance of one metafile, released on every path.
class WmfReader
{
public:
    WmfReader()
    {
        wmfAPI_Options options{};
        options.function = installCallbacks;
        const unsigned long flags =
            WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_lite_create(&m_api, flags, &options) != wmf_E_None || !m_api)
            throw Error(QStringLiteral("The metafile reader could not start."));
        m_api->font_data = &g_fontData;
    }
    ~WmfReader()
    {
        if (m_opened)
            wmf_mem_close(m_api);
        wmf_lite_destroy(m_api);
    }
    WmfReader(const WmfReader&) = delete;
    WmfReader& operator=(const WmfReader&) = delete;

    wmfAPI* api() const { return m_api; }
    bool open(QByteArray& data)
    {
        m_opened = wmf_mem_open(m_api, reinterpret_cast<unsigned char*>(data.data()),
                                long(data.size())) == wmf_E_None;
        return m_opened;
    }

private:
    wmfAPI* m_api = nullptr;
    bool m_opened = false;
};

Error notWmf()
{
    return Error(QStringLiteral("The file is not a readable WMF picture."));
}

// libwmf allocates its record buffer and object table from the header before reading a
// record: a header naming sizes the file cannot hold is refused here, before it does.
bool headerFits(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    qsizetype at = 0;
    if (data.size() >= 22 && qFromLittleEndian<quint32>(p) == 0x9AC6CDD7u)
        at = 22; // the placeable header
    if (data.size() - at < 18)
        return false;
    const quint16 type = qFromLittleEndian<quint16>(p + at);
    const quint16 headerWords = qFromLittleEndian<quint16>(p + at + 2);
    const quint16 objects = qFromLittleEndian<quint16>(p + at + 10);
    const quint32 maxRecordWords = qFromLittleEndian<quint32>(p + at + 12);
    const qint64 rest = data.size() - at;
    // Each object is made by a record of at least 6 bytes.
    return (type == 1 || type == 2) && headerWords == 9 && qint64(maxRecordWords) * 2 <= rest &&
           qint64(objects) * 6 <= rest;
}

} // namespace

std::shared_ptr<const WmfPicture> WmfPicture::fromData(const QByteArray& bytes)
{
    if (!headerFits(bytes))
        throw notWmf();
    QByteArray data = bytes; // the reader wants writable memory
    WmfReader reader;
    wmfAPI* api = reader.api();
    Player player;
    if (!reader.open(data) || wmf_scan(api, 0, &player.bbox) != wmf_E_None)
        throw notWmf();
    unsigned width = 0, height = 0;
    if (wmf_display_size(api, &width, &height, 96, 96) != wmf_E_None)
        throw notWmf();
    checkPictureSize(width, height);
    if (api->File->placeable) {
        // The frame of a placeable file starts at the window origin, and libwmf measures from
        // there in points: 96 pixels an inch are 4/3 of a pixel a point.
        player.kx = player.ky = 96.0 / 72.0;
    } else {
        // Without a frame, the picture is what the drawing covers.
        const double spanX = double(player.bbox.BR.x) - player.bbox.TL.x;
        const double spanY = double(player.bbox.BR.y) - player.bbox.TL.y;
        if (!(spanX > 0) || !(spanY > 0) || !std::isfinite(spanX) || !std::isfinite(spanY))
            throw notWmf();
        player.origin = player.bbox.TL;
        player.kx = width / spanX;
        player.ky = height / spanY;
    }

    auto picture = std::make_shared<WmfPicture>();
    picture->m_size = QSize(int(width), int(height));
    picture->m_drawing.setBoundingRect(QRect(QPoint(0, 0), picture->m_size));
    if (!player.painter.begin(&picture->m_drawing))
        throw notWmf();
    player.painter.setRenderHint(QPainter::Antialiasing);
    api->device_data = &player;
    const wmf_error_t played = wmf_play(api, 0, &player.bbox);
    api->device_data = nullptr;
    player.painter.end();
    if (played != wmf_E_None)
        throw notWmf();
    return picture;
}

void WmfPicture::render(QPainter& painter, const QRectF& target) const
{
    if (m_size.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    painter.drawPicture(0, 0, m_drawing);
    painter.restore();
}

} // namespace tessaroo
