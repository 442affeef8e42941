// SPDX-License-Identifier: GPL-3.0-or-later
// The CD mask and the overlay that cuts a picture to the shape of a CD.
#include "model/CdMask.h"

#include <vector>

namespace tessaroo {

namespace {

constexpr int kMaskSize = 450;
constexpr uchar kBlack = 0;
constexpr uchar kWhite = 1;

bool isWhite(const QImage& mask, int x, int y)
{
    if (mask.format() == QImage::Format_Indexed8)
        return qGray(mask.color(mask.constScanLine(y)[x])) >= 128;
    return qGray(mask.pixel(x, y)) >= 128;
}

} // namespace

QImage cdMask()
{
    QImage mask(kMaskSize, kMaskSize, QImage::Format_Indexed8);
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // The disc is measured from the square's true centre (224.5 in pixel indices) so that it
    // touches every edge; the hole is centred on pixel 225, which puts pixels 165 to 285 of the
    // middle row and column inside it.
    constexpr double discCentre = (kMaskSize - 1) / 2.0;
    constexpr double discRadius = kMaskSize / 2.0;
    constexpr int holeCentre = kMaskSize / 2;
    constexpr double holeRadius = 60.5;
    for (int y = 0; y < kMaskSize; ++y) {
        uchar* row = mask.scanLine(y);
        for (int x = 0; x < kMaskSize; ++x) {
            const double dx = x - discCentre, dy = y - discCentre;
            const double hx = x - holeCentre, hy = y - holeCentre;
            const bool inDisc = dx * dx + dy * dy <= discRadius * discRadius;
            const bool inHole = hx * hx + hy * hy <= holeRadius * holeRadius;
            row[x] = inDisc && !inHole ? kBlack : kWhite;
        }
    }
    return mask;
}

QImage withCdMask(const QImage& picture, const QImage& mask)
{
    QImage out = picture;
    if (out.format() != QImage::Format_RGB32 && out.format() != QImage::Format_ARGB32)
        out = out.convertToFormat(out.hasAlphaChannel() ? QImage::Format_ARGB32
                                                        : QImage::Format_RGB32);
    const int width = out.width(), height = out.height();
    if (width == 0 || height == 0 || mask.isNull())
        return out;
    // Source pixel of each destination column and row, as a stretch to the nearest pixel.
    std::vector<int> sourceX(static_cast<size_t>(width)), sourceY(static_cast<size_t>(height));
    for (int x = 0; x < width; ++x)
        sourceX[size_t(x)] = int(qint64(x) * mask.width() / width);
    for (int y = 0; y < height; ++y)
        sourceY[size_t(y)] = int(qint64(y) * mask.height() / height);
    std::vector<bool> white(size_t(mask.width()) * size_t(mask.height()));
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            white[size_t(y) * size_t(mask.width()) + size_t(x)] = isWhite(mask, x, y);
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const size_t maskRow = size_t(sourceY[size_t(y)]) * size_t(mask.width());
        for (int x = 0; x < width; ++x)
            if (white[maskRow + size_t(sourceX[size_t(x)])])
                row[x] = qRgb(255, 255, 255);
    }
    return out;
}

} // namespace tessaroo
