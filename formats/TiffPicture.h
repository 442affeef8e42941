// SPDX-License-Identifier: GPL-3.0-or-later
// TIFF files loaded into a slot: large upright pages in strips held as their file and read row
// by row where they are used, the others decoded whole by Qt's reader.
#pragma once

#include "formats/Picture.h"

#include <memory>

namespace tessaroo {

class PictureFile;

// Reads the whole file once. A first page larger than its kept copy (see HeldRaster.h) that
// TiffRows can read row by row is decoded from its rows now (damage in its picture data is
// refused now) and held as its file: its views come from the kept copy, its full size from the
// file's rows again (see HeldFile.h for a file that changes). Every other TIFF goes through
// decodeQtRaster, as before. Either way the pixels are those of decodeQtRaster. Throws Error
// as decodeQtRaster does.
Picture loadTiff(std::unique_ptr<PictureFile> file);

} // namespace tessaroo
