// SPDX-License-Identifier: GPL-3.0-or-later
// TIFF files loaded into a slot, large ones held as their file.
#include "formats/TiffPicture.h"

#include "formats/Error.h"
#include "formats/HeldFile.h"
#include "formats/HeldRaster.h"
#include "formats/PictureFile.h"
#include "formats/QtRasterDecoder.h"
#include "formats/TiffRows.h"

#include <QIODevice>
#include <QImageReader>

namespace tessaroo {

namespace {

constexpr int kBandRows = 64;

// The held file as a device for Qt's reader, which needs to go back and forth in a TIFF file.
class HeldFileDevice final : public QIODevice
{
public:
    explicit HeldFileDevice(const HeldFile& file) : m_file(file) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file.size(); }

protected:
    qint64 readData(char* data, qint64 maxBytes) override
    {
        try {
            return m_file.read(pos(), maxBytes, data);
        } catch (const Error&) {
            return -1;
        }
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const HeldFile& m_file;
};

// The form Qt's reader gives the first page in; Format_Invalid when it cannot say.
QImage::Format qtFormatOf(const HeldFile& file)
{
    HeldFileDevice device(file);
    QImageReader reader(&device, "tiff");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // A page the reader would turn is not read row by row.
    if (!reader.canRead() || reader.transformation() != QImageIOHandler::TransformationNone)
        return QImage::Format_Invalid;
    return reader.imageFormat();
}

std::unique_ptr<TiffRows> rowsOf(const HeldFile& file, QImage::Format format)
{
    return std::make_unique<TiffRows>(
        [&file](qint64 offset, qint64 length, char* data) {
            return file.read(offset, length, data);
        },
        file.size(), format);
}

} // namespace

Picture loadTiff(std::unique_ptr<PictureFile> file)
{
    // Read once, to the end: a TIFF file's parts lie anywhere in it, and its readers go back
    // and forth through them.
    auto held = std::make_unique<HeldFile>(std::move(file));
    held->finishReading();
    const QImage::Format format = qtFormatOf(*held);
    std::unique_ptr<TiffRows> rows;
    if (format != QImage::Format_Invalid &&
        QImageReader::supportedImageFormats().contains("tiff")) {
        try {
            rows = rowsOf(*held, format);
        } catch (const Error&) {
            rows.reset(); // Qt's reader gives its own reason below
        }
    }
    if (!rows || !rows->readable() || !Thinning(rows->size()).thins()) {
        rows.reset();
        QByteArray whole(qsizetype(held->size()), Qt::Uninitialized);
        whole.truncate(qsizetype(held->read(0, held->size(), whole.data())));
        return Picture::fromImage(decodeQtRaster(QtRasterKind::Tiff, whole), Picture::Kind::Bitmap);
    }
    KeptCopyMaker kept(rows->size());
    for (QImage band = rows->next(kBandRows); !band.isNull(); band = rows->next(kBandRows))
        kept.take(band);
    const QSize size = rows->size();
    rows.reset();
    auto reader = [format](const HeldFile& file) -> std::unique_ptr<RasterRows> {
        return rowsOf(file, format);
    };
    return Picture::fromScaled(
        std::make_shared<HeldRaster>(std::move(held), size, kept.finish(), reader),
        Picture::Kind::Bitmap);
}

} // namespace tessaroo
