// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the PNG picture readers (Qt's, with the program's limits, and the row-by-row
// reader of large held files), from bytes to a drawn picture and to its rows.
#include "formats/PngRows.h"
#include "fuzz_common.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return tessaroo::fuzz::initialize(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tessaroo::fuzz::decodeAndDraw(tessaroo::PictureFormat::Png, data, size);
    size_t at = 0;
    try {
        tessaroo::PngRows rows([&](char* out, qint64 maxBytes) {
            const size_t n = std::min(size - at, size_t(maxBytes));
            std::memcpy(out, data + at, n);
            at += n;
            return qint64(n);
        });
        if (!rows.interlaced()) {
            while (!rows.next(16).isNull()) {
            }
            rows.finish();
        }
    } catch (const tessaroo::Error&) {
    }
    return 0;
}
