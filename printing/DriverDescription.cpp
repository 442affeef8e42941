// SPDX-License-Identifier: GPL-3.0-or-later
// A queue's sheets and resolutions from its driver description.
#include "printing/DriverDescription.h"

#include "printing/CupsLibrary.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace tessaroo {

namespace {

// The media name that asks any printer for a sheet of the driver's: the standard name of the
// driver's name where there is one, else the name of its size.
QByteArray mediaOf(const ppd_size_t& size)
{
    // The driver's size name is tried first. Failing that, points are turned into hundredths of a
    // millimetre: 595 × 842 points gives 20990 × 29704. An empty result means neither lookup knew
    // the sheet.
    if (const pwg_media_t* media = cups().pwgMediaForPPD(size.name))
        return media->pwg;
    const pwg_media_t* bySize = cups().pwgMediaForSize(int(std::lround(size.width * 2540 / 72)),
                                                       int(std::lround(size.length * 2540 / 72)));
    return bySize ? QByteArray(bySize->pwg) : QByteArray();
}

// Sheet options are skipped. Every choice is kept with its dpi, 0 when it has none, so that a
// chosen name can be looked up later. The option is kept only if at least one choice gives a dpi.
// A marked choice replaces the stated default.
void addResolutionOption(DriverDescription& description, const ppd_option_t& option)
{
    if (!strcmp(option.keyword, "PageSize") || !strcmp(option.keyword, "PageRegion"))
        return;
    ResolutionOption found;
    found.keyword = option.keyword;
    found.order = option.order;
    found.defaultChoice = option.defchoice;
    bool any = false;
    for (int i = 0; i < option.num_choices; ++i) {
        const ppd_choice_t& choice = option.choices[i];
        const int dpi =
            choiceResolution(option.keyword, choice.choice, choice.code ? choice.code : "");
        any |= dpi > 0;
        found.choices.emplace_back(choice.choice, dpi);
        if (choice.marked)
            found.defaultChoice = choice.choice;
    }
    if (any)
        description.resolutionOptions.push_back(std::move(found));
}

// Options nested in subgroups are collected too, depth first, after the group's own options.
void addOptions(DriverDescription& description, const ppd_group_t& group)
{
    for (int i = 0; i < group.num_options; ++i)
        addResolutionOption(description, group.options[i]);
    for (int i = 0; i < group.num_subgroups; ++i)
        addOptions(description, group.subgroups[i]);
}

} // namespace

// Returns the first value given for the keyword. The pointer points into the options, so it stays
// valid only while they are unchanged.
const QByteArray* findOption(const PrintOptions& options, const QByteArray& keyword)
{
    for (const auto& [name, value] : options) {
        if (name == keyword)
            return &value;
    }
    return nullptr;
}

// PostScript code such as "<</HWResolution[600 600]>>setpagedevice" gives 600, the first number,
// whatever the keyword. Failing that, only a keyword ending in "Resolution" is read by its choice
// name: "300dpi" and "300x600dpi" give 300, while "Draft" or "high300dpi" give 0.
int choiceResolution(const QByteArray& keyword, const QByteArray& choice, const QByteArray& code)
{
    static const QRegularExpression device(QStringLiteral("/HWResolution\\s*\\[\\s*(\\d+)"));
    const QRegularExpressionMatch match = device.match(QString::fromLatin1(code));
    if (match.hasMatch())
        return match.captured(1).toInt();
    if (!keyword.endsWith("Resolution"))
        return 0;
    static const QRegularExpression named(QStringLiteral("^(\\d+)(x\\d+)?dpi$"));
    const QRegularExpressionMatch name = named.match(QString::fromLatin1(choice));
    return name.hasMatch() ? name.captured(1).toInt() : 0;
}

DriverDescription describeDriver(ppd_file_t* ppd)
{
    DriverDescription description;
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t& size = ppd->sizes[i];
        // Custom sizes have no fixed sheet.
        if (size.width <= 0 || size.length <= 0 || !strcmp(size.name, "Custom"))
            continue;
        DriverPaper paper;
        paper.name = size.name;
        paper.media = mediaOf(size);
        paper.sheetPoints = QSizeF(size.width, size.length);
        // The imageable area is given from the bottom-left corner, as PostScript counts.
        paper.printablePoints = QRectF(QPointF(size.left, size.length - size.top),
                                       QPointF(size.right, size.length - size.bottom));
        description.papers.push_back(std::move(paper));
    }
    // ppdPageSize with no name returns the size currently marked, normally the driver's default.
    if (const ppd_size_t* marked = cups().ppdPageSize(ppd, nullptr))
        description.defaultPaper = marked->name;
    for (int i = 0; i < ppd->num_groups; ++i)
        addOptions(description, ppd->groups[i]);
    // The sort follows the driver's order values, and ties keep the order of the groups. This
    // matters because pageSetup lets a later option override an earlier one.
    std::stable_sort(
        description.resolutionOptions.begin(), description.resolutionOptions.end(),
        [](const ResolutionOption& a, const ResolutionOption& b) { return a.order < b.order; });
    // Each filter line starts with the type the driver's own filter takes.
    for (int i = 0; i < ppd->num_filters; ++i) {
        // A line such as "application/vnd.cups-raster 0 rastertofoo" yields its first word. A
        // match on any line marks the driver as taking raster input.
        const QByteArray type = QByteArray(ppd->filters[i]).split(' ').value(0);
        if (type == "application/vnd.cups-raster" || type == "image/pwg-raster" ||
            type == "image/urf")
            description.rasterises = true;
    }
    // The stated value, such as "600dpi", is read by the choice-name rule by passing "Resolution"
    // as its keyword.
    if (const ppd_attr_t* stated = cups().ppdFindAttr(ppd, "DefaultResolution", nullptr))
        description.defaultResolution = choiceResolution("Resolution", stated->value, {});
    return description;
}

PageSetup DriverDescription::pageSetup(const PrintOptions& chosen) const
{
    QByteArray paperName = defaultPaper;
    // PageSize is read after PageRegion, so PageSize wins when both are chosen.
    for (const char* keyword : {"PageRegion", "PageSize"}) {
        if (const QByteArray* name = findOption(chosen, keyword))
            paperName = *name;
    }
    auto paper = std::find_if(papers.begin(), papers.end(),
                              [&](const DriverPaper& p) { return p.name == paperName; });
    // An unknown chosen sheet falls back to the default sheet. A driver without either gets the
    // locale's default sheet further down.
    if (paper == papers.end())
        paper = std::find_if(papers.begin(), papers.end(),
                             [&](const DriverPaper& p) { return p.name == defaultPaper; });
    int resolution = 0;
    // Each option's chosen or default choice is looked up. The last option in order whose choice
    // has a dpi decides the resolution.
    for (const ResolutionOption& option : resolutionOptions) {
        const QByteArray* value = findOption(chosen, option.keyword);
        const QByteArray& choice = value ? *value : option.defaultChoice;
        for (const auto& [name, dpi] : option.choices) {
            if (name == choice && dpi > 0)
                resolution = dpi;
        }
    }
    if (resolution <= 0)
        resolution = defaultResolution > 0 ? defaultResolution : kFallbackResolution;
    if (paper == papers.end())
        return localeDefaultSheet(resolution);
    return {paper->sheetPoints, paper->printablePoints, resolution, paper->media, rasterises};
}

// A sheet within half a point in both directions matches in either orientation, so 842 × 595 finds
// A4's 595 × 842. The first such sheet in driver order wins.
const DriverPaper* DriverDescription::paperOfSize(QSizeF points) const
{
    const auto near = [](QSizeF a, QSizeF b) {
        return std::abs(a.width() - b.width()) <= 0.5 && std::abs(a.height() - b.height()) <= 0.5;
    };
    for (const DriverPaper& paper : papers) {
        if (near(paper.sheetPoints, points) || near(paper.sheetPoints, points.transposed()))
            return &paper;
    }
    return nullptr;
}

// Only options that have at least one choice with a dpi were kept, so any other keyword gives
// false.
bool DriverDescription::setsResolution(const QByteArray& keyword) const
{
    return std::any_of(resolutionOptions.begin(), resolutionOptions.end(),
                       [&](const ResolutionOption& option) { return option.keyword == keyword; });
}

} // namespace tessaroo
