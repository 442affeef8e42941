// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the tests.
#include "testutils.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <cmath>
#include <cstdlib>

namespace tessaroo::test {

Sandbox::Sandbox()
{
    if (!m_dir.isValid())
        std::abort();
}

QString Sandbox::path(const QString& name) const
{
    return name.isEmpty() ? m_dir.path() + QLatin1Char('/') : m_dir.filePath(name);
}

QString Sandbox::write(const QString& name, const QByteArray& bytes) const
{
    const QString file = path(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
    return file;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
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

bool offAt(const QImage& drawn, const QImage& reference, int x, int y)
{
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (!reference.rect().contains(x + dx, y + dy))
                continue;
            const QRgb r = reference.pixel(x + dx, y + dy);
            const int channels[3] = {qRed(r), qGreen(r), qBlue(r)};
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], channels[c]);
                high[c] = std::max(high[c], channels[c]);
            }
        }
    }
    const QRgb d = drawn.pixel(x, y);
    const int mine[3] = {qRed(d), qGreen(d), qBlue(d)};
    for (int c = 0; c < 3; ++c) {
        if (mine[c] < low[c] - 25 || mine[c] > high[c] + 25)
            return true;
    }
    return false;
}

double shareOff(const QImage& drawn, const QImage& reference, const QRect& left)
{
    qint64 off = 0, counted = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            if (left.contains(x, y))
                continue;
            ++counted;
            off += offAt(drawn, reference, x, y);
        }
    }
    return counted ? double(off) / counted : 0;
}

int maxChannelDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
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
    const double samples = 3.0 * x.width() * x.height();
    return samples > 0 ? std::sqrt(sum / samples) / 255.0 : 0.0;
}

QString dataPath(const QString& name)
{
    return QStringLiteral(TESSAROO_TEST_DATA "/") + name;
}

QImage dataImage(const QString& name)
{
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
