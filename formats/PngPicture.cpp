// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files loaded into a slot, large ones held as their file.
#include "formats/PngPicture.h"

#include "formats/HeldFile.h"
#include "formats/HeldRaster.h"
#include "formats/PictureFile.h"
#include "formats/PngRows.h"
#include "formats/QtRasterDecoder.h"

#include <QByteArray>
#include <vector>

namespace tessaroo {

namespace {

constexpr int kBandRows = 64;
constexpr qint64 kPieceBytes = 1024 * 1024;

} // namespace

Picture loadPng(std::unique_ptr<PictureFile> file)
{
    auto held = std::make_unique<HeldFile>(std::move(file));
    // What the header took is kept until the picture is known to be held: a picture that is
    // not needs the whole file for Qt's reader.
    QByteArray header;
    bool keepHeader = true;
    HeldFile& source = *held;
    auto rows = std::make_unique<PngRows>([&](char* data, qint64 maxBytes) {
        const qint64 got = source.readOnce(data, maxBytes);
        if (keepHeader)
            header.append(data, qsizetype(got));
        return got;
    });
    const Thinning thinning(rows->size());
    if (rows->interlaced() || rows->hasColorProfile() || !thinning.thins()) {
        rows.reset();
        std::vector<char> piece(static_cast<size_t>(kPieceBytes));
        qint64 got;
        while ((got = held->readOnce(piece.data(), kPieceBytes)) > 0)
            header.append(piece.data(), qsizetype(got));
        held->finishReading();
        return Picture::fromImage(decodeQtRaster(QtRasterKind::Png, header), Picture::Kind::Bitmap);
    }
    keepHeader = false;
    header = QByteArray();
    KeptCopyMaker kept(rows->size());
    for (QImage band = rows->next(kBandRows); !band.isNull(); band = rows->next(kBandRows))
        kept.take(band);
    rows->finish();
    const QSize size = rows->size();
    rows.reset();
    held->finishReading();
    auto reader = [](const HeldFile& file) -> std::unique_ptr<RasterRows> {
        return std::make_unique<PngRows>(file.reader());
    };
    return Picture::fromScaled(
        std::make_shared<HeldRaster>(std::move(held), size, kept.finish(), reader),
        Picture::Kind::Bitmap);
}

} // namespace tessaroo
