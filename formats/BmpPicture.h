// SPDX-License-Identifier: GPL-3.0-or-later
// BMP files loaded into a slot: small and run-length coded pictures decoded whole, large ones
// held as their file and decoded row by row where they are used.
#pragma once

#include "formats/Picture.h"

#include <memory>

namespace tessaroo {

class PictureFile;

// Reads the whole file once (a damaged header is refused now, as decodeBmp refuses it). An
// uncompressed picture larger than its kept copy (see HeldRaster.h) is held as its file (see HeldFile.h): its
// views come from the copy, made from the file's rows as they are read, and its full size
// from the file's rows again, a band at a time; Picture::image() and Picture::rows() throw
// Error once the file no longer holds the picture loaded. Other pictures are decoded whole.
// Throws Error as decodeBmp does, and when the file cannot be read or changes while it is.
Picture loadBmp(std::unique_ptr<PictureFile> file);

} // namespace tessaroo
