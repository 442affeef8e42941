// SPDX-License-Identifier: GPL-3.0-or-later
// An enhanced metafile turned into SVG by libemf2svg and drawn by QtSvg.
#include "formats/EmfPicture.h"

#include "formats/Error.h"
#include "formats/PictureLimits.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdlib>
#include <optional>

extern "C" {
#include <emf2svg.h>
#include <uemf_safe.h>
}

namespace tessaroo {

namespace {

constexpr quint32 kEmrHeader = 1;
constexpr quint32 kEmrEof = 14;
constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"
constexpr int kMinHeaderSize = 88;

Error notEmf()
{
    return Error(QStringLiteral("The file is not a readable EMF picture."));
}

// The SVG text made by libemf2svg, freed with the C allocator it came from.
struct SvgText
{
    char* text = nullptr;
    size_t length = 0;
    ~SvgText() { std::free(text); }
};

// libemf2svg trusts every count and offset inside the records. Each record is checked first
// with libUEMF's record checks (the library libemf2svg itself reads records with), and the
// walk must reach the end-of-file record inside the data. Returns the bytes up to that record,
// or nothing for a damaged file.
std::optional<qsizetype> soundLength(const QByteArray& data)
{
    const char* bytes = data.constData();
    qsizetype at = 0;
    while (data.size() - at >= 8) {
        const quint32 type = qFromLittleEndian<quint32>(bytes + at);
        const quint32 size = qFromLittleEndian<quint32>(bytes + at + 4);
        if (size < 8 || size % 4 != 0 || size > quint64(data.size() - at) ||
            !U_emf_record_safe(bytes + at))
            return std::nullopt;
        at += size;
        if (type == kEmrEof)
            return at;
    }
    return std::nullopt;
}

} // namespace

EmfPicture::EmfPicture() = default;
EmfPicture::~EmfPicture() = default;

std::shared_ptr<const EmfPicture> EmfPicture::fromData(const QByteArray& data)
{
    // The header record: type 1, its size, the bounds in device pixels, the frame, the
    // signature. Checked here so that a file of another kind never reaches the converter.
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    if (data.size() < kMinHeaderSize || qFromLittleEndian<quint32>(bytes) != kEmrHeader ||
        qFromLittleEndian<quint32>(bytes + 40) != kEmfSignature)
        throw notEmf();
    const qint64 headerSize = qFromLittleEndian<quint32>(bytes + 4);
    if (headerSize < kMinHeaderSize || headerSize > data.size())
        throw notEmf();
    const qint64 left = qFromLittleEndian<qint32>(bytes + 8);
    const qint64 top = qFromLittleEndian<qint32>(bytes + 12);
    const qint64 right = qFromLittleEndian<qint32>(bytes + 16);
    const qint64 bottom = qFromLittleEndian<qint32>(bytes + 20);
    checkPictureSize(right - left + 1, bottom - top + 1);

    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.svgDelimiter = true;
    options.emfplus = true;
    const std::optional<qsizetype> length = soundLength(data);
    if (!length)
        throw notEmf();
    SvgText svg;
    QByteArray input = data.left(*length); // the converter takes writable memory
    // The header's description text and pixel format are of no use for drawing, and libemf2svg
    // reads them unchecked (it scans for the end of a description of length 0): both are
    // removed from the copy it gets.
    char* header = input.data();
    qToLittleEndian<quint32>(0, header + 60); // nDescription
    qToLittleEndian<quint32>(0, header + 64); // offDescription
    if (headerSize >= 100) {
        qToLittleEndian<quint32>(0, header + 88); // cbPixelFormat
        qToLittleEndian<quint32>(0, header + 92); // offPixelFormat
    }
    if (emf2svg(input.data(), size_t(input.size()), &svg.text, &svg.length, &options) != 1 ||
        !svg.text)
        throw notEmf();

    std::shared_ptr<EmfPicture> picture(new EmfPicture);
    picture->m_svg = std::make_unique<QSvgRenderer>(QByteArray(svg.text, qsizetype(svg.length)));
    if (!picture->m_svg->isValid())
        throw notEmf();
    picture->m_size = picture->m_svg->defaultSize();
    if (picture->m_size.isEmpty())
        picture->m_size = QSize(int(right - left + 1), int(bottom - top + 1));
    return picture;
}

void EmfPicture::render(QPainter& painter, const QRectF& target) const
{
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    m_svg->render(&painter, target);
    painter.restore();
}

} // namespace tessaroo
