// SPDX-License-Identifier: GPL-3.0-or-later
// A queue's sheets and resolutions read from driver descriptions that CUPS made (driverless
// queues, the sample LaserJet driver, cups-pdf), the exact sheet in device pixels, and how a
// job's status is judged.
#include "printing/CupsLibrary.h"
#include "printing/DriverDescription.h"
#include "printing/JobFollower.h"
#include "printing/PageSetup.h"
#include "testutils.h"

#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// The description of a PPD file, with the defaults and these options marked as a destination's
// options are.
DriverDescription describe(const char* file, const PrintOptions& destinationOptions = {})
{
    const QByteArray path =
        QFile::encodeName(dataPath(QStringLiteral("ppd/") + QLatin1String(file)));
    ppd_file_t* ppd = cups().ppdOpenFile(path.constData());
    if (!ppd) {
        ADD_FAILURE() << "cannot open " << path.constData();
        return {};
    }
    cups().ppdMarkDefaults(ppd);
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : destinationOptions)
        count = cups().cupsAddOption(name.constData(), value.constData(), count, &options);
    cups().cupsMarkOptions(ppd, count, options);
    cups().cupsFreeOptions(count, options);
    const DriverDescription description = describeDriver(ppd);
    cups().ppdClose(ppd);
    return description;
}

constexpr double kMm = 72 / 25.4;

void expectNear(QRectF found, QRectF want, const char* what)
{
    EXPECT_NEAR(found.left(), want.left(), 1e-3) << what;
    EXPECT_NEAR(found.top(), want.top(), 1e-3) << what;
    EXPECT_NEAR(found.right(), want.right(), 1e-3) << what;
    EXPECT_NEAR(found.bottom(), want.bottom(), 1e-3) << what;
}

class DriverDescriptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!cups().available())
            GTEST_SKIP() << "libcups: " << cups().problem().toStdString();
    }
};

} // namespace

// The resolution of a driver's default and of each choice, whatever the option is called: the
// resolution options of PostScript and raster drivers, and the print quality presets of the
// descriptions CUPS makes for driverless printers, which have no resolution option at all.
TEST_F(DriverDescriptionTest, ResolutionOfEveryKindOfDriver)
{
    const struct
    {
        const char* file;
        PrintOptions chosen;
        int dpi;
    } cases[] = {
        {"everywhere-pwg-raster.ppd", {}, 600},
        {"everywhere-pwg-raster.ppd", {{"cupsPrintQuality", "Draft"}}, 300},
        {"everywhere-pwg-raster.ppd", {{"cupsPrintQuality", "High"}}, 1200},
        {"everywhere-pwg-raster.ppd", {{"ColorModel", "Gray"}}, 600},
        {"everywhere-pdf.ppd", {}, 600},
        {"everywhere-pdf.ppd", {{"cupsPrintQuality", "High"}}, 600},
        {"sample-laserjet.ppd", {}, 300},
        {"sample-laserjet.ppd", {{"Resolution", "150dpi"}}, 150},
        {"sample-laserjet.ppd", {{"Resolution", "600dpi"}}, 600},
        {"sample-laserjet.ppd", {{"Resolution", "no such choice"}}, 300},
        {"cups-pdf.ppd", {}, 300},
        {"cups-pdf.ppd", {{"Resolution", "1200dpi"}}, 1200},
        {"cups-pdf.ppd", {{"Resolution", "2400dpi"}}, 2400},
    };
    for (const auto& c : cases) {
        const DriverDescription driver = describe(c.file);
        QByteArray chosen;
        for (const auto& [name, value] : c.chosen)
            chosen += name + "=" + value;
        EXPECT_EQ(driver.pageSetup(c.chosen).resolution, c.dpi) << c.file << " " << chosen.data();
    }
    // A destination's own options (an instance's) change the default.
    EXPECT_EQ(describe("everywhere-pwg-raster.ppd", {{"cupsPrintQuality", "High"}})
                  .pageSetup()
                  .resolution,
              1200);
    EXPECT_TRUE(describe("everywhere-pwg-raster.ppd").setsResolution("cupsPrintQuality"));
    EXPECT_FALSE(describe("everywhere-pwg-raster.ppd").setsResolution("ColorModel"));
    EXPECT_TRUE(describe("sample-laserjet.ppd").setsResolution("Resolution"));
}

TEST(ChoiceResolution, FromThePageDeviceItSetsOrItsName)
{
    const struct
    {
        const char* keyword;
        const char* choice;
        const char* code;
        int dpi;
    } cases[] = {
        {"Resolution", "600dpi", "", 600},
        {"Resolution", "300x600dpi", "", 300},
        {"Resolution", "Best", "<</HWResolution[720 360]>>setpagedevice", 720},
        {"JCLResolution", "1200dpi", "@PJL SET RESOLUTION=1200", 1200},
        {"cupsPrintQuality", "High", "<</HWResolution[1200 1200]>>setpagedevice", 1200},
        {"cupsPrintQuality", "High", "<< /HWResolution [ 600 600 ] >> setpagedevice", 600},
        {"ColorModel", "RGB", "<</cupsColorSpace 19>>setpagedevice", 0},
        {"StpQuality", "600dpi", "", 0}, // a name alone means nothing outside a resolution option
        {"Resolution", "dpi", "", 0},
        {"Resolution", "600", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choiceResolution(c.keyword, c.choice, c.code), c.dpi)
            << c.keyword << " " << c.choice;
}

// The sheet and its printable area as the driver gives them, not rounded to whole points.
TEST_F(DriverDescriptionTest, SheetsAsTheDriverGivesThem)
{
    const DriverDescription raster = describe("everywhere-pwg-raster.ppd");
    const PageSetup a4 = raster.pageSetup();
    EXPECT_NEAR(a4.sheetPoints.width(), 210 * kMm, 1e-3);
    EXPECT_NEAR(a4.sheetPoints.height(), 297 * kMm, 1e-3);
    // The simulated printer's margins: 3.4 mm left and right, 3.0 mm top, 5.0 mm bottom.
    expectNear(a4.printablePoints, QRectF(QPointF(3.4, 3.0) * kMm, QPointF(206.6, 292) * kMm),
               "driverless A4");
    EXPECT_EQ(a4.media, "iso_a4_210x297mm");
    EXPECT_TRUE(a4.wholePointRaster);

    const DriverDescription pdf = describe("everywhere-pdf.ppd");
    expectNear(pdf.pageSetup().printablePoints,
               QRectF(QPointF(4.23, 5.0) * kMm, QPointF(210 - 4.23, 292) * kMm), "PDF printer");
    EXPECT_FALSE(pdf.pageSetup().wholePointRaster);

    // The LaserJet's default is Letter; its A4 is chosen by the driver's name or its size.
    const DriverDescription laser = describe("sample-laserjet.ppd");
    EXPECT_EQ(laser.defaultPaper, "Letter");
    EXPECT_EQ(laser.pageSetup().media, "na_letter_8.5x11in");
    expectNear(laser.pageSetup().printablePoints, QRectF(QPointF(18, 36), QPointF(594, 756)),
               "LaserJet Letter");
    const PageSetup laserA4 = laser.pageSetup({{"PageSize", "A4"}});
    EXPECT_EQ(laserA4.sheetPoints, QSizeF(595, 842));
    expectNear(laserA4.printablePoints, QRectF(QPointF(18, 36), QPointF(577, 806)), "LaserJet A4");
    EXPECT_EQ(laserA4.media, "iso_a4_210x297mm");
    ASSERT_NE(laser.paperOfSize(QSizeF(595, 842)), nullptr);
    EXPECT_EQ(laser.paperOfSize(QSizeF(595, 842))->name, "A4");
    ASSERT_NE(laser.paperOfSize(QSizeF(842, 595)), nullptr); // either way round
    EXPECT_EQ(laser.paperOfSize(QSizeF(300, 300)), nullptr);
    // A destination whose options name another paper has it as its default.
    EXPECT_EQ(describe("sample-laserjet.ppd", {{"media", "A4"}}).pageSetup().media,
              "iso_a4_210x297mm");

    const PageSetup cupsPdf = describe("cups-pdf.ppd").pageSetup();
    EXPECT_EQ(cupsPdf.sheetPoints, QSizeF(595, 842));
    EXPECT_EQ(cupsPdf.printablePoints, QRectF(0, 0, 595, 842));
    EXPECT_FALSE(cupsPdf.wholePointRaster);
}

// Device pixels of exact sheets: each edge rounded on its own, so that the printable area never
// reaches past the sheet and whole-point margins stay as exact as they were.
TEST(PageSetupPixels, EdgesRoundedOnTheirOwn)
{
    const PageSetup pdf = pdfFileSheet(600);
    EXPECT_EQ(pdf.sheetPixels(), QSize(4961, 7016));
    EXPECT_EQ(pdf.printablePixels(), QRect(0, 0, 4961, 7016));
    const DeviceCaps pdfCaps = deviceCapsOf(pdf);
    EXPECT_EQ(pdfCaps.paperSize, QSize(4961, 7016)); // the sheet the preview shows
    EXPECT_EQ(QSize(pdfCaps.horzRes, pdfCaps.vertRes), QSize(4961, 7016));
    EXPECT_EQ(QSize(pdfCaps.horzSize, pdfCaps.vertSize), QSize(210, 297));

    // The driverless printer's 3.4 mm margins: 4800 pixels across at 600 dpi, not the 4792 of
    // margins rounded to 10 points.
    PageSetup driverless{QSizeF(210, 297) * kMm,
                         QRectF(QPointF(3.4, 3.0) * kMm, QPointF(206.6, 292) * kMm),
                         600,
                         {},
                         true};
    EXPECT_EQ(driverless.printablePixels(), QRect(80, 71, 4800, 6827));
    const DeviceCaps caps = deviceCapsOf(driverless);
    EXPECT_EQ(QSize(caps.horzSize, caps.vertSize), QSize(203, 289));
    EXPECT_EQ(caps.printableOffset, QPoint(80, 71));
    EXPECT_EQ(driverless.layoutHeightPoints(), 842);
    driverless.wholePointRaster = false;
    EXPECT_NEAR(driverless.layoutHeightPoints(), 297 * kMm, 1e-9);

    // The LaserJet's whole-point margins at 300 dpi: 75 and 150 pixels, as before.
    const PageSetup laser{
        QSizeF(612, 792), QRectF(QPointF(18, 36), QPointF(594, 756)), 300, {}, true};
    EXPECT_EQ(laser.printablePixels(), QRect(75, 150, 2400, 3000));
    EXPECT_EQ(laser.sheetPixels(), QSize(2550, 3300));

    for (int dpi : {72, 96, 150, 300, 360, 600, 720, 1200, 2400}) {
        for (const PageSetup& sheet : {pdfFileSheet(dpi), driverless}) {
            PageSetup at = sheet;
            at.resolution = dpi;
            const QRect printable = at.printablePixels();
            EXPECT_LE(printable.right() + 1, at.sheetPixels().width()) << dpi;
            EXPECT_LE(printable.bottom() + 1, at.sheetPixels().height()) << dpi;
            EXPECT_GE(printable.left(), 0) << dpi;
        }
    }
}

// How a job's status reads: done, refused with the print system's reason, or waiting for a
// printer that cannot be reached; a job that merely takes its time says nothing.
TEST(JobVerdict, FromTheJobsAndTheQueuesState)
{
    const QString gone =
        QStringLiteral("The printer may not exist or is unavailable at this time.");
    const struct
    {
        const char* what;
        JobStatus status;
        JobVerdict verdict;
    } cases[] = {
        {"completed", {9, {}, {}, 3, {}, {}}, JobVerdict::Done},
        {"cancelled by the user",
         {7, {QStringLiteral("job-canceled-by-user")}, {}, 3, {}, {}},
         JobVerdict::Done},
        {"cancelled by the printer",
         {7,
          {QStringLiteral("processing-to-stop-point")},
          QStringLiteral("Printer cannot print with supplied options."),
          3,
          {},
          {}},
         JobVerdict::Refused},
        {"aborted by a filter",
         {8, {QStringLiteral("job-aborted-by-system")}, {}, 3, {}, {}},
         JobVerdict::Refused},
        {"pending", {3, {}, {}, 4, {}, {}}, JobVerdict::Following},
        {"printing its pages",
         {5,
          {QStringLiteral("job-printing")},
          QStringLiteral("Printing page 1, 81% complete."),
          4,
          {},
          {}},
         JobVerdict::Following},
        {"printer gone",
         {5, {QStringLiteral("job-printing")}, gone, 4, {}, gone},
         JobVerdict::Waiting},
        {"queue stopped", {3, {}, {}, 5, {QStringLiteral("paused")}, {}}, JobVerdict::Waiting},
        {"printer offline",
         {5, {}, {}, 4, {QStringLiteral("offline-report")}, {}},
         JobVerdict::Waiting},
        {"connecting",
         {5, {}, {}, 4, {QStringLiteral("connecting-to-device")}, {}},
         JobVerdict::Waiting},
        {"toner low",
         {5, {}, {}, 4, {QStringLiteral("toner-low-warning")}, {}},
         JobVerdict::Following},
        {"not known yet", {0, {}, {}, 0, {}, {}}, JobVerdict::Following},
    };
    for (const auto& c : cases)
        EXPECT_EQ(judgeJob(c.status), c.verdict) << c.what;

    const QString printer = QStringLiteral("Office");
    EXPECT_EQ(jobMessage(printer, JobVerdict::Refused, cases[2].status),
              QStringLiteral("The job for the printer \"Office\" was not printed: Printer cannot "
                             "print with supplied options."));
    EXPECT_EQ(jobMessage(printer, JobVerdict::Refused, cases[3].status),
              QStringLiteral("The job for the printer \"Office\" was not printed: "
                             "job-aborted-by-system."));
    EXPECT_EQ(jobMessage(printer, JobVerdict::Waiting, cases[6].status),
              QStringLiteral("The job for the printer \"Office\" is waiting: The printer may not "
                             "exist or is unavailable at this time. It stays in the printer's "
                             "queue and prints once the printer can take it; there is no need "
                             "to print it again."));
    EXPECT_TRUE(jobMessage(printer, JobVerdict::Waiting, cases[7].status)
                    .startsWith(QStringLiteral("The job for the printer \"Office\" is waiting: "
                                               "its queue is stopped.")));
    EXPECT_TRUE(jobMessage(printer, JobVerdict::Done, cases[0].status).isEmpty());
}
