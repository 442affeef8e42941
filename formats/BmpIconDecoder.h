// SPDX-License-Identifier: GPL-3.0-or-later
// BMP and icon pictures, decoded by Qt's own readers with the format forced.
#pragma once

#include <QByteArray>
#include <QImage>

namespace tessaroo {

// Every BMP variant in use (1 to 32 bits a pixel, RLE, bit fields, top-down, OS/2 headers).
// Throws Error when the data is no BMP, is damaged or claims a picture beyond the limits.
QImage decodeBmp(const QByteArray& data);

// The largest image of an icon file. Throws Error as decodeBmp does.
QImage decodeIcon(const QByteArray& data);

} // namespace tessaroo
