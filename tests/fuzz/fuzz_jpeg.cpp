// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the JPEG decoder, as a slot picture at full and at reduced scale and as the
// converter's stream of BMP rows, under the program's own picture limit: the bounds on size, scans
// and memory that keep a crafted file within a second are the ones under test.
#include "fuzz_common.h"
#include "formats/JpegDecoder.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const int result = tessaroo::fuzz::initialize(argc, argv);
    tessaroo::setMaxPicturePixels(tessaroo::kDefaultMaxPicturePixels);
    return result;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tessaroo;
    fuzz::decodeAndDraw(PictureFormat::Jpeg, data, size);
    try {
        JpegDecoder decoder;
        decoder.openData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        decoder.readHeader();
        checkPictureSize(decoder.width(), decoder.height());
        decoder.start(JpegDecoder::RowFormat::Bgr24);
        std::vector<unsigned char> row(size_t(decoder.width()) * 3);
        unsigned char* rows[1] = {row.data()};
        while (decoder.readRows(rows, 1) == 1) {
        }
        decoder.finish();
    } catch (const Error&) {
    }
    try {
        // The reduced scale a slot shows a large JPEG at.
        JpegDecoder decoder;
        decoder.openData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        decoder.decodeImage(QSize(40, 30));
    } catch (const Error&) {
    }
    return 0;
}
