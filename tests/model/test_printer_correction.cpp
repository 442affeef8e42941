// SPDX-License-Identifier: GPL-3.0-or-later
// The printer's correction: its arithmetic in device pixels, its note, the label's rules for
// it (refused off the printable area, kept with its printer), the settings it is kept in, and
// the check page's marks.
#include "formats/Error.h"
#include "model/CheckPage.h"
#include "model/Label.h"
#include "model/PageComposition.h"
#include "model/PagePreview.h"
#include "model/PrinterCorrectionStore.h"
#include "testutils.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <map>

using namespace tessaroo;
using namespace tessaroo::test;
using Entry = Label::Entry;

namespace {

// A 300 dpi A4 printer with 4 mm margins: 2386 x 3413 printable pixels from 47, 47.
PrinterPage a4At300()
{
    return {300, 300, {2386, 3413}, {202, 289}, {47, 47}, {2480, 3507}};
}

PrinterCorrection moved(double across, double down, double scaleAcross = 100,
                        double scaleDown = 100)
{
    return {across, down, scaleAcross, scaleDown};
}

// Corrections kept in memory, as the settings would keep them.
class MemoryStore : public PrinterCorrectionStore
{
public:
    PrinterCorrection load(const QString& printer) const override
    {
        const auto found = kept.find(printer);
        return found == kept.end() ? PrinterCorrection() : found->second;
    }
    void save(const QString& printer, const PrinterCorrection& correction) override
    {
        if (refuse)
            throw Error(QStringLiteral("cannot keep"));
        kept[printer] = correction;
    }
    std::map<QString, PrinterCorrection> kept;
    bool refuse = false;
};

Label labelOn(const QString& printer, const PrinterPage& page = a4At300(),
              PrinterCorrectionStore* store = nullptr)
{
    Label label;
    label.keepCorrectionsIn(store);
    label.usePrinter(printer, page);
    return label;
}

} // namespace

// Each edge is scaled from the printable area's corner, moved, and rounded once; a move alone
// keeps every size, whichever way a half pixel falls.
TEST(PrinterCorrectionTest, MovesAndScalesRectanglesInDevicePixels)
{
    const struct
    {
        const char* what;
        QRect rect;
        PrinterCorrection correction;
        int dpiX, dpiY;
        QRect expected;
    } cases[] = {
        {"none", {472, 118, 1417, 1417}, {}, 300, 300, {472, 118, 1417, 1417}},
        {"+1.0 mm, -0.5 mm at 300 dpi",
         {472, 118, 1417, 1417},
         moved(1, -0.5),
         300,
         300,
         {484, 112, 1417, 1417}},
        {"+1.0 mm, -0.5 mm at 600 x 300 dpi",
         {945, 118, 2835, 1417},
         moved(1, -0.5),
         600,
         300,
         {969, 112, 2835, 1417}},
        // 0.127 mm is 1.5 pixels at 300 dpi: every edge moves by the same 2.
        {"a half pixel", {3, 4, 5, 6}, moved(0.127, 0.127), 300, 300, {5, 6, 5, 6}},
        {"99.5 % of a 100 mm line",
         {354, 307, 1181, 3},
         moved(0, 0, 99.5, 100),
         300,
         300,
         {352, 307, 1175, 3}},
        {"scaled and moved",
         {1000, 2000, 100, 100},
         moved(-2, 3, 101, 99),
         300,
         300,
         {986, 2015, 101, 99}},
        {"mirrored", {500, 500, -200, 100}, moved(1, 0), 300, 300, {512, 500, -200, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(correctedRect(c.rect, c.correction, c.dpiX, c.dpiY), c.expected) << c.what;
}

TEST(PrinterCorrectionTest, NoteSaysTheCorrection)
{
    EXPECT_EQ(correctionNote(moved(0.8, -1.2)),
              QStringLiteral("Printer correction: +0.8 mm across, -1.2 mm down"));
    EXPECT_EQ(correctionNote(moved(0, 0.25)),
              QStringLiteral("Printer correction: +0.0 mm across, +0.25 mm down"));
    EXPECT_EQ(correctionNote(moved(1, -0.5, 99.5, 100)),
              QStringLiteral("Printer correction: +1.0 mm across, -0.5 mm down, scaled 99.5 % "
                             "across, 100.0 % down"));
}

TEST(PrinterCorrectionTest, BoundsRefuseMistypedNumbers)
{
    EXPECT_FALSE(correctionOutOfBounds(moved(25, -25, 90, 110)));
    EXPECT_TRUE(correctionOutOfBounds(moved(25.01, 0)));
    EXPECT_TRUE(correctionOutOfBounds(moved(0, 0, 89.9, 100)));
    EXPECT_TRUE(correctionOutOfBounds(moved(0, 0, 100, 110.1)));
    EXPECT_TRUE(correctionOutOfBounds(moved(std::nan(""), 0)));
}

// The page that prints: both pictures and both calibration frames moved by the correction,
// the preview's items and its note with them.
TEST(PrinterCorrectionTest, EveryComposedPageIsCorrected)
{
    Label label = labelOn(QStringLiteral("Laser"));
    label.setSlot(
        LabelModel::Cd, 1,
        {QStringLiteral("/p/a.bmp"), Picture::fromImage(solidImage(4, 4, qRgb(0, 0, 0)))});
    label.setSlot(
        LabelModel::Cd, 2,
        {QStringLiteral("/p/b.bmp"), Picture::fromImage(solidImage(4, 4, qRgb(0, 0, 0)))});
    const PageComposition before = composePage(label, label.printedSize(), PageContent::Pictures);
    const PageComposition framesBefore =
        composePage(label, label.printedSize(), PageContent::CalibrationFrames);
    label.setPrinterCorrection(moved(1, -0.5));
    const PageComposition after = composePage(label, label.printedSize(), PageContent::Pictures);
    const PageComposition framesAfter =
        composePage(label, label.printedSize(), PageContent::CalibrationFrames);
    ASSERT_EQ(after.items.size(), 2u);
    ASSERT_EQ(framesAfter.items.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(after.items[i].rect, before.items[i].rect.translated(12, -6));
        EXPECT_EQ(framesAfter.items[i].rect, framesBefore.items[i].rect.translated(12, -6));
    }
    const PagePreview preview = describePage(label, PageContent::Pictures);
    EXPECT_EQ(preview.correctionNote,
              QStringLiteral("Printer correction: +1.0 mm across, -0.5 mm down"));
    EXPECT_TRUE(preview.figures.contains(preview.correctionNote));
    EXPECT_EQ(preview.items[0].pageRect, after.items[0].rect);
    EXPECT_EQ(preview.items[0].rect, after.items[0].rect.translated(47, 47));
    // The figures give the position's own pixels, as the main window shows them.
    const QString position = QStringLiteral("Picture 1: 4 cm, 1 cm = %1, %2 px;")
                                 .arg(*label.positionPixels(Entry::X1Cm))
                                 .arg(*label.positionPixels(Entry::Y1Cm));
    EXPECT_FALSE(preview.figures.filter(position).isEmpty()) << position.toStdString();
}

// A correction that takes a picture's place off the printable area is refused and the one in
// use stays; a place the user put off the area already is theirs.
TEST(PrinterCorrectionTest, RefusedWhereItPushesAPictureOffThePrintableArea)
{
    Label label = labelOn(QStringLiteral("Laser"));
    // Picture 1 at 0 cm down: its top edge on the printable area's.
    label.setEntry(Entry::Y1Cm, QStringLiteral("0"));
    label.setPrinterCorrection(moved(0.5, 0.5));
    try {
        label.setPrinterCorrection(moved(0.5, -0.1));
        FAIL() << "not refused";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The printer correction would push picture 1 "
                                                  "off the printable area: move the picture "
                                                  "first."));
    }
    EXPECT_EQ(label.printerCorrection(), moved(0.5, 0.5));
    EXPECT_THROW(label.setPrinterCorrection(moved(30, 0)), Error);
    EXPECT_EQ(label.printerCorrection(), moved(0.5, 0.5));

    // Picture 2 placed across the right edge already: a correction moving it further is the
    // user's choice of place, not the correction's doing.
    label.setEntry(Entry::Y1Cm, QStringLiteral("1"));
    label.setEntry(Entry::X2Cm, QStringLiteral("19"));
    EXPECT_NO_THROW(label.setPrinterCorrection(moved(2, 0)));

    // Positions changed after the correction: the print refuses before any job, the preview
    // says why. Picture 2's bottom edge on the printable area's: 1996 + 1417 = 3413 pixels.
    label.setEntry(Entry::X2Cm, QStringLiteral("4"));
    label.setPrinterCorrection(moved(0, 1));
    label.setEntry(Entry::Y2Cm, QStringLiteral("17,37"));
    ASSERT_EQ(label.positionPixels(Entry::Y2Cm), 1996);
    const PagePlaces places = placePictures(label, label.printedSize());
    EXPECT_THROW(
        checkCorrection(label, label.printerCorrection(), places, PageContent::CalibrationFrames),
        Error);
    const PagePreview preview = describePage(label, PageContent::CalibrationFrames);
    EXPECT_TRUE(preview.problem.contains(QLatin1String("printer correction")))
        << preview.problem.toStdString();
    // An empty slot does not print: the label print is not refused for its place.
    EXPECT_NO_THROW(
        checkCorrection(label, label.printerCorrection(), places, PageContent::Pictures));
}

// Each printer has its own correction, kept in the store and taken again when it is chosen;
// a printer without one prints without.
TEST(PrinterCorrectionTest, StaysWithItsPrinter)
{
    MemoryStore store;
    Label label = labelOn(QStringLiteral("Laser"), a4At300(), &store);
    label.setPrinterCorrection(moved(1, -0.5, 99.5, 100));
    EXPECT_EQ(store.kept[QStringLiteral("Laser")], moved(1, -0.5, 99.5, 100));
    int watched = 0;
    label.watchSettings([&] { ++watched; });
    label.usePrinter(QStringLiteral("Laser/photo"), a4At300());
    EXPECT_TRUE(label.printerCorrection().isNone());
    EXPECT_GE(watched, 1);
    label.setPrinterCorrection(moved(-0.3, 0));
    label.usePrinter(QStringLiteral("Laser"), a4At300());
    EXPECT_EQ(label.printerCorrection(), moved(1, -0.5, 99.5, 100));
    label.usePrinter(QStringLiteral("Laser/photo"), a4At300());
    EXPECT_EQ(label.printerCorrection(), moved(-0.3, 0));
    // Another resolution chosen in the print dialog: the same millimetres, in its pixels.
    PrinterPage at600 = a4At300();
    at600.dpiX = at600.dpiY = 600;
    at600.printablePixels *= 2;
    label.usePrinter(QStringLiteral("Laser/photo"), at600);
    EXPECT_EQ(label.printerCorrection(), moved(-0.3, 0));
    EXPECT_EQ(
        correctedPage(label, {{}, {{PageItem::Kind::Frame, QRect(100, 100, 10, 10), {}, 1}}, {}})
            .items[0]
            .rect,
        QRect(93, 100, 10, 10));

    // One that cannot be kept is not used either.
    store.refuse = true;
    EXPECT_THROW(label.setPrinterCorrection(moved(2, 2)), Error);
    EXPECT_EQ(label.printerCorrection(), moved(-0.3, 0));

    Label unknown;
    EXPECT_THROW(unknown.setPrinterCorrection(moved(1, 0)), Error);
}

// The settings file: a correction per printer by its listed name (an instance's '/' and all),
// read again by a new run, forgotten when set to none; a file edited into nonsense gives none.
TEST(PrinterCorrectionTest, SettingsKeepEachPrintersCorrection)
{
    Sandbox box;
    const QString file = box.path(QStringLiteral("Tessaroo.conf"));
    const QString instance = QStringLiteral("Office Laser/labels 100%");
    {
        SettingsCorrectionStore store(file);
        store.save(instance, moved(0.8, -1.2, 99.5, 100.25));
        store.save(QStringLiteral("Office Laser"), moved(-2, 0));
        store.save(QStringLiteral("Print to PDF"), moved(1, 1));
        store.save(QStringLiteral("Print to PDF"), PrinterCorrection());
    }
    SettingsCorrectionStore again(file);
    EXPECT_EQ(again.load(instance), moved(0.8, -1.2, 99.5, 100.25));
    EXPECT_EQ(again.load(QStringLiteral("Office Laser")), moved(-2, 0));
    EXPECT_TRUE(again.load(QStringLiteral("Print to PDF")).isNone());
    EXPECT_TRUE(again.load(QStringLiteral("Office")).isNone());
    EXPECT_FALSE(readAll(file).contains("Print%20to%20PDF"));

    QSettings edited(file, QSettings::IniFormat);
    edited.setValue(QStringLiteral("PrinterCorrection/Office%20Laser/AcrossMm"),
                    QStringLiteral("1e9"));
    edited.sync();
    EXPECT_TRUE(SettingsCorrectionStore(file).load(QStringLiteral("Office Laser")).isNone());

    // The program's own settings go to the user's configuration folder.
    Sandbox home;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    SettingsCorrectionStore().save(QStringLiteral("Laser"), moved(1, 0));
    EXPECT_TRUE(QFile::exists(home.path(QStringLiteral("Tessaroo/Tessaroo.conf"))));
    EXPECT_EQ(SettingsCorrectionStore().load(QStringLiteral("Laser")), moved(1, 0));

    // A configuration folder that cannot be made (a file is in its way, which stops root
    // too): told, not lost silently.
    const QString blocked = home.write(QStringLiteral("blocked"), "a file");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocked);
    EXPECT_THROW(SettingsCorrectionStore().save(QStringLiteral("Laser"), moved(2, 0)), Error);
}

namespace {

// The black pixels of an image, as a bounding rectangle.
QRect blackBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

// The check page: four crosses 10 mm inside the printable area's corners, two 100 mm lines
// (1181 pixels at 300 dpi), the small print naming the printer; all moved and scaled by the
// printer's correction.
TEST(CheckPageTest, MarksAtTheirPlaces)
{
    Label label = labelOn(QStringLiteral("Laser/labels"));
    const QDate date(2026, 12, 17);
    const PageComposition page = composeCheckPage(label, date);
    ASSERT_EQ(page.items.size(), 7u);
    for (const PageItem& item : page.items)
        EXPECT_EQ(item.kind, PageItem::Kind::Mark);
    // 10 mm = 118 pixels; the crosses' middle pixels on either side.
    const QPoint centres[] = {
        {118, 118}, {118, 3413 - 1 - 118}, {2386 - 1 - 118, 118}, {2386 - 1 - 118, 3413 - 1 - 118}};
    for (int i = 0; i < 4; ++i) {
        const PageItem& cross = page.items[size_t(i)];
        EXPECT_EQ(cross.rect.center(), centres[i]) << i;
        EXPECT_EQ(cross.rect.size(), QSize(2 * 59 + 1, 2 * 59 + 1));
        EXPECT_EQ(cross.rect.size(), cross.picture.size());
        // The strokes' middle pixel is the image's.
        const QImage image = cross.picture.image();
        EXPECT_LT(qGray(image.pixel(59, 0)), 128);
        EXPECT_LT(qGray(image.pixel(0, 59)), 128);
        EXPECT_GT(qGray(image.pixel(57, 0)), 128);
    }
    const PageItem& across = page.items[4];
    EXPECT_EQ(across.rect.width(), 1181);
    EXPECT_EQ(across.rect.topLeft(), QPoint(354, 307));
    EXPECT_EQ(blackBounds(across.picture.image()).width(), 1181);
    const PageItem& down = page.items[5];
    EXPECT_EQ(down.rect.height(), 1181);
    EXPECT_EQ(blackBounds(down.picture.image()).height(), 1181);
    const PageItem& text = page.items[6];
    EXPECT_TRUE(QRect(QPoint(0, 0), QSize(2386, 3413)).contains(text.rect));
    EXPECT_FALSE(blackBounds(text.picture.image()).isEmpty());

    const QStringList lines = checkPageText(label, date);
    EXPECT_TRUE(lines.contains(QStringLiteral("Printer: Laser/labels")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Resolution: 300 × 300 dpi")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Printed on 2026-12-17")));
    // 47 + 118 + 0.5 pixels from the sheet's edge: 14.0 mm; 47 + 2267 + 0.5: 196.0 mm.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Cross centres from the sheet's left edge: 14.0 mm and 196.0 mm")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Printer correction: none")));

    label.setPrinterCorrection(moved(1, -0.5, 99.5, 99.5));
    const PageComposition corrected = composeCheckPage(label, date);
    EXPECT_EQ(corrected.items[4].rect.width(), 1175);
    EXPECT_EQ(corrected.items[5].rect.height(), 1175);
    EXPECT_EQ(corrected.items[0].rect,
              correctedRect(page.items[0].rect, label.printerCorrection(), 300, 300));
    EXPECT_TRUE(checkPageText(label, date).contains(correctionNote(label.printerCorrection())));
}

// Printers the check page does not fit on, and corrections that push it off, are told.
TEST(CheckPageTest, RefusedWhereItCannotPrint)
{
    Label none;
    EXPECT_THROW(composeCheckPage(none, QDate(2026, 1, 1)), Error);
    PrinterPage small = a4At300();
    small.printablePixels = QSize(1500, 3413); // 127 mm across
    small.printableMm = QSize(127, 289);
    Label narrow = labelOn(QStringLiteral("Narrow"), small);
    try {
        composeCheckPage(narrow, QDate(2026, 1, 1));
        FAIL() << "not refused";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The check page needs a printable area of 140 "
                                                  "× 150 mm; this printer's is 127 × 289 mm."));
    }
    Label label = labelOn(QStringLiteral("Laser"));
    label.setPrinterCorrection(moved(-6, 0));
    EXPECT_THROW(composeCheckPage(label, QDate(2026, 1, 1)), Error);
    label.setPrinterCorrection(moved(-4.5, 4.5));
    EXPECT_NO_THROW(composeCheckPage(label, QDate(2026, 1, 1)));
}

// A long printer name makes the small print smaller, not the page refused.
TEST(CheckPageTest, LongPrinterNameStaysOnThePage)
{
    Label label = labelOn(QString(300, QLatin1Char('W')));
    const PageComposition page = composeCheckPage(label, QDate(2026, 1, 1));
    const QRect text = page.items.back().rect;
    EXPECT_TRUE(QRect(QPoint(0, 0), QSize(2386, 3413)).contains(text));
    EXPECT_GT(text.width(), 1000);
}
