// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows metafile's records walked once, as Windows plays them, before libwmf sees them.
// libwmf points its drawing state into its object table, selects every object it creates,
// forgets part of the state on RestoreDC and the raster operation on SaveDC; a file that
// deletes an object still selected in a saved state leaves it pointing at whatever takes the
// slot next. The walk below keeps the object table and the saved states itself and writes
// records that leave libwmf nothing to get wrong.
#include "formats/WmfRecords.h"

#include "formats/Error.h"
#include "formats/MetafileBitmap.h"
#include "formats/MetafileBudget.h"
#include "formats/PictureLimits.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

namespace tessaroo {

namespace {

enum Function : quint16 {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kCreatePalette = 0x00F7,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetRop2 = 0x0104,
    kSetPolyFillMode = 0x0106,
    kInvertRegion = 0x012A,
    kPaintRegion = 0x012B,
    kSelectClipRegion = 0x012C,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kRestoreDc = 0x0127,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kOffsetWindowOrg = 0x020F,
    kOffsetViewportOrg = 0x0211,
    kFillRegion = 0x0228,
    kSelectPalette = 0x0234,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kScaleWindowExt = 0x0410,
    kScaleViewportExt = 0x0412,
    kFrameRegion = 0x0429,
    kPolyPolygon = 0x0538,
    kCreateRegion = 0x06FF,
    kDibBitBlt = 0x0940,
    kDibStretchBlt = 0x0B41,
    kSetDibToDev = 0x0D33,
    kStretchDib = 0x0F43,
};

constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;

// Records that put something on the page: the mapping in force at the first of them is the
// picture's.
bool draws(quint16 function)
{
    switch (function) {
    case 0x0213: // LineTo
    case 0x0324: // Polygon
    case 0x0325: // Polyline
    case kPolyPolygon:
    case 0x041B: // Rectangle
    case 0x061C: // RoundRect
    case 0x0418: // Ellipse
    case 0x0817: // Arc
    case 0x081A: // Pie
    case 0x0830: // Chord
    case 0x041F: // SetPixel
    case 0x061D: // PatBlt
    case 0x0521: // TextOut
    case 0x0A32: // ExtTextOut
    case kFillRegion:
    case kFrameRegion:
    case kPaintRegion:
    case kDibBitBlt:
    case kDibStretchBlt:
    case kSetDibToDev:
    case kStretchDib:
        return true;
    default:
        return false;
    }
}

enum class Kind { Pen, Brush, Font, Other };

Kind kindOf(quint16 creator)
{
    switch (creator) {
    case kCreatePen:
        return Kind::Pen;
    case kCreateBrush:
    case kCreatePatternBrush:
    case kDibCreatePatternBrush:
        return Kind::Brush;
    case kCreateFont:
        return Kind::Font;
    default:
        return Kind::Other;
    }
}

// What SaveDC keeps and RestoreDC brings back. Objects are ids of the walk, not slots.
struct DcState
{
    std::array<int, 3> selected{-1, -1, -1}; // pen, brush, font as the file selected them
    std::array<int, 3> played{-1, -1, -1};   // as libwmf has them selected
    quint16 textAlign = 0, bkMode = 2, polyFillMode = 1, rop2 = 13;
    std::array<quint16, 2> bkColor{0xFFFF, 0x00FF}, textColor{0, 0};
    qint16 originX = 0, originY = 0;
};

class Walk
{
public:
    Walk(const QByteArray& data, qsizetype start, int objectSlots)
        : m_data(data), m_at(start), m_fileTable(size_t(objectSlots), -1)
    {
        for (int i = 0; i < objectSlots; ++i)
            m_fileFree.insert(m_fileFree.end(), i);
    }

    PreparedWmf run(WmfLayout layout);
    const QByteArray& output() const { return m_out; }
    qsizetype outputWords() const { return m_out.size() / 2; }
    int slotCount() const { return int(m_slots.size()); }
    quint32 maxRecordWords() const { return m_maxRecord; }

private:
    quint16 param(int i) const
    {
        return qFromLittleEndian<quint16>(m_data.constData() + m_record + 6 + 2 * qsizetype(i));
    }
    void put(quint16 function, const std::vector<quint16>& params, const char* tail = nullptr,
             qsizetype tailSize = 0);
    void copyRecord();
    int create(quint16 creator, bool copy);
    void select(int id);
    void putBackState();
    int slotOf(int id) const { return m_objects[size_t(id)].slot; }
    int fileObject(quint16 index) const
    {
        return index < m_fileTable.size() ? m_fileTable[index] : -1;
    }
    void setPlayed(size_t kind, int id);
    void holdAll(const DcState& dc, int change);
    void remapAndCopy(std::initializer_list<int> indexParams);
    bool countBitmap(int dibParam);
    void count(quint16 function);
    void polyPolygon();

    struct Object
    {
        Kind kind;
        int slot;
    };
    const QByteArray& m_data;
    qsizetype m_at;
    qsizetype m_record = 0;
    int m_words = 0;              // parameter words of the record at m_record
    std::vector<int> m_fileTable; // the file's object slots: ids
    std::vector<int> m_slots;     // libwmf's object slots: ids
    std::vector<Object> m_objects;
    std::vector<int> m_holders; // per id: the states (current and saved) libwmf selects it in
    std::set<int> m_fileFree, m_slotsFree;
    DcState m_dc;
    std::vector<DcState> m_saved;
    QByteArray m_out;
    quint32 m_maxRecord = 3;
    PreparedWmf m_result;
    MetafileBudget m_budget;
    std::map<int, qint64> m_regionPoints; // per file slot of a region: its size as a clip
};

void Walk::put(quint16 function, const std::vector<quint16>& params, const char* tail,
               qsizetype tailSize)
{
    const quint32 words = 3 + quint32(params.size()) + quint32((tailSize + 1) / 2);
    char head[6];
    qToLittleEndian<quint32>(words, head);
    qToLittleEndian<quint16>(function, head + 4);
    m_out.append(head, 6);
    for (quint16 p : params) {
        char word[2];
        qToLittleEndian<quint16>(p, word);
        m_out.append(word, 2);
    }
    if (tailSize > 0) {
        m_out.append(tail, tailSize);
        if (tailSize % 2)
            m_out.append('\0');
    }
    m_maxRecord = std::max(m_maxRecord, words);
}

void Walk::copyRecord()
{
    const qsizetype bytes = 6 + 2 * qsizetype(m_words);
    m_out.append(m_data.constData() + m_record, bytes);
    m_maxRecord = std::max(m_maxRecord, quint32(3 + m_words));
}

// A new object takes the lowest free slot, in the file's table as in libwmf's. libwmf also
// selects each pen, brush and font it makes; the file's own choice is selected back.
int Walk::create(quint16 creator, bool copy)
{
    const Kind kind = kindOf(creator);
    int slot = int(m_slots.size());
    if (!m_slotsFree.empty()) {
        slot = *m_slotsFree.begin();
        m_slotsFree.erase(m_slotsFree.begin());
    }
    if (slot > 0xFFFF)
        throw Error(QStringLiteral("The metafile holds too many objects."));
    const int id = int(m_objects.size());
    m_objects.push_back({kind, slot});
    m_holders.push_back(0);
    if (slot == int(m_slots.size()))
        m_slots.push_back(id);
    else
        m_slots[size_t(slot)] = id;
    if (copy)
        copyRecord();
    if (kind != Kind::Other) {
        const auto k = size_t(kind);
        setPlayed(k, id);
        if (m_dc.selected[k] >= 0)
            select(m_dc.selected[k]);
    }
    return id;
}

void Walk::select(int id)
{
    put(kSelectObject, {quint16(slotOf(id))});
    const Kind kind = m_objects[size_t(id)].kind;
    if (kind != Kind::Other)
        setPlayed(size_t(kind), id);
}

void Walk::setPlayed(size_t kind, int id)
{
    int& old = m_dc.played[kind];
    if (old >= 0)
        --m_holders[size_t(old)];
    old = id;
    ++m_holders[size_t(id)];
}

void Walk::holdAll(const DcState& dc, int change)
{
    for (int id : dc.played) {
        if (id >= 0)
            m_holders[size_t(id)] += change;
    }
}

// After RestoreDC: libwmf drops part of the state, so all of it is set again.
void Walk::putBackState()
{
    for (int id : m_dc.selected) {
        if (id >= 0)
            select(id);
    }
    put(kSetTextAlign, {m_dc.textAlign});
    put(kSetBkMode, {m_dc.bkMode});
    put(kSetPolyFillMode, {m_dc.polyFillMode});
    put(kSetRop2, {m_dc.rop2});
    put(kSetBkColor, {m_dc.bkColor[0], m_dc.bkColor[1]});
    put(kSetTextColor, {m_dc.textColor[0], m_dc.textColor[1]});
    put(kSetWindowOrg, {quint16(m_dc.originY), quint16(m_dc.originX)});
}

// Object indices of the file turned into libwmf's slots; a record naming no object is dropped,
// as Windows ignores it.
void Walk::remapAndCopy(std::initializer_list<int> indexParams)
{
    std::vector<quint16> params(static_cast<size_t>(m_words));
    for (int i = 0; i < m_words; ++i)
        params[size_t(i)] = param(i);
    for (int i : indexParams) {
        if (i >= m_words)
            return;
        const int id = fileObject(params[size_t(i)]);
        if (id < 0)
            return;
        params[size_t(i)] = quint16(slotOf(id));
    }
    put(qFromLittleEndian<quint16>(m_data.constData() + m_record + 4), params);
}

// Counts an embedded bitmap against the budget. Returns false for one beyond the picture
// limits, which is left out of the drawing.
bool Walk::countBitmap(int dibParam)
{
    const qint64 offset = 6 + 2 * qint64(dibParam);
    const qint64 bytes = 6 + 2 * qint64(m_words);
    qint64 width = 0, height = 0;
    if (offset >= bytes ||
        !dibSize(reinterpret_cast<const uchar*>(m_data.constData() + m_record + offset),
                 bytes - offset, width, height))
        return true; // nothing libwmf can decode either
    try {
        checkPictureSize(width, height);
    } catch (const Error&) {
        ++m_result.leftOutBitmaps;
        return false;
    }
    if (!dibPixelsFit(reinterpret_cast<const uchar*>(m_data.constData() + m_record + offset),
                      bytes - offset)) {
        ++m_result.leftOutBitmaps;
        return false;
    }
    m_result.bitmapPixels += width * height;
    if (m_result.bitmapPixels > maxPicturePixels())
        throw Error(QStringLiteral("The metafile holds more bitmap pixels than the %1 million a "
                                   "picture may have.")
                        .arg(maxPicturePixels() / 1'000'000));
    return true;
}

// Counts what a record asks of the player against the file's budget.
void Walk::count(quint16 function)
{
    qint64 points = -1;
    switch (function) {
    case 0x0213: // LineTo
    case 0x041F: // SetPixel
    case 0x061D: // PatBlt
    case kFillRegion:
    case kFrameRegion:
    case kPaintRegion:
    case kInvertRegion:
    case kDibBitBlt:
    case kDibStretchBlt:
    case kSetDibToDev:
    case kStretchDib:
        points = 1;
        break;
    case 0x0324: // Polygon
    case 0x0325: // Polyline
        points = m_words >= 1 ? param(0) : 0;
        break;
    case kPolyPolygon: {
        const int count = m_words >= 1 ? param(0) : 0;
        points = count;
        for (int i = 0; i < count && 1 + i < m_words; ++i)
            points += param(1 + i);
        break;
    }
    case 0x041B: // Rectangle
    case 0x061C: // RoundRect
        points = 4;
        break;
    case 0x0418: // Ellipse
    case 0x0817: // Arc
    case 0x081A: // Pie
    case 0x0830: // Chord
        points = 13;
        break;
    case 0x0521: // TextOut
        m_budget.text(m_words >= 1 ? param(0) : 0);
        break;
    case 0x0A32: // ExtTextOut
        m_budget.text(m_words >= 3 ? param(2) : 0);
        break;
    case kCreateFont: {
        // The face name follows the font's nine words of figures, up to 32 bytes.
        const qint64 at = m_record + 6 + 18, end = m_record + 6 + 2 * qint64(m_words);
        QByteArray face;
        for (qint64 i = at; i < end && i < at + 32 && m_data[qsizetype(i)]; ++i)
            face.append(m_data[qsizetype(i)]);
        m_budget.font(QString::fromLatin1(face));
        break;
    }
    case kCreateRegion:
        if (!m_fileFree.empty())
            m_regionPoints[*m_fileFree.begin()] = m_words;
        break;
    case 0x0415: // ExcludeClipRect
    case 0x0416: // IntersectClipRect
        m_budget.combineClip(4, false);
        break;
    case 0x0220: // OffsetClipRgn
        m_budget.combineClip(0, false);
        break;
    case kSelectClipRegion: {
        const auto region = m_words >= 1 ? m_regionPoints.find(param(0)) : m_regionPoints.end();
        m_budget.combineClip(region != m_regionPoints.end() ? region->second : 4, true);
        break;
    }
    case kSaveDc:
        m_budget.save();
        break;
    case kRestoreDc: {
        const int which = m_words >= 1 ? qint16(param(0)) : -1;
        m_budget.restore(which < 0 ? -qint64(which) : qint64(m_budget.savedStates()) - which + 1);
        break;
    }
    default:
        break;
    }
    if (points >= 0)
        m_budget.shape(points);
}

// libwmf leaves out a whole POLYPOLYGON when one of its polygons has fewer than three points;
// Windows draws the others, so only those are left out here.
void Walk::polyPolygon()
{
    if (m_words < 1)
        return;
    const int count = param(0);
    if (1 + qint64(count) > m_words)
        return;
    qint64 points = 0;
    for (int i = 0; i < count; ++i)
        points += param(1 + i);
    if (1 + count + 2 * points > m_words)
        return;
    std::vector<quint16> counts;
    std::vector<quint16> coords;
    int at = 1 + count;
    for (int i = 0; i < count; ++i) {
        const int n = param(1 + i);
        if (n >= 3) {
            counts.push_back(quint16(n));
            for (int j = 0; j < 2 * n; ++j)
                coords.push_back(param(at + j));
        }
        at += 2 * n;
    }
    if (counts.empty())
        return;
    std::vector<quint16> params{quint16(counts.size())};
    params.insert(params.end(), counts.begin(), counts.end());
    params.insert(params.end(), coords.begin(), coords.end());
    put(kPolyPolygon, params);
}

PreparedWmf Walk::run(WmfLayout layout)
{
    // Windows' own pen and brush, so that a state selecting neither still has objects.
    put(kCreatePen, {0, 1, 1, 0, 0});
    m_dc.selected[size_t(Kind::Pen)] = create(kCreatePen, false);
    put(kCreateBrush, {0, 0xFFFF, 0x00FF, 0});
    m_dc.selected[size_t(Kind::Brush)] = create(kCreateBrush, false);
    if (layout.placeable) {
        m_dc.originX = qint16(layout.frame.left());
        m_dc.originY = qint16(layout.frame.top());
    }
    put(kSetWindowOrg, {quint16(m_dc.originY), quint16(m_dc.originX)});

    bool drawn = false;
    bool ended = false;
    while (!ended) {
        if (m_data.size() - m_at < 6)
            throw Error(QStringLiteral("The metafile ends before its last record."));
        const quint32 words = qFromLittleEndian<quint32>(m_data.constData() + m_at);
        const quint16 function = qFromLittleEndian<quint16>(m_data.constData() + m_at + 4);
        if (words < 3 || qint64(words) * 2 > m_data.size() - m_at)
            throw Error(QStringLiteral("The metafile has a damaged record."));
        m_record = m_at;
        m_words = int(words - 3);
        m_at += qsizetype(words) * 2;
        if (++m_result.records > kMaxWmfRecords)
            throw Error(QStringLiteral("The metafile has more than %1 records: no drawing needs "
                                       "so many.")
                            .arg(kMaxWmfRecords));
        const bool first = !drawn;
        drawn = drawn || draws(function);
        count(function);
        switch (function) {
        case kEof:
            put(kEof, {});
            ended = true;
            break;
        case kCreatePen:
        case kCreateBrush:
        case kCreateFont:
        case kCreatePalette:
        case kCreateRegion:
        case kCreatePatternBrush:
        case kDibCreatePatternBrush: {
            if (m_fileFree.empty())
                break; // the table is full: Windows makes nothing
            const int fileSlot = *m_fileFree.begin();
            m_fileFree.erase(m_fileFree.begin());
            int& entry = m_fileTable[size_t(fileSlot)];
            if (function == kCreatePatternBrush) {
                // The old bitmap pattern libwmf does not read: a grey brush takes its place.
                put(kCreateBrush, {0, 0x8080, 0x0080, 0});
                entry = create(function, false);
                break;
            }
            if (function == kDibCreatePatternBrush)
                countBitmap(2); // one too large is refused when libwmf asks for its pixels
            entry = create(function, true);
            break;
        }
        case kSelectObject: {
            const int id = m_words >= 1 ? fileObject(param(0)) : -1;
            if (id < 0)
                break;
            const Kind kind = m_objects[size_t(id)].kind;
            if (kind != Kind::Other)
                m_dc.selected[size_t(kind)] = id;
            select(id);
            break;
        }
        case kDeleteObject: {
            const int index = m_words >= 1 ? param(0) : -1;
            const int id = index >= 0 ? fileObject(quint16(index)) : -1;
            if (id < 0)
                break;
            m_fileTable[size_t(index)] = -1;
            m_fileFree.insert(index);
            // An object still selected somewhere stays alive in libwmf's table for good.
            if (m_holders[size_t(id)] > 0)
                break;
            put(kDeleteObject, {quint16(slotOf(id))});
            m_slots[size_t(slotOf(id))] = -1;
            m_slotsFree.insert(slotOf(id));
            break;
        }
        case kSelectClipRegion:
        case kSelectPalette:
        case kInvertRegion:
        case kPaintRegion:
            remapAndCopy({0});
            break;
        case kFillRegion:
            remapAndCopy({0, 1});
            break;
        case kFrameRegion:
            remapAndCopy({0, 1});
            break;
        case kSaveDc:
            m_saved.push_back(m_dc);
            holdAll(m_dc, +1);
            m_result.maxSavedStates = std::max(m_result.maxSavedStates, int(m_saved.size()));
            if (m_saved.size() > size_t(kMaxWmfSavedStates))
                throw Error(QStringLiteral("The metafile saves its state more than %1 times "
                                           "over: no drawing needs so many.")
                                .arg(kMaxWmfSavedStates));
            copyRecord();
            // libwmf's new state starts with R2_COPYPEN.
            if (m_dc.rop2 != 13)
                put(kSetRop2, {m_dc.rop2});
            break;
        case kRestoreDc: {
            const int which = m_words >= 1 ? qint16(param(0)) : -1;
            const int depth = int(m_saved.size());
            const int pops = which < 0 ? -which : depth - which + 1;
            if (pops <= 0 || pops > depth)
                break; // Windows refuses it and keeps the state
            for (int i = 0; i < pops; ++i) {
                put(kRestoreDc, {0xFFFF});
                holdAll(m_dc, -1);
                m_dc = m_saved.back();
                m_saved.pop_back();
            }
            putBackState();
            break;
        }
        case kSetTextAlign:
        case kSetBkMode:
        case kSetPolyFillMode:
        case kSetRop2:
            if (m_words < 1)
                break;
            (function == kSetTextAlign ? m_dc.textAlign
             : function == kSetBkMode  ? m_dc.bkMode
             : function == kSetRop2    ? m_dc.rop2
                                       : m_dc.polyFillMode) = param(0);
            copyRecord();
            break;
        case kSetBkColor:
        case kSetTextColor:
            if (m_words < 2)
                break;
            (function == kSetBkColor ? m_dc.bkColor : m_dc.textColor) = {param(0), param(1)};
            copyRecord();
            break;
        case kSetWindowOrg:
        case kOffsetWindowOrg:
            if (m_words < 2)
                break;
            if (function == kSetWindowOrg) {
                m_dc.originY = qint16(param(0));
                m_dc.originX = qint16(param(1));
            } else {
                m_dc.originY = qint16(m_dc.originY + qint16(param(0)));
                m_dc.originX = qint16(m_dc.originX + qint16(param(1)));
            }
            put(kSetWindowOrg, {quint16(m_dc.originY), quint16(m_dc.originX)});
            break;
        case kSetMapMode:
            if (first && m_words >= 1)
                layout.mapMode = param(0);
            break;
        case kSetWindowExt:
        case kSetViewportExt:
            if (first && m_words >= 2)
                (function == kSetWindowExt ? layout.windowExtent : layout.viewportExtent) =
                    QPoint(qint16(param(1)), qint16(param(0)));
            break;
        case kScaleWindowExt:
        case kScaleViewportExt:
            if (first && m_words >= 4 && qint16(param(0)) && qint16(param(2))) {
                QPoint& extent =
                    function == kScaleWindowExt ? layout.windowExtent : layout.viewportExtent;
                extent = QPoint(int(qint64(extent.x()) * qint16(param(3)) / qint16(param(2))),
                                int(qint64(extent.y()) * qint16(param(1)) / qint16(param(0))));
            }
            break;
        case kSetViewportOrg:
        case kOffsetViewportOrg:
            break; // the picture is mapped from its window alone
        case kPolyPolygon:
            polyPolygon();
            break;
        case kStretchDib:
            if (countBitmap(11))
                copyRecord();
            break;
        case kSetDibToDev:
            if (countBitmap(9))
                copyRecord();
            break;
        case kDibStretchBlt:
        case kDibBitBlt: {
            const int fixed = function == kDibStretchBlt ? 10 : 8;
            if (m_words <= fixed + 1 || countBitmap(fixed))
                copyRecord();
            break;
        }
        default:
            copyRecord();
            break;
        }
    }
    m_result.layout = layout;
    return std::move(m_result);
}

} // namespace

PreparedWmf prepareWmf(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    WmfLayout layout;
    qsizetype at = 0;
    if (data.size() >= 22 && qFromLittleEndian<quint32>(bytes) == kPlaceableKey) {
        layout.placeable = true;
        const int left = qFromLittleEndian<qint16>(bytes + 6);
        const int top = qFromLittleEndian<qint16>(bytes + 8);
        const int right = qFromLittleEndian<qint16>(bytes + 10);
        const int bottom = qFromLittleEndian<qint16>(bytes + 12);
        layout.frame = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                             QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
        layout.unitsPerInch = qFromLittleEndian<quint16>(bytes + 14);
        at = 22;
    }
    if (data.size() - at < 18)
        throw Error(QStringLiteral("The file is not a readable WMF picture."));
    const int objects = qFromLittleEndian<quint16>(bytes + at + 10);
    Walk walk(data, at + 18, objects);
    PreparedWmf prepared = walk.run(layout);

    // libwmf is given a placeable header of 72 units an inch, which it plays at one point a
    // unit: its device units are then the file's logical units.
    QByteArray header(22 + 18, '\0');
    char* h = header.data();
    qToLittleEndian<quint32>(kPlaceableKey, h);
    const QRect frame = layout.placeable ? layout.frame : QRect(0, 0, 1, 1);
    qToLittleEndian<qint16>(qint16(frame.left()), h + 6);
    qToLittleEndian<qint16>(qint16(frame.top()), h + 8);
    qToLittleEndian<qint16>(qint16(frame.right() + 1), h + 10);
    qToLittleEndian<qint16>(qint16(frame.bottom() + 1), h + 12);
    qToLittleEndian<quint16>(72, h + 14);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(h + 2 * i);
    qToLittleEndian<quint16>(checksum, h + 20);
    // The standard header after it: records in a file, 9 header words, version 3.
    char* s = h + 22;
    qToLittleEndian<quint16>(1, s);
    qToLittleEndian<quint16>(9, s + 2);
    qToLittleEndian<quint16>(0x0300, s + 4);
    qToLittleEndian<quint32>(quint32(9 + walk.outputWords()), s + 6);
    qToLittleEndian<quint16>(quint16(walk.slotCount()), s + 10);
    qToLittleEndian<quint32>(walk.maxRecordWords(), s + 12);
    prepared.data = header + walk.output();
    return prepared;
}

} // namespace tessaroo
