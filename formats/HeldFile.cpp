// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files kept open and read again, each block checked against what was read first.
#include "formats/HeldFile.h"

#include "formats/Error.h"
#include "formats/PictureFile.h"

#include <algorithm>
#include <libdeflate.h>

namespace tessaroo {

namespace {

// Pieces of the first read: a multiple of the block size, small beside the file.
constexpr qint64 kPieceBytes = 16 * 64 * 1024;

quint32 checksum(const char* data, qint64 length)
{
    return quint32(libdeflate_crc32(0, data, size_t(length)));
}

} // namespace

HeldFile::HeldFile(std::unique_ptr<PictureFile> file,
                   const std::function<void(qint64, QByteArrayView)>& seen)
    : m_file(std::move(file))
{
    std::vector<char> piece(static_cast<size_t>(kPieceBytes));
    qint64 offset = 0;
    for (;;) {
        // Whole pieces, so that each block is checked whole; only the last may be shorter.
        qint64 filled = 0;
        while (filled < kPieceBytes) {
            const qint64 got = m_file->read(piece.data() + filled, kPieceBytes - filled);
            if (got == 0)
                break;
            filled += got;
        }
        if (filled == 0)
            break;
        for (qint64 at = 0; at < filled; at += kBlockBytes)
            m_blockChecksums.push_back(
                checksum(piece.data() + at, std::min(kBlockBytes, filled - at)));
        seen(offset, QByteArrayView(piece.data(), filled));
        offset += filled;
        if (filled < kPieceBytes)
            break;
    }
    m_size = offset;
    // The file may grow while it is read; it is refused rather than cut at the limit.
    if (m_size > maxPictureFileBytes())
        throw Error(QStringLiteral("The file \"%1\" is too large for a picture (more than %2 "
                                   "bytes).")
                        .arg(path())
                        .arg(maxPictureFileBytes()));
}

HeldFile::~HeldFile() = default;

const QString& HeldFile::path() const
{
    return m_file->path();
}

QString HeldFile::changedMessage() const
{
    return QStringLiteral("The picture \"%1\" was changed after it was loaded: it is no longer "
                          "the picture shown. Load it again.")
        .arg(path());
}

qint64 HeldFile::read(qint64 offset, qint64 length, char* data) const
{
    const qint64 end = std::min(m_size, offset + length);
    if (offset < 0 || offset >= end)
        return 0;
    // Whole blocks are read and checked; the part asked for is copied out of them.
    const qint64 first = offset / kBlockBytes;
    const qint64 last = (end - 1) / kBlockBytes;
    std::vector<char> block(static_cast<size_t>(kBlockBytes));
    for (qint64 b = first; b <= last; ++b) {
        const qint64 blockStart = b * kBlockBytes;
        const qint64 blockLength = std::min(kBlockBytes, m_size - blockStart);
        const qint64 from = std::max(offset, blockStart);
        const qint64 to = std::min(end, blockStart + blockLength);
        // A block wanted whole is read straight into place.
        char* target = from == blockStart && to == blockStart + blockLength
                           ? data + (blockStart - offset)
                           : block.data();
        if (m_file->readAt(blockStart, target, blockLength) != blockLength ||
            checksum(target, blockLength) != m_blockChecksums[size_t(b)])
            throw Error(changedMessage());
        if (target == block.data())
            std::copy(block.data() + (from - blockStart), block.data() + (to - blockStart),
                      data + (from - offset));
    }
    return end - offset;
}

} // namespace tessaroo
