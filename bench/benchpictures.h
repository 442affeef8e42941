// SPDX-License-Identifier: GPL-3.0-or-later
// What the window benchmarks share: large photo-like pictures written once into the work
// folder, and letting the event loop settle between measurements.
#pragma once

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

namespace tessaroo::bench {

// A gradient picture of the size in the format ("BMP", "JPG"), kept from an earlier run.
inline QString makePicture(const QString& dir, const QString& name, QSize size, QColor from,
                           const char* format)
{
    const QString path = dir + QLatin1Char('/') + name;
    if (QFile::exists(path))
        return path;
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, from);
    g.setColorAt(1, QColor(240, 180, 60));
    p.fillRect(image.rect(), g);
    p.end();
    image.save(path, format, 90);
    return path;
}

inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace tessaroo::bench
