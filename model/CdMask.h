// SPDX-License-Identifier: GPL-3.0-or-later
// The CD mask and the overlay that cuts a picture to the shape of a CD.
#pragma once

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

} // namespace tessaroo
