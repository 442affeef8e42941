// SPDX-License-Identifier: GPL-3.0-or-later
// A print job's page of pictures written as a PDF file, each picture embedded once at its own
// pixels without lossy re-encoding and placed on the page by a transformation.
#pragma once

#include "formats/Picture.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <vector>

class QIODevice;

namespace tessaroo {

// The sheet and its device: device pixel (0, 0) is the top-left corner of the printable area,
// which lies `origin` device pixels from the sheet's top-left corner.
struct PdfPageSetup
{
    QSizeF sizePoints; // the whole sheet, in points (not always whole ones)
    // The height the drawing is laid out from the page's bottom edge, when it is not the
    // sheet's (a printer that lays pages out on a taller sheet); 0: the sheet's.
    double layoutHeightPoints = 0;
    QPoint origin;      // printable area's corner on the sheet, in device pixels
    int resolution = 0; // device pixels per inch
    QString title;
    QString creator;
};

// A raster picture stretched to exactly dest, in device pixels. A negative width or height
// mirrors the picture along that axis.
struct PlacedImage
{
    PlacedImage(const QRect& dest, Picture picture) : dest(dest), picture(std::move(picture)) {}
    PlacedImage(const QRect& dest, const QImage& image)
        : dest(dest), picture(Picture::fromImage(image))
    {
    }
    QRect dest;
    Picture picture;
};

// Writes the page. Every picture goes as 8-bit gray or RGB, the forms every PDF reader and
// printer filter handles: colour tables are expanded (to gray when all their colours are
// grays), transparent pixels laid over the white sheet. Pixels are Flate-compressed with PNG
// "Up" prediction. The same picture placed twice is embedded once.
//
// Each picture's rows are taken a band at a time as they are decoded (Picture::rows), never
// as a whole decoded picture, and the pictures are encoded side by side, one on each
// processor core; the file is the same byte for byte however many there are. False when the
// device refused a write; throws Error when a picture cannot be read (its file changed since
// it was loaded), before anything is written.
bool writePdfPage(QIODevice& out, const PdfPageSetup& setup,
                  const std::vector<PlacedImage>& images);

} // namespace tessaroo
