// SPDX-License-Identifier: GPL-3.0-or-later
// The previewed page: the same places as the printed composition, the slots the print leaves
// out with their reason, the resolution on paper, the sheet, and the drawing at the printer's
// resolution.
#include "formats/Picture.h"
#include "model/Label.h"
#include "model/PagePreview.h"
#include "pdftools.h"
#include "testutils.h"
#include "ui/PreviewPage.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;
using Entry = Label::Entry;

namespace {

// A 600 dpi printer whose printable area starts 50, 60 pixels into a 4960 x 7016 sheet.
PrinterPage examplePage()
{
    return {600, 600, {4800, 6774}, {203, 286}, {50, 60}, {4960, 7016}};
}

// The label's entries typed after the printer is known.
void typeEntries(Label& label)
{
    const std::pair<Entry, const char*> entries[] = {
        {Entry::PrintedWidth, "2835"}, {Entry::PrintedHeight, "2835"}, {Entry::X1Cm, "4,134375"},
        {Entry::Y1Cm, "1,004"},        {Entry::X2Cm, "4,134375"},      {Entry::Y2Cm, "14,052"},
    };
    for (const auto& [entry, value] : entries)
        label.setEntry(entry, QString::fromLatin1(value));
}

// On the example printer, a CD of 2835 x 2835 pixels, picture 1 at 945, 229 and picture 2 at
// 945, 3205.
Label exampleLabel(const PrinterPage& page = examplePage())
{
    Label label;
    label.usePrinter(QStringLiteral("Example 600"), page);
    typeEntries(label);
    return label;
}

Picture solid(int width, int height, QRgb color)
{
    return Picture::fromImage(solidImage(width, height, color));
}

const PreviewItem* itemOf(const PagePreview& page, int slotPicture)
{
    for (const PreviewItem& item : page.items)
        if (item.slotPicture == slotPicture)
            return &item;
    return nullptr;
}

} // namespace

// Each slot kind against what the print does with it: the printed ones at the composed
// rectangle moved by the printable offset, the left-out ones at the same place with why.
TEST(PagePreview, SlotsArePlacedAsThePrintPlacesThem)
{
    const struct
    {
        const char* name;
        QString file1, file2;
        PreviewItem::Kind kind1, kind2;
        QString reason1, reason2;
    } cases[] = {
        {"two bitmaps", "/p/a.bmp", "/p/b.bmp", PreviewItem::Kind::Picture,
         PreviewItem::Kind::Picture, "", ""},
        {"picture 2 empty", "/p/a.bmp", "", PreviewItem::Kind::Picture, PreviewItem::Kind::Skipped,
         "", "Empty"},
        {"a JPEG by its folder's name", "/photos.JPG/a.bmp", "/p/b.bmp", PreviewItem::Kind::Skipped,
         PreviewItem::Kind::Picture, "JPEG: convert it to print", ""},
        {"both empty", "", "", PreviewItem::Kind::Skipped, PreviewItem::Kind::Skipped, "Empty",
         "Empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Label label = exampleLabel();
        if (!c.file1.isEmpty())
            label.setSlot(LabelModel::Cd, 1, {c.file1, solid(40, 30, qRgb(200, 0, 0))});
        if (!c.file2.isEmpty())
            label.setSlot(LabelModel::Cd, 2, {c.file2, solid(40, 30, qRgb(0, 0, 200))});
        const PageComposition printed =
            composePage(label, printedSize(label), PageContent::Pictures);
        const PagePreview page = describePage(label, PageContent::Pictures);
        ASSERT_TRUE(page.problem.isEmpty()) << page.problem.toStdString();
        ASSERT_EQ(page.items.size(), 2u);
        const PreviewItem* one = itemOf(page, 1);
        const PreviewItem* two = itemOf(page, 2);
        ASSERT_TRUE(one && two);
        EXPECT_EQ(one->kind, c.kind1);
        EXPECT_EQ(two->kind, c.kind2);
        EXPECT_EQ(one->reason, c.reason1);
        EXPECT_EQ(two->reason, c.reason2);
        EXPECT_EQ(one->rect, QRect(995, 289, 2835, 2835));
        EXPECT_EQ(two->rect, QRect(995, 3265, 2835, 2835));
        for (const PageItem& item : printed.items) {
            const PreviewItem* shown = itemOf(page, item.slotPicture);
            EXPECT_EQ(shown->kind, PreviewItem::Kind::Picture);
            EXPECT_EQ(shown->pageRect, item.rect);
        }
    }
}

TEST(PagePreview, CalibrationFramesIgnoreTheSlots)
{
    Label label = exampleLabel();
    label.setSlot(LabelModel::Cd, 1, {QStringLiteral("/p/a.jpg"), solid(4, 4, qRgb(9, 9, 9))});
    const PagePreview page = describePage(label, PageContent::CalibrationFrames);
    ASSERT_EQ(page.items.size(), 2u);
    for (const PreviewItem& item : page.items)
        EXPECT_EQ(item.kind, PreviewItem::Kind::Frame);
    EXPECT_EQ(itemOf(page, 1)->rect, QRect(995, 289, 2835, 2835));
}

// Picture pixels per printed inch, each axis on its own: 12 cm at 600 dpi is 4.72 inches.
TEST(PagePreview, ResolutionOnPaperWarnsBelow150)
{
    const struct
    {
        QSize picture;
        int dpiX, dpiY;
        bool low;
    } cases[] = {
        {{300, 300}, 63, 63, true},   {{3000, 3000}, 635, 635, false},
        {{3000, 300}, 635, 63, true}, {{709, 709}, 150, 150, false},
        {{700, 709}, 148, 150, true},
    };
    for (const auto& c : cases) {
        Label label = exampleLabel();
        label.setSlot(LabelModel::Cd, 1,
                      {QStringLiteral("/p/a.bmp"),
                       solid(c.picture.width(), c.picture.height(), qRgb(1, 2, 3))});
        const PagePreview page = describePage(label, PageContent::Pictures);
        const PreviewItem* item = itemOf(page, 1);
        ASSERT_TRUE(item);
        EXPECT_EQ(qRound(item->dpiOnPaper.width()), c.dpiX) << c.picture.width();
        EXPECT_EQ(qRound(item->dpiOnPaper.height()), c.dpiY) << c.picture.height();
        EXPECT_EQ(item->lowResolution, c.low) << c.picture.width() << "x" << c.picture.height();
    }
}

// A drawing has no pixels on paper: a metafile of another program, 200 pixels wide stretched
// over 12 cm, is said to print as a drawing, never blurred, and the preview draws it as the
// print job does, from the file's records at the printer's pixels, not from a small copy.
TEST(PagePreview, MetafileIsADrawingOfNoResolution)
{
    Label label = exampleLabel();
    const QString path = dataPath(QStringLiteral("metafiles/inkscape-icon.wmf"));
    const Picture picture = loadPicture(path);
    label.setSlot(LabelModel::Cd, 1, {path, picture});
    const PagePreview page = describePage(label, PageContent::Pictures);
    const PreviewItem* item = itemOf(page, 1);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->drawing);
    EXPECT_FALSE(item->lowResolution);
    EXPECT_TRUE(page.figures.contains(QStringLiteral("Picture 1: a drawing, printed as vectors")))
        << qPrintable(page.figures.join(QLatin1Char('\n')));
    EXPECT_FALSE(page.figures.join(QLatin1Char('\n')).contains(QStringLiteral("blurred")));

    const QImage noted = renderPreviewPage(page, {0.5, true});
    EXPECT_TRUE(boundsOf(noted, kLowResolutionColor.rgb(), 30).isEmpty());
    const QImage drawn = renderPreviewPage(page, {1.0, false});
    const QRect rect = item->rect;
    QImage expected(rect.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    picture.draw(painter, QRectF(QPointF(0, 0), QSizeF(rect.size())));
    painter.end();
    EXPECT_LE(shareOff(drawn.copy(rect), expected), kMetafileShareOff);
}

// A size that is no whole number (typing has just emptied a field), a place never converted
// or a printer without a resolution leaves the sheet drawn and the pictures out, or placed,
// and says why; nothing is thrown at the window.
TEST(PagePreview, TextsThatAreNoNumbersGiveAProblemNotAnError)
{
    enum class Case { SizeNoNumber, PlaceNeverConverted, NoResolution };
    for (const Case c : {Case::SizeNoNumber, Case::PlaceNeverConverted, Case::NoResolution}) {
        PrinterPage page = examplePage();
        if (c == Case::NoResolution)
            page.dpiX = 0;
        Label label = exampleLabel(page);
        if (c == Case::SizeNoNumber)
            label.setEntry(Entry::PrintedHeight, QStringLiteral("-"));
        if (c == Case::PlaceNeverConverted) {
            // Emptied before the printer was known, picture 1's x never got its pixels.
            label = Label();
            label.setEntry(Entry::X1Cm, QString());
            label.usePrinter(QStringLiteral("Example 600"), page);
            EXPECT_FALSE(label.picturePlace(1));
        }
        PagePreview preview;
        EXPECT_NO_THROW(preview = describePage(label, PageContent::Pictures));
        EXPECT_EQ(preview.sheet.paper, QSize(4960, 7016));
        if (c == Case::NoResolution) {
            EXPECT_EQ(preview.sheet.dpiX, 0);
            EXPECT_EQ(preview.items.size(), 2u);
            EXPECT_NO_THROW(renderPreviewPage(preview, {0.1, true}));
        } else {
            EXPECT_TRUE(preview.items.empty());
            EXPECT_FALSE(preview.problem.isEmpty());
        }
    }
}

// Numbers near the 32-bit limit, which the print's rectangles cannot hold, are told as a
// problem; what the window draws stays sound. The positions give 2147483200 and -2147481620
// pixels on the example printer.
TEST(PagePreview, PlacesNearTheIntegerLimitAreAProblem)
{
    const std::pair<Entry, const char*> cases[] = {{Entry::X1Cm, "9395239"},
                                                   {Entry::Y2Cm, "-9415442"},
                                                   {Entry::PrintedWidth, "2147483647"},
                                                   {Entry::PrintedHeight, "-2147483000"}};
    for (const auto& [entry, value] : cases) {
        Label label = exampleLabel();
        label.setEntry(entry, QString::fromLatin1(value));
        const PagePreview page = describePage(label, PageContent::CalibrationFrames);
        EXPECT_TRUE(page.items.empty()) << value;
        EXPECT_TRUE(page.problem.contains(QStringLiteral("beyond any sheet"))) << value;
        EXPECT_EQ(renderPreviewPage(page, {0.05, true}).size(), QSize(248, 351));
    }
}

TEST(PagePreview, SheetGuessedWhenThePrinterDoesNotTellIt)
{
    PrinterPage page = examplePage();
    page.paperSize = QSize();
    const SheetGeometry sheet = sheetGeometry(exampleLabel(page));
    EXPECT_TRUE(sheet.paperGuessed);
    EXPECT_EQ(sheet.paper, QSize(4900, 6894));
    EXPECT_EQ(sheet.printable, QRect(50, 60, 4800, 6774));
}

// At the printer's resolution the drawing is the print: each picture covers exactly its
// rectangle on the sheet, a frame's border lies on its rectangle's edges, and a left-out slot
// leaves the paper white unless the notes are drawn.
TEST(PagePreview, DrawnAtThePrintersResolutionItCoversTheSamePixels)
{
    Label label = exampleLabel();
    label.setSlot(LabelModel::Cd, 1, {QStringLiteral("/p/a.bmp"), solid(40, 30, qRgb(200, 0, 0))});
    const PagePreview page = describePage(label, PageContent::Pictures);
    const QImage drawn = renderPreviewPage(page, {1.0, false});
    EXPECT_EQ(drawn.size(), QSize(4960, 7016));
    EXPECT_EQ(boundsOf(drawn, qRgb(200, 0, 0), 6), QRect(995, 289, 2835, 2835));
    const QRgb white = qRgb(255, 255, 255);
    for (const QPoint& outside : {QPoint(994, 1000), QPoint(3830, 1000), QPoint(2000, 288),
                                  QPoint(2000, 3124), QPoint(2000, 4500), QPoint(10, 10)})
        EXPECT_EQ(pixelAt(drawn, outside.x(), outside.y()), white)
            << outside.x() << "," << outside.y();

    const QImage noted = renderPreviewPage(page, {1.0, true});
    EXPECT_FALSE(
        boundsOf(noted.copy(QRect(995, 3265, 2835, 2835)), qRgb(90, 90, 90), 10).isEmpty());

    const QImage frames =
        renderPreviewPage(describePage(label, PageContent::CalibrationFrames), {1.0, false});
    EXPECT_EQ(
        boundsOf(frames.copy(QRect(900, 200, 3000, 3000)), qRgb(0, 0, 0), 60).translated(900, 200),
        QRect(995, 289, 2835, 2835));
    EXPECT_EQ(pixelAt(frames, 995 + 1417, 289 + 1417), qRgb(255, 255, 255));
    EXPECT_EQ(pixelAt(frames, 996, 289 + 1417), qRgb(0, 0, 0));
}

// The preview draws the slot's small copy, made once per picture and made again when the
// slot changes.
TEST(PagePreview, ScreenCopiesAreSmallAndFollowTheSlot)
{
    Label label = exampleLabel();
    label.setSlot(LabelModel::Cd, 1,
                  {QStringLiteral("/p/a.bmp"), solid(6000, 4000, qRgb(200, 0, 0))});
    const QImage& copy = label.screenCopy(LabelModel::Cd, 1);
    EXPECT_EQ(copy.size(), QSize(480, 320));
    EXPECT_EQ(copy.cacheKey(), label.screenCopy(LabelModel::Cd, 1).cacheKey());
    EXPECT_EQ(itemOf(describePage(label, PageContent::Pictures), 1)->screenCopy.size(),
              QSize(480, 320));
    label.setSlotPicture(LabelModel::Cd, 1, solid(20, 10, qRgb(0, 200, 0)));
    EXPECT_EQ(label.screenCopy(LabelModel::Cd, 1).size(), QSize(20, 10)); // never enlarged
    EXPECT_EQ(label.screenCopy(LabelModel::Cd, 1).pixel(5, 5), qRgb(0, 200, 0));
    EXPECT_TRUE(label.screenCopy(LabelModel::Cd, 2).isNull());
}
