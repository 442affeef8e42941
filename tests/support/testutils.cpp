// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the tests.
#include "testutils.h"

#include <QDir>
#include <QFile>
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
