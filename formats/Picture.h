// SPDX-License-Identifier: GPL-3.0-or-later
// A slot's picture: a raster image (bitmap, JPEG, icon), a raster picture kept as its file
// and decoded at the scale each use needs (large JPEGs), or a metafile kept as vectors.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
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
    // What the picture leaves out of its file's drawing, told to the user; empty for nothing.
    virtual QString notice() const { return {}; }
};

// A raster picture's rows at full size, read from the top a band at a time, so that a user of
// every pixel (the print) never holds the whole picture decoded.
class RasterRows
{
public:
    virtual ~RasterRows() = default;
    // The next band of at most maxRows rows (fewer at the end; a null image after the last
    // row), as wide as the picture, every band of one picture in the same format and colour
    // table. Throws Error when the picture's file can no longer be read as it was loaded.
    virtual QImage next(int maxRows) = 0;
};

// A raster picture held as its file: the true size, known from the header, and copies decoded
// at reduced scales. Shown in a small view, a 24-megapixel photo needs a decode at 1/8 scale,
// not 96 MB of pixels.
class ScaledRaster
{
public:
    virtual ~ScaledRaster() = default;
    virtual QSize size() const = 0;
    // The picture at the smallest scale it is decoded at that covers `cover` on both sides, or
    // at full size. Never throws: when the file can no longer be read as it was loaded, the
    // best copy held is given.
    virtual QImage covering(QSize cover) const = 0;
    // The full-size rows. Throws Error when the file can no longer be read as it was loaded.
    // By default they are bands of covering(size()).
    virtual std::unique_ptr<RasterRows> rows() const;
    // The whole picture at full size, decoded now. Throws Error as rows() does. By default
    // covering(size()).
    virtual QImage full() const { return covering(size()); }
};

class Picture
{
public:
    enum class Kind { Empty, Bitmap, Jpeg, Icon, Metafile };

    Picture() = default;
    static Picture fromImage(QImage image, Kind kind = Kind::Bitmap);
    static Picture fromVector(std::shared_ptr<const VectorPicture> vector);
    static Picture fromScaled(std::shared_ptr<const ScaledRaster> scaled, Kind kind);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isRaster() const { return !m_image.isNull() || m_scaled; }
    // The true size, also of a picture held at reduced scales.
    QSize size() const;

    // The full-resolution pixels of a raster picture, decoded now when the picture is held at
    // reduced scales; a null image for a metafile. Throws Error when a picture held as its
    // file can no longer be read as it was loaded.
    QImage image() const;
    // The full-resolution rows of a raster picture, a band at a time; null for a metafile or
    // an empty picture. Throws Error as image() does.
    std::unique_ptr<RasterRows> rows() const;
    // What the picture leaves out of its file (a metafile's damaged bitmap), told to the user
    // as it is loaded; empty when it shows the whole file.
    QString notice() const { return m_vector ? m_vector->notice() : QString(); }
    // True for copies of one picture: the same pixels without comparing them.
    bool isSameAs(const Picture& other) const;

    // Draws the whole picture stretched into target (proportions not kept); a picture held at
    // reduced scales is drawn from the smallest that covers target on the painter's device.
    void draw(QPainter& painter, const QRectF& target) const;

    // The picture at exactly the given size, smoothly scaled (or rendered, for a metafile).
    QImage rendered(QSize size) const;

private:
    Kind m_kind = Kind::Empty;
    QImage m_image;
    std::shared_ptr<const VectorPicture> m_vector;
    std::shared_ptr<const ScaledRaster> m_scaled;
};

// The kinds of picture file the program reads.
// PNG, TIFF and WebP files are bitmaps to the program, as BMP files are: their pictures are of
// Kind::Bitmap, transparent parts laid over white.
enum class PictureFormat { Bmp, Jpeg, Icon, Emf, Wmf, Png, Tiff, Webp };

// The kind named by a file extension (without its dot, in any letter case): bmp, jpg, jpeg,
// ico, emf, wmf, png, tif, tiff, webp.
std::optional<PictureFormat> pictureFormatOfSuffix(QStringView suffix);

// Decodes a picture held in memory. Throws Error with a message for the user when the data is
// not of that kind, is damaged or claims a picture beyond the limits of PictureLimits.h.
Picture decodePicture(PictureFormat format, const QByteArray& data);

// The size that a JPEG loaded from a file is first decoded to cover: larger than the
// program's picture views, so that showing it needs no other decode.
inline constexpr QSize kJpegShownSize{320, 320};

// Loads a picture file, choosing the decoder by the file's extension in any letter case:
// .bmp, .jpg/.jpeg, .ico, .emf, .wmf, .png, .tif/.tiff, .webp. Throws Error with a message for the
// user when the file cannot be opened, is not of its extension's kind, is damaged or too large, or
// when the extension is none of these (the message names it). Metafiles need a QGuiApplication. A
// JPEG is read whole, so that damaged data is found now, but decoded at the smallest scale covering
// kJpegShownSize; it is decoded again from its file where it is drawn larger.
Picture loadPicture(const QString& path);

} // namespace tessaroo
