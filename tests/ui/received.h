// SPDX-License-Identifier: GPL-3.0-or-later
// What a printer received, decoded by the tests themselves: PWG raster (a driverless printer's
// pages), the PCL raster of CUPS's sample LaserJet driver, the job attributes a simulated
// printer kept, and a socket printer that listens for a queue's jobs.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTcpServer>
#include <vector>

namespace tessaroo::test {

// What a queue's driver description says about a sheet and its default resolution, read by
// the test from the file itself.
struct QueueSheet
{
    int dpi = 0;            // *DefaultResolution
    QSizeF sheetPoints;     // *PaperDimension
    QRectF printablePoints; // *ImageableArea, from the top-left corner of the sheet
};

// The queue's default sheet, or the one of that name in its driver description.
QueueSheet readQueueSheet(const QString& queue, const QString& paper = {});

// The first page a printer received: its resolution, size and the pixels of one part of it.
struct ReceivedPage
{
    int dpiX = 0;
    int dpiY = 0;
    QSize size;      // the whole raster, in device pixels
    QImage part;     // the pixels of the part asked for (RGB32; black on white for 1-bit)
    QRect partAt;    // where that part lies on the raster
    QString problem; // why the data could not be read, empty when it could
};

// Reads PWG raster ("RaS2": a 1796-byte page header, then run-length rows of 8-bit grey or
// RGB). Only the pixels inside `part` are kept, so that a 1200 dpi sheet needs no gigabyte.
ReceivedPage readPwgRaster(const QByteArray& data, const QRect& part);

// Reads the raster graphics of a PCL job as CUPS's rastertohp writes it: resolution, width
// and height, then rows of 1-bit black, uncompressed, run-length or TIFF packbits, with blank
// rows skipped by count. Only the pixels inside `part` are kept.
ReceivedPage readPclRaster(const QByteArray& data, const QRect& part);

// The attributes a simulated printer kept beside a document (keep-job.sh): IPP_MEDIA and so on.
QMap<QString, QString> readJobAttributes(const QString& documentPath);

// The documents a simulated printer has kept in folder, with their attributes, oldest first.
QStringList keptDocuments(const QString& folder);

// Waits until the printer keeps a document not in `before`; its path, or empty.
QString waitForKeptDocument(const QString& folder, const QStringList& before, int ms = 60000);

// A printer on a socket (CUPS's socket:// device, port 9100 style): it takes each connection's
// bytes as one job.
class SocketPrinter : public QTcpServer
{
public:
    SocketPrinter();
    // The jobs received completely (their connection closed), in order.
    const std::vector<QByteArray>& jobs() const { return m_jobs; }

private:
    std::vector<QByteArray> m_jobs;
};

} // namespace tessaroo::test
