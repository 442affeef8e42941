// SPDX-License-Identifier: GPL-3.0-or-later
// The file-name test that marks a picture as a JPEG file, which the label print refuses.
#pragma once

#include <QString>

namespace tessaroo {

// True when the full file name, with the letters A to Z lower-cased (and no others),
// contains "jpg" anywhere: in the extension, the base name or a folder's name alike.
bool isJpegFileName(const QString& fileName);

} // namespace tessaroo
