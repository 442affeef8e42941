// SPDX-License-Identifier: GPL-3.0-or-later
// PNG, TIFF and WebP pictures, decoded by Qt's image readers and laid over white.
#pragma once

#include <QByteArray>
#include <QImage>

namespace tessaroo {

// The picture kinds read through Qt's readers. TIFF and WebP come from Qt's image format
// plugins (Debian's qt6-image-formats-plugins).
enum class QtRasterKind { Png, Tiff, Webp };

// The first picture of the file (a TIFF's first page, an animated WebP's first frame), turned
// as its orientation tag says, with every transparent part laid over white: the result is an
// opaque QImage::Format_RGB32, a bitmap like a BMP file's. Throws Error with a message for the
// user when the data is not of that kind, is damaged, claims a picture beyond the limits of
// PictureLimits.h (checked from the header before any pixel memory is taken), or when the
// reader for the kind is not installed.
QImage decodeQtRaster(QtRasterKind kind, const QByteArray& data);

// The picture with every transparent part laid over white, as an opaque
// QImage::Format_RGB32: what decodeQtRaster does to what Qt's reader gives.
QImage overWhite(QImage image);

} // namespace tessaroo
