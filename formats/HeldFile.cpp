// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files kept open and read again, each block checked against what was read first.
#include "formats/HeldFile.h"

#include "formats/Error.h"
#include "formats/PictureFile.h"

#include <algorithm>
#include <libdeflate.h>
#include <memory>

namespace tessaroo {

namespace {

quint32 checksum(const char* data, qint64 length)
{
    // A plain CRC-32 seeded with 0; take() continues it across calls within one block.
    return quint32(libdeflate_crc32(0, data, size_t(length)));
}

// Pieces of the reading that finishes the first: small beside a file.
constexpr qint64 kPieceBytes = 1024 * 1024;

} // namespace

HeldFile::HeldFile(std::unique_ptr<PictureFile> file) : m_file(std::move(file)) {}

// Splits the incoming bytes at block boundaries. The CRC continues from m_running inside a block,
// restarts from 0 at each block start, and is stored when a block completes. With 64 KiB blocks,
// 100 KiB in one call stores one checksum and leaves 36 KiB running.
void HeldFile::take(const char* data, qint64 length)
{
    while (length > 0) {
        const qint64 inBlock = m_size % kBlockBytes;
        const qint64 n = std::min(length, kBlockBytes - inBlock);
        m_running = quint32(libdeflate_crc32(inBlock == 0 ? 0 : m_running, data, size_t(n)));
        m_size += n;
        data += n;
        length -= n;
        if (m_size % kBlockBytes == 0)
            m_blockChecksums.push_back(m_running);
    }
}

qint64 HeldFile::readOnce(char* data, qint64 maxBytes)
{
    qint64 filled = 0;
    // A short read does not end the loop; only a read of 0 does. This keeps the checksums in step
    // with the bytes handed out.
    while (filled < maxBytes) {
        const qint64 got = m_file->read(data + filled, maxBytes - filled);
        if (got == 0)
            break;
        filled += got;
    }
    take(data, filled);
    return filled;
}

void HeldFile::finishReading()
{
    std::vector<char> piece(static_cast<size_t>(kPieceBytes));
    while (readOnce(piece.data(), kPieceBytes) > 0) {
    }
    // A last, partial block is stored here, so there is one checksum for each block.
    if (m_size % kBlockBytes != 0)
        m_blockChecksums.push_back(m_running);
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
    // The range is cut at the size found when loading. An offset below 0 or at or past that size
    // returns 0.
    const qint64 end = std::min(m_size, offset + length);
    if (offset < 0 || offset >= end)
        return 0;
    // Whole blocks are read and checked; the part asked for is copied out of them.
    const qint64 first = offset / kBlockBytes;
    // These are the first and last blocks touched. With 65,536-byte blocks, offset 70,000 and
    // length 100,000 touch blocks 1 and 2.
    const qint64 last = (end - 1) / kBlockBytes;
    std::vector<char> block(static_cast<size_t>(kBlockBytes));
    for (qint64 b = first; b <= last; ++b) {
        const qint64 blockStart = b * kBlockBytes;
        // Only the final block can be shorter than kBlockBytes.
        const qint64 blockLength = std::min(kBlockBytes, m_size - blockStart);
        const qint64 from = std::max(offset, blockStart);
        const qint64 to = std::min(end, blockStart + blockLength);
        // A block wanted whole is read straight into place.
        char* target = from == blockStart && to == blockStart + blockLength
                           ? data + (blockStart - offset)
                           : block.data();
        // The whole block is always read, because its checksum covers all of it. A short read or a
        // mismatch means the file has changed.
        if (m_file->readAt(blockStart, target, blockLength) != blockLength ||
            checksum(target, blockLength) != m_blockChecksums[size_t(b)])
            throw Error(changedMessage());
        // Partly wanted blocks go through the scratch buffer and only the requested slice is
        // copied out.
        if (target == block.data())
            std::copy(block.data() + (from - blockStart), block.data() + (to - blockStart),
                      data + (from - offset));
    }
    return end - offset;
}

std::function<qint64(char*, qint64)> HeldFile::reader() const
{
    struct Ahead
    {
        std::vector<char> bytes;
        qint64 start = 0; // where bytes begin in the file
        qint64 used = 0;  // of bytes, handed out
    };
    // The state is shared so that copies of the returned function advance one position together.
    // The lambda captures this, so the HeldFile must outlive the reader.
    auto ahead = std::make_shared<Ahead>();
    return [this, ahead](char* data, qint64 maxBytes) -> qint64 {
        qint64 done = 0;
        while (done < maxBytes) {
            // When a piece is used up, the next piece starts right after it. An empty read means
            // the end of the loaded size.
            if (ahead->used == qint64(ahead->bytes.size())) {
                const qint64 next = ahead->start + qint64(ahead->bytes.size());
                ahead->bytes.resize(static_cast<size_t>(kPieceBytes));
                const qint64 got = read(next, kPieceBytes, ahead->bytes.data());
                ahead->bytes.resize(size_t(got));
                ahead->start = next;
                ahead->used = 0;
                if (got == 0)
                    break;
            }
            const qint64 n = std::min(maxBytes - done, qint64(ahead->bytes.size()) - ahead->used);
            std::copy_n(ahead->bytes.data() + ahead->used, n, data + done);
            ahead->used += n;
            done += n;
        }
        return done;
    };
}

} // namespace tessaroo
