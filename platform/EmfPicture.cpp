// SPDX-License-Identifier: GPL-3.0-or-later
// An enhanced metafile turned into SVG by libemf2svg and drawn by QtSvg.
#include "platform/EmfPicture.h"

#include "platform/Error.h"
#include "platform/PictureLimits.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdlib>

extern "C" {
#include <emf2svg.h>
}

namespace tessaroo {

namespace {

constexpr quint32 kEmrHeader = 1;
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
    SvgText svg;
    QByteArray input = data; // the converter takes writable memory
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
