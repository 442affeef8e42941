// SPDX-License-Identifier: GPL-3.0-or-later
// Windows bitmaps for the text editor: reading a slot's picture as one, and saving the view.
#pragma once

#include "formats/Picture.h"

#include <QImage>
#include <QString>

namespace tessaroo {

// The pixels of a slot's picture when it is a Windows bitmap. Throws Error for an empty slot,
// an icon, a metafile or a JPEG picture: text and the CD shape are drawn on bitmaps only.
QImage bitmapPixels(const Picture& picture);

// Reads a picture file that must be a Windows bitmap. Throws Error when the file cannot be
// read or is a picture of another kind.
QImage loadBitmapFile(const QString& path);

// The picture smoothly scaled over the whole of a bitmap of the given size.
QImage viewBitmap(const QImage& picture, QSize size);

// Writes the picture as a 24 bits per pixel Windows bitmap file, replacing any file of that
// name through a temporary file (AtomicFile), so a failed write leaves any earlier file whole.
// Throws Error naming the path and the reason when it cannot be written.
void writeBmpFile(const QString& path, const QImage& picture);

} // namespace tessaroo
