// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files loaded into a slot: large ones stored row after row held as their file and read
// row by row where they are used, the others decoded whole by Qt's reader.
#pragma once

#include "formats/Picture.h"

#include <memory>

namespace tessaroo {

class PictureFile;

// Reads the whole file once. A picture larger than its kept copy (see HeldRaster.h), stored
// row after row and without a colour profile of its own, is decoded from the file's rows as
// they are read (damage anywhere in the file is refused now), and held as its file: its views
// come from the kept copy, its full size from the file's rows again (see HeldFile.h for a file
// that changes). Every other PNG goes through decodeQtRaster, as before. Either way the
// pixels are those of decodeQtRaster. Throws Error as decodeQtRaster does.
Picture loadPng(std::unique_ptr<PictureFile> file);

} // namespace tessaroo
