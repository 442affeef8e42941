// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing an EMF's records with its device context: every shape is mapped to picture pixels
// (world transform, then window to viewport, then the reference device's frame onto the
// picture) and drawn there, so clipping and pens need no transform of their own.
#include "formats/EmfDrawing.h"

#include "formats/Error.h"
#include "formats/MetafileBitmap.h"
#include "formats/MetafilePicture.h"
#include "formats/PictureLimits.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>

namespace tessaroo {

namespace {

// Handles with this high bit set name stock objects; select() reads the remaining bits as the
// stock index instead of looking in m_objects.
constexpr quint32 kStock = 0x80000000u;

// The dash patterns of Windows' one-pixel pens, in device pixels. A pen made by CreatePen or a
// cosmetic ExtCreatePen pen keeps them whatever its width; a geometric ExtCreatePen pen scales
// its dashes with its width (Qt's own patterns).
QList<qreal> cosmeticDashes(int style)
{
    // Styles 1 to 4 and 8 have fixed patterns, 2 and 8 sharing one; any other style returns an
    // empty list, which qpen() leaves as a solid line.
    switch (style) {
    case 1:
        return {18, 6};
    case 2:
    case 8:
        return {3, 3};
    case 3:
        return {9, 6, 3, 6};
    case 4:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// Hatch indices 0 to 5 map in order onto Qt's patterns; any other value falls back to a solid fill
// rather than failing.
Qt::BrushStyle hatchStyle(int hatch)
{
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                             Qt::FDiagPattern, Qt::BDiagPattern,
                                             Qt::CrossPattern, Qt::DiagCrossPattern};
    return hatch >= 0 && hatch < 6 ? hatches[hatch] : Qt::SolidPattern;
}

// The geometric mean of a transform's two scale factors, used to turn a length into picture
// pixels: a scale of 2 by 8 has determinant 16 and gives 4. The absolute value keeps a mirrored
// transform from giving NaN.
double scaleOf(const QTransform& t)
{
    return std::sqrt(std::abs(t.determinant()));
}

// A bitmap given as its info (header and colours) and its pixels, both inside the record.
QImage bitmapIn(const EmfRecord& r, quint32 infoAt, quint32 infoSize, quint32 bitsAt,
                quint32 bitsSize)
{
    // An empty header, or either block reaching past the record's end, gives a null image, which
    // every caller takes as nothing to draw.
    if (!infoSize || !r.has(infoAt, infoSize) || !r.has(bitsAt, bitsSize))
        return {};
    return decodeDib(r.bytes() + infoAt, infoSize, r.bytes() + bitsAt, bitsSize);
}

// A monochrome pattern brush's bitmap: one bit a pixel, rows bottom-up unless its height is
// negative, each row padded to four bytes. Windows colours it where it is drawn, so only the
// bits are kept.
QImage monoPattern(const EmfRecord& r, quint32 infoAt, quint32 infoSize, quint32 bitsAt,
                   quint32 bitsSize)
{
    // Reads the 40-byte header: width at 4, height at 8, the bit count at 14 must be 1 and the
    // compression at 16 must be 0, else a null image.
    if (infoSize < 40 || !r.has(infoAt, 40) || !r.has(bitsAt, bitsSize))
        return {};
    const qint64 width = r.i32(infoAt + 4), height = r.i32(infoAt + 8);
    if (r.u16(infoAt + 14) != 1 || r.u32(infoAt + 16) != 0 || width <= 0 || height == 0)
        return {};
    // Rows are padded to whole 32-bit words: a width of 33 gives (33 + 31) / 32 * 4 = 8 bytes a
    // row.
    const qint64 rows = std::abs(height), stride = (width + 31) / 32 * 4;
    try {
        // An oversized pattern throws Error here; it is caught so the brush is simply not made,
        // rather than the whole picture failing.
        checkPictureSize(width, rows);
    } catch (const Error&) {
        return {};
    }
    // The bits must cover every padded row, or nothing is read.
    if (stride * rows > bitsSize)
        return {};
    QImage image(int(width), int(rows), QImage::Format_Mono);
    if (image.isNull())
        return {};
    image.setColorCount(2);
    for (qint64 y = 0; y < rows; ++y) {
        // For a bottom-up bitmap (positive height) image row 0 comes from the last stored row.
        const qint64 from = height > 0 ? rows - 1 - y : y;
        // Only the (width + 7) / 8 bytes holding pixels are copied; the source padding is dropped,
        // since QImage rows have padding of their own.
        std::memcpy(image.scanLine(int(y)), r.bytes() + bitsAt + from * stride,
                    size_t((width + 7) / 8));
    }
    return image;
}

// Dashes far thinner than the pen would break a stroke into thousands of slivers that take the
// painter seconds: a pattern (counted in pen widths) is kept at least a quarter of the width long.
void setDashes(QPen& pen, QList<qreal> dashes)
{
    // Dashes are in pen widths. A pattern of {0.05, 0.05} has period 0.1, so each is multiplied by
    // 2.5 to give {0.125, 0.125}; a pattern already 0.25 or longer is left as it is (factor 1).
    double period = 0;
    for (qreal d : dashes)
        period += d;
    for (qreal& d : dashes)
        d *= std::max(1.0, 0.25 / period);
    pen.setDashPattern(dashes);
}

} // namespace

EmfDrawing::EmfDrawing(QPainter& painter, const EmfHeader& header, QSizeF size)
    : m_painter(painter), m_size(size)
{
    // The frame, in 0.01 mm, in reference-device pixels; without a usable device size, the
    // device is taken at 96 pixels an inch.
    const QSize px = header.devicePixels, mm = header.deviceMillimetres;
    // Pixels per millimetre of the reference device: 1920 pixels over 508 mm gives about 3.78.
    m_pixelsPerMm = px.width() > 0 && px.height() > 0 && mm.width() > 0 && mm.height() > 0
                        ? QSizeF(double(px.width()) / mm.width(), double(px.height()) / mm.height())
                        : QSizeF(96 / 25.4, 96 / 25.4);
    // The frame's hundredths of a millimetre become device pixels: a width of 2540 at 96 pixels an
    // inch is 96 pixels.
    QRectF frame(header.frame.left() / 100.0 * m_pixelsPerMm.width(),
                 header.frame.top() / 100.0 * m_pixelsPerMm.height(),
                 header.frame.width() / 100.0 * m_pixelsPerMm.width(),
                 header.frame.height() / 100.0 * m_pixelsPerMm.height());
    // The bounds are already in device pixels, so they need no conversion.
    if (!(frame.width() > 0 && frame.height() > 0))
        frame = header.bounds;
    // With neither a usable frame nor bounds, m_deviceToPicture stays the identity and device
    // pixels are drawn as picture pixels.
    if (frame.width() > 0 && frame.height() > 0) {
        // Qt applies the left factor first: the frame's top-left moves to 0,0, then the frame is
        // stretched to the picture's size.
        m_deviceToPicture =
            QTransform::fromTranslate(-frame.left(), -frame.top()) *
            QTransform::fromScale(size.width() / frame.width(), size.height() / frame.height());
    }
    // One device pixel's length in picture pixels, for cosmetic pens and dashes.
    m_devicePixel = scaleOf(m_deviceToPicture);
}

// Logical units go through the world transform, then window to viewport, then device to picture;
// Qt composes left to right, so the world transform applies first.
QTransform EmfDrawing::toPicture() const
{
    const EmfDc& dc = m_dc;
    double sx = 1, sy = 1;
    // Map modes 2 to 6 each have a fixed unit in millimetres, with y negated because y grows
    // upward in them: mode 2 at 3.78 pixels a millimetre gives sx 0.378 and sy -0.378.
    static const double mmPerUnit[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    if (dc.mapMode >= 2 && dc.mapMode <= 6) {
        sx = mmPerUnit[dc.mapMode - 2] * m_pixelsPerMm.width();
        sy = -mmPerUnit[dc.mapMode - 2] * m_pixelsPerMm.height();
    } else if ((dc.mapMode == 7 || dc.mapMode == 8) && dc.windowExt.x() && dc.windowExt.y()) {
        sx = dc.viewportExt.x() / dc.windowExt.x();
        sy = dc.viewportExt.y() / dc.windowExt.y();
        if (dc.mapMode == 7) {
            const double k = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(k, sx);
            sy = std::copysign(k, sy);
        }
    }
    // Maps the window origin onto the viewport origin: x becomes viewportOrg.x + (x - windowOrg.x)
    // * sx.
    const QTransform page(sx, 0, 0, sy, dc.viewportOrg.x() - dc.windowOrg.x() * sx,
                          dc.viewportOrg.y() - dc.windowOrg.y() * sy);
    return dc.world * page * m_deviceToPicture;
}

// which picks window extent, window origin, viewport extent or viewport origin in that order;
// other values are ignored.
void EmfDrawing::setMapping(quint32 which, QPointF value)
{
    QPointF* fields[] = {&m_dc.windowExt, &m_dc.windowOrg, &m_dc.viewportExt, &m_dc.viewportOrg};
    if (which < 4)
        *fields[which] = value;
}

// Mode 1 resets, 2 puts xform before the current transform (applied to points first), 3 after it,
// 4 replaces it; any other mode changes nothing.
void EmfDrawing::setWorld(const QTransform& xform, quint32 mode)
{
    if (mode == 1)
        m_dc.world = QTransform();
    else if (mode == 2)
        m_dc.world = xform * m_dc.world;
    else if (mode == 3)
        m_dc.world = m_dc.world * xform;
    else if (mode == 4)
        m_dc.world = xform;
}

void EmfDrawing::save()
{
    // The whole state is copied, clip and selected objects included, so restore() brings all of it
    // back.
    m_saved.push_back(m_dc);
}

void EmfDrawing::restore(qint32 which)
{
    const qint64 depth = qint64(m_saved.size());
    // A negative which pops that many states; a positive one is an absolute level. At depth 3, -1
    // pops one and 2 pops 3 - 2 + 1 = 2; 0 would pop four and is ignored, as is anything deeper
    // than the stack.
    const qint64 pops = which < 0 ? -qint64(which) : depth - which + 1;
    if (pops <= 0 || pops > depth)
        return;
    // The clip's serial is compared so the painter's clip is set again only when the restored
    // state holds a different clip.
    const quint64 clip = m_dc.clipSerial;
    for (qint64 i = 0; i < pops; ++i) {
        m_dc = m_saved.back();
        m_saved.pop_back();
    }
    m_clipDirty = m_clipDirty || m_dc.clipSerial != clip;
}

void EmfDrawing::create(const EmfRecord& r)
{
    // Every object record has its handle at offset 8; creating on a handle already in use replaces
    // that object.
    const quint32 handle = r.u32(8);
    switch (r.type()) {
    case 38: { // CreatePen: its width in logical units, cosmetic dashes
        EmfPen pen;
        // The low four bits are the style and style 5 draws nothing; the width stays in logical
        // units, 0 meaning one device pixel.
        pen.style = int(r.u32(12) & 0xF);
        pen.none = pen.style == 5;
        pen.width = r.i32(16);
        pen.color = r.color(24);
        m_objects[handle] = pen;
        break;
    }
    case 95: { // ExtCreatePen
        EmfPen pen;
        const quint32 style = r.u32(28);
        pen.style = int(style & 0xF);
        pen.geometric = style & 0x10000;
        // A cosmetic pen keeps width 0, which qpen() draws as one device pixel; a brush style of 1
        // at offset 36 also makes the pen draw nothing.
        pen.width = pen.geometric ? double(r.u32(32)) : 0.0;
        pen.none = pen.style == 5 || r.u32(36) == 1;
        pen.color = r.color(40);
        const quint32 cap = style & 0xF00, join = style & 0xF000;
        // Any cap or join value other than the two named gives a round one.
        pen.cap = cap == 0x100 ? Qt::SquareCap : cap == 0x200 ? Qt::FlatCap : Qt::RoundCap;
        pen.join = join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin;
        const quint32 entries = r.u32(48);
        // Dashes are read only for style 7, stopping at the record's end; each is at least 0.01 so
        // no dash has zero length.
        for (quint32 i = 0; pen.style == 7 && i < entries && r.has(52 + 4 * qint64(i), 4); ++i)
            pen.userDashes << std::max<qreal>(r.u32(52 + 4 * qint64(i)), 0.01);
        m_objects[handle] = pen;
        break;
    }
    case 39: { // CreateBrushIndirect
        EmfBrush brush;
        const quint32 style = r.u32(12);
        // Brush style 1 draws nothing and style 2 adds a hatch; every other style fills with the
        // colour.
        brush.none = style == 1;
        brush.color = r.color(16);
        if (style == 2)
            brush.hatch = int(r.u32(20));
        m_objects[handle] = brush;
        break;
    }
    case 94: { // CreateDIBPatternBrushPt
        EmfBrush brush;
        // Gray is what qbrush() paints if the pattern bitmap could not be read.
        brush.color = Qt::gray;
        brush.pattern = bitmapIn(r, r.u32(16), r.u32(20), r.u32(24), r.u32(28));
        m_objects[handle] = brush;
        break;
    }
    case 93: { // CreateMonoBrush; one Windows cannot make leaves the handle unset
        EmfBrush brush;
        brush.mono = monoPattern(r, r.u32(16), r.u32(20), r.u32(24), r.u32(28));
        // A later select() of the unset handle finds nothing and keeps the current brush.
        if (!brush.mono.isNull())
            m_objects[handle] = brush;
        break;
    }
    case 82: { // ExtCreateFontIndirectW
        EmfFont font;
        font.height = r.i32(12);
        font.escapement = r.i32(20);
        font.weight = r.i32(28);
        // Any nonzero byte turns italic, underline or strike-out on.
        font.italic = r.has(32, 1) && r.bytes()[32];
        font.underline = r.has(33, 1) && r.bytes()[33];
        font.strikeOut = r.has(34, 1) && r.bytes()[34];
        // The face name ends at the first 0, after 32 characters or at the record's end, where u16
        // reads 0.
        for (int i = 0; i < 32 && r.u16(40 + 2 * i); ++i)
            font.face += QChar(r.u16(40 + 2 * i));
        m_objects[handle] = font;
        break;
    }
    default:
        break;
    }
}

// The state keeps a copy of what is selected: a file deleting it afterwards changes nothing.
void EmfDrawing::select(quint32 handle)
{
    if (handle & kStock) {
        const quint32 stock = handle & ~kStock;
        static const int greys[] = {255, 192, 128, 64, 0};
        // Stock 0 to 4 are brushes from white to black and 18 a white one, 5 an empty brush, 6, 7
        // and 19 white or black pens, 8 an empty pen and 10 to 17 the default font; other indices
        // change nothing.
        if (stock <= 4 || stock == 18) {
            m_dc.brush = EmfBrush();
            const int grey = stock <= 4 ? greys[stock] : 255;
            m_dc.brush.color = QColor(grey, grey, grey);
        } else if (stock == 5) {
            m_dc.brush = EmfBrush();
            m_dc.brush.none = true;
        } else if (stock == 6 || stock == 7 || stock == 19) {
            m_dc.pen = EmfPen();
            m_dc.pen.color = stock == 6 ? Qt::white : Qt::black;
        } else if (stock == 8) {
            m_dc.pen = EmfPen();
            m_dc.pen.none = true;
        } else if (stock >= 10 && stock <= 17) {
            m_dc.font = EmfFont();
        }
        return;
    }
    const auto found = m_objects.find(handle);
    // An unknown handle is ignored, keeping what is selected.
    if (found == m_objects.end())
        return;
    if (const auto* pen = std::get_if<EmfPen>(&found->second))
        m_dc.pen = *pen;
    else if (const auto* brush = std::get_if<EmfBrush>(&found->second))
        m_dc.brush = *brush;
    else if (const auto* font = std::get_if<EmfFont>(&found->second))
        m_dc.font = *font;
}

void EmfDrawing::remove(quint32 handle)
{
    m_objects.erase(handle);
}

QPen EmfDrawing::qpen() const
{
    const EmfPen& p = m_dc.pen;
    if (p.none)
        return Qt::NoPen;
    // A pen twice as wide as the picture's narrow side covers it across, and the painter takes
    // seconds over one a million pixels wide (stretched across a frame, more).
    const double widest = std::max(2.0, 2 * std::min(m_size.width(), m_size.height()));
    const double width =
        std::min(p.width > 0 ? p.width * scaleOf(toPicture()) : m_devicePixel, widest);
    QPen pen(p.color, width);
    pen.setCapStyle(p.cap);
    pen.setJoinStyle(p.join);
    pen.setMiterLimit(m_dc.miterLimit);
    if (p.style == 7 && !p.userDashes.isEmpty()) {
        // User dashes count in logical units for a geometric pen, device pixels otherwise.
        const double unit = p.geometric ? scaleOf(toPicture()) : m_devicePixel;
        QList<qreal> dashes;
        for (qreal d : p.userDashes)
            dashes << d * unit / width;
        // An odd count is doubled so dashes and gaps keep alternating: {5, 3, 2} becomes {5, 3, 2,
        // 5, 3, 2}.
        if (dashes.size() % 2)
            dashes << dashes;
        setDashes(pen, dashes);
    } else if (p.geometric) {
        static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                              Qt::SolidLine,   Qt::SolidLine,      Qt::DotLine};
        // Style 7 without dashes and any style out of range are solid.
        pen.setStyle(p.style >= 0 && p.style < 9 ? styles[p.style] : Qt::SolidLine);
    } else if (QList<qreal> dashes = cosmeticDashes(p.style); !dashes.isEmpty()) {
        for (qreal& d : dashes)
            d *= m_devicePixel / width;
        setDashes(pen, dashes);
        // Flat caps, since other caps would lengthen each dash by the width and close the gaps.
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

QBrush EmfDrawing::qbrush() const
{
    const EmfBrush& b = m_dc.brush;
    if (b.none)
        return Qt::NoBrush;
    // A colour pattern wins over a monochrome one, which wins over a colour or hatch.
    if (!b.pattern.isNull())
        return QBrush(b.pattern);
    if (!b.mono.isNull()) {
        // 0 bits take the text colour, 1 bits the background; the coloured tile is cached in the
        // brush, so a change of either colour makes it again.
        const QRgb colours[2] = {m_dc.textColor.rgb(), m_dc.bkColor.rgb()};
        if (b.tile.isNull() || colours[0] != b.tileColours[0] || colours[1] != b.tileColours[1]) {
            QImage bits = b.mono;
            bits.setColor(0, colours[0]);
            bits.setColor(1, colours[1]);
            b.tile = bits.convertToFormat(QImage::Format_RGB32);
            b.tileColours[0] = colours[0];
            b.tileColours[1] = colours[1];
        }
        // One bit a reference-device pixel, the pattern starting at the device's origin.
        QBrush brush(b.tile);
        // Scaled by the device mapping only, so one bit covers one device pixel whatever the world
        // transform.
        brush.setTransform(m_deviceToPicture);
        return brush;
    }
    return QBrush(b.color, b.hatch >= 0 ? hatchStyle(b.hatch) : Qt::SolidPattern);
}

void EmfDrawing::applyClip()
{
    // The painter's clip is set only when it changed since last applied; m_clipDirty starts true
    // so the first drawing sets it.
    if (!m_clipDirty)
        return;
    setMetafileClip(m_painter, m_dc.clipped ? &m_dc.clip : nullptr);
    m_clipDirty = false;
}

void EmfDrawing::paint(QPainterPath path, bool fill, bool stroke)
{
    // After an EMF+ comment that drew a fill, the plain records up to the next EMF+ comment are
    // skipped, as they draw the same thing.
    if (m_plusDrew)
        return;
    applyClip();
    path.setFillRule(m_dc.winding ? Qt::WindingFill : Qt::OddEvenFill);
    QBrush background(Qt::NoBrush), brush(Qt::NoBrush);
    if (fill && !m_dc.brush.none) {
        // A hatch gets the background colour beneath it only in opaque background mode.
        if (m_dc.brush.hatch >= 0 && m_dc.bkOpaque)
            background = QBrush(m_dc.bkColor);
        brush = qbrush();
    }
    m_ops.draw(m_dc.rop2, path, background, brush,
               stroke && !m_dc.pen.none ? qpen() : QPen(Qt::NoPen));
}

void EmfDrawing::moveTo(QPointF to)
{
    m_dc.position = to;
    // In a path, each move starts a new subpath, mapped with the transform in force now.
    if (m_inPath)
        m_path.moveTo(toPicture().map(to));
}

void EmfDrawing::lineTo(const QPolygonF& points)
{
    if (points.isEmpty())
        return;
    const QTransform t = toPicture();
    if (m_inPath) {
        // A path with no elements yet starts its line at the current position.
        if (m_path.elementCount() == 0)
            m_path.moveTo(t.map(m_dc.position));
        for (const QPointF& p : points)
            m_path.lineTo(t.map(p));
    } else {
        // Outside a path the line is stroked at once, never filled.
        QPainterPath line(t.map(m_dc.position));
        for (const QPointF& p : points)
            line.lineTo(t.map(p));
        paint(line, false, true);
    }
    // The position stays in logical units, so later calls map it with their own transform.
    m_dc.position = points.last();
}

void EmfDrawing::bezier(const QPolygonF& points, bool fromCurrent)
{
    const QTransform t = toPicture();
    // From the current position every point belongs to a triple of control, control and end;
    // otherwise the first point is the start. Points left over after the last full triple are
    // ignored.
    const int first = fromCurrent ? 0 : 1;
    if (points.size() < first + 3)
        return;
    const QPointF start = fromCurrent ? m_dc.position : points[0];
    QPainterPath curve(t.map(start));
    for (int i = first; i + 2 < points.size(); i += 3)
        curve.cubicTo(t.map(points[i]), t.map(points[i + 1]), t.map(points[i + 2]));
    if (m_inPath) {
        // connectPath joins the curve to the path's last subpath with a line.
        if (fromCurrent && m_path.elementCount() > 0)
            m_path.connectPath(curve);
        else
            m_path.addPath(curve);
    } else {
        paint(curve, false, true);
    }
    if (fromCurrent)
        m_dc.position = points.last();
}

void EmfDrawing::poly(const QPolygonF& points, bool closed)
{
    polyPoly({points}, closed);
}

void EmfDrawing::polyPoly(const std::vector<QPolygonF>& parts, bool closed)
{
    QPainterPath path;
    for (const QPolygonF& part : parts) {
        // Parts with fewer than two points are skipped.
        if (part.size() < 2)
            continue;
        path.addPolygon(part);
        if (closed)
            path.closeSubpath();
    }
    // Closed shapes are filled and stroked, open ones only stroked.
    shape(path, closed);
}

void EmfDrawing::shape(const QPainterPath& logical, bool closed)
{
    // Mapped when recorded, so later transform changes leave it alone.
    const QPainterPath mapped = toPicture().map(logical);
    if (m_inPath)
        m_path.addPath(mapped);
    else
        paint(mapped, closed, true);
}

void EmfDrawing::beginPath()
{
    // Any path not yet drawn is discarded.
    m_path = QPainterPath();
    m_inPath = true;
}

void EmfDrawing::abortPath()
{
    m_path = QPainterPath();
    m_inPath = false;
}

void EmfDrawing::drawPath(bool fill, bool stroke)
{
    // The path is drawn with whatever pen and brush are selected now, then emptied.
    paint(m_path, fill, stroke);
    m_path = QPainterPath();
    m_inPath = false;
}

// Region modes: 1 and, 2 or, 3 xor, 4 difference, 5 copy.
void EmfDrawing::combineClip(const QPainterPath& path, quint32 mode)
{
    QPainterPath whole;
    // A rectangle one pixel beyond the picture on each side stands for no clip when combining.
    whole.addRect(QRectF(QPointF(-1, -1), m_size + QSizeF(2, 2)));
    const QPainterPath base = m_dc.clipped ? m_dc.clip : whole;
    switch (mode) {
    case 1:
        m_dc.clip = base.intersected(path);
        break;
    case 2:
        m_dc.clip = base.united(path);
        break;
    case 3:
        // Xor as the union less the overlap.
        m_dc.clip = base.united(path).subtracted(base.intersected(path));
        break;
    case 4:
        m_dc.clip = base.subtracted(path);
        break;
    case 5:
        m_dc.clip = path;
        break;
    default:
        // An unknown mode leaves the clip and its serial alone.
        return;
    }
    m_dc.clipped = true;
    // A fresh serial for each change, so restore() can tell clips apart.
    m_dc.clipSerial = ++m_clipSerials;
    m_clipDirty = true;
}

void EmfDrawing::clipRect(const QRectF& logical, bool intersect)
{
    QPainterPath rect;
    // Mapped as a polygon so a rotated mapping keeps the rectangle's true shape; intersect uses
    // mode 1, exclude mode 4.
    rect.addPolygon(toPicture().map(QPolygonF(logical.normalized())));
    rect.closeSubpath();
    combineClip(rect, intersect ? 1 : 4);
}

void EmfDrawing::clipPath(quint32 mode)
{
    // The path is used with the current fill rule and then emptied, as drawPath() does.
    QPainterPath path = m_path;
    path.setFillRule(m_dc.winding ? Qt::WindingFill : Qt::OddEvenFill);
    combineClip(path, mode);
    m_path = QPainterPath();
    m_inPath = false;
}

// A region comes in device pixels, as rectangles.
void EmfDrawing::clipRegion(const EmfRecord& r)
{
    const quint32 bytes = r.u32(8), mode = r.u32(12);
    // Without region data, copy mode (5) removes the clip; other modes do nothing.
    if (bytes < 32) {
        if (mode == 5) {
            m_dc.clipped = false;
            m_dc.clipSerial = ++m_clipSerials;
            m_clipDirty = true;
        }
        return;
    }
    // The rectangle count sits at 24, in the region header from 16; the rectangles, 16 bytes each,
    // start at 48 and stop at the record's end.
    const quint32 count = r.u32(16 + 8);
    QPainterPath region;
    for (quint32 i = 0; i < count && r.has(48 + 16 * qint64(i), 16); ++i) {
        const qint64 at = 48 + 16 * qint64(i);
        region.addRect(
            QRectF(QPointF(r.i32(at), r.i32(at + 4)), QPointF(r.i32(at + 8), r.i32(at + 12))));
    }
    // simplified() merges touching rectangles into one outline.
    combineClip(m_deviceToPicture.map(region).simplified(), mode);
}

void EmfDrawing::bitmap(const EmfRecord& r)
{
    if (m_plusDrew)
        return;
    const quint32 type = r.type();
    const QPointF dest(r.i32(24), r.i32(28));
    QSizeF destSize, sourceSize;
    QPointF source;
    QImage image;
    bool fromBottom = false;
    // BitBlt reads no source size, so source and destination match.
    if (type == 76 || type == 77) { // BitBlt, StretchBlt
        destSize = QSizeF(r.i32(32), r.i32(36));
        source = QPointF(r.i32(44), r.i32(48));
        sourceSize = type == 77 ? QSizeF(r.i32(100), r.i32(104)) : destSize;
        // Without a bitmap, three raster ops fill the box with the brush, black or white; any
        // other draws nothing.
        if (!r.u32(88)) { // no bitmap: a pattern blit
            const quint32 rop = r.u32(40);
            QPainterPath box;
            box.addRect(QRectF(dest, destSize));
            applyClip();
            const QPainterPath mapped = toPicture().map(box);
            if (rop == 0x00F00021)
                m_ops.draw(kRopCopyPen, mapped, Qt::NoBrush, qbrush(), Qt::NoPen);
            else if (rop == 0x00000042 || rop == 0x00FF0062)
                m_ops.draw(kRopCopyPen, mapped, Qt::NoBrush, rop == 0x42 ? Qt::black : Qt::white,
                           Qt::NoPen);
            return;
        }
        image = bitmapIn(r, r.u32(84), r.u32(88), r.u32(92), r.u32(96));
    } else { // EMR_SETDIBITSTODEVICE, EMR_STRETCHDIBITS
        source = QPointF(r.i32(32), r.i32(36));
        sourceSize = QSizeF(r.i32(40), r.i32(44));
        destSize = type == 81 ? QSizeF(r.i32(72), r.i32(76)) : sourceSize;
        image = bitmapIn(r, r.u32(48), r.u32(52), r.u32(56), r.u32(60));
        // A positive height in the bitmap header marks it bottom-up.
        fromBottom = r.has(48, 4) && r.i32(r.u32(48) + 8) > 0; // a bottom-up DIB
    }
    if (image.isNull())
        return; // damaged, or beyond the picture limits: left out
    // Queued raster operations are drawn first, keeping the drawing order.
    m_ops.flush();
    QRectF from(source, sourceSize);
    // A bottom-up source rectangle counts from the last row: height 100, source y 10 and height 20
    // give top 70.
    if (fromBottom)
        from.moveTop(image.height() - source.y() - sourceSize.height());
    applyClip();
    m_painter.save();
    // The image is placed in logical units through the whole mapping.
    m_painter.setTransform(toPicture(), true);
    m_painter.drawImage(QRectF(dest, destSize).normalized(), image, from.normalized());
    m_painter.restore();
}

} // namespace tessaroo
