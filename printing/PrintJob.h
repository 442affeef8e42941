// SPDX-License-Identifier: GPL-3.0-or-later
// Print jobs: a composed page put on the printer as one job of one page.
#pragma once

#include <functional>

class QRect;

namespace tessaroo {

class PageCanvas;
class Picture;
class Printer;
struct PageComposition;

// Puts the whole picture on the page stretched to exactly dest, in printer pixels. A raster
// picture goes at its own pixels and the printer does the stretching; a metafile, which has no
// bitmap, goes as vectors into the same rectangle. Throws Error for an empty picture.
void drawPicture(PageCanvas& canvas, const QRect& dest, const Picture& picture);

// Draws every item of the page: pictures as drawPicture does, frames and marks stretched as
// they are.
void drawPage(PageCanvas& canvas, const PageComposition& page);

// Begins a job on the printer, composes the page (once the job has begun: a position that is no
// whole number is told after the printer's own first step, the PDF printer's file name), draws
// it and ends the job. An error on the way (a position that is no whole number, a picture that
// cannot be drawn, a printer that refuses the job) drops the open job, so that nothing
// half-drawn reaches the printer and the printer is free for the next job, and is thrown on to
// the caller.
void printPage(Printer& printer, const std::function<PageComposition()>& compose);

} // namespace tessaroo
