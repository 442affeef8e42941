// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the tests.
#include "testutils.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tessaroo::test {

// Shared test helpers: a temporary folder whose failures abort the test process, file reading,
// solid and painted images, and three image comparisons. offPixels does a tolerant per-pixel check
// against the reference's 3x3 neighbourhood, and shareOff turns its mask into a fraction.
// maxChannelDifference and rmsDifference compare equal-sized images exactly and give -1 when the
// sizes differ. The data helpers build paths under the build-time TESSAROO_TEST_DATA folder and
// load images as RGB32.
Sandbox::Sandbox()
{
    if (!m_dir.isValid())
        std::abort();
}

QString Sandbox::path(const QString& name) const
{
    // An empty name gives the folder itself with a trailing slash, so it can be used as a
    // directory prefix, as the tests do with ProgramDir.
    return name.isEmpty() ? m_dir.path() + QLatin1Char('/') : m_dir.filePath(name);
}

QString Sandbox::write(const QString& name, const QByteArray& bytes) const
{
    const QString file = path(name);
    // Parent folders of a name like "a/b.bin" are made first; a failed open or short write aborts
    // rather than returning, so no test runs on a half-written file.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
    return file;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QImage solidImage(int width, int height, QRgb color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QImage drawnOnWhite(const Picture& picture, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

namespace {

// The image with its pixels as QImage::pixel() gives them, in a format read row by row.
QImage asPixels(const QImage& image)
{
    // The three 32-bit formats can be read as QRgb straight from the scan lines; any other format
    // is converted so the casts below stay valid.
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image;
    default:
        return image.convertToFormat(QImage::Format_ARGB32);
    }
}

} // namespace

// For each row, low and high first gather per column and channel the reference's minimum and
// maximum over rows y-1 to y+1; each drawn pixel is then tested against the union of those over
// columns x-1 to x+1, a 3x3 neighbourhood clipped at the edges.
std::vector<char> offPixels(const QImage& drawn, const QImage& reference)
{
    const QImage ref = asPixels(reference);
    const QImage mine = asPixels(drawn);
    const int width = ref.width(), height = ref.height();
    std::vector<char> off(size_t(width) * size_t(height));
    // Per column, the range of each channel over the rows around the row compared.
    std::vector<int> low(size_t(width) * 3), high(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        // Reset for every row, since the three-row window moves down one row each time.
        std::fill(low.begin(), low.end(), 255);
        std::fill(high.begin(), high.end(), 0);
        for (int near = std::max(0, y - 1); near <= std::min(height - 1, y + 1); ++near) {
            const auto* row = reinterpret_cast<const QRgb*>(ref.constScanLine(near));
            for (int x = 0; x < width; ++x) {
                const int channels[3] = {qRed(row[x]), qGreen(row[x]), qBlue(row[x])};
                for (int c = 0; c < 3; ++c) {
                    int& l = low[size_t(x) * 3 + size_t(c)];
                    int& h = high[size_t(x) * 3 + size_t(c)];
                    l = channels[c] < l ? channels[c] : l;
                    h = channels[c] > h ? channels[c] : h;
                }
            }
        }
        // A pixel the drawn image lacks is off.
        const auto* drawnRow =
            y < mine.height() ? reinterpret_cast<const QRgb*>(mine.constScanLine(y)) : nullptr;
        for (int x = 0; x < width; ++x) {
            // Where the drawn image is smaller than the reference the missing pixels count as off;
            // pixels it has beyond the reference's size are never looked at.
            if (!drawnRow || x >= mine.width()) {
                off[size_t(y) * size_t(width) + size_t(x)] = 1;
                continue;
            }
            const QRgb d = drawnRow[x];
            const int channels[3] = {qRed(d), qGreen(d), qBlue(d)};
            for (int c = 0; c < 3; ++c) {
                int l = 255, h = 0;
                for (int near = std::max(0, x - 1); near <= std::min(width - 1, x + 1); ++near) {
                    const int nl = low[size_t(near) * 3 + size_t(c)];
                    const int nh = high[size_t(near) * 3 + size_t(c)];
                    l = nl < l ? nl : l;
                    h = nh > h ? nh : h;
                }
                // 25 is about a tenth of 255. Example: if the neighbourhood's red spans 100 to
                // 140, drawn red 75 to 165 passes while 74 or 166 is off. One channel out is
                // enough, hence the break.
                if (channels[c] < l - 25 || channels[c] > h + 25) {
                    off[size_t(y) * size_t(width) + size_t(x)] = 1;
                    break;
                }
            }
        }
    }
    return off;
}

double shareOff(const QImage& drawn, const QImage& reference, const QRect& left)
{
    // The mask is laid out with the reference's width, which the loops below follow.
    const std::vector<char> off = offPixels(drawn, reference);
    qint64 offCount = 0, counted = 0;
    for (int y = 0; y < reference.height(); ++y) {
        const char* row = off.data() + size_t(y) * size_t(reference.width());
        for (int x = 0; x < reference.width(); ++x) {
            if (left.contains(x, y))
                continue;
            ++counted;
            offCount += row[x];
        }
    }
    // Pixels inside left are dropped from both counts; if left covers the whole image nothing is
    // counted and 0 is returned instead of dividing by zero.
    return counted ? double(offCount) / counted : 0;
}

int maxChannelDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    // ARGB32 keeps alpha, so it is compared too.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            worst = std::max({worst, std::abs(qRed(p[col]) - qRed(q[col])),
                              std::abs(qGreen(p[col]) - qGreen(q[col])),
                              std::abs(qBlue(p[col]) - qBlue(q[col])),
                              std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
        }
    }
    return worst;
}

double rmsDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    // RGB32 drops alpha, so only colour counts.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int r = qRed(p[col]) - qRed(q[col]);
            const int g = qGreen(p[col]) - qGreen(q[col]);
            const int bl = qBlue(p[col]) - qBlue(q[col]);
            sum += r * r + g * g + bl * bl;
        }
    }
    // Squared differences are averaged over three samples per pixel, rooted and divided by 255:
    // one 1x1 image differing by 255 in one channel gives sqrt(65025 / 3) / 255, about 0.577.
    // Empty images give 0.
    const double samples = 3.0 * x.width() * x.height();
    return samples > 0 ? std::sqrt(sum / samples) / 255.0 : 0.0;
}

QString dataPath(const QString& name)
{
    // TESSAROO_TEST_DATA is joined to "/" as a string literal, so it has to be defined as one when
    // building.
    return QStringLiteral(TESSAROO_TEST_DATA "/") + name;
}

QImage dataImage(const QString& name)
{
    // A missing or unreadable file gives a null image.
    return QImage(dataPath(name)).convertToFormat(QImage::Format_RGB32);
}

QString photoPath(const QString& name)
{
    return dataPath(QStringLiteral("photos/") + name);
}

QImage photoImage(const QString& name)
{
    return dataImage(QStringLiteral("photos/") + name);
}

} // namespace tessaroo::test
