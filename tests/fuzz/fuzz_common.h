// SPDX-License-Identifier: GPL-3.0-or-later
// What every picture fuzz target shares: an offscreen QGuiApplication (fonts for metafile text
// and SVG), a low picture limit so that each input decodes in milliseconds, and one decode
// followed by a draw of whatever was read (a metafile at print size).
#pragma once

#include "formats/Error.h"
#include "formats/Picture.h"
#include "formats/PictureLimits.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

// Font caches that fontconfig keeps for the whole run are not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace tessaroo::fuzz {

inline int initialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    setMaxPicturePixels(4'000'000);
    return 0;
}

inline void decodeAndDraw(PictureFormat format, const uint8_t* data, size_t size)
{
    try {
        const Picture picture =
            decodePicture(format, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        // A metafile is drawn at the size a CD prints at 300 dpi, where a crafted file's
        // clipping, paths and text cost what they cost on paper.
        const int side = picture.kind() == Picture::Kind::Metafile ? 1417 : 40;
        QImage canvas(side, side * 3 / 4, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        picture.draw(painter, QRectF(canvas.rect()));
    } catch (const Error&) {
        // a refused picture is the expected outcome for most inputs
    }
}

} // namespace tessaroo::fuzz
