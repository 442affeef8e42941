// SPDX-License-Identifier: GPL-3.0-or-later
// Files as an attacker makes them: JPEGs of a few hundred bytes claiming a huge picture or a
// thousand empty scans, PNG, TIFF and WebP headers claiming one, and pipes where a picture is
// expected.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <atomic>
#include <thread>
#include <vector>

namespace tessaroo::test {

// A progressive JPEG made by libjpeg for a 16 x 16 picture whose frame header then claims
// width x height (at most 65535 each). Its scans hold the data of 16 x 16 pixels only: libjpeg
// warns and fills every other block with zeros, going over all of them in each scan.
QByteArray progressiveClaiming(int width, int height, bool grey = false);

// The same file with the header of its last scan (luma refinement, or the grey channel's)
// repeated until the file has `scans` scans, each without data, then the end marker.
QByteArray withEmptyScans(const QByteArray& progressive, int scans);

// A PNG file whose header claims width x height (its checksum made right), patched from a
// file another program wrote, its small picture data left as it was.
QByteArray pngClaiming(const QByteArray& png, quint32 width, quint32 height);

// A grey, uncompressed TIFF of a few hundred bytes claiming width x height, its one strip
// holding a few bytes only.
QByteArray tiffClaiming(quint32 width, quint32 height);

// A lossless WebP file (VP8L) whose header claims width x height (1 to 16384 each), patched
// from a file another program wrote.
QByteArray webpClaiming(const QByteArray& webp, int width, int height);

// The PNG with `chunks` compressed text chunks (zTXt) put before its end chunk, each holding
// `textBytes` bytes once inflated: 50 of 7.9 MB each fit in 386 KB.
QByteArray pngWithTextChunks(const QByteArray& png, int chunks, int textBytes);

// An animated WebP whose canvas claims width x height (1 to 16777216 each) while its one frame
// is the small lossless picture of the given still WebP (a file another program wrote): a
// reader that makes the canvas first takes its memory for a few bytes of file.
QByteArray animatedWebpClaiming(const QByteArray& stillWebp, int width, int height);

// An EMF of width × height pixels at 96 dots per inch, one logical unit a pixel, written
// record by record.
class EmfRecordWriter
{
public:
    void record(quint32 type, const std::vector<qint32>& words, QByteArray tail = {});
    void rectangle(const QRect& box);
    void ellipse(const QRect& box);
    // CreateBrushIndirect of a solid colour as handle, selected.
    void solidBrush(quint32 handle, QRgb color);
    // ExtSelectClipRgn of the rectangles, combined by mode (1 and ... 5 copy).
    void clipRegion(const std::vector<QRect>& rects, int mode);
    // A record of points after its bounds and count: Polygon16 (86) and the like with 16-bit
    // points (small), PolyBezier (2), PolylineTo (6) and the like with 32-bit ones.
    void points(quint32 type, const std::vector<QPoint>& points, bool small);
    QByteArray finish(int width = 200, int height = 100);

private:
    QByteArray m_records;
    int m_count = 1;
};

// Metafiles as an attacker makes them for the players: each small for what it asks of them.
// Every one of them is either refused with a message or drawn within a bound of time and
// memory, at print size too.
struct CraftedMetafile
{
    const char* name; // a file name, its extension the kind
    QByteArray bytes;
};

// The lot, at the sizes the attacks used: a clip region of 2,500 rectangles kept through
// 9,000 saved and restored states around a rectangle each; 3,000 ExcludeClipRect records
// (and 2,000 with a drawing after each); 50 regions of 8,000 rectangles combined by XOR; a
// clipping path of 20,000 points; a region of 100,000 rectangles; 200 fills with a pattern
// brush; a WMF pattern of an RLE bitmap claiming 16 megapixels; 300,000 path points; large
// Béziers; 1 million rectangles; 100,000 EMF and 30,000 WMF texts; 20,000 different unknown
// font names in either kind; a WMF bitmap claiming 10,000 × 10,000 pixels with 4 bytes of
// them, alone and between a red rectangle and a green ellipse.
std::vector<CraftedMetafile> craftedMetafiles();

// A WMF of a red rectangle on the left, a bitmap claiming width × height pixels with only 4
// bytes of them, and a green ellipse on the right (200 × 100 pixels at 96 dots per inch).
QByteArray wmfWithShortBitmapBetween(int width, int height);

// An EMF of a red rectangle on the left, an uncompressed 24-bit bitmap of width × height
// pixels (all of its rows present) and a green ellipse on the right, 200 × 100 pixels.
QByteArray emfWithBitmapBetween(int width, int height);

// The processor time the calling thread has used, in seconds, its page faults included: a
// bound on work that a busy machine does not stretch the way it stretches wall time.
double threadCpuSeconds();

// The file with comment segments added after its start marker until it has at least `bytes`
// bytes: long enough, for the decoder's check of the data's length, for any picture.
QByteArray paddedTo(const QByteArray& jpeg, qint64 bytes);

// A FIFO at path, made on construction. Should a reader still wait on it after a few
// seconds (a program that opens it blindly waits forever for a writer), the FIFO is opened
// for writing and closed, so that the reader sees an empty file and the test goes on to fail
// instead of hanging.
class FifoWithWatchdog
{
public:
    explicit FifoWithWatchdog(const QString& path);
    ~FifoWithWatchdog();
    FifoWithWatchdog(const FifoWithWatchdog&) = delete;
    FifoWithWatchdog& operator=(const FifoWithWatchdog&) = delete;
    bool made() const { return m_made; }

private:
    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

} // namespace tessaroo::test
