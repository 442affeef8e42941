// SPDX-License-Identifier: GPL-3.0-or-later
// Chooses the decoder of a picture file by its extension.
#include "formats/Picture.h"

#include "formats/BmpDecoder.h"
#include "formats/BmpIconDecoder.h"
#include "formats/EmfPicture.h"
#include "formats/Error.h"
#include "formats/JpegDecoder.h"
#include "formats/PictureFile.h"
#include "formats/PictureLimits.h"
#include "formats/QtRasterDecoder.h"
#include "formats/WmfPicture.h"

#include <QDateTime>
#include <QFileInfo>
#include <mutex>
#include <optional>

namespace tessaroo {

namespace {

// A copy decoded at a reduced scale is kept for later paints up to this many pixels (16 MB);
// larger ones, printing's full size above all, are made for the one use.
constexpr qint64 kMaxKeptPixels = 4'000'000;

// A JPEG kept as its file and a copy at a reduced scale. A use that needs more pixels decodes
// the file again, as long as it is still the file that was loaded.
class JpegFile final : public ScaledRaster
{
public:
    JpegFile(const QFileInfo& file, QSize size, QImage shown)
        : m_path(file.filePath()), m_modified(file.lastModified()), m_bytes(file.size()),
          m_size(size), m_kept(std::move(shown))
    {
    }

    QSize size() const override { return m_size; }

    QImage covering(QSize cover) const override
    {
        const QSize wanted = cover.boundedTo(m_size);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_kept.width() >= wanted.width() && m_kept.height() >= wanted.height())
            return m_kept;
        try {
            const QFileInfo now(m_path);
            if (now.lastModified() != m_modified || now.size() != m_bytes)
                return m_kept; // replaced or changed since it was loaded
            JpegDecoder decoder;
            decoder.openFile(m_path);
            QImage image = decoder.decodeImage(wanted);
            if (image.isNull())
                return m_kept;
            if (qint64(image.width()) * image.height() <= kMaxKeptPixels)
                m_kept = image;
            return image;
        } catch (const Error&) {
            return m_kept;
        }
    }

private:
    QString m_path;
    QDateTime m_modified;
    qint64 m_bytes;
    QSize m_size;
    mutable std::mutex m_mutex;
    mutable QImage m_kept;
};

} // namespace

std::optional<PictureFormat> pictureFormatOfSuffix(QStringView suffix)
{
    static const struct
    {
        QLatin1StringView suffix;
        PictureFormat format;
    } known[] = {
        {QLatin1StringView("bmp"), PictureFormat::Bmp},
        {QLatin1StringView("jpg"), PictureFormat::Jpeg},
        {QLatin1StringView("jpeg"), PictureFormat::Jpeg},
        {QLatin1StringView("ico"), PictureFormat::Icon},
        {QLatin1StringView("emf"), PictureFormat::Emf},
        {QLatin1StringView("wmf"), PictureFormat::Wmf},
        {QLatin1StringView("png"), PictureFormat::Png},
        {QLatin1StringView("tif"), PictureFormat::Tiff},
        {QLatin1StringView("tiff"), PictureFormat::Tiff},
        {QLatin1StringView("webp"), PictureFormat::Webp},
    };
    for (const auto& k : known) {
        if (suffix.compare(k.suffix, Qt::CaseInsensitive) == 0)
            return k.format;
    }
    return std::nullopt;
}

Picture decodePicture(PictureFormat format, const QByteArray& data)
{
    switch (format) {
    case PictureFormat::Bmp:
        return Picture::fromImage(decodeBmp(data), Picture::Kind::Bitmap);
    case PictureFormat::Icon:
        return Picture::fromImage(decodeIcon(data), Picture::Kind::Icon);
    case PictureFormat::Emf:
        return Picture::fromVector(EmfPicture::fromData(data));
    case PictureFormat::Wmf:
        return Picture::fromVector(WmfPicture::fromData(data));
    case PictureFormat::Png:
        return Picture::fromImage(decodeQtRaster(QtRasterKind::Png, data), Picture::Kind::Bitmap);
    case PictureFormat::Tiff:
        return Picture::fromImage(decodeQtRaster(QtRasterKind::Tiff, data), Picture::Kind::Bitmap);
    case PictureFormat::Webp:
        return Picture::fromImage(decodeQtRaster(QtRasterKind::Webp, data), Picture::Kind::Bitmap);
    case PictureFormat::Jpeg: {
        JpegDecoder decoder;
        decoder.openData(data);
        return Picture::fromImage(decoder.decodeImage(), Picture::Kind::Jpeg);
    }
    }
    throw Error(QStringLiteral("Unknown picture kind."));
}

Picture loadPicture(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    const std::optional<PictureFormat> format = pictureFormatOfSuffix(suffix);
    if (!format) {
        throw Error(suffix.isEmpty()
                        ? QStringLiteral("The picture \"%1\" cannot be loaded: its name has no "
                                         "extension (.bmp, .jpg, .jpeg, .ico, .emf, .wmf, .png, "
                                         ".tif, .tiff or .webp).")
                              .arg(path)
                        : QStringLiteral("The picture \"%1\" cannot be loaded: the extension "
                                         "\".%2\" is none of .bmp, .jpg, .jpeg, .ico, .emf, .wmf, "
                                         ".png, .tif, .tiff, .webp.")
                              .arg(path, suffix));
    }
    // Files are opened and read through PictureFile only: regular files, within the size
    // limit. A failure to open is told as it is; the other failures name the picture.
    std::optional<PictureFile> file;
    file.emplace(path);
    try {
        if (*format == PictureFormat::Jpeg) {
            // Decoded straight from the file, to the size it is shown at: a large photo takes
            // its true size from the header and a copy of about its view's size.
            const QFileInfo info(path);
            file.reset();
            JpegDecoder decoder;
            decoder.openFile(path);
            decoder.readHeader();
            const QSize size = decoder.uprightSize();
            QImage shown = decoder.decodeImage(kJpegShownSize);
            if (shown.size() == size)
                return Picture::fromImage(std::move(shown), Picture::Kind::Jpeg);
            return Picture::fromScaled(std::make_shared<JpegFile>(info, size, std::move(shown)),
                                       Picture::Kind::Jpeg);
        }
        // The other kinds are read whole.
        const QByteArray data = file->readAll();
        file.reset();
        return decodePicture(*format, data);
    } catch (const UnsupportedJpeg&) {
        throw; // names the file already
    } catch (const Error& error) {
        throw Error(
            QStringLiteral("The picture \"%1\" cannot be loaded. %2").arg(path, error.message()));
    }
}

} // namespace tessaroo
