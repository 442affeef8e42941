// SPDX-License-Identifier: GPL-3.0-or-later
// What the current printer tells of its page: its resolution, its printable area in device
// pixels and in whole millimetres, where that area lies on the sheet, and the sheet.
#pragma once

#include <QPoint>
#include <QSize>

namespace tessaroo {

struct PrinterPage
{
    int dpiX = 0;           // the driver's default resolution across, dots per inch
    int dpiY = 0;           // and down
    QSize printablePixels;  // the printable area in device pixels
    QSize printableMm;      // the printable area in whole millimetres
    QPoint printableOffset; // the printable area's corner on the sheet, in device pixels
    QSize paperSize;        // the whole sheet in device pixels; empty when the printer did not tell

    bool operator==(const PrinterPage&) const = default;
};

} // namespace tessaroo
