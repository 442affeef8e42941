// SPDX-License-Identifier: GPL-3.0-or-later
// What a queue's driver description tells about the sheets it prints on and the resolutions it
// prints at, read once with the printer list, so that any choice made later is answered
// without asking the print system again.
#pragma once

#include "printing/PageSetup.h"

#include <QByteArray>
#include <utility>
#include <vector>

typedef struct ppd_file_s ppd_file_t;

namespace tessaroo {

// Options of a job or a destination, by the driver's own keywords ("PageSize", "Resolution",
// "cupsPrintQuality") or the print system's ("media").
using PrintOptions = std::vector<std::pair<QByteArray, QByteArray>>;

// The value of the option named keyword, or null.
const QByteArray* findOption(const PrintOptions& options, const QByteArray& keyword);

// A sheet the driver offers.
struct DriverPaper
{
    QByteArray name;        // the driver's name for it ("A4", "Letter")
    QByteArray media;       // its standard (PWG) media name
    QSizeF sheetPoints;     // exact, as the driver gives it
    QRectF printablePoints; // the driver's imageable area, from the sheet's top-left corner
};

// An option whose choices set the resolution: "Resolution", "JCLResolution", or one whose
// choices set the page device's resolution, such as the "cupsPrintQuality" presets of a
// driverless queue.
struct ResolutionOption
{
    QByteArray keyword;
    QByteArray defaultChoice;                        // with the destination's own options applied
    double order = 0;                                // the order the driver applies its options in
    std::vector<std::pair<QByteArray, int>> choices; // each choice with its dots per inch
};

class DriverDescription
{
public:
    std::vector<DriverPaper> papers;
    QByteArray defaultPaper; // with the destination's own options applied
    // In the order the driver applies them: where several set the resolution, the last wins.
    std::vector<ResolutionOption> resolutionOptions;
    int defaultResolution = 0; // the driver's stated default, 0 when it states none
    // The driver makes raster pages (CUPS or PWG raster) with Ghostscript's raster device.
    bool rasterises = false;

    // The resolution where neither an option nor the driver's default gives one.
    static constexpr int kFallbackResolution = 300;

    // The sheet and resolution with the chosen options over the defaults. A "PageSize" (or
    // "PageRegion") names the driver's paper; an unknown one leaves the default paper.
    PageSetup pageSetup(const PrintOptions& chosen = {}) const;
    // The driver's paper of this size either way round, within half a point; null when none.
    const DriverPaper* paperOfSize(QSizeF points) const;
    // Whether the option named keyword sets the resolution.
    bool setsResolution(const QByteArray& keyword) const;
};

// Describes a driver description whose defaults and destination options are marked.
DriverDescription describeDriver(ppd_file_t* ppd);

// The resolution a choice of a driver option stands for, 0 when none: the page device's
// resolution its code sets ("<</HWResolution[600 600]>>setpagedevice"), or for a resolution
// option the choice's name ("600dpi", "600x300dpi": the first is across).
int choiceResolution(const QByteArray& keyword, const QByteArray& choice, const QByteArray& code);

} // namespace tessaroo
