// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the JPEG decoder, both as a slot picture and as the converter's stream of BMP
// rows.
#include "fuzz_common.h"
#include "formats/JpegDecoder.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return tessaroo::fuzz::initialize(argc, argv);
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
    return 0;
}
