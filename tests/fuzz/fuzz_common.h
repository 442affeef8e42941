// SPDX-License-Identifier: GPL-3.0-or-later
// What every picture fuzz target shares: an offscreen QGuiApplication (fonts for metafile text
// and SVG), a low picture limit so that each input decodes in milliseconds, and one decode
// followed by a draw of whatever was read (a metafile also printed at full size).
#pragma once

#include "formats/Error.h"
#include "formats/Picture.h"
#include "formats/PictureLimits.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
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

// A metafile printed as the print job prints it, where a crafted file's clipping, paths and
// text cost what they cost on paper: a CD of 12 cm on a PDF page at 600 dpi.
inline void printAtFullSize(const Picture& picture)
{
    QByteArray pdf;
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setResolution(600);
    QPainter painter;
    if (painter.begin(&writer))
        picture.draw(painter, QRectF(100, 100, 2835, 2835));
}

inline void decodeAndDraw(PictureFormat format, const uint8_t* data, size_t size)
{
    try {
        const Picture picture =
            decodePicture(format, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        QImage canvas(40, 30, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        picture.draw(painter, QRectF(0, 0, 40, 30));
        if (picture.kind() == Picture::Kind::Metafile)
            printAtFullSize(picture);
    } catch (const Error&) {
        // a refused picture is the expected outcome for most inputs
    }
}

} // namespace tessaroo::fuzz
