// SPDX-License-Identifier: GPL-3.0-or-later
// Windows bitmaps for the text editor: reading a slot's picture as one, and saving the view.
#pragma once

#include "formats/Picture.h"

#include <QImage>
#include <QString>

namespace tessaroo {

// A slot's picture when it is a Windows bitmap, as it is held (not decoded). Throws Error for
// an empty slot, an icon, a metafile or a JPEG picture: text and the CD shape are drawn on
// bitmaps only.
const Picture& bitmapPicture(const Picture& picture);
// Its pixels, decoded whole. Throws Error as bitmapPicture does.
QImage bitmapPixels(const Picture& picture);

// Reads a picture file that must be a Windows bitmap; a large one is held as its file (see
// loadPicture). Throws Error when the file cannot be read or is a picture of another kind.
Picture loadBitmapPicture(const QString& path);
// The same, decoded whole.
QImage loadBitmapFile(const QString& path);

// The picture smoothly scaled over the whole of a bitmap of the given size, as a view of that
// size shows it.
QImage viewBitmap(const Picture& picture, QSize size);

// Writes the picture as a 24 bits per pixel Windows bitmap file, replacing any file of that
// name through a temporary file (AtomicFile), so a failed write leaves any earlier file whole.
// Throws Error naming the path and the reason when it cannot be written.
void writeBmpFile(const QString& path, const QImage& picture);

} // namespace tessaroo
