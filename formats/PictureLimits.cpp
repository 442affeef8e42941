// SPDX-License-Identifier: GPL-3.0-or-later
// The largest picture the program agrees to decode.
#include "formats/PictureLimits.h"

#include "formats/Error.h"

#include <atomic>

namespace tessaroo {

namespace {
// One limit shared by all threads, read and written atomically, starting at
// kDefaultMaxPicturePixels.
std::atomic<qint64> g_maxPixels{kDefaultMaxPicturePixels};
}

qint64 maxPicturePixels()
{
    return g_maxPixels.load();
}

void setMaxPicturePixels(qint64 pixels)
{
    g_maxPixels.store(pixels);
}

void checkPictureSize(qint64 width, qint64 height)
{
    // Empty or negative sides are refused first, so the product below is always positive.
    if (width <= 0 || height <= 0)
        throw Error(QStringLiteral("The picture has no pixels (%1 x %2).").arg(width).arg(height));
    // The product is computed only once both sides are at most 32767, so it fits in qint64. For
    // example, 20000 x 7000 is 140 million pixels, refused under the default limit although each
    // side fits.
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > maxPicturePixels())
        throw Error(QStringLiteral("The picture is too large (%1 x %2 pixels): at most %3 pixels "
                                   "on a side and %4 million pixels in all can be opened.")
                        .arg(width)
                        .arg(height)
                        .arg(kMaxPictureSide)
                        .arg(maxPicturePixels() / 1'000'000));
}

} // namespace tessaroo
