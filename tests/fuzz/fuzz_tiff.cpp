// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the TIFF picture readers (Qt's, with the program's limits, and the row-by-row
// reader of large held files), from bytes to a drawn picture and to its rows.
#include "formats/TiffRows.h"
#include "fuzz_common.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return tessaroo::fuzz::initialize(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tessaroo::fuzz::decodeAndDraw(tessaroo::PictureFormat::Tiff, data, size);
    // The row-by-row reader of large held files, in the form Qt's reader names.
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "tiff");
    const QImage::Format format = reader.canRead() ? reader.imageFormat() : QImage::Format_Invalid;
    if (format == QImage::Format_Invalid)
        return 0;
    try {
        tessaroo::TiffRows rows(
            [&](qint64 offset, qint64 length, char* out) {
                if (offset < 0 || offset >= qint64(size))
                    return qint64(0);
                const qint64 n = std::min<qint64>(length, qint64(size) - offset);
                std::memcpy(out, data + offset, size_t(n));
                return n;
            },
            qint64(size), format);
        if (rows.readable())
            while (!rows.next(16).isNull()) {
            }
    } catch (const tessaroo::Error&) {
    }
    return 0;
}
