// SPDX-License-Identifier: GPL-3.0-or-later
// Looking at printed PDF files the way a printer would: Ghostscript's raster of the page and
// poppler's list of the embedded pictures.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

namespace tessaroo::test {

// The first page of a PDF file rasterised by Ghostscript at dpi (which places pictures exactly
// on device pixels); a null image when Ghostscript fails.
QImage rasterisePdf(const QString& pdfPath, int dpi);

// One row of `pdfimages -list`: one placement of a picture on the page.
struct PdfImageInfo
{
    int width = 0;
    int height = 0;
    QString type;  // "image", "smask"
    QString color; // "rgb", "gray", "index"
    int bitsPerComponent = 0;
    QString encoding; // "image" (Flate or none), "jpeg", ...
    int objectId = 0; // the same picture placed twice shows the same object
};
std::vector<PdfImageInfo> pdfImages(const QString& pdfPath);

// The smallest rectangle holding every pixel whose channels are all within tolerance of
// color; an empty rectangle when there is none.
QRect boundsOf(const QImage& page, QRgb color, int tolerance = 40);
// Whether any pixel is within tolerance of color, as far as the first one found.
bool holdsColor(const QImage& page, QRgb color, int tolerance = 40);

// The colour of one pixel of the page.
QRgb pixelAt(const QImage& page, int x, int y);

// True when a and b differ by at most tolerance on every channel.
bool sameColor(QRgb a, QRgb b, int tolerance = 40);

} // namespace tessaroo::test
