// SPDX-License-Identifier: GPL-3.0-or-later
// The largest picture the program agrees to decode, checked from a file's header before any
// pixel memory is taken.
#pragma once

#include <QSize>
#include <QtGlobal>

namespace tessaroo {

// Pictures are held as 32-bit pixels: 120 million pixels are 480 MB, beyond any camera or
// scanner a label is made from, and still within what a desktop can hold. The side limit is
// that of Qt's raster painter, which cannot draw beyond 32767 pixels.
constexpr qint64 kDefaultMaxPicturePixels = 120'000'000;
constexpr int kMaxPictureSide = 32767;

// The pixel limit in force. The fuzz targets lower it so that each input decodes quickly.
qint64 maxPicturePixels();
void setMaxPicturePixels(qint64 pixels);

// Throws Error with a message for the user when a header claims a picture that is empty or
// larger than the limits above.
void checkPictureSize(qint64 width, qint64 height);
inline void checkPictureSize(QSize size)
{
    checkPictureSize(size.width(), size.height());
}

} // namespace tessaroo
