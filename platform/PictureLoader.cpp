// SPDX-License-Identifier: GPL-3.0-or-later
// Chooses the decoder of a picture file by its extension.
#include "platform/Picture.h"

#include "platform/Error.h"

#include <QFileInfo>
#include <QImageReader>

namespace tessaroo {

Picture loadPicture(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("bmp") || ext == QLatin1String("ico")) {
        QImageReader reader(path, ext.toLatin1());
        reader.setDecideFormatFromContent(false);
        QImage image = reader.read();
        if (image.isNull())
            throw Error(QStringLiteral("Cannot load \"%1\": %2").arg(path, reader.errorString()));
        return Picture::fromImage(std::move(image), ext == QLatin1String("ico")
                                                        ? Picture::Kind::Icon
                                                        : Picture::Kind::Bitmap);
    }
    throw Error(QStringLiteral("Unknown picture file extension (.%1)").arg(ext));
}

} // namespace tessaroo
