// SPDX-License-Identifier: GPL-3.0-or-later
// The file-name rules: which pictures count as JPEG files, and the name a BMP file is saved
// under.
#pragma once

#include <QString>

namespace tessaroo {

// True when the full file name, with the letters A to Z lower-cased (and no others),
// contains "jpg" anywhere: in the extension, the base name or a folder's name alike. The
// print and the text editor refuse such pictures; the converter takes only such files.
bool isJpegFileName(const QString& fileName);

// The name a BMP file is written under: the chosen name as it is when its lower-cased form
// holds "bmp" anywhere, otherwise with ".bmp" appended.
QString bmpFileName(const QString& chosen);

} // namespace tessaroo
