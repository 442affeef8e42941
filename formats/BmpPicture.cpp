// SPDX-License-Identifier: GPL-3.0-or-later
// BMP files loaded into a slot, large uncompressed ones held as their file.
#include "formats/BmpPicture.h"

#include "formats/BmpDecoder.h"
#include "formats/Error.h"
#include "formats/HeldFile.h"
#include "formats/HeldRaster.h"
#include "formats/PictureFile.h"

#include <QByteArray>
#include <algorithm>
#include <optional>
#include <vector>

namespace tessaroo {

namespace {

// Pieces of the first reading of a file.
constexpr qint64 kPieceBytes = 1024 * 1024;

QImage newImage(QSize size, const BmpDecoder& decoder)
{
    QImage image(size, decoder.format());
    if (image.isNull())
        throw Error(QStringLiteral("There is not enough memory for a picture of %1 x %2 pixels.")
                        .arg(size.width())
                        .arg(size.height()));
    if (decoder.format() == QImage::Format_Indexed8)
        image.setColorTable(decoder.colorTable());
    return image;
}

// Builds the kept copy from the pieces of the file as they are read, straight from the bytes of
// the rows it keeps (the others are not decoded): each is decoded as soon as its bytes are all
// there.
class BmpKeptCopyMaker
{
public:
    BmpKeptCopyMaker(const BmpDecoder& decoder, const Thinning& thinning)
        : m_decoder(decoder), m_thinning(thinning), m_kept(newImage(thinning.kept, decoder)),
          m_row(size_t(decoder.rowStride()))
    {
        for (int y = 0; y < thinning.kept.height(); ++y)
            m_rows.push_back({decoder.rowOffset(thinning.sourceY(y)), y});
        std::sort(m_rows.begin(), m_rows.end());
    }

    void take(qint64 offset, QByteArrayView bytes)
    {
        const qint64 end = offset + bytes.size();
        const qint64 stride = m_decoder.rowStride();
        while (m_next < m_rows.size() && m_rows[m_next].first < end) {
            const auto [start, y] = m_rows[m_next];
            const qint64 from = std::max(start, offset);
            const qint64 to = std::min(start + stride, end);
            if (start >= offset && start + stride <= end) {
                decode(y, reinterpret_cast<const uchar*>(bytes.data()) + (start - offset), stride);
            } else {
                // A row across two pieces is put together first.
                std::copy(bytes.data() + (from - offset), bytes.data() + (to - offset),
                          m_row.data() + (from - start));
                m_rowFilled = to - start;
                if (start + stride > end)
                    return;
                decode(y, m_row.data(), stride);
            }
            m_rowFilled = 0;
            ++m_next;
        }
    }

    // The rows the file ends before, or inside: as many pixels as it holds, the rest black.
    QImage finish()
    {
        for (; m_next < m_rows.size(); ++m_next) {
            decode(m_rows[m_next].second, m_row.data(), m_rowFilled);
            m_rowFilled = 0;
        }
        return std::move(m_kept);
    }

private:
    void decode(int y, const uchar* bytes, qint64 present)
    {
        m_decoder.decodeRow(bytes, present, m_kept.scanLine(y), m_thinning.sourceX(0),
                            m_thinning.stepX, m_thinning.kept.width());
    }

    const BmpDecoder& m_decoder;
    Thinning m_thinning;
    QImage m_kept;
    std::vector<std::pair<qint64, int>> m_rows; // each kept row's offset in the file, in order
    size_t m_next = 0;
    std::vector<uchar> m_row;
    qint64 m_rowFilled = 0;
};

// The full-size rows of a held bitmap, a band at a time, read from their place in the file:
// where the file's pixels are bytes of red, green and blue they go as such, which is what a
// page writer takes, the others as the decoder gives them.
class BmpRows final : public RasterRows
{
public:
    BmpRows(const HeldFile& file, std::shared_ptr<const BmpDecoder> decoder)
        : m_file(file), m_decoder(std::move(decoder))
    {
    }

    QImage next(int maxRows) override
    {
        const BmpDecoder& decoder = *m_decoder;
        const int count = std::min(maxRows, decoder.size().height() - m_next);
        if (count <= 0)
            return {};
        QImage band(decoder.size().width(), count,
                    decoder.rgb888Rows() ? QImage::Format_RGB888 : decoder.format());
        if (band.isNull())
            throw Error(QStringLiteral("There is not enough memory to read the picture."));
        if (band.format() == QImage::Format_Indexed8)
            band.setColorTable(decoder.colorTable());
        // The rows lie next to each other in the file, top to bottom or bottom to top.
        const qint64 stride = decoder.rowStride();
        const qint64 start =
            std::min(decoder.rowOffset(m_next), decoder.rowOffset(m_next + count - 1));
        m_bytes.resize(size_t(stride * count));
        const qint64 got =
            m_file.read(start, stride * count, reinterpret_cast<char*>(m_bytes.data()));
        for (int i = 0; i < count; ++i) {
            const qint64 at = decoder.rowOffset(m_next + i) - start;
            const uchar* in = m_bytes.data() + std::min(at, got);
            if (band.format() == QImage::Format_RGB888)
                decoder.decodeRowRgb888(in, got - at, band.scanLine(i));
            else
                decoder.decodeRow(in, got - at, band.scanLine(i), 0, 1, band.width());
        }
        m_next += count;
        return band;
    }

private:
    const HeldFile& m_file;
    std::shared_ptr<const BmpDecoder> m_decoder;
    int m_next = 0;
    std::vector<uchar> m_bytes;
};

} // namespace

Picture loadBmp(std::unique_ptr<PictureFile> file)
{
    const qint64 opened = file->size();
    auto held = std::make_unique<HeldFile>(std::move(file));
    // The first piece holds the headers: they decide whether the picture is held.
    std::vector<char> piece(static_cast<size_t>(kPieceBytes));
    qint64 got = held->readOnce(piece.data(), kPieceBytes);
    const QByteArray head(piece.data(), qsizetype(std::min<qint64>(got, BmpDecoder::kHeaderBytes)));
    // An empty or damaged header is refused now, by the decoder that would read it.
    BmpDecoder decoder(head, opened);
    const Thinning thinning(decoder.size());
    if (!decoder.rowsStandAlone() || !thinning.thins()) {
        QByteArray whole(piece.data(), qsizetype(got));
        while ((got = held->readOnce(piece.data(), kPieceBytes)) > 0)
            whole.append(piece.data(), qsizetype(got));
        held->finishReading();
        return Picture::fromImage(decodeBmp(whole), Picture::Kind::Bitmap);
    }
    BmpKeptCopyMaker kept(decoder, thinning);
    for (qint64 offset = 0; got > 0; offset += got, got = held->readOnce(piece.data(), kPieceBytes))
        kept.take(offset, QByteArrayView(piece.data(), got));
    held->finishReading();
    // Its header was read against the size the file had when opened.
    if (held->size() != opened)
        throw Error(QStringLiteral("The file changed while it was read."));
    QImage copy = kept.finish();
    const QSize size = decoder.size();
    auto shared = std::make_shared<const BmpDecoder>(std::move(decoder));
    auto reader = [shared](const HeldFile& file) -> std::unique_ptr<RasterRows> {
        return std::make_unique<BmpRows>(file, shared);
    };
    return Picture::fromScaled(
        std::make_shared<HeldRaster>(std::move(held), size, std::move(copy), reader),
        Picture::Kind::Bitmap);
}

} // namespace tessaroo
