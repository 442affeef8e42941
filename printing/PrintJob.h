// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap output of the label print: one slot's picture onto the page of the open job.
#pragma once

namespace tessaroo {

class PageCanvas;
class Picture;

// A rectangle record as the print command passes it; PrintBitmap reads Right and Bottom
// only, as the destination's width and height in printer pixels.
struct PrintRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Puts the whole picture on the page stretched to exactly Rect.Right x Rect.Bottom printer
// pixels, its top-left corner at the main window's PrintLeft, PrintTop. A metafile, which
// has no bitmap, goes as vectors into the same rectangle. Throws Error for an empty picture.
void PrintBitmap(PageCanvas& Canvas, const PrintRect& Rect, const Picture& Bitmap);

} // namespace tessaroo
