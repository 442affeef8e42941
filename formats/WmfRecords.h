// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows metafile's records checked against what a real drawing holds, then rewritten so
// that libwmf's player keeps the state Windows keeps: objects, saved states and mapping.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>

namespace tessaroo {

// No drawing from a real program comes near these; a file beyond them is refused before
// anything of it is played (libwmf's time grows with the square of the saved states).
constexpr int kMaxWmfRecords = 1'000'000;
constexpr int kMaxWmfSavedStates = 1000;

// How the file maps its logical units, as set before its first drawing record.
struct WmfLayout
{
    bool placeable = false;
    QRect frame;           // the placeable header's box, in logical units
    int unitsPerInch = 0;  // of the placeable header
    int mapMode = 1;       // MM_TEXT unless the file sets another
    QPoint windowExtent;   // (0, 0) when the file sets none
    QPoint viewportExtent; // (0, 0) when the file sets none
};

struct PreparedWmf
{
    // The records as libwmf should play them: the mapping records are taken out (the caller
    // maps with the layout, libwmf's device units then being logical units from the window
    // origin), the objects of every saved state kept alive, the DC state put back after each
    // RestoreDC, polygon members libwmf cannot play dropped, bitmaps beyond the picture limits
    // left out.
    QByteArray data;
    WmfLayout layout;
    int records = 0;
    int maxSavedStates = 0;
    qint64 bitmapPixels = 0;
    int leftOutBitmaps = 0; // damaged or beyond the picture limits: not drawn
};

// Throws Error when the data is no WMF, is damaged, or holds more records, saved states,
// bitmap pixels or asks more of the player (MetafileBudget) than a drawing does (each embedded
// bitmap within the program's picture limits, all of them together within the pixel limit).
PreparedWmf prepareWmf(const QByteArray& data);

} // namespace tessaroo
