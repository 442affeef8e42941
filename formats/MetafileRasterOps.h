// SPDX-License-Identifier: GPL-3.0-or-later
// A metafile's fills and strokes drawn with the raster operation the file selects (SetROP2),
// fills as Windows draws them, and the XOR mask trick turned into a clip.
#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <vector>

class QPainter;

namespace tessaroo {

// Windows' binary raster operations (R2_BLACK ... R2_WHITE).
enum RasterOp2 : int {
    kRopBlack = 1,
    kRopNot = 6,
    kRopXorPen = 7,
    kRopNop = 11,
    kRopCopyPen = 13,
    kRopWhite = 16,
};

// The player draws without antialiasing (MetafilePicture::render sets it once), as Windows
// draws a metafile: the bands of a gradient share their edges, and antialiased edges would
// leave light seams between them.
//
// Writers clip a drawing to a shape with three steps: the drawing with R2_XORPEN, the shape
// filled black with R2_COPYPEN, the same drawing again with R2_XORPEN; inside the shape the
// drawing remains, outside the page is as before. XOR has no meaning on paper, so these steps
// are held back until they are seen whole and then drawn as the drawing clipped to the shape.
// Anything else held back is drawn with its own raster operation as a composition mode (which
// only a raster device honours) once it can no longer be such a trick.
class MetafileRasterOps
{
public:
    explicit MetafileRasterOps(QPainter& painter) : m_painter(painter) {}
    ~MetafileRasterOps() { flush(); }
    MetafileRasterOps(const MetafileRasterOps&) = delete;
    MetafileRasterOps& operator=(const MetafileRasterOps&) = delete;

    // path in the painter's coordinates; background fills first (a hatch's opaque background),
    // then fill, then the pen strokes the outline. Qt::NoBrush / Qt::NoPen for none.
    void draw(int rop2, const QPainterPath& path, const QBrush& background, const QBrush& fill,
              const QPen& pen);
    // Draws whatever is held back: called before anything drawn another way (text, bitmaps).
    void flush();

private:
    struct Op
    {
        int rop2;
        QPainterPath path;
        QBrush background, fill;
        QPen pen;
        bool clipped;
        QPainterPath clip; // the painter's clip when the op came, in its coordinates
        bool operator==(const Op& o) const
        {
            return rop2 == o.rop2 && path == o.path && background == o.background &&
                   fill == o.fill && pen == o.pen && clipped == o.clipped && clip == o.clip;
        }
    };
    enum class Stage { None, First, Mask, Second };
    // A gradient has a few hundred bands; beyond this many, steps are no mask trick and are
    // drawn as they come.
    static constexpr size_t kMaxHeld = 20000;

    Op opOf(int rop2, const QPainterPath& path, const QBrush& background, const QBrush& fill,
            const QPen& pen);
    void paint(const Op& op);
    void paintUnder(const Op& op);
    void paintMasked();
    void reset();

    QPainter& m_painter;
    Stage m_stage = Stage::None;
    std::vector<Op> m_first, m_second;
    Op m_mask{};
    QPainterPath m_lastClip; // shared by the held ops that came under the same clip
};

} // namespace tessaroo
