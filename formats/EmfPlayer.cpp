// SPDX-License-Identifier: GPL-3.0-or-later
// The EMF record walk: libUEMF checks each record, the walk keeps the device context (mapping,
// world transform, selected objects, path, clipping) and draws each record in picture pixels.
#include "formats/EmfPlayer.h"

#include "formats/EmfDrawing.h"
#include "formats/Error.h"
#include "formats/MetafileBitmap.h"
#include "formats/MetafileBudget.h"
#include "formats/PictureLimits.h"

#include <QPainter>
#include <QtEndian>
#include <cmath>

extern "C" {
#include <uemf_safe.h>
}

namespace tessaroo {

namespace {

// Record types as they appear in the first 32-bit word of each record. Only these types are
// counted or played; checkEmf steps over any other type by its size, and playEmf skips it.
enum Record : quint32 {
    kHeader = 1,
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyBezierTo = 5,
    kPolylineTo = 6,
    kPolyPolyline = 7,
    kPolyPolygon = 8,
    kSetWindowExt = 9,
    kSetWindowOrg = 10,
    kSetViewportExt = 11,
    kSetViewportOrg = 12,
    kEof = 14,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveTo = 27,
    kExcludeClipRect = 29,
    kIntersectClipRect = 30,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kLineTo = 54,
    kSetMiterLimit = 58,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kStrokeAndFillPath = 63,
    kStrokePath = 64,
    kSelectClipPath = 67,
    kAbortPath = 68,
    kGdiComment = 70,
    kExtSelectClipRgn = 75,
    kBitBlt = 76,
    kStretchBlt = 77,
    kSetDiBitsToDevice = 80,
    kStretchDiBits = 81,
    kCreateFont = 82,
    kTextOutA = 83,
    kTextOutW = 84,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolylineTo16 = 89,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kCreateMonoBrush = 93,
    kCreateDibPatternBrush = 94,
    kExtCreatePen = 95,
};

// checkEmf compares this with the little-endian 32-bit word at byte 40 of the first record.
constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"

// This is the one message thrown for every structural fault checkEmf finds: a wrong header, a
// record of impossible size, a record libUEMF rejects, or data that ends before the end-of-file
// record.
Error notEmf()
{
    return Error(QStringLiteral("The file is not a readable EMF picture."));
}

// Where a record's bitmap info lies: offsets of its info header and its size, from the record.
struct BitmapAt
{
    // All three fields are offsets or sizes read from the record itself. An infoSize of 0, the
    // default returned for types without a bitmap, tells checkEmf there is nothing to examine.
    qint64 infoOffset = 0, infoSize = 0, bitsSize = 0;
};

// Reads the fields at fixed offsets that depend on the record type and does not check them here;
// checkEmf tests that the info header lies inside the record before it reads from it.
BitmapAt bitmapOf(const EmfRecord& r)
{
    switch (r.type()) {
    case kBitBlt:
    case kStretchBlt:
        return {r.u32(84), r.u32(88), r.u32(96)};
    case kSetDiBitsToDevice:
    case kStretchDiBits:
        return {r.u32(48), r.u32(52), r.u32(60)};
    case kCreateMonoBrush:
    case kCreateDibPatternBrush:
        return {r.u32(16), r.u32(20), r.u32(28)};
    default:
        return {};
    }
}

// Counts what a record asks of the player against the file's budget; a path's points are
// counted as it is built, and again as a clip when it becomes one.
void countRecord(const EmfRecord& r, MetafileBudget& budget, qint64& pathPoints)
{
    const quint32 type = r.type();
    // The value -1 marks a record that adds no shape points. Only records that set points to 0 or
    // more reach budget.shape and the running path count.
    qint64 points = -1;
    switch (type) {
    case kPolyBezier:
    case kPolygon:
    case kPolyline:
    case kPolyBezierTo:
    case kPolylineTo:
    case kPolyBezier16:
    case kPolygon16:
    case kPolyline16:
    case kPolyBezierTo16:
    case kPolylineTo16:
        // The record's point count at byte 24, as written in the record.
        points = r.u32(24);
        break;
    case kPolyPolyline16:
    case kPolyPolygon16:
    case kPolyPolyline:
    case kPolyPolygon:
        // Byte 24 holds the number of polygons and byte 28 the total number of points, and the two
        // are added in 64 bits so that counts near 2^32 cannot wrap. For example, 3 polygons with
        // 10 points in all count as 13.
        points = qint64(r.u32(28)) + r.u32(24);
        break;
    case kRectangle:
    case kRoundRect:
        points = 4;
        break;
    case kEllipse:
    case kArc:
    case kChord:
    case kPie:
        // Each curved outline counts as a fixed 13 points, whatever its size.
        points = 13;
        break;
    case kLineTo:
    case kMoveTo:
    case kFillPath:
    case kStrokeAndFillPath:
    case kStrokePath:
    case kBitBlt:
    case kStretchBlt:
    case kSetDiBitsToDevice:
    case kStretchDiBits:
        // Moves, single lines, path draws and bitmaps each count one point, so they weigh on the
        // budget even without geometry of their own.
        points = 1;
        break;
    case kBeginPath:
        // Starts the count that a later SelectClipPath hands to the clip budget.
        pathPoints = 0;
        break;
    case kTextOutA:
    case kTextOutW:
        // Charges the character count at byte 44, the same field that EmfDrawing::text reads as
        // its count.
        budget.text(r.u32(44));
        break;
    case kCreateFont: {
        QString face;
        // The face name is up to 32 UTF-16 units from byte 40, ending at the first zero unit.
        for (int i = 0; i < 32 && r.u16(40 + 2 * i); ++i)
            face += QChar(r.u16(40 + 2 * i));
        budget.font(face);
        break;
    }
    case kExcludeClipRect:
    case kIntersectClipRect:
        // A clip rectangle is charged as 4 points. Rectangles always pass false, where region
        // records pass whether their mode at byte 12 is 5.
        budget.combineClip(4, false);
        break;
    case kExtSelectClipRgn:
        // A record shorter than 32 bytes carries no region data, so only mode 5 changes the
        // budget, by removing the clip. A longer record is charged 4 points for each rectangle
        // counted at byte 24.
        if (r.u32(8) < 32) {
            if (r.u32(12) == 5)
                budget.removeClip();
        } else {
            budget.combineClip(4 * qint64(r.u32(24)), r.u32(12) == 5);
        }
        break;
    case kSelectClipPath:
        // The points gathered since BeginPath become clip points. The count then restarts so that
        // the same path is not charged twice as a clip.
        budget.combineClip(pathPoints, r.u32(8) == 5);
        pathPoints = 0;
        break;
    case kSaveDc:
        budget.save();
        break;
    case kRestoreDc: {
        const qint32 which = r.i32(8);
        // A negative argument pops that many levels, so -2 pops 2. A positive one names an
        // absolute level and is turned into a pop count: with 5 saved states, RestoreDc(3) pops 5
        // - 3 + 1 = 3.
        budget.restore(which < 0 ? -qint64(which) : qint64(budget.savedStates()) - which + 1);
        break;
    }
    default:
        break;
    }
    // Any drawing record may lie inside a path, so its points go both to the budget and to the
    // running path count.
    if (points >= 0) {
        budget.shape(points);
        pathPoints += points;
    }
}

} // namespace

CheckedEmf checkEmf(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    // These checks run before any field is read: at least 88 bytes, a first record of header type,
    // and the signature at byte 40.
    if (data.size() < 88 || qFromLittleEndian<quint32>(bytes) != kHeader ||
        qFromLittleEndian<quint32>(bytes + 40) != kEmfSignature)
        throw notEmf();
    CheckedEmf checked;
    const EmfRecord head(data, 0);
    // The header's own size must cover the 88 bytes read from it and must lie within the data.
    if (head.size() < 88 || head.size() > quint64(data.size()))
        throw notEmf();
    EmfHeader& h = checked.header;
    // In doubles: a damaged header's corners may lie 2^32 apart.
    h.bounds =
        QRectF(QPointF(head.i32(8), head.i32(12)), QPointF(head.i32(16) + 1.0, head.i32(20) + 1.0));
    h.frame = QRectF(QPointF(head.i32(24), head.i32(28)), QPointF(head.i32(32), head.i32(36)));
    h.handles = head.u16(52);
    h.devicePixels = QSize(head.i32(72), head.i32(76));
    h.deviceMillimetres = QSize(head.i32(80), head.i32(84));

    qsizetype at = 0;
    int depth = 0;
    MetafileBudget budget;
    qint64 pathPoints = 0;
    // A record needs at least its 8 bytes of type and size. A shorter tail with no end-of-file
    // record before it ends the loop and throws below.
    while (data.size() - at >= 8) {
        const EmfRecord r(data, at);
        const quint64 size = r.size();
        // A record must be at least 8 bytes long, a multiple of 4, within the remaining data and
        // accepted by libUEMF, all before any of its fields is counted.
        if (size < 8 || size % 4 != 0 || size > quint64(data.size() - at) ||
            !U_emf_record_safe(data.constData() + at))
            throw notEmf();
        // The count is raised before the test, so record number 1,000,001 is the first one
        // refused.
        if (++checked.records > kMaxEmfRecords)
            throw Error(QStringLiteral("The metafile has more than %1 records: no drawing needs "
                                       "so many.")
                            .arg(kMaxEmfRecords));
        if (r.type() == kSaveDc) {
            // depth follows the save nesting as a player would, and maxSavedStates keeps the
            // deepest level reached, for the caller.
            checked.maxSavedStates = std::max(checked.maxSavedStates, ++depth);
            if (depth > kMaxEmfSavedStates)
                throw Error(QStringLiteral("The metafile saves its state more than %1 times "
                                           "over: no drawing needs so many.")
                                .arg(kMaxEmfSavedStates));
        } else if (r.type() == kRestoreDc) {
            const qint32 which = r.i32(8);
            // Mirrors RestoreDc. A negative value pops that many levels but not below zero, so
            // from depth 5, -2 leaves 3. A positive value leaves which - 1 when that is lower, so
            // RestoreDc(3) leaves 2.
            depth = which < 0 ? std::max(0, depth + which) : std::min(depth, which - 1);
        }
        countRecord(r, budget, pathPoints);
        const BitmapAt bitmap = bitmapOf(r);
        qint64 width = 0, height = 0;
        // A bitmap is examined only when its info header lies wholly inside the record and dibSize
        // reads a width and height from it.
        if (bitmap.infoSize > 0 && bitmap.infoOffset + bitmap.infoSize <= qint64(size) &&
            dibSize(r.bytes() + bitmap.infoOffset, bitmap.infoSize, width, height)) {
            // A bitmap whose pixel data does not fit its header, or whose size passes the picture
            // limits, does not fail the file. It is counted as left out and its pixels are not
            // added to the total.
            bool fits =
                dibPixelsFit(r.bytes() + bitmap.infoOffset, bitmap.infoSize, bitmap.bitsSize);
            try {
                checkPictureSize(width, height);
            } catch (const Error&) {
                fits = false;
            }
            if (!fits) {
                budget.leaveOutBitmap(); // left out when drawn
            } else {
                // Drawable bitmaps add up across the whole file against a single limit, so two
                // bitmaps of 30 million pixels make 60 million.
                checked.bitmapPixels += width * height;
                if (checked.bitmapPixels > maxPicturePixels())
                    throw Error(QStringLiteral("The metafile holds more bitmap pixels than the "
                                               "%1 million a picture may have.")
                                    .arg(maxPicturePixels() / 1'000'000));
            }
        }
        // The size was already bounded by the remaining data, so at never passes data.size().
        at += qsizetype(size);
        // Only the end-of-file record ends the walk without an error. length includes it, so
        // playEmf stops there and ignores any bytes after it.
        if (r.type() == kEof) {
            checked.length = at;
            checked.leftOutBitmaps = budget.leftOutBitmaps();
            return checked;
        }
    }
    throw notEmf();
}

namespace {

// A polyline or polygon record's points, 16 or 32 bits each, in logical units.
QPolygonF pointsOf(const EmfRecord& r, qint64 at, quint32 count, bool small)
{
    QPolygonF points;
    // A 16-bit point takes 4 bytes (two i16 values) and a 32-bit point takes 8.
    const qint64 step = small ? 4 : 8;
    // The product is computed in 64 bits. Points that would run past the record's end give an
    // empty polygon rather than a partial one.
    if (at + count * step > qint64(r.size()))
        return points;
    points.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i) {
        const qint64 p = at + i * step;
        points << (small ? QPointF(r.i16(p), r.i16(p + 2)) : QPointF(r.i32(p), r.i32(p + 4)));
    }
    return points;
}

QRectF rectOf(const EmfRecord& r, qint64 at)
{
    // The corners are taken as given, without normalizing, so a box written right to left keeps
    // its order.
    return QRectF(QPointF(r.i32(at), r.i32(at + 4)), QPointF(r.i32(at + 8), r.i32(at + 12)));
}

// The arc of an ellipse's box from the direction of start to that of end, counterclockwise as
// seen on the page.
QPainterPath arcPath(const QRectF& box, QPointF start, QPointF end, quint32 kind)
{
    const QPointF c = box.center();
    // Angles are measured from the box centre with y negated, because Qt's arc angles grow
    // counterclockwise with y pointing up while page y grows downward. A point straight above the
    // centre gives 90 degrees.
    const double a0 = std::atan2(-(start.y() - c.y()), start.x() - c.x()) * 180 / M_PI;
    double a1 = std::atan2(-(end.y() - c.y()), end.x() - c.x()) * 180 / M_PI;
    double sweep = a1 - a0;
    // The sweep always lies in (0, 360]. A start at 350 degrees and an end at 10 degrees give a
    // sweep of 20; equal directions give a full circle.
    if (sweep <= 0)
        sweep += 360;
    QPainterPath path;
    // A pie starts at the centre and draws a line out to the arc's start, so closing it returns to
    // the centre. A chord closes straight from the arc's end to its start, and an arc stays open.
    if (kind == kPie)
        path.moveTo(c);
    path.arcMoveTo(box, a0);
    if (kind == kPie)
        path.lineTo(path.currentPosition());
    path.arcTo(box, a0, sweep);
    if (kind != kArc)
        path.closeSubpath();
    return path;
}

} // namespace

void playEmf(const QByteArray& data, const CheckedEmf& checked, QPainter& painter, QSizeF size)
{
    // d keeps the device context across all records. Stepping by each record's size lands on each
    // record start only because checkEmf validated these same bytes up to checked.length.
    EmfDrawing d(painter, checked.header, size);
    qsizetype at = 0;
    while (at < checked.length) {
        const EmfRecord r(data, at);
        // at moves past the record before its type is handled, so a break in any case still goes
        // on to the next record.
        at += qsizetype(r.size());
        const quint32 type = r.type();
        switch (type) {
        case kPolyBezier16:
        case kPolygon16:
        case kPolyline16:
        case kPolyBezierTo16:
        case kPolylineTo16:
        case kPolyBezier:
        case kPolygon:
        case kPolyline:
        case kPolyBezierTo:
        case kPolylineTo: {
            const bool small = type >= kPolyBezier16;
            // The 16-bit types are numbered after the 32-bit ones in the same order, so both give
            // 0 for PolyBezier through 4 for PolylineTo. For example, kPolylineTo16 gives 89 - 85
            // = 4.
            const quint32 base = small ? type - kPolyBezier16 : type - kPolyBezier;
            // The points start at byte 28, after the bounds and the count at byte 24.
            const QPolygonF points = pointsOf(r, 28, r.u32(24), small);
            if (base == 0)
                d.bezier(points, false);
            else if (base == 3)
                d.bezier(points, true);
            else if (base == 4)
                d.lineTo(points);
            else
                d.poly(points, base == 1);
            break;
        }
        case kPolyPolyline16:
        case kPolyPolygon16:
        case kPolyPolyline:
        case kPolyPolygon: {
            const bool small = type == kPolyPolyline16 || type == kPolyPolygon16;
            const quint32 polys = r.u32(24), total = r.u32(28);
            // The per-polygon counts start at byte 32 and must all lie in the record; the points
            // follow them.
            if (32 + qint64(polys) * 4 > qint64(r.size()))
                break;
            const QPolygonF all = pointsOf(r, 32 + qint64(polys) * 4, total, small);
            std::vector<QPolygonF> parts;
            qint64 from = 0;
            // Each count slices the next run of points. A count that overruns stops the list but
            // keeps the polygons before it, so counts 3 and 4 over 7 points give points 0-2 and
            // 3-6.
            for (quint32 i = 0; i < polys; ++i) {
                const quint32 n = r.u32(32 + qint64(i) * 4);
                if (from + n > all.size())
                    break;
                parts.push_back(all.mid(from, n));
                from += n;
            }
            d.polyPoly(parts, type == kPolyPolygon16 || type == kPolyPolygon);
            break;
        }
        case kSetWindowExt:
        case kSetWindowOrg:
        case kSetViewportExt:
        case kSetViewportOrg:
            // The four mapping types are numbered 9 to 12 in order, so the offset 0 to 3 tells
            // setMapping which one it has: window extent, window origin, viewport extent or
            // viewport origin.
            d.setMapping(type - kSetWindowExt, QPointF(r.i32(8), r.i32(12)));
            break;
        case kSetMapMode:
            d.dc().mapMode = int(r.u32(8));
            break;
        case kSetBkMode:
            d.dc().bkOpaque = r.u32(8) == 2;
            break;
        case kSetPolyFillMode:
            d.dc().winding = r.u32(8) == 2;
            break;
        case kSetRop2:
            d.dc().rop2 = int(r.u32(8));
            break;
        case kSetTextAlign:
            d.dc().textAlign = r.u32(8);
            break;
        case kSetTextColor:
            d.dc().textColor = r.color(8);
            break;
        case kSetBkColor:
            d.dc().bkColor = r.color(8);
            break;
        case kMoveTo:
            d.moveTo(QPointF(r.i32(8), r.i32(12)));
            break;
        case kLineTo:
            // LineTo goes through the same call as PolylineTo, with a single point.
            d.lineTo(QPolygonF({QPointF(r.i32(8), r.i32(12))}));
            break;
        case kExcludeClipRect:
        case kIntersectClipRect:
            // Both rectangle clips use clipRect, and the flag tells an intersection from an
            // exclusion.
            d.clipRect(rectOf(r, 8), type == kIntersectClipRect);
            break;
        case kSaveDc:
            d.save();
            break;
        case kRestoreDc:
            d.restore(r.i32(8));
            break;
        case kSetWorldTransform:
        case kModifyWorldTransform:
            // The six floats fill QTransform's m11, m12, m21, m22, dx and dy. SetWorldTransform
            // always passes mode 4, while ModifyWorldTransform passes its own mode from byte 32.
            d.setWorld(QTransform(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28)),
                       type == kSetWorldTransform ? 4 : r.u32(32));
            break;
        case kSelectObject:
            d.select(r.u32(8));
            break;
        case kDeleteObject:
            d.remove(r.u32(8));
            break;
        case kCreatePen:
        case kExtCreatePen:
        case kCreateBrush:
        case kCreateMonoBrush:
        case kCreateDibPatternBrush:
        case kCreateFont:
            // Each creation record is passed whole, and create reads it by its type.
            d.create(r);
            break;
        case kEllipse:
        case kRectangle:
        case kRoundRect: {
            const QRectF box = rectOf(r, 8);
            QPainterPath path;
            if (type == kEllipse)
                path.addEllipse(box);
            else if (type == kRectangle)
                path.addRect(box);
            else
                path.addRoundedRect(box, r.i32(24) / 2.0, r.i32(28) / 2.0);
            // The second argument is false only for Arc, the one open outline.
            d.shape(path, true);
            break;
        }
        case kArc:
        case kChord:
        case kPie:
            d.shape(arcPath(rectOf(r, 8), QPointF(r.i32(24), r.i32(28)),
                            QPointF(r.i32(32), r.i32(36)), type),
                    type != kArc);
            break;
        case kSetMiterLimit:
            d.dc().miterLimit = r.u32(8);
            break;
        case kBeginPath:
            d.beginPath();
            break;
        case kEndPath:
            d.endPath();
            break;
        case kCloseFigure:
            d.closeFigure();
            break;
        case kFillPath:
        case kStrokeAndFillPath:
        case kStrokePath:
            // FillPath only fills, StrokePath only strokes, and StrokeAndFillPath does both.
            d.drawPath(type != kStrokePath, type != kFillPath);
            break;
        case kSelectClipPath:
            d.clipPath(r.u32(8));
            break;
        case kAbortPath:
            d.abortPath();
            break;
        case kExtSelectClipRgn:
            d.clipRegion(r);
            break;
        case kBitBlt:
        case kStretchBlt:
        case kSetDiBitsToDevice:
        case kStretchDiBits:
            d.bitmap(r);
            break;
        case kTextOutA:
        case kTextOutW:
            d.text(r, type == kTextOutW);
            break;
        case kGdiComment:
            d.comment(r);
            break;
        default:
            break; // records of no visible effect here, or not yet played
        }
    }
}

} // namespace tessaroo
