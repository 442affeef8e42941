// SPDX-License-Identifier: GPL-3.0-or-later
// A slot's picture: a raster image (bitmap, JPEG, icon) or a metafile kept as vectors.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QStringView>
#include <memory>
#include <optional>

class QPainter;

namespace tessaroo {

// A metafile, drawn at whatever size it is shown or printed so that it stays sharp.
class VectorPicture
{
public:
    virtual ~VectorPicture() = default;
    virtual QSize size() const = 0;
    virtual void render(QPainter& painter, const QRectF& target) const = 0;
};

class Picture
{
public:
    enum class Kind { Empty, Bitmap, Jpeg, Icon, Metafile };

    Picture() = default;
    static Picture fromImage(QImage image, Kind kind = Kind::Bitmap);
    static Picture fromVector(std::shared_ptr<const VectorPicture> vector);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isRaster() const { return !m_image.isNull(); }
    QSize size() const;

    // The full-resolution pixels of a raster picture; a null image for a metafile.
    const QImage& image() const { return m_image; }

    // Draws the whole picture stretched into target (proportions not kept).
    void draw(QPainter& painter, const QRectF& target) const;

    // The picture at exactly the given size, smoothly scaled (or rendered, for a metafile).
    QImage rendered(QSize size) const;

private:
    Kind m_kind = Kind::Empty;
    QImage m_image;
    std::shared_ptr<const VectorPicture> m_vector;
};

// The kinds of picture file the program reads.
enum class PictureFormat { Bmp, Jpeg, Icon, Emf, Wmf };

// The kind named by a file extension (without its dot, in any letter case): bmp, jpg, jpeg,
// ico, emf, wmf.
std::optional<PictureFormat> pictureFormatOfSuffix(QStringView suffix);

// Decodes a picture held in memory. Throws Error with a message for the user when the data is
// not of that kind, is damaged or claims a picture beyond the limits of PictureLimits.h.
Picture decodePicture(PictureFormat format, const QByteArray& data);

// Loads a picture file, choosing the decoder by the file's extension in any letter case:
// .bmp, .jpg/.jpeg, .ico, .emf, .wmf. Throws Error with a message for the user when the file
// cannot be opened, is not of its extension's kind, is damaged or too large, or when the
// extension is none of these (the message names it). Metafiles need a QGuiApplication.
Picture loadPicture(const QString& path);

} // namespace tessaroo
