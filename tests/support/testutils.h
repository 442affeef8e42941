// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the tests: a sandbox folder, pictures made in code, image comparison.
#pragma once

#include "formats/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <ostream>
#include <vector>

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tessaroo::test {

// A temporary folder removed with the object.
class Sandbox
{
public:
    Sandbox();
    QString path(const QString& name = {}) const;
    // Writes bytes to a file in the sandbox and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
};

QByteArray readAll(const QString& path);

// A picture of the given size filled with one colour.
QImage solidImage(int width, int height, QRgb color);

// The largest difference of one channel between two images of the same size, or -1 when the
// sizes differ.
int maxChannelDifference(const QImage& a, const QImage& b);

// The root mean square of the differences of the red, green and blue channels between two
// images of the same size, on a scale of 0 to 1 (as ImageMagick's RMSE), or -1 when the sizes
// differ.
double rmsDifference(const QImage& a, const QImage& b);

// The share of pixels of drawn (the size of reference) whose colour is off by more than a tenth
// in a channel from the range the reference spans at that pixel and its neighbours: two
// renderers place an antialiased edge a fraction of a pixel apart, which is no fault of
// either. Pixels within left are not counted. The metafile corpus is drawn within 3 % of its
// references.
double shareOff(const QImage& drawn, const QImage& reference, const QRect& left = {});
// Every pixel of reference's size, row by row: 1 where drawn is off in that way.
std::vector<char> offPixels(const QImage& drawn, const QImage& reference);
inline constexpr double kMetafileShareOff = 0.03;

// The picture drawn on white into an image of its size, the painter as it comes.
QImage drawnOnWhite(const Picture& picture, QSize size);

// Path of a file in tests/data.
QString dataPath(const QString& name);

// The picture of a file in tests/data, as QImage::Format_RGB32.
QImage dataImage(const QString& name);

// The same for the photos of tests/data/photos, which other programs wrote (its README).
QString photoPath(const QString& name);
QImage photoImage(const QString& name);

} // namespace tessaroo::test
