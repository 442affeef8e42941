// SPDX-License-Identifier: GPL-3.0-or-later
// Looking at printed PDF files the way a printer would.
#include "pdftools.h"

#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

namespace tessaroo::test {

// Ghostscript writes page one as a 24-bit PNG into a temporary directory. The directory is removed
// when `dir` goes out of scope, which is after the picture has been read into memory. A null image
// comes back when Ghostscript does not finish within 120 seconds or exits with a non-zero code.
QImage rasterisePdf(const QString& pdfPath, int dpi)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page.png"));
    QProcess gs;
    gs.start(QStringLiteral("gs"),
             {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
              QStringLiteral("-dSAFER"), QStringLiteral("-dFirstPage=1"),
              QStringLiteral("-dLastPage=1"), QStringLiteral("-sDEVICE=png16m"),
              QStringLiteral("-r%1").arg(dpi), QStringLiteral("-sOutputFile=") + png, pdfPath});
    if (!gs.waitForFinished(120000) || gs.exitCode() != 0)
        return {};
    // A page at printer resolution is larger than the reader's default allocation limit.
    QImageReader::setAllocationLimit(0);
    QImageReader reader(png);
    // The conversion gives 32 bits a pixel, which pixelAt, boundsOf and holdsColor rely on when
    // they read each scan line as an array of QRgb.
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// An empty vector comes back when pdfimages fails or takes over 60 seconds. Otherwise there is one
// entry for each output line that splits into at least 11 space-separated fields.
std::vector<PdfImageInfo> pdfImages(const QString& pdfPath)
{
    QProcess tool;
    tool.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath});
    std::vector<PdfImageInfo> rows;
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return rows;
    const QStringList lines = QString::fromLocal8Bit(tool.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // page num type width height color comp bpc enc ...
    for (const QString& line : lines.mid(2)) {
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() < 11)
            continue;
        PdfImageInfo info;
        info.type = f[2];
        info.width = f[3].toInt();
        info.height = f[4].toInt();
        info.color = f[5];
        info.bitsPerComponent = f[7].toInt();
        info.encoding = f[8];
        info.objectId = f[10].toInt();
        rows.push_back(info);
    }
    return rows;
}

// Alpha is ignored. With tolerance 40, (200,0,0) matches (240,30,10) but not (241,0,0).
bool sameColor(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A point off the page gives 0, whose colour channels equal black, so sameColor treats it as
// black.
QRgb pixelAt(const QImage& page, int x, int y)
{
    if (!page.rect().contains(x, y))
        return 0;
    return reinterpret_cast<const QRgb*>(page.constScanLine(y))[x];
}

// Every pixel is visited. The starting values (left = width, right = -1) make right < 0 mean that
// nothing matched. Matches at (3,5) and (7,2) give corners (3,2) and (7,5): a rectangle 5 wide and
// 4 high, both edges included.
QRect boundsOf(const QImage& page, QRgb color, int tolerance)
{
    const int width = page.width(), height = page.height();
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (!sameColor(line[x], color, tolerance))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Unlike boundsOf, the scan stops at the first matching pixel, so a page with no match costs a
// full pass.
bool holdsColor(const QImage& page, QRgb color, int tolerance)
{
    const int width = page.width(), height = page.height();
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (sameColor(line[x], color, tolerance))
                return true;
        }
    }
    return false;
}

} // namespace tessaroo::test
