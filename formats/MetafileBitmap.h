// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmaps metafiles embed: a device-independent bitmap (a BMP file without its file
// header) decoded within the program's picture limits.
#pragma once

#include <QImage>

namespace tessaroo {

// The header's width and height, or false when the bytes start with no known header.
bool dibSize(const uchar* dib, qint64 length, qint64& width, qint64& height);

// False when an uncompressed bitmap's rows need more than the bitsLength bytes it has:
// Windows draws no such bitmap, and a decoder would take the memory of the whole claimed
// picture for a few bytes. Compressed bitmaps fit whatever their length.
bool dibPixelsFit(const uchar* info, qint64 infoLength, qint64 bitsLength);
// The same for a bitmap whose pixels follow its header and colours (length bytes in all).
bool dibPixelsFit(const uchar* dib, qint64 length);

// The bitmap's pixels; a null image when it is damaged, short of its rows or beyond the
// picture limits (checked from its header before any pixel memory is taken).
QImage decodeDib(const uchar* dib, qint64 length);

// The same, its info (header and colours) and its pixels held apart, as EMF records hold them.
QImage decodeDib(const uchar* info, qint64 infoLength, const uchar* bits, qint64 bitsLength);

} // namespace tessaroo
