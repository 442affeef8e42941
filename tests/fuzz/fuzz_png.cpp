// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the PNG picture reader (Qt's, with the program's limits), from bytes to a drawn
// picture.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return tessaroo::fuzz::initialize(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tessaroo::fuzz::decodeAndDraw(tessaroo::PictureFormat::Png, data, size);
    return 0;
}
