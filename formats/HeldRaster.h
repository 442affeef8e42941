// SPDX-License-Identifier: GPL-3.0-or-later
// A raster picture held as its file: the copy its views are made from, and its full-size rows
// decoded from the file again where they are used.
#pragma once

#include "formats/Picture.h"

#include <QSize>
#include <functional>
#include <memory>

namespace tessaroo {

class HeldFile;

// A held picture keeps a copy of every n-th pixel of every n-th row, n the largest whole
// number on each side that leaves at least this many: it covers every view of the program at
// twice its size (the page preview's screen copy of 480 x 480 and the text editor's view of
// 505 x 409 included), so that no view reads the file again.
inline constexpr QSize kKeptCover{1024, 1024};

// Which pixels the kept copy of a picture of the given size takes: every stepX-th pixel of
// every stepY-th row, from the middle of each step.
struct Thinning
{
    explicit Thinning(QSize picture);
    int stepX = 1;
    int stepY = 1;
    QSize kept;
    int sourceX(int x) const { return stepX / 2 + x * stepX; }
    int sourceY(int y) const { return stepY / 2 + y * stepY; }
    // False when the copy would be the picture itself: such a picture is held decoded.
    bool thins() const { return stepX > 1 || stepY > 1; }
};

// The kept copy made from the picture's bands as they are decoded, top to bottom.
class KeptCopyMaker
{
public:
    explicit KeptCopyMaker(QSize picture);
    // The next band of the picture's rows; each the format of the first.
    void take(const QImage& band);
    QImage finish() { return std::move(m_kept); }

private:
    Thinning m_thinning;
    QImage m_kept;
    int m_next = 0; // the picture's row that the band taken next starts with
};

// The picture of a held file. rows() reads the file again through the reader, which gets the
// file and reads it from the start; full() puts those rows together. Both throw Error once the
// file no longer holds the picture loaded, and covering() then gives the kept copy.
class HeldRaster final : public ScaledRaster, public std::enable_shared_from_this<HeldRaster>
{
public:
    using Reader = std::function<std::unique_ptr<RasterRows>(const HeldFile& file)>;

    HeldRaster(std::unique_ptr<HeldFile> file, QSize size, QImage kept, Reader reader);
    ~HeldRaster() override;

    QSize size() const override { return m_size; }
    QImage covering(QSize cover) const override;
    std::unique_ptr<RasterRows> rows() const override;
    QImage full() const override;

private:
    std::unique_ptr<HeldFile> m_file;
    QSize m_size;
    QImage m_kept;
    Reader m_reader;
};

} // namespace tessaroo
