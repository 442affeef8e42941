// SPDX-License-Identifier: GPL-3.0-or-later
// Chooses the decoder of a picture file by its extension.
#include "platform/Picture.h"

#include "platform/BmpDecoder.h"
#include "platform/BmpIconDecoder.h"
#include "platform/EmfPicture.h"
#include "platform/Error.h"
#include "platform/JpegDecoder.h"
#include "platform/PictureLimits.h"
#include "platform/WmfPicture.h"

#include <QFile>
#include <QFileInfo>

namespace tessaroo {

// Matches the suffix without regard to case, so "JPG" and "Jpeg" both give Jpeg. An empty or
// unlisted suffix matches no entry and gives nullopt.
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
    };
    for (const auto& k : known) {
        if (suffix.compare(k.suffix, Qt::CaseInsensitive) == 0)
            return k.format;
    }
    return std::nullopt;
}

// Bitmaps, icons and JPEGs become pixel images tagged with their kind, and EMF and WMF stay vector
// pictures. Each decoder takes the whole file's bytes.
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
    case PictureFormat::Jpeg: {
        JpegDecoder decoder;
        decoder.openData(data);
        return Picture::fromImage(decoder.decodeImage(), Picture::Kind::Jpeg);
    }
    }
    // Reached only when the format is none of the enumerators handled above, since every case
    // returns.
    throw Error(QStringLiteral("Unknown picture kind."));
}

Picture loadPicture(const QString& path)
{
    // QFileInfo takes the text after the last dot: "scan.tar.jpg" gives "jpg", and "scan" gives an
    // empty suffix, which selects the first of the two messages below.
    const QString suffix = QFileInfo(path).suffix();
    const std::optional<PictureFormat> format = pictureFormatOfSuffix(suffix);
    if (!format) {
        throw Error(suffix.isEmpty()
                        ? QStringLiteral("The picture \"%1\" cannot be loaded: its name has no "
                                         "extension (.bmp, .jpg, .jpeg, .ico, .emf or .wmf).")
                              .arg(path)
                        : QStringLiteral("The picture \"%1\" cannot be loaded: the extension "
                                         "\".%2\" is none of .bmp, .jpg, .jpeg, .ico, .emf, .wmf.")
                              .arg(path, suffix));
    }
    // The file is opened even for JPEG, so a missing or unreadable file gives the same open error
    // for every format before any decoder runs.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString()));
    // Every Error thrown from here on, including the size and read errors, is re-thrown with the
    // path in front. Other exceptions pass through unchanged.
    try {
        if (*format == PictureFormat::Jpeg) {
            // Decoded straight from the file: a large photo is never held twice.
            file.close();
            JpegDecoder decoder;
            decoder.openFile(path);
            return Picture::fromImage(decoder.decodeImage(), Picture::Kind::Jpeg);
        }
        // The other kinds are read whole; a file larger than the biggest picture allowed
        // (4 bytes a pixel and a header) is refused before it is read.
        if (file.size() > maxPicturePixels() * 4 + 65536)
            throw Error(
                QStringLiteral("The file is too large for a picture (%1 bytes).").arg(file.size()));
        const QByteArray data = file.readAll();
        // readAll gives an empty array both on failure and for an empty file. The device error
        // tells the two apart.
        if (file.error() != QFileDevice::NoError)
            throw Error(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
        return decodePicture(*format, data);
    } catch (const Error& error) {
        throw Error(
            QStringLiteral("The picture \"%1\" cannot be loaded. %2").arg(path, error.message()));
    }
}

} // namespace tessaroo
