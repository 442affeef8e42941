// SPDX-License-Identifier: GPL-3.0-or-later
// The CD mask and the overlay that cuts a picture to the shape of a CD.
#pragma once

#include "formats/Picture.h"

#include <QImage>

namespace tessaroo {

// The built-in mask: 450 x 450, an 8-bit palette picture of two colours. A black disc touching
// all four edges is the part of a picture that stays visible; the centre hole (121 pixels
// across) and the four corners are white.
QImage cdMask();

// The picture with the mask stretched over the whole of it (nearest pixel, so the mask stays
// two-coloured): every pixel under white becomes white, every pixel under black is kept. On a
// picture that is not square the disc and the hole become ellipses. Applying it twice changes
// nothing more. The result is a 32-bit picture.
QImage withCdMask(const QImage& picture, const QImage& mask);

// The same for a picture of any raster kind, made at the scale each use needs: its views from
// the picture's copy of the view's size (a picture held as its file is not decoded for them),
// its full size (Picture::image, Picture::rows) only where it is drawn so, which throw Error
// as the picture's own do.
Picture withCdMask(const Picture& picture, const QImage& mask);

} // namespace tessaroo
