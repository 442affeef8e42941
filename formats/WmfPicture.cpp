// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows metafile played by libwmf's record reader onto a QPainter. libwmf's own SVG and gd
// back ends lose colours and fills, so the drawing calls are ours: a small table of callbacks
// drawing onto the painter of each use, in square pixels at 96 dots per inch.
#include "formats/WmfPicture.h"

#include "formats/Error.h"
#include "formats/MetafileBitmap.h"
#include "formats/MetafileBudget.h"
#include "formats/MetafileCost.h"
#include "formats/MetafilePicture.h"
#include "formats/MetafileRasterOps.h"
#include "formats/PictureLimits.h"
#include "formats/WmfMapping.h"
#include "formats/WmfRecords.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <vector>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/defs.h>
#include <libwmf/ipa.h>
}

namespace tessaroo {

namespace {

// libwmf hands coordinates in its device units, which the records prepared for it make the
// file's logical units from the window origin. Every length is turned into picture pixels per
// axis (an axis may run backwards); a length with no axis (a pen width) takes the mean of both.
struct Player
{
    QPainter& painter;
    // Every fill and stroke goes through it, with the file's raster operation.
    MetafileRasterOps ops{painter};
    wmfD_Rect bbox{};    // what the drawing covers, in device units
    wmfD_Coord origin{}; // the device point drawn at the picture's top left
    double kx = 1, ky = 1;
    // A pen twice as wide as the picture's narrow side covers it across, and the painter takes
    // seconds over one a million pixels wide (stretched across a frame, more): widths are cut
    // to this.
    double widestPen = 1e6;
    // The bitmaps made by bmpRead and not yet freed: a brush naming any other is not trusted.
    std::unordered_set<const void*> bitmaps;
    // The file's clip in force: libwmf sets it again after every RestoreDC, and setting a
    // clip of many rectangles costs the painter far more than comparing it.
    std::optional<QPainterPath> clip;
    bool clipSet = false;

    explicit Player(QPainter& onto) : painter(onto) {}
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player()
    {
        for (const void* image : bitmaps) // those libwmf never gave back
            delete static_cast<const QImage*>(image);
    }

    QPointF map(wmfD_Coord c) const { return {(c.x - origin.x) * kx, (c.y - origin.y) * ky}; }
    QRectF map(wmfD_Coord tl, wmfD_Coord br) const { return QRectF(map(tl), map(br)).normalized(); }

    static Player& of(wmfAPI* api) { return *static_cast<Player*>(api->device_data); }
};

QColor color(const wmfRGB& rgb)
{
    return QColor(rgb.r, rgb.g, rgb.b);
}

const QImage* bitmapOf(const Player& p, const wmfBMP& bmp)
{
    if (!bmp.data || !p.bitmaps.count(bmp.data))
        return nullptr;
    return static_cast<const QImage*>(bmp.data);
}

// The dash patterns of a styled pen, in pixels. A WMF pen is made by CreatePen, and Windows
// draws its dashes with these lengths whatever the pen's width (only ExtCreatePen's geometric
// pens scale them), so a wide dashed line keeps short dashes instead of long blocks.
QList<qreal> windowsDashes(unsigned style)
{
    switch (style) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
    case PS_ALTERNATE:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

QPen penOf(const Player& p, wmfDC* dc)
{
    const wmfPen* pen = dc->pen;
    const unsigned style = pen->lopnStyle & PS_STYLE_MASK;
    if (style == PS_NULL)
        return Qt::NoPen;
    // A width of 0 is one device pixel whatever the scale: Qt's cosmetic pen.
    const double width =
        std::max(0.0, (pen->width * std::abs(p.kx) + pen->height * std::abs(p.ky)) / 2);
    QPen qpen(color(pen->lopnColor), width < 1.0 ? 0.0 : std::min(width, p.widestPen));
    QList<qreal> dashes = windowsDashes(style);
    if (!dashes.isEmpty()) {
        // Qt counts a pattern in pen widths.
        const double unit = width < 1.0 ? 1.0 : qpen.widthF();
        double period = 0;
        for (qreal& d : dashes)
            period += (d /= unit);
        // Dashes far thinner than the pen would break a stroke into thousands of slivers that
        // take the painter seconds: a pattern is kept at least a quarter of the width long.
        for (qreal& d : dashes)
            d *= std::max(1.0, 0.25 / period);
        qpen.setDashPattern(dashes);
        qpen.setCapStyle(Qt::FlatCap);
        qpen.setJoinStyle(Qt::MiterJoin);
        return qpen;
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
    return qpen;
}

QBrush brushOf(const Player& p, const wmfBrush* brush)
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
        if (const QImage* image = bitmapOf(p, brush->bmp))
            return QBrush(*image);
        return QBrush(color(brush->lbColor));
    default:
        return QBrush(color(brush->lbColor));
    }
}

void fillRule(QPainterPath& path, wmfDC* dc)
{
    path.setFillRule(dc->polyfillmode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

// An opaque hatch fills the background colour first.
void drawShape(Player& p, wmfDC* dc, QPainterPath path)
{
    fillRule(path, dc);
    const QBrush background = dc->brush->lbStyle == BS_HATCHED && dc->bgmode == OPAQUE
                                  ? QBrush(color(dc->bgcolor))
                                  : QBrush(Qt::NoBrush);
    p.ops.draw(dc->ROPmode, path, background, brushOf(p, dc->brush), penOf(p, dc));
}

void drawOutline(Player& p, wmfDC* dc, const QPainterPath& path)
{
    p.ops.draw(dc->ROPmode, path, Qt::NoBrush, Qt::NoBrush, penOf(p, dc));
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
    drawOutline(p, arc->dc, path);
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
    QPainterPath path(p.map(line->from));
    path.lineTo(p.map(line->to));
    drawOutline(p, line->dc, path);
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
    QPainterPath path;
    path.addPolygon(polygonOf(p, line->pt, line->count));
    drawOutline(p, line->dc, path);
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
        path.addRoundedRect(box, rect->width * std::abs(p.kx) / 2,
                            rect->height * std::abs(p.ky) / 2);
    else
        path.addRect(box);
    drawShape(p, rect->dc, path);
}

void drawPixel(wmfAPI* api, wmfDrawPixel_t* pixel)
{
    Player& p = Player::of(api);
    p.ops.flush();
    p.painter.fillRect(
        QRectF(p.map(pixel->pt), QSizeF(pixel->pixel_width * p.kx, pixel->pixel_height * p.ky)),
        color(pixel->color));
}

// Pattern blits: only the ones that paint something of their own are drawn.
void ropDraw(wmfAPI* api, wmfROP_Draw_t* rop)
{
    Player& p = Player::of(api);
    QPainterPath box;
    box.addRect(p.map(rop->TL, rop->BR));
    switch (rop->ROP) {
    case PATCOPY:
        p.ops.draw(kRopCopyPen, box, Qt::NoBrush, brushOf(p, rop->dc->brush), Qt::NoPen);
        break;
    case BLACKNESS:
        p.ops.draw(kRopCopyPen, box, Qt::NoBrush, Qt::black, Qt::NoPen);
        break;
    case WHITENESS:
        p.ops.draw(kRopCopyPen, box, Qt::NoBrush, Qt::white, Qt::NoPen);
        break;
    default:
        break;
    }
}

// A device-independent bitmap from a record: its header and colours, then its pixels. An
// absurd or damaged one is left out; the rest of the drawing stays.
void bmpRead(wmfAPI* api, wmfBMP_Read_t* read)
{
    read->bmp.data = nullptr;
    if (!read->buffer || read->length < 12)
        return;
    QImage image = decodeDib(reinterpret_cast<const uchar*>(read->buffer), read->length);
    if (image.isNull() || image.width() > 0xffff || image.height() > 0xffff)
        return;
    read->bmp.width = quint16(image.width());
    read->bmp.height = quint16(image.height());
    auto* kept = new QImage(std::move(image));
    read->bmp.data = kept;
    Player::of(api).bitmaps.insert(kept);
}

void bmpFree(wmfAPI* api, wmfBMP* bmp)
{
    // Only a bitmap of ours is freed, and only once.
    if (bmp->data && Player::of(api).bitmaps.erase(bmp->data))
        delete static_cast<QImage*>(bmp->data);
    bmp->data = nullptr;
}

void bmpDraw(wmfAPI* api, wmfBMP_Draw_t* draw)
{
    Player& p = Player::of(api);
    const QImage* image = bitmapOf(p, draw->bmp);
    if (!image)
        return;
    p.ops.flush();
    // The source rectangle counts its rows from the bottom, as in a bottom-up DIB.
    const QRect source(draw->crop.x, image->height() - draw->crop.y - draw->crop.h, draw->crop.w,
                       draw->crop.h);
    const QRectF target = QRectF(p.map(draw->pt), QSizeF(draw->crop.w * draw->pixel_width * p.kx,
                                                         draw->crop.h * draw->pixel_height * p.ky))
                              .normalized();
    p.painter.drawImage(target, *image, source & image->rect());
}

void drawText(wmfAPI* api, wmfDrawText_t* text)
{
    Player& p = Player::of(api);
    if (!text->str || !*text->str || !QGuiApplication::instance())
        return;
    p.ops.flush();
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
    const QString string = QString::fromLatin1(text->str);
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, 0), qfont, string);
    const double height = text->font_height * std::abs(p.ky) / kLayoutSize;
    const double width = text->font_height * text->font_ratio * std::abs(p.kx) / kLayoutSize;
    QTransform place;
    place.translate(p.map(text->pt).x(), p.map(text->pt).y());
    if (font && font->lfEscapement)
        place.rotate(-font->lfEscapement / 10.0);
    place.scale(width > 0 ? width : height, height);
    if (text->dc->bgmode == OPAQUE) {
        // The text's own cell, turned with it: its advance by the font's full height.
        const QFontMetricsF metrics(qfont);
        const QRectF cell(0, -metrics.ascent(), metrics.horizontalAdvance(string),
                          metrics.ascent() + metrics.descent());
        QPainterPath box;
        box.addPolygon(place.map(QPolygonF(cell)));
        p.painter.fillPath(box, color(text->dc->bgcolor));
    }
    p.painter.fillPath(place.map(glyphs), color(text->dc->textcolor));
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
    const QBrush brush = brushOf(p, rects->dc->brush);
    QPainterPath area;
    area.setFillRule(Qt::WindingFill); // rectangles that overlap still fill
    for (const QRectF& r : rectsOf(p, rects))
        area.addRect(r);
    p.ops.draw(kRopCopyPen, area, Qt::NoBrush, brush, Qt::NoPen);
}

void regionFrame(wmfAPI* api, wmfPolyRectangle_t* rects)
{
    Player& p = Player::of(api);
    const QBrush brush = brushOf(p, rects->dc->brush);
    const double w = rects->width * std::abs(p.kx), h = rects->height * std::abs(p.ky);
    p.ops.flush();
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
    std::optional<QPainterPath> clip;
    if (rects->count > 0) {
        clip.emplace();
        for (const QRectF& r : rectsOf(p, rects))
            clip->addRect(r);
    }
    if (p.clipSet && clip == p.clip)
        return;
    setMetafileClip(p.painter, clip ? &*clip : nullptr);
    p.clip = std::move(clip);
    p.clipSet = true;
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
    PreparedWmf prepared = prepareWmf(bytes);
    QPainter idle; // the walk measures, it draws nothing
    Player player(idle);
    WmfReader reader;
    wmfAPI* api = reader.api();
    api->device_data = &player;
    if (!reader.open(prepared.data) || wmf_scan(api, 0, &player.bbox) != wmf_E_None)
        throw notWmf();
    const wmfD_Rect& drawn = player.bbox;
    const WmfMapping mapping = mapWmf(
        prepared.layout, QRectF(QPointF(drawn.TL.x, drawn.TL.y), QPointF(drawn.BR.x, drawn.BR.y)));
    checkPictureSize(mapping.size);

    auto picture = std::make_shared<WmfPicture>();
    picture->m_size = mapping.size;
    picture->m_records = prepared.data;
    picture->m_mapping = mapping;
    picture->m_notice = leftOutMessage(prepared.leftOutBitmaps);
    checkDrawingCost(*picture);
    return picture;
}

void WmfPicture::play(QPainter& painter) const
{
    Player player(painter); // outlives the reader, which frees bitmaps as it closes
    player.kx = m_mapping.kx;
    player.ky = m_mapping.ky;
    player.origin = {float(m_mapping.origin.x()), float(m_mapping.origin.y())};
    player.widestPen = 2.0 * std::min(m_size.width(), m_size.height());
    WmfReader reader;
    wmfAPI* api = reader.api();
    api->device_data = &player;
    QByteArray records = m_records; // libwmf reads from writable memory
    if (reader.open(records) && wmf_scan(api, 0, &player.bbox) == wmf_E_None)
        wmf_play(api, 0, &player.bbox);
    player.ops.flush();
}

} // namespace tessaroo
