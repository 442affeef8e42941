// SPDX-License-Identifier: GPL-3.0-or-later
// What a JPEG file says about its picture beyond the pixels: the orientation a camera wrote
// into its Exif data and the colour profile an editor embedded, read as libjpeg parses the
// header, within a bounded memory.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <vector>

struct jpeg_decompress_struct;

namespace tessaroo {

class JpegMarkers
{
public:
    // The readers of an APP1 and an APP2 marker, for libjpeg's marker processors (which the
    // decoder installs): each reads the marker's length and content from the source, keeping
    // the first Exif block's orientation and the pieces of an ICC profile.
    void readApp1(jpeg_decompress_struct* cinfo);
    void readApp2(jpeg_decompress_struct* cinfo);
    // Forgets what an earlier header said.
    void clear();

    // The Exif orientation, 1 to 8 (1, upright, when the file has none or a value out of
    // range).
    int orientation() const { return m_orientation; }
    // The embedded ICC profile, empty when there is none or its pieces do not fit together.
    QByteArray iccProfile() const;

private:
    int m_orientation = 1;
    bool m_sawExif = false;
    int m_iccPieces = 0; // as every piece of the profile claims, 0 before the first
    bool m_iccBroken = false;
    std::vector<QByteArray> m_icc;
    std::vector<bool> m_iccRead;
};

// Whether an Exif orientation turns the picture a quarter, so that its sides swap.
constexpr bool swapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// Where the pixels of the picture as it is to be seen lie in the pixels as stored, for an Exif
// orientation (1 keeps it as it is, 2 mirrors it, 3 turns it half round, 4 flips it, 5 mirrors
// it over its diagonal, 6 turns it a quarter clockwise, 7 mirrors it over its other diagonal,
// 8 turns it a quarter anticlockwise): the upright pixel (x, y) is the stored pixel
// origin + x * alongRow + y * alongColumn.
struct UprightMap
{
    UprightMap(int orientation, QSize stored);
    QSize upright;
    QPoint origin, alongRow, alongColumn;
};

// The picture as it is to be seen, from its pixels as stored (QImage::Format_RGB32) and its
// Exif orientation.
QImage uprightImage(QImage stored, int orientation);

} // namespace tessaroo
