// SPDX-License-Identifier: GPL-3.0-or-later
// Printing end to end through the real printer object: the CUPS test queue (named by
// TESSAROO_TEST_PRINTER, its PDFs in TESSAROO_TEST_PDF_DIR) and the built-in "Print to PDF"
// printer. Each page is rasterised with Ghostscript at the printer's resolution and the
// pictures' edges are found on it.
#include "RealPrinterRun.h"
#include "ScriptedPlatform.h"
#include "formats/BmpDecoder.h"
#include "formats/Error.h"
#include "harness.h"
#include "model/Fonts.h"
#include "pdftools.h"
#include "picture_makers.h"
#include "printing/QtPrinter.h"
#include "received.h"
#include "testutils.h"
#include "ui/CalibrateDialog.h"
#include "ui/MainWindow.h"
#include "ui/PagePreviewWindow.h"
#include "ui/PreviewPage.h"
#include "ui/PrintDialog.h"
#include "ui/PrintWaitWindow.h"
#include "ui/PrinterCorrectionPanel.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <array>
#include <cmath>
#include <cups/cups.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// Why the queue tests cannot run, or nothing when they can. The test command promises a
// queue (TESSAROO_REQUIRE_TEST_PRINTER); run on their own they need one named in the
// environment.
QString queueMissing()
{
    if (testQueue().isEmpty() || qEnvironmentVariable("TESSAROO_TEST_PDF_DIR").isEmpty())
        return QStringLiteral("no test queue: TESSAROO_TEST_PRINTER / TESSAROO_TEST_PDF_DIR "
                              "not set (scripts/cups-test-printer.sh starts one)");
    const QString problem = cupsQueueProblem(testQueue());
    if (!problem.isEmpty())
        return QStringLiteral("the test queue \"%1\" is not usable at CUPS_SERVER=\"%2\": %3")
            .arg(testQueue(), qEnvironmentVariable("CUPS_SERVER"), problem);
    return {};
}

// Where the queue's printable area starts on the sheet, in device pixels.
QPoint printableOffset(const QString& queue, int dpi)
{
    const QRectF area = readQueueSheet(queue).printablePoints;
    return QPoint(qRound(area.left() * dpi / 72), qRound(area.top() * dpi / 72));
}

bool jobActive(const QString& queue, int id)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs(&jobs, queue.toLocal8Bit().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    bool active = false;
    for (int i = 0; i < count; ++i)
        active |= jobs[i].id == id;
    cupsFreeJobs(count, jobs);
    return active;
}

// Waits until the queue has finished the job, then returns the rasterised page among the
// queue's new PDF files that `ours` accepts (other programs may print to the queue too).
QImage pageFromQueue(const QString& queue, int id, const QDateTime& sent, int dpi,
                     const std::function<bool(const QImage&)>& ours)
{
    QElapsedTimer waited;
    waited.start();
    while (jobActive(queue, id) && waited.elapsed() < 120000)
        QThread::msleep(200);
    if (jobActive(queue, id))
        return {};
    QDir dir(qEnvironmentVariable("TESSAROO_TEST_PDF_DIR"));
    // cups-pdf names each file after its job: other tests print to the queue at the same time.
    const QFileInfoList named =
        dir.entryInfoList({QStringLiteral("*-job_%1.pdf").arg(id)}, QDir::Files, QDir::Time);
    const QFileInfoList files =
        named.isEmpty() ? dir.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time)
                        : named;
    for (const QFileInfo& file : files) {
        if (file.lastModified() < sent.addSecs(-1))
            break;
        const QImage page = rasterisePdf(file.filePath(), dpi);
        if (!page.isNull() && ours(page))
            return page;
    }
    return {};
}

// Edges within one device pixel.
bool nearRect(const QRect& found, const QRect& expected)
{
    return std::abs(found.left() - expected.left()) <= 1 &&
           std::abs(found.top() - expected.top()) <= 1 &&
           std::abs(found.right() - expected.right()) <= 1 &&
           std::abs(found.bottom() - expected.bottom()) <= 1;
}

QRect expectedRect(QPoint offset, ReportingLineEdit* left, ReportingLineEdit* top)
{
    return QRect(left->text().toInt() + offset.x(), top->text().toInt() + offset.y(),
                 controls(mainWindow()).printedWidthField->text().toInt(),
                 controls(mainWindow()).printedHeightField->text().toInt());
}

// "Print now" to the test queue, or to "Print to PDF" into the file pdf, and the page that
// came out (holding every one of the colours) with the printable area's offset on it. What the
// program said instead of printing is in problems. press gives the command (a click on the
// button unless it says otherwise).
struct PrintedPage
{
    QImage page;
    QPoint offset;
    QStringList problems;
    // Where the pictures 1 and 2 must be on the page, from the pixel fields.
    QRect pictureRects[2];
};

PrintedPage printNow(RealPrinterRun& run, bool queue, const QString& pdf,
                     const std::vector<QRgb>& colors, const std::function<void()>& press = {})
{
    MainWindow& f = mainWindow();
    if (!queue)
        run.platform.fileAnswers.push_back(pdf);
    const QDateTime sent = QDateTime::currentDateTime();
    if (press)
        press();
    else
        controls(f).printButton->click();
    PrintedPage printed;
    printed.problems = run.platform.shown + run.platform.errors;
    const auto expectSlots = [&] {
        printed.pictureRects[0] =
            expectedRect(printed.offset, controls(f).x1PixelsField, controls(f).y1PixelsField);
        printed.pictureRects[1] =
            expectedRect(printed.offset, controls(f).x2PixelsField, controls(f).y2PixelsField);
    };
    if (!printed.problems.isEmpty())
        return printed;
    const int dpi = controls(f).resolutionXField->text().toInt();
    if (!queue) {
        printed.page = rasterisePdf(pdf, dpi);
        expectSlots();
        return printed;
    }
    if (run.printer.lastJobId() <= 0) {
        printed.problems << QStringLiteral("no job was sent");
        return printed;
    }
    printed.offset = printableOffset(testQueue(), dpi);
    expectSlots();
    printed.page =
        pageFromQueue(testQueue(), run.printer.lastJobId(), sent, dpi, [&](const QImage& p) {
            return std::all_of(colors.begin(), colors.end(),
                               [&](QRgb c) { return holdsColor(p, c, 6); });
        });
    return printed;
}

QString writeBmp(const Sandbox& box, const QString& name, QSize size, QRgb color)
{
    const QString path = box.path(name);
    solidImage(size.width(), size.height(), color).save(path, "BMP");
    return path;
}

void loadSlot(const QString& model, int picture, const QString& path)
{
    label().setSlot(*labelModelFromText(model), picture, {path, loadPicture(path)});
}

// Black pixels of a frame around the expected rectangle.
QRect frameNear(const QImage& page, const QRect& expected)
{
    const QRect around = expected.adjusted(-12, -12, 12, 12);
    const QRect found = boundsOf(page.copy(around), qRgb(0, 0, 0), 60);
    return found.isEmpty() ? found : found.translated(around.topLeft());
}

// One kind of bitmap file as other programs write them: information header, depth,
// compression, bit fields (red, green, blue, alpha; zero for the standard layout).
struct BitmapKind
{
    const char* name;
    quint32 headerSize;
    int bits;
    quint32 compression;
    std::array<quint32, 4> masks;
    bool topDown = false;
    // The slot holds the picture as a 1-bit image with its colour table, as the page writer
    // gets 1-bit pictures that do not come from a BMP file.
    bool monoImage = false;
};

const BitmapKind kBitmapKinds[] = {
    {"1-bit", 40, 1, 0, {}},
    {"1-bit held as 1-bit", 40, 1, 0, {}, false, true},
    {"4-bit OS2 2", 64, 4, 0, {}},
    {"8-bit OS2 1", 12, 8, 0, {}},
    {"8-bit", 40, 8, 0, {}},
    {"RLE4", 40, 4, 2, {}},
    {"RLE8 with a delta", 40, 8, 1, {}},
    {"16-bit 555", 40, 16, 0, {0x7C00, 0x03E0, 0x001F, 0}},
    {"16-bit 565", 52, 16, 3, {0xF800, 0x07E0, 0x001F, 0}},
    {"16-bit 4444", 56, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}},
    {"16-bit 1555", 56, 16, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}},
    {"24-bit", 40, 24, 0, {0xFF0000, 0xFF00, 0xFF, 0}},
    {"24-bit OS2 2 short", 16, 24, 0, {0xFF0000, 0xFF00, 0xFF, 0}},
    {"24-bit top-down", 108, 24, 0, {0xFF0000, 0xFF00, 0xFF, 0}, true},
    {"32-bit", 40, 32, 0, {0xFF0000, 0xFF00, 0xFF, 0}},
    {"32-bit fields", 124, 32, 3, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
    {"32-bit alpha fields", 40, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
};

// A colour as a packed pixel of the given channel masks, each channel rounded to its width.
// Alpha bits stay 0: fully transparent, which Windows and this program draw opaque anyway.
quint32 packedPixel(QRgb color, const std::array<quint32, 4>& masks)
{
    const int values[3] = {qRed(color), qGreen(color), qBlue(color)};
    quint32 pixel = 0;
    for (int c = 0; c < 3; ++c) {
        const int shift = std::countr_zero(masks[size_t(c)]);
        const quint32 max = masks[size_t(c)] >> shift;
        pixel |= quint32((quint64(values[c]) * max + 127) / 255) << shift;
    }
    return pixel;
}

// A picture 8 pixels wide and 4 high written as the kind says: its left half one colour,
// its right half another. Colour tables put them at arbitrary places among greys; the RLE8
// file leaves the left half out with a delta, so it shows colour index 0.
QByteArray halvesBitmap(const BitmapKind& kind, QRgb left, QRgb right)
{
    BmpFields fields;
    fields.headerSize = kind.headerSize;
    fields.width = 8;
    fields.height = kind.topDown ? -4 : 4;
    fields.bits = kind.bits;
    fields.compression = kind.compression;
    std::copy(kind.masks.begin(), kind.masks.end(), fields.masks);
    if (kind.bits == 1) {
        fields.palette = {left, right};
    } else if (kind.bits <= 8) {
        fields.palette.assign(16, qRgb(128, 128, 128));
        const bool delta = kind.compression == 1;
        fields.palette[delta ? 0 : 7] = left;
        fields.palette[12] = right;
    }
    if (kind.compression == 1 || kind.compression == 2) {
        QByteArray stream;
        for (int row = 0; row < 4; ++row) {
            if (kind.compression == 1)
                stream.append(QByteArray::fromHex("00020400"
                                                  "040c"
                                                  "0000"));
            else
                stream.append(QByteArray::fromHex("0477"
                                                  "04cc"
                                                  "0000"));
        }
        stream.append(QByteArray::fromHex("0001"));
        return bmpFile(fields, stream);
    }
    quint32 a = 0, b = 1;
    if (kind.bits > 8) {
        a = packedPixel(left, kind.masks);
        b = packedPixel(right, kind.masks);
    } else if (kind.bits > 1) {
        a = 7;
        b = 12;
    }
    const std::vector<quint32> row = {a, a, a, a, b, b, b, b};
    return bmpFile(fields, bmpRows(kind.bits, {row, row, row, row}));
}

// The share of the reference's ink (pixels far from white) that the drawing misses by more
// than a tenth in a channel from the range of the reference around it, as shareOff counts.
constexpr double kInkShareOff = 0.25;
double inkShareOff(const QImage& drawn, const QImage& reference)
{
    const std::vector<char> off = offPixels(drawn, reference);
    const QImage pixels = reference.convertToFormat(QImage::Format_RGB32);
    qint64 ink = 0, missed = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qGray(row[x]) > 160)
                continue;
            ++ink;
            missed += off[size_t(y) * size_t(pixels.width()) + size_t(x)];
        }
    }
    return ink ? double(missed) / double(ink) : 0;
}

// The test queue, or the built-in "Print to PDF" printer.
QString queueOrPdf(bool queue)
{
    return queue ? testQueue() : QString::fromLatin1(QtPrinter::kPdfPrinterName);
}

// A bitmap large enough to be held as its file (wider than twice its kept copy): colour bands
// across and down with a tag colour of this run in its top-left corner, so that rows or
// columns out of place change the page.
QByteArray largeBitmap(QRgb tag)
{
    QImage image(2200, 150, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           x < 300 && y < 40
                               ? tag
                               : qRgb((x / 25 * 37) % 200 + 20, (y / 5 * 53) % 200 + 20,
                                      ((x / 25 + y / 5) * 29) % 200 + 20));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The preview's correction panel, the preview open.
PrinterCorrectionPanel& correctionPanel()
{
    controls(mainWindow()).previewButton->click();
    return *controls(windows().pagePreviewWindow()).correctionPanel;
}

// Types a number into a correction field as the user does: the field focused, its text
// replaced key by key, Enter.
void typeInto(CorrectionField* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void typeCorrection(const QString& across, const QString& down,
                    const QString& scaleAcross = QStringLiteral("100"),
                    const QString& scaleDown = QStringLiteral("100"))
{
    PrinterCorrectionPanel& panel = correctionPanel();
    typeInto(controls(panel).acrossField, across);
    typeInto(controls(panel).downField, down);
    typeInto(controls(panel).scaleAcrossField, scaleAcross);
    typeInto(controls(panel).scaleDownField, scaleDown);
}

// An edge of the check page at pixels from the printable area's corner, scaled by per cent
// and moved by millimetres, to the nearest pixel.
int correctedAt(int pixels, double percent, double mm, int dpi)
{
    return int(std::floor(pixels * percent / 100 + mm * dpi / 25.4 + 0.5));
}

} // namespace

#define REQUIRE_TEST_QUEUE() REQUIRE_PRINTER(m_queueMissing)

class PrintingCupsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void mainWindowFiguresFollowTheQueue();
    void picturesLandOnTheirPixelsThroughTheQueue_data();
    void picturesLandOnTheirPixelsThroughTheQueue();
    void everyBitmapKindPrintsByColourAndPlace_data();
    void everyBitmapKindPrintsByColourAndPlace();
    void pngTiffAndWebpPrintOverWhiteByColourAndPlace_data();
    void pngTiffAndWebpPrintOverWhiteByColourAndPlace();
    void profiledPicturesPrintInTheirColours();
    void calibrationFramesLandOnTheirPixelsThroughTheQueue_data();
    void calibrationFramesLandOnTheirPixelsThroughTheQueue();
    void previewIsThePageTheQueuePrints_data();
    void previewIsThePageTheQueuePrints();
    void queueProblems();
    void paperChosenInThePrintDialogIsKept();
    void printToPdfWritesTheChosenFile();
    void printToPdfKeepsMetafilesAsVectorsAndPicturesLossless();
    void metafilesPrintAsTheirReferences_data();
    void metafilesPrintAsTheirReferences();
    void printToPdfSkippedSlotsGiveAWhitePage();
    void printToPdfCancelledIsSilent();
    void printToPdfFolderMissingGivesAMessage();
    void printToPdfDroppedJobLeavesTheOldFile();
    void printToPdfPageIsTrueA4();
    void printToPdfFollowsTheFileRules();
    void queueJobLeavesNoSpoolFileBehind();
    void heldBitmapPrintsThePageOfItsWholeDecode_data();
    void heldBitmapPrintsThePageOfItsWholeDecode();
    void heldBitmapChangedOnDiskIsNotPrinted_data();
    void heldBitmapChangedOnDiskIsNotPrinted();
    void keyboardAloneLoadsAndPrintsThroughTheQueue();
    void correctionMovesPicturesAndFramesThroughTheQueue();
    void checkPageMarksLandThroughTheQueue_data();
    void checkPageMarksLandThroughTheQueue();
    void printerWithoutCorrectionPrintsTheSameBytes();
    void correctionSurvivesARestartAndStaysWithItsPrinter();
    void checkPagePreviewIsThePageTheQueuePrints();

private:
    QString m_queueMissing;
};

void PrintingCupsTest::init()
{
    m_queueMissing = queueMissing();
}

void PrintingCupsTest::mainWindowFiguresFollowTheQueue()
{
    REQUIRE_TEST_QUEUE();
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(testQueue()));
    QVERIFY(run.platform.shown.isEmpty());
    const QueueSheet sheet = readQueueSheet(testQueue());
    QVERIFY(sheet.dpi > 0);
    MainWindow& f = mainWindow();
    QCOMPARE(controls(f).resolutionXField->text().toInt(), sheet.dpi);
    QCOMPARE(controls(f).resolutionYField->text().toInt(), sheet.dpi);
    // The driver's sheet is in whole points; the printer's own size may differ by a pixel.
    const double width = sheet.printablePoints.width() * sheet.dpi / 72;
    const double height = sheet.printablePoints.height() * sheet.dpi / 72;
    const int horzRes = controls(f).printableWidthPixelsField->text().toInt();
    const int vertRes = controls(f).printableHeightPixelsField->text().toInt();
    QVERIFY2(std::abs(horzRes - width) <= 1,
             qPrintable(controls(f).printableWidthPixelsField->text()));
    QVERIFY2(std::abs(vertRes - height) <= 1,
             qPrintable(controls(f).printableHeightPixelsField->text()));
    QCOMPARE(controls(f).printableWidthMmField->text().toInt(),
             qRound(sheet.printablePoints.width() * 25.4 / 72));
    QCOMPARE(controls(f).printableHeightMmField->text().toInt(),
             qRound(sheet.printablePoints.height() * 25.4 / 72));
    const double mmX = controls(f).printableWidthMmField->text().toDouble();
    const double mmY = controls(f).printableHeightMmField->text().toDouble();
    QCOMPARE(controls(f).printedWidthField->text().toInt(),
             int(std::nearbyint(horzRes / mmX * 12 * 10)));
    QCOMPARE(controls(f).printedHeightField->text().toInt(),
             int(std::nearbyint(vertRes / mmY * 12 * 10)));
    QCOMPARE(controls(f).x1PixelsField->text().toInt(), int(std::nearbyint(horzRes / 21.0 * 4)));
    QCOMPARE(controls(f).y1PixelsField->text().toInt(), int(std::nearbyint(vertRes / 29.7 * 1)));
    QCOMPARE(controls(f).x2PixelsField->text().toInt(), int(std::nearbyint(horzRes / 21.0 * 4)));
    QCOMPARE(controls(f).y2PixelsField->text().toInt(), int(std::nearbyint(vertRes / 29.7 * 14)));
}

void PrintingCupsTest::picturesLandOnTheirPixelsThroughTheQueue_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("CD") << QStringLiteral("CD");
    QTest::newRow("BOX BACK") << QStringLiteral("CD BOX - BACK");
    QTest::newRow("BOX FRONT") << QStringLiteral("CD BOX - FRONT");
}

void PrintingCupsTest::picturesLandOnTheirPixelsThroughTheQueue()
{
    REQUIRE_TEST_QUEUE();
    QFETCH(QString, model);
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(testQueue(), model));
    MainWindow& f = mainWindow();
    controls(f).x2CmField->setText(
        QStringLiteral("5,5")); // picture 2 off picture 1's column, on the sheet
    Sandbox box;
    // Colours of this run alone, to tell our page from other jobs on the queue.
    const int tag = QRandomGenerator::global()->bounded(40, 160);
    const QRgb color1 = qRgb(220, tag, 20), color2 = qRgb(20, tag, 220);
    const QString picture1 = writeBmp(box, QStringLiteral("one.bmp"), QSize(40, 30), color1);
    const QString picture2 = writeBmp(box, QStringLiteral("two.bmp"), QSize(30, 45), color2);
    loadSlot(model, 1, picture1);
    loadSlot(model, 2, picture2);

    const QDateTime sent = QDateTime::currentDateTime();
    controls(f).printButton->click();
    QVERIFY2(run.platform.shown.isEmpty(), qPrintable(run.platform.shown.join(QLatin1Char('\n'))));
    QVERIFY(!run.printer.printing());
    QVERIFY(run.printer.lastJobId() > 0);

    const int dpi = controls(f).resolutionXField->text().toInt();
    const QPoint offset = printableOffset(testQueue(), dpi);
    const QImage page =
        pageFromQueue(testQueue(), run.printer.lastJobId(), sent, dpi, [&](const QImage& p) {
            return holdsColor(p, color1, 6) && holdsColor(p, color2, 6);
        });
    QVERIFY2(!page.isNull(), "the queue wrote no page with our pictures");
    const QRect found1 = boundsOf(page, color1, 6);
    const QRect found2 = boundsOf(page, color2, 6);
    const QRect want1 = expectedRect(offset, controls(f).x1PixelsField, controls(f).y1PixelsField);
    const QRect want2 = expectedRect(offset, controls(f).x2PixelsField, controls(f).y2PixelsField);
    auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QVERIFY2(nearRect(found1, want1),
             qPrintable(text(found1) + QStringLiteral(" / ") + text(want1)));
    QVERIFY2(nearRect(found2, want2),
             qPrintable(text(found2) + QStringLiteral(" / ") + text(want2)));
}

void PrintingCupsTest::everyBitmapKindPrintsByColourAndPlace_data()
{
    QTest::addColumn<bool>("queue");
    QTest::addColumn<int>("first");
    const int count = int(std::size(kBitmapKinds));
    for (const bool queue : {true, false})
        for (int i = 0; i < count; i += 2)
            QTest::newRow(qPrintable(
                QStringLiteral("%1: %2 + %3")
                    .arg(queue ? QStringLiteral("queue") : QStringLiteral("Print to PDF"),
                         QLatin1String(kBitmapKinds[i].name),
                         QLatin1String(kBitmapKinds[std::min(i + 1, count - 1)].name))))
                << queue << i;
}

// Two bitmap files of other programs' kinds in the two slots of a CD, each split into two
// colours: every colour comes off the printer on its own half of its slot's rectangle. The
// queue's page has been through the CUPS filters; the built-in PDF printer's is our own.
void PrintingCupsTest::everyBitmapKindPrintsByColourAndPlace()
{
    QFETCH(bool, queue);
    QFETCH(int, first);
    if (queue)
        REQUIRE_TEST_QUEUE();
    const int count = int(std::size(kBitmapKinds));
    const BitmapKind& kind1 = kBitmapKinds[first];
    const BitmapKind& kind2 = kBitmapKinds[std::min(first + 1, count - 1)];
    RealPrinterRun run;
    QVERIFY(
        run.choosePrinter(queue ? testQueue() : QString::fromLatin1(QtPrinter::kPdfPrinterName)));
    MainWindow& f = mainWindow();
    controls(f).x2CmField->setText(QStringLiteral("5,5"));
    Sandbox box;
    // Channels in steps of 17 survive 4 bits a channel exactly and 5 bits within 4; one
    // channel of this run alone tells our page from other jobs on the queue.
    const int tag = 17 * QRandomGenerator::global()->bounded(3, 10);
    const QRgb colors[4] = {qRgb(221, tag, 34), qRgb(0, 204, 204), qRgb(34, tag, 221),
                            qRgb(204, 0, 204)};
    loadSlot(QStringLiteral("CD"), 1,
             box.write(QStringLiteral("one.bmp"), halvesBitmap(kind1, colors[0], colors[1])));
    loadSlot(QStringLiteral("CD"), 2,
             box.write(QStringLiteral("two.bmp"), halvesBitmap(kind2, colors[2], colors[3])));
    for (int slot : {1, 2}) {
        if (!(slot == 1 ? kind1 : kind2).monoImage)
            continue;
        Label& label = f.label();
        const QImage loaded = label.slot(LabelModel::Cd, slot).picture.image();
        label.setSlotPicture(
            LabelModel::Cd, slot,
            Picture::fromImage(loaded.convertToFormat(QImage::Format_Mono, loaded.colorTable())));
        QCOMPARE(label.slot(LabelModel::Cd, slot).picture.image().format(), QImage::Format_Mono);
    }

    const QString pdf = box.path(QStringLiteral("halves.pdf"));
    const PrintedPage printed =
        printNow(run, queue, pdf, std::vector<QRgb>(std::begin(colors), std::end(colors)));
    QVERIFY2(printed.problems.isEmpty(), qPrintable(printed.problems.join(QLatin1Char('\n'))));
    QVERIFY2(!printed.page.isNull(), "no page with all four colours");
    const QImage& page = printed.page;
    const auto& slotRects = printed.pictureRects;
    for (int i = 0; i < 4; ++i) {
        const QRect slot = slotRects[i / 2];
        const int half = slot.width() / 2;
        const QRect want =
            i % 2 ? QRect(slot.x() + half, slot.y(), slot.width() - half, slot.height())
                  : QRect(slot.x(), slot.y(), half, slot.height());
        const QRect found = boundsOf(page, colors[i], 6);
        QVERIFY2(nearRect(found, want),
                 qPrintable(QStringLiteral("%1, colour %2: %3,%4 %5x%6, not %7,%8 %9x%10")
                                .arg(QLatin1String((i < 2 ? kind1 : kind2).name))
                                .arg(i % 2 ? QStringLiteral("right") : QStringLiteral("left"))
                                .arg(found.x())
                                .arg(found.y())
                                .arg(found.width())
                                .arg(found.height())
                                .arg(want.x())
                                .arg(want.y())
                                .arg(want.width())
                                .arg(want.height())));
    }
}

void PrintingCupsTest::pngTiffAndWebpPrintOverWhiteByColourAndPlace_data()
{
    QTest::addColumn<bool>("queue");
    QTest::addColumn<QString>("file1");
    QTest::addColumn<QString>("file2");
    for (const bool queue : {true, false}) {
        const QString printer = queue ? QStringLiteral("queue") : QStringLiteral("Print to PDF");
        QTest::addRow("%s: PNG + TIFF", qPrintable(printer))
            << queue << QStringLiteral("quadrants.png") << QStringLiteral("quadrants.tif");
        QTest::addRow("%s: WebP + 16-bit PNG", qPrintable(printer))
            << queue << QStringLiteral("quadrants.webp") << QStringLiteral("quadrants-16bit.png");
    }
}

// PNG, TIFF and WebP files that ImageMagick wrote, chosen in the slots' open dialogs of a CD:
// red, lime and blue quarters and one of black at half opacity. Every quarter comes off the
// printer in its own quarter of its slot's rectangle, the half-transparent one as the grey of
// black laid over white.
void PrintingCupsTest::pngTiffAndWebpPrintOverWhiteByColourAndPlace()
{
    QFETCH(bool, queue);
    QFETCH(QString, file1);
    QFETCH(QString, file2);
    if (queue)
        REQUIRE_TEST_QUEUE();
    RealPrinterRun run;
    QVERIFY(
        run.choosePrinter(queue ? testQueue() : QString::fromLatin1(QtPrinter::kPdfPrinterName)));
    MainWindow& f = mainWindow();
    controls(f).x2CmField->setText(QStringLiteral("5,5"));
    Sandbox box;
    run.platform.fileAnswers = {dataPath(QStringLiteral("pictures/") + file1),
                                dataPath(QStringLiteral("pictures/") + file2)};
    emit slotView(LabelModel::Cd, 1)->clicked();
    emit slotView(LabelModel::Cd, 2)->clicked();
    QVERIFY(run.platform.shown.isEmpty());
    QCOMPARE(f.label().slot(LabelModel::Cd, 2).picture.kind(), Picture::Kind::Bitmap);

    const QRgb quarters[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                              qRgb(128, 128, 128)};
    const QString pdf = box.path(QStringLiteral("quarters.pdf"));
    const PrintedPage printed =
        printNow(run, queue, pdf, std::vector<QRgb>(std::begin(quarters), std::end(quarters)));
    QVERIFY2(printed.problems.isEmpty(), qPrintable(printed.problems.join(QLatin1Char('\n'))));
    QVERIFY2(!printed.page.isNull(), "no page with the four colours");
    const QImage& page = printed.page;
    const auto& slotRects = printed.pictureRects;
    for (int slot = 0; slot < 2; ++slot) {
        const QRect r = slotRects[slot];
        // Each slot's colours are looked for around its own rectangle only.
        const QRect around = r.adjusted(-20, -20, 20, 20).intersected(page.rect());
        const QImage part = page.copy(around);
        const int w = r.width() / 2, h = r.height() / 2;
        const QRect want[4] = {QRect(r.x(), r.y(), w, h), QRect(r.x() + w, r.y(), r.width() - w, h),
                               QRect(r.x(), r.y() + h, w, r.height() - h),
                               QRect(r.x() + w, r.y() + h, r.width() - w, r.height() - h)};
        for (int i = 0; i < 4; ++i) {
            const QRect found = boundsOf(part, quarters[i], 6).translated(around.topLeft());
            QVERIFY2(nearRect(found, want[i]),
                     qPrintable(QStringLiteral("%1, quarter %2: %3,%4 %5x%6, not %7,%8 %9x%10")
                                    .arg(slot ? file2 : file1)
                                    .arg(i)
                                    .arg(found.x())
                                    .arg(found.y())
                                    .arg(found.width())
                                    .arg(found.height())
                                    .arg(want[i].x())
                                    .arg(want[i].y())
                                    .arg(want[i].width())
                                    .arg(want[i].height())));
        }
    }
}

// Pictures with a wide-gamut profile that ImageMagick embedded (a PNG and a WebP) come off the
// queue in the colours of ImageMagick's colour-managed conversion to sRGB: each slot's
// rectangle of the rasterised page, brought back to the picture's 64 x 48 pixels, against
// the reference (0.003 away). Printed with their raw values they are 0.04 away.
void PrintingCupsTest::profiledPicturesPrintInTheirColours()
{
    REQUIRE_TEST_QUEUE();
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(testQueue()));
    MainWindow& f = mainWindow();
    controls(f).x2CmField->setText(QStringLiteral("5,5"));
    const QString files[2] = {QStringLiteral("wide.png"), QStringLiteral("wide.webp")};
    run.platform.fileAnswers = {dataPath(QStringLiteral("photos/") + files[0]),
                                dataPath(QStringLiteral("photos/") + files[1])};
    emit controls(f).slotView(LabelModel::Cd, 1)->clicked();
    emit controls(f).slotView(LabelModel::Cd, 2)->clicked();
    QVERIFY(run.platform.shown.isEmpty());
    Sandbox box;
    const PrintedPage printed = printNow(run, true, box.path(QStringLiteral("unused.pdf")), {});
    QVERIFY2(printed.problems.isEmpty(), qPrintable(printed.problems.join(QLatin1Char('\n'))));
    QVERIFY2(!printed.page.isNull(), "no page came off the queue");
    for (int slot = 0; slot < 2; ++slot) {
        const QImage want = QImage(dataPath(QStringLiteral("photos/reference-%1-%2.png")
                                                .arg(files[slot].section(QLatin1Char('.'), 0, 0),
                                                     files[slot].section(QLatin1Char('.'), 1))))
                                .convertToFormat(QImage::Format_RGB32);
        const QImage printedPicture =
            printed.page.copy(printed.pictureRects[slot])
                .scaled(want.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double distance = rmsDifference(printedPicture, want);
        QVERIFY2(distance < 0.012,
                 qPrintable(QStringLiteral("%1: %2").arg(files[slot]).arg(distance)));
    }
}

void PrintingCupsTest::calibrationFramesLandOnTheirPixelsThroughTheQueue_data()
{
    picturesLandOnTheirPixelsThroughTheQueue_data();
}

void PrintingCupsTest::calibrationFramesLandOnTheirPixelsThroughTheQueue()
{
    REQUIRE_TEST_QUEUE();
    QFETCH(QString, model);
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(testQueue(), model));
    MainWindow& f = mainWindow();
    // A position of this run alone, to tell our page from other jobs on the queue.
    controls(f).x1CmField->setText(
        QStringLiteral("3,%1").arg(QRandomGenerator::global()->bounded(10, 99)));
    run.platform.onModal = [](QWidget&) { controls(calibrateDialog()).okButton->click(); };
    const QDateTime sent = QDateTime::currentDateTime();
    controls(f).calibrateButton->click();
    QVERIFY(run.platform.shown.isEmpty());
    QVERIFY(run.printer.lastJobId() > 0);

    const int dpi = controls(f).resolutionXField->text().toInt();
    const QPoint offset = printableOffset(testQueue(), dpi);
    const QRect want[] = {
        expectedRect(offset, controls(f).x1PixelsField, controls(f).y1PixelsField),
        expectedRect(offset, controls(f).x2PixelsField, controls(f).y2PixelsField)};
    const QImage page =
        pageFromQueue(testQueue(), run.printer.lastJobId(), sent, dpi,
                      [&](const QImage& p) { return nearRect(frameNear(p, want[0]), want[0]); });
    QVERIFY2(!page.isNull(), "the queue wrote no page with our frames");
    for (const QRect& rect : want) {
        QVERIFY(nearRect(frameNear(page, rect), rect));
        // Empty inside: only the stretched one-pixel border is dark.
        QCOMPARE(pixelAt(page, rect.center().x(), rect.center().y()), qRgb(255, 255, 255));
        QCOMPARE(pixelAt(page, rect.left() + 10, rect.center().y()), qRgb(255, 255, 255));
        QVERIFY(sameColor(pixelAt(page, rect.left() + 1, rect.center().y()), qRgb(0, 0, 0), 60));
    }
}

void PrintingCupsTest::previewIsThePageTheQueuePrints_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("calibration");
    QTest::newRow("CD") << QStringLiteral("CD") << false;
    QTest::newRow("BOX BACK") << QStringLiteral("CD BOX - BACK") << false;
    QTest::newRow("BOX FRONT") << QStringLiteral("CD BOX - FRONT") << false;
    QTest::newRow("calibration") << QStringLiteral("CD BOX - FRONT") << true;
}

// The preview's page drawn at the printer's resolution lies over the page the queue printed:
// every picture and frame on the same pixels within one, the sheet of the same size.
void PrintingCupsTest::previewIsThePageTheQueuePrints()
{
    REQUIRE_TEST_QUEUE();
    QFETCH(QString, model);
    QFETCH(bool, calibration);
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(testQueue(), model));
    MainWindow& f = mainWindow();
    // Positions of this run alone, to tell our page from other jobs on the queue.
    controls(f).x1CmField->setText(
        QStringLiteral("2,%1").arg(QRandomGenerator::global()->bounded(10, 99)));
    controls(f).x2CmField->setText(QStringLiteral("5,5"));
    Sandbox box;
    const int tag = QRandomGenerator::global()->bounded(40, 160);
    const QRgb color1 = qRgb(220, tag, 20), color2 = qRgb(20, tag, 220);
    loadSlot(model, 1, writeBmp(box, QStringLiteral("one.bmp"), QSize(40, 30), color1));
    loadSlot(model, 2, writeBmp(box, QStringLiteral("two.bmp"), QSize(30, 45), color2));
    controls(f).previewButton->click();
    PagePreviewWindow& window = windows().pagePreviewWindow();
    (calibration ? controls(window).calibrationChoice : controls(window).labelChoice)->click();
    const PagePreview& preview = window.preview();
    QCOMPARE(preview.items.size(), size_t(2));
    const QImage drawn = renderPreviewPage(preview, {1.0, false});

    const QDateTime sent = QDateTime::currentDateTime();
    if (calibration) {
        run.platform.onModal = [](QWidget&) { controls(calibrateDialog()).okButton->click(); };
        controls(f).calibrateButton->click();
    } else {
        controls(f).printButton->click();
    }
    QVERIFY2(run.platform.shown.isEmpty(), qPrintable(run.platform.shown.join(QLatin1Char('\n'))));
    QVERIFY(run.printer.lastJobId() > 0);
    const int dpi = controls(f).resolutionXField->text().toInt();
    QCOMPARE(qRound(preview.sheet.dpiX), dpi);
    const QRect want1 = preview.items[0].rect;
    const QImage page =
        pageFromQueue(testQueue(), run.printer.lastJobId(), sent, dpi, [&](const QImage& p) {
            return calibration ? nearRect(frameNear(p, want1), want1)
                               : holdsColor(p, color1, 6) && holdsColor(p, color2, 6);
        });
    QVERIFY2(!page.isNull(), "the queue wrote no page of ours");
    QVERIFY2(std::abs(page.width() - drawn.width()) <= 1 &&
                 std::abs(page.height() - drawn.height()) <= 1,
             qPrintable(QStringLiteral("sheet %1x%2 printed, %3x%4 previewed")
                            .arg(page.width())
                            .arg(page.height())
                            .arg(drawn.width())
                            .arg(drawn.height())));
    auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (const PreviewItem& item : preview.items) {
        QRect printed, previewed;
        if (calibration) {
            QCOMPARE(item.kind, PreviewItem::Kind::Frame);
            printed = frameNear(page, item.rect);
            previewed = frameNear(drawn, item.rect);
        } else {
            QCOMPARE(item.kind, PreviewItem::Kind::Picture);
            const QRgb color = item.slotPicture == 1 ? color1 : color2;
            printed = boundsOf(page, color, 6);
            previewed = boundsOf(drawn, color, 6);
        }
        QVERIFY2(!printed.isEmpty() && nearRect(previewed, printed),
                 qPrintable(QStringLiteral("picture %1: previewed %2, printed %3")
                                .arg(item.slotPicture)
                                .arg(text(previewed), text(printed))));
    }
}

void PrintingCupsTest::queueProblems()
{
    QVERIFY(cupsQueueProblem(QStringLiteral("NoSuchTessarooQueue"))
                .contains(QStringLiteral("\"NoSuchTessarooQueue\" is not available")));
    REQUIRE_TEST_QUEUE();
    QCOMPARE(cupsQueueProblem(testQueue()), QString());
}

void PrintingCupsTest::paperChosenInThePrintDialogIsKept()
{
    REQUIRE_TEST_QUEUE();
    QtPrinter printer;
    QVERIFY(findAndChoose(printer, testQueue()));
    const int dpi = printer.deviceCaps().logPixelsX;
    // What the print dialog hands back when the user picks Letter paper on the queue.
    QPrinter chosen(QPrinter::HighResolution);
    chosen.setPrinterName(testQueue());
    chosen.setPageSize(QPageSize(QPageSize::Letter));
    printer.takeDialogChoice(dialogChoiceOf(chosen));
    const DeviceCaps caps = printer.deviceCaps();
    QCOMPARE(caps.logPixelsX, dpi);
    QCOMPARE(caps.horzSize, 216); // 8.5 x 11 inches, less the queue's margins (none)
    QCOMPARE(caps.vertSize, 279);
    QCOMPARE(caps.horzRes, 612 * dpi / 72);
}

void PrintingCupsTest::printToPdfWritesTheChosenFile()
{
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(QString::fromLatin1(QtPrinter::kPdfPrinterName)));
    MainWindow& f = mainWindow();
    QCOMPARE(controls(f).resolutionXField->text(), QStringLiteral("600"));
    QCOMPARE(controls(f).printableWidthMmField->text(), QStringLiteral("210"));
    QCOMPARE(controls(f).printableHeightMmField->text(), QStringLiteral("297"));
    Sandbox box;
    const QRgb color1 = qRgb(220, 60, 20), color2 = qRgb(20, 60, 220);
    loadSlot(QStringLiteral("CD"), 1,
             writeBmp(box, QStringLiteral("one.bmp"), QSize(40, 30), color1));
    loadSlot(QStringLiteral("CD"), 2,
             writeBmp(box, QStringLiteral("two.bmp"), QSize(30, 45), color2));
    controls(f).x2CmField->setText(QStringLiteral("7,5"));
    const QString pdf = box.path(QStringLiteral("label")); // the extension is added
    run.platform.fileAnswers.push_back(pdf);
    controls(f).printButton->click();
    QVERIFY(run.platform.shown.isEmpty());
    QCOMPARE(run.platform.fileRequests.size(), size_t(1));
    QCOMPARE(run.platform.fileRequests[0].title, QStringLiteral("Print to PDF"));
    QVERIFY(QFile::exists(pdf + QStringLiteral(".pdf")));
    QCOMPARE(QDir(box.path()).entryList(QDir::Files).size(), 3); // no stray temporary file

    const auto images = pdfImages(pdf + QStringLiteral(".pdf"));
    QCOMPARE(images.size(), size_t(2));
    QCOMPARE(QSize(images[0].width, images[0].height), QSize(40, 30));
    QCOMPARE(QSize(images[1].width, images[1].height), QSize(30, 45));
    for (const auto& image : images)
        QCOMPARE(image.encoding, QStringLiteral("image"));
    const QImage page = rasterisePdf(pdf + QStringLiteral(".pdf"), 600);
    QVERIFY(!page.isNull());
    QVERIFY(nearRect(boundsOf(page, color1, 6),
                     expectedRect({}, controls(f).x1PixelsField, controls(f).y1PixelsField)));
    QVERIFY(nearRect(boundsOf(page, color2, 6),
                     expectedRect({}, controls(f).x2PixelsField, controls(f).y2PixelsField)));
}

void PrintingCupsTest::printToPdfKeepsMetafilesAsVectorsAndPicturesLossless()
{
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(QString::fromLatin1(QtPrinter::kPdfPrinterName)));
    MainWindow& f = mainWindow();
    Sandbox box;
    QImage noise(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, 200));
    f.label().setSlotPicture(LabelModel::Cd, 1, Picture::fromImage(noise));
    f.label().setSlotFileName(LabelModel::Cd, 1, box.path(QStringLiteral("noise.bmp")));
    const QString drawing = dataPath(QStringLiteral("metafiles/libreoffice-icon.emf"));
    loadSlot(QStringLiteral("CD"), 2, drawing);
    run.platform.fileAnswers.push_back(box.path(QStringLiteral("mixed.pdf")));
    controls(f).printButton->click();
    QVERIFY(run.platform.shown.isEmpty());
    const QString pdf = box.path(QStringLiteral("mixed.pdf"));
    const auto images = pdfImages(pdf);
    QCOMPARE(images.size(), size_t(1)); // the metafile is no picture: vectors
    QCOMPARE(images[0].encoding, QStringLiteral("image"));
    QCOMPARE(images[0].width, 64);
    const QImage page = rasterisePdf(pdf, 600);
    const QImage reference =
        QImage(drawing + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    const QImage printed =
        page.copy(expectedRect({}, controls(f).x2PixelsField, controls(f).y2PixelsField))
            .scaled(reference.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY(shareOff(printed, reference) <= kMetafileShareOff);
    QVERIFY(inkShareOff(printed, reference) <= kInkShareOff);
}

void PrintingCupsTest::metafilesPrintAsTheirReferences_data()
{
    QTest::addColumn<bool>("queue");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("file");
    // The corpus: each drawing beside its writer's rendering ("name.emf.png"). The writers'
    // fixtures without one are checked against what their files hold in their own tests.
    const QDir folder(dataPath(QStringLiteral("metafiles")));
    QStringList files;
    for (const QString& file : folder.entryList({QStringLiteral("*.wmf"), QStringLiteral("*.emf")},
                                                QDir::Files, QDir::Name)) {
        if (folder.exists(file + QStringLiteral(".png")))
            files.append(file);
    }
    QVERIFY(files.size() >= 24);
    for (const QString& file : files)
        QTest::newRow(qPrintable(QStringLiteral("queue, CD: ") + file))
            << true << QStringLiteral("CD") << file;
    // Printed taller than wide, the drawing stretched unequally.
    for (const char* file : {"inkscape-icon.wmf", "libreoffice-clip.emf"})
        QTest::newRow(qPrintable(QStringLiteral("queue, BOX BACK: ") + QLatin1String(file)))
            << true << QStringLiteral("CD BOX - BACK") << QString::fromLatin1(file);
    for (const char* file : {"inkscape-icon.wmf", "inkscape-icon.emf", "libreoffice-clip.wmf"})
        QTest::newRow(qPrintable(QStringLiteral("Print to PDF, CD: ") + QLatin1String(file)))
            << false << QStringLiteral("CD") << QString::fromLatin1(file);
    QTest::newRow("Print to PDF, BOX BACK: inkscape-strokes.emf")
        << false << QStringLiteral("CD BOX - BACK") << QStringLiteral("inkscape-strokes.emf");
}

// A metafile of another program printed in picture 1 comes off the printer as its writer's
// own rendering stretched to the printed size (compared at the reference's size, within the
// corpus's bound), and the preview shows the same pixels as the print.
void PrintingCupsTest::metafilesPrintAsTheirReferences()
{
    QFETCH(bool, queue);
    QFETCH(QString, model);
    QFETCH(QString, file);
    if (queue)
        REQUIRE_TEST_QUEUE();
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(queueOrPdf(queue), model));
    const QString path = dataPath(QStringLiteral("metafiles/") + file);
    loadSlot(model, 1, path);
    Sandbox box;
    controls(mainWindow()).previewButton->click();
    const QImage preview = renderPreviewPage(windows().pagePreviewWindow().preview(), {1.0, false});
    const PrintedPage printed = printNow(run, queue, box.path(QStringLiteral("metafile.pdf")), {});
    QVERIFY2(printed.problems.isEmpty(), qPrintable(printed.problems.join(QLatin1Char('\n'))));
    QVERIFY2(!printed.page.isNull(), "no page came out");
    const QRect square = printed.pictureRects[0];
    QVERIFY(printed.page.rect().contains(square));
    const QImage part = printed.page.copy(square);

    const QImage reference =
        QImage(path + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!reference.isNull());
    const QImage atReference =
        part.scaled(reference.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double off = shareOff(atReference, reference);
    // A drawing of little ink (text) printed empty or misplaced would pass the bound over the
    // whole square: most of its ink must be there too.
    const double inkOff = inkShareOff(atReference, reference);
    const QImage shown = preview.copy(square);
    const double offShown = shareOff(shown, part);
    if (off > kMetafileShareOff || offShown > kMetafileShareOff) {
        const QString stem =
            QStringLiteral("/tmp/printed-%1-%2-%3")
                .arg(queue ? QStringLiteral("queue") : QStringLiteral("pdf"),
                     QString(model).replace(QLatin1Char(' '), QLatin1Char('_')), file);
        part.save(stem + QStringLiteral(".png"));
        shown.save(stem + QStringLiteral("-preview.png"));
    }
    QVERIFY2(off <= kMetafileShareOff, qPrintable(QStringLiteral("%1 of the print off").arg(off)));
    QVERIFY2(inkOff <= kInkShareOff,
             qPrintable(QStringLiteral("%1 of the drawing's ink off").arg(inkOff)));
    QVERIFY2(offShown <= kMetafileShareOff,
             qPrintable(QStringLiteral("%1 of the preview off the print").arg(offShown)));
}

void PrintingCupsTest::printToPdfSkippedSlotsGiveAWhitePage()
{
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(QString::fromLatin1(QtPrinter::kPdfPrinterName)));
    Sandbox box;
    // Picture 1 is named as a JPEG file, picture 2 is empty.
    const QString picture =
        writeBmp(box, QStringLiteral("cover.JPG.bmp"), QSize(8, 8), qRgb(0, 0, 0));
    loadSlot(QStringLiteral("CD"), 1, picture);
    const QString pdf = box.path(QStringLiteral("empty.pdf"));
    run.platform.fileAnswers.push_back(pdf);
    controls(mainWindow()).printButton->click();
    QCOMPARE(run.platform.shown,
             QStringList{QStringLiteral("Print only [BITMAP] files ... Convert pictures")});
    QVERIFY(pdfImages(pdf).empty());
    const QImage page = rasterisePdf(pdf, 150);
    QCOMPARE(page.size(), QSize(1240, 1754)); // A4 at 150 dpi
    QVERIFY(boundsOf(page, qRgb(255, 255, 255), 0) == page.rect());
    QVERIFY(!holdsColor(page, qRgb(0, 0, 0), 200));
}

void PrintingCupsTest::printToPdfCancelledIsSilent()
{
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(QString::fromLatin1(QtPrinter::kPdfPrinterName)));
    controls(mainWindow()).printButton->click(); // no answer: the file dialog is cancelled
    QCOMPARE(run.platform.fileRequests.size(), size_t(1));
    QVERIFY(run.platform.shown.isEmpty());
    QVERIFY(!run.printer.printing());
    QVERIFY(printWaitWindow().isHidden());
}

void PrintingCupsTest::printToPdfFolderMissingGivesAMessage()
{
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(QString::fromLatin1(QtPrinter::kPdfPrinterName)));
    Sandbox box;
    const QString pdf = box.path(QStringLiteral("missing/label.pdf"));
    run.platform.fileAnswers.push_back(pdf);
    const QString before = controls(mainWindow()).x1PixelsField->text();
    controls(mainWindow()).printButton->click();
    QCOMPARE(run.platform.errors.size(), 1);
    QVERIFY(run.platform.errors[0].startsWith(QStringLiteral("Cannot create file \"")));
    QVERIFY(
        run.platform.errors[0].endsWith(QStringLiteral("label.pdf\". No such file or directory.")));
    QVERIFY(run.platform.errors[0].contains(QStringLiteral("label.pdf")));
    QVERIFY(!run.printer.printing());
    QVERIFY(printWaitWindow().isHidden());
    QCOMPARE(controls(mainWindow()).x1PixelsField->text(), before);
}

void PrintingCupsTest::printToPdfDroppedJobLeavesTheOldFile()
{
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(QString::fromLatin1(QtPrinter::kPdfPrinterName)));
    Sandbox box;
    const QString pdf = box.write(QStringLiteral("label.pdf"), "earlier file");
    loadSlot(QStringLiteral("CD"), 1,
             writeBmp(box, QStringLiteral("one.bmp"), QSize(4, 4), qRgb(1, 2, 3)));
    // Picture 2's slot names a bitmap file but holds no picture: drawing it fails once the
    // job has begun.
    label().setSlot(LabelModel::Cd, 2, {box.path(QStringLiteral("two.bmp")), Picture()});
    run.platform.fileAnswers.push_back(pdf);
    controls(mainWindow()).printButton->click();
    QCOMPARE(run.platform.errors.size(), 1);
    QVERIFY(!run.printer.printing());
    QCOMPARE(readAll(pdf), QByteArray("earlier file"));
    QCOMPARE(QDir(box.path()).entryList(QDir::Files).size(), 2); // no stray temporary file
}

void PrintingCupsTest::printToPdfPageIsTrueA4()
{
    // 210 x 297 mm at 600 dpi is 4960.6 x 7015.7 device pixels; whole points (595 x 842)
    // would give 4958 x 7017 and a CD 2833 pixels wide, 0.1 mm short of 12 cm.
    QtPrinter printer;
    QVERIFY(findAndChoose(printer, QString::fromLatin1(QtPrinter::kPdfPrinterName)));
    const DeviceCaps caps = printer.deviceCaps();
    QCOMPARE(QSize(caps.horzRes, caps.vertRes), QSize(4961, 7016));
    QCOMPARE(caps.printableOffset, QPoint(0, 0));
    QCOMPARE(QSize(caps.horzSize, caps.vertSize), QSize(210, 297));

    RealPrinterRun run;
    QVERIFY(run.choosePrinter(QString::fromLatin1(QtPrinter::kPdfPrinterName)));
    MainWindow& f = mainWindow();
    QCOMPARE(controls(f).printedWidthField->text(),
             QStringLiteral("2835")); // 12 cm is 2834.6 pixels
    Sandbox box;
    loadSlot(QStringLiteral("CD"), 1,
             writeBmp(box, QStringLiteral("one.bmp"), QSize(4, 4), qRgb(200, 0, 0)));
    const QString pdf = box.path(QStringLiteral("a4.pdf"));
    run.platform.fileAnswers.push_back(pdf);
    controls(f).printButton->click();
    QVERIFY(run.platform.shown.isEmpty());
    QVERIFY(run.platform.errors.isEmpty());
    const QImage page = rasterisePdf(pdf, 600);
    QCOMPARE(page.size(), QSize(4961, 7016));
    QCOMPARE(boundsOf(page, qRgb(200, 0, 0), 6).width(), 2835);

    // The preview shows the one true sheet, the page written, as the sheet and as its
    // printable area.
    controls(f).previewButton->click();
    const PagePreview& preview = windows().pagePreviewWindow().preview();
    QCOMPARE(preview.sheet.paper, page.size());
    QCOMPARE(preview.sheet.printable, QRect(QPoint(), page.size()));
    QVERIFY(!preview.sheet.paperGuessed);
    const QStringList& figures = preview.figures;
    QVERIFY2(figures.filter(QStringLiteral("Sheet: 4961 × 7016 px")).size() == 1,
             qPrintable(figures.join(QLatin1Char('\n'))));
    QVERIFY2(figures.filter(QStringLiteral("Printable area: 4961 × 7016 px")).size() == 1,
             qPrintable(figures.join(QLatin1Char('\n'))));
}

// The PDF file goes through the same writer as every file the program replaces.
void PrintingCupsTest::printToPdfFollowsTheFileRules()
{
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(QString::fromLatin1(QtPrinter::kPdfPrinterName)));
    Sandbox box;
    loadSlot(QStringLiteral("CD"), 1,
             writeBmp(box, QStringLiteral("one.bmp"), QSize(4, 4), qRgb(200, 0, 0)));
    const QString readOnly = box.write(QStringLiteral("read-only.pdf"), "earlier file");
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    run.platform.fileAnswers.push_back(readOnly);
    controls(mainWindow()).printButton->click();
    QCOMPARE(
        run.platform.errors,
        QStringList{QStringLiteral("Cannot create file \"%1\". Permission denied.").arg(readOnly)});
    QCOMPARE(readAll(readOnly), QByteArray("earlier file"));
    QVERIFY(!run.printer.printing());

    // Through a link: the file it leads to is replaced, the link stays.
    const QString real = box.write(QStringLiteral("real.pdf"), "earlier file");
    const QString link = box.path(QStringLiteral("link.pdf"));
    QVERIFY(QFile::link(QStringLiteral("real.pdf"), link));
    run.platform.fileAnswers.push_back(link);
    controls(mainWindow()).printButton->click();
    QCOMPARE(run.platform.errors.size(), 1);
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(readAll(real).startsWith("%PDF-"));
    QCOMPARE(QDir(box.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4);
}

// A CUPS job's data goes to a file without a name: a program killed while printing leaves
// nothing in the temporary folder.
void PrintingCupsTest::queueJobLeavesNoSpoolFileBehind()
{
    REQUIRE_TEST_QUEUE();
    Sandbox tmp;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    QtPrinter printer;
    if (!findAndChoose(printer, testQueue())) {
        qputenv("TMPDIR", savedTmp);
        QFAIL("the test queue is not listed");
    }
    printer.setTitle(QStringLiteral("spool"));
    const QDateTime sent = QDateTime::currentDateTime();
    QStringList during;
    try {
        printer.beginDoc();
        printer.canvas().drawImage(QRect(300, 300, 200, 100), solidImage(4, 4, qRgb(0, 0, 200)));
        during =
            QDir(tmp.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        printer.endDoc();
    } catch (const Error& error) {
        qputenv("TMPDIR", savedTmp);
        QFAIL(qPrintable(error.message()));
    }
    qputenv("TMPDIR", savedTmp);
    QCOMPARE(during, QStringList());
    QVERIFY(printer.lastJobId() > 0);
    const QImage page =
        pageFromQueue(testQueue(), printer.lastJobId(), sent, 150,
                      [](const QImage& p) { return holdsColor(p, qRgb(0, 0, 200), 6); });
    QVERIFY2(!page.isNull(), "the job's page did not come out of the queue");
}

void PrintingCupsTest::heldBitmapPrintsThePageOfItsWholeDecode_data()
{
    QTest::addColumn<bool>("queue");
    QTest::newRow("queue") << true;
    QTest::newRow("Print to PDF") << false;
}

// A large bitmap is held as its file and its rows read as the page is written: what reaches
// paper is the page of the same picture decoded whole, as the program printed it before.
void PrintingCupsTest::heldBitmapPrintsThePageOfItsWholeDecode()
{
    QFETCH(bool, queue);
    if (queue)
        REQUIRE_TEST_QUEUE();
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(queueOrPdf(queue)));
    Sandbox box;
    const QRgb tag = qRgb(230, QRandomGenerator::global()->bounded(40, 160), 240);
    const QByteArray bytes = largeBitmap(tag);
    const QString path = box.write(QStringLiteral("large.bmp"), bytes);
    loadSlot(QStringLiteral("CD"), 1, path);
    loadSlot(QStringLiteral("CD"), 2, path);
    controls(mainWindow()).x2CmField->setText(QStringLiteral("5,5"));
    const PrintedPage held = printNow(run, queue, box.path(QStringLiteral("held.pdf")), {tag});
    QVERIFY2(held.problems.isEmpty(), qPrintable(held.problems.join(QLatin1Char('\n'))));
    QVERIFY2(!held.page.isNull(), "no page with the picture came out");

    // Two loads of a file are two pictures, held or not.
    label().setSlot(LabelModel::Cd, 1, {path, Picture::fromImage(decodeBmp(bytes))});
    label().setSlot(LabelModel::Cd, 2, {path, Picture::fromImage(decodeBmp(bytes))});
    const PrintedPage before = printNow(run, queue, box.path(QStringLiteral("whole.pdf")), {tag});
    QVERIFY2(before.problems.isEmpty(), qPrintable(before.problems.join(QLatin1Char('\n'))));
    QVERIFY(!before.page.isNull());
    if (!queue)
        QCOMPARE(readAll(box.path(QStringLiteral("held.pdf"))),
                 readAll(box.path(QStringLiteral("whole.pdf"))));
    QCOMPARE(maxChannelDifference(held.page, before.page), 0);
    // And where the pictures belong: the tag corner at the top-left of each.
    for (const QRect& want : held.pictureRects) {
        const QRect corner = boundsOf(held.page.copy(want), tag, 6);
        QVERIFY2(!corner.isEmpty() && corner.topLeft().manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
    }
}

void PrintingCupsTest::heldBitmapChangedOnDiskIsNotPrinted_data()
{
    heldBitmapPrintsThePageOfItsWholeDecode_data();
}

// A held bitmap whose file was rewritten after loading prints nothing and says why: neither
// the picture shown nor the new file's pixels reach paper unseen.
void PrintingCupsTest::heldBitmapChangedOnDiskIsNotPrinted()
{
    QFETCH(bool, queue);
    if (queue)
        REQUIRE_TEST_QUEUE();
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(queueOrPdf(queue)));
    Sandbox box;
    const QString path = box.write(QStringLiteral("large.bmp"), largeBitmap(qRgb(1, 2, 3)));
    loadSlot(QStringLiteral("CD"), 1, path);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.write(largeBitmap(qRgb(200, 2, 3))) > 0);
    }
    const int jobBefore = run.printer.lastJobId();
    const QString pdf = box.path(QStringLiteral("label.pdf"));
    if (!queue)
        run.platform.fileAnswers.push_back(pdf);
    controls(mainWindow()).printButton->click();
    const QString said = (run.platform.shown + run.platform.errors).join(QLatin1Char('\n'));
    QVERIFY2(said.contains(QStringLiteral("\"%1\" was changed after it was loaded").arg(path)),
             qPrintable(said));
    QVERIFY(!run.printer.printing());
    QCOMPARE(run.printer.lastJobId(), jobBefore);
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(QDir(box.path()).entryList(QDir::Files).size(), 1); // no stray temporary file
    // Loaded again, it prints.
    run.platform.shown.clear();
    run.platform.errors.clear();
    loadSlot(QStringLiteral("CD"), 1, path);
    const PrintedPage printed = printNow(run, queue, pdf, {qRgb(200, 2, 3)});
    QVERIFY2(printed.problems.isEmpty(), qPrintable(printed.problems.join(QLatin1Char('\n'))));
    QVERIFY(!printed.page.isNull());
}

// A picture loaded and printed with keys alone, each sent to the widget that has the focus: Tab
// to the slot, Enter, the file chosen, Ctrl+P; the picture comes out of the queue in its place.
void PrintingCupsTest::keyboardAloneLoadsAndPrintsThroughTheQueue()
{
    REQUIRE_TEST_QUEUE();
    RealPrinterRun run(RealPrinterRun::Start::ShownAtOnce);
    QVERIFY(run.waitForPrinters());
    QVERIFY(run.choosePrinter(testQueue()));
    MainWindow& f = mainWindow();
    // The splash comes up over the window; the offscreen window system gives it the keyboard.
    QTRY_VERIFY(!f.splashPending());
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    Sandbox box;
    const int tag = 17 * QRandomGenerator::global()->bounded(3, 10);
    const QRgb color = qRgb(221, tag, 34);
    run.platform.fileAnswers = {writeBmp(box, QStringLiteral("keys.bmp"), QSize(64, 64), color)};
    for (int i = 0; i < 60 && QApplication::focusWidget() != slotView(LabelModel::Cd, 1); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), slotView(LabelModel::Cd, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(f.label().slot(LabelModel::Cd, 1).fileName, box.path(QStringLiteral("keys.bmp")));

    const PrintedPage printed = printNow(run, true, QString(), {color}, [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    });
    QVERIFY2(printed.problems.isEmpty(), qPrintable(printed.problems.join(QLatin1Char('\n'))));
    QVERIFY2(!printed.page.isNull(), "no page with the picture");
    const QRect found = boundsOf(printed.page, color, 6);
    QVERIFY2(nearRect(found, printed.pictureRects[0]), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                      .arg(found.x())
                                                                      .arg(found.y())
                                                                      .arg(found.width())
                                                                      .arg(found.height())));
}

// A correction of +1.0 mm across and -0.5 mm down, typed into the preview's panel, moves both
// pictures and both calibration frames by 12 and -6 device pixels at 300 dpi on the page the
// queue printed.
void PrintingCupsTest::correctionMovesPicturesAndFramesThroughTheQueue()
{
    REQUIRE_TEST_QUEUE();
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(testQueue()));
    MainWindow& f = mainWindow();
    QCOMPARE(controls(f).resolutionXField->text().toInt(), 300);
    controls(f).x2CmField->setText(QStringLiteral("5,5"));
    typeCorrection(QStringLiteral("1"), QStringLiteral("-0,5"));
    QVERIFY2(run.platform.shown.isEmpty(), qPrintable(run.platform.shown.join(QLatin1Char('\n'))));
    QCOMPARE(f.label().printerCorrection(), (PrinterCorrection{1, -0.5, 100, 100}));
    QCOMPARE(windows().pagePreviewWindow().preview().correctionNote,
             QStringLiteral("Printer correction: +1.0 mm across, -0.5 mm down"));
    const QPoint moved(12, -6);

    Sandbox box;
    const int tag = QRandomGenerator::global()->bounded(40, 160);
    const QRgb color1 = qRgb(220, tag, 20), color2 = qRgb(20, tag, 220);
    loadSlot(QStringLiteral("CD"), 1,
             writeBmp(box, QStringLiteral("one.bmp"), QSize(40, 30), color1));
    loadSlot(QStringLiteral("CD"), 2,
             writeBmp(box, QStringLiteral("two.bmp"), QSize(30, 45), color2));
    const PrintedPage printed = printNow(run, true, {}, {color1, color2});
    QVERIFY2(printed.problems.isEmpty(), qPrintable(printed.problems.join(QLatin1Char('\n'))));
    QVERIFY2(!printed.page.isNull(), "the queue wrote no page with our pictures");
    QCOMPARE(boundsOf(printed.page, color1, 6), printed.pictureRects[0].translated(moved));
    QCOMPARE(boundsOf(printed.page, color2, 6), printed.pictureRects[1].translated(moved));

    // A position of this run alone, to tell our page from other jobs on the queue.
    controls(f).x1CmField->setText(
        QStringLiteral("3,%1").arg(QRandomGenerator::global()->bounded(10, 99)));
    run.platform.onModal = [](QWidget&) { controls(calibrateDialog()).okButton->click(); };
    const QDateTime sent = QDateTime::currentDateTime();
    controls(f).calibrateButton->click();
    QVERIFY(run.platform.shown.isEmpty());
    const QPoint offset = printableOffset(testQueue(), 300);
    const QRect want[] = {expectedRect(offset, controls(f).x1PixelsField, controls(f).y1PixelsField)
                              .translated(moved),
                          expectedRect(offset, controls(f).x2PixelsField, controls(f).y2PixelsField)
                              .translated(moved)};
    const QImage page =
        pageFromQueue(testQueue(), run.printer.lastJobId(), sent, 300,
                      [&](const QImage& p) { return nearRect(frameNear(p, want[0]), want[0]); });
    QVERIFY2(!page.isNull(), "the queue wrote no page with our frames where they belong");
    for (const QRect& rect : want)
        QCOMPARE(frameNear(page, rect), rect);
}

void PrintingCupsTest::checkPageMarksLandThroughTheQueue_data()
{
    QTest::addColumn<QString>("across");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("lineLength"); // the 100 mm lines at 300 dpi
    QTest::newRow("no correction") << "0"
                                   << "0"
                                   << "100" << 1181;
    QTest::newRow("+1.0 mm, -0.5 mm") << "1"
                                      << "-0.5"
                                      << "100" << 1181;
    QTest::newRow("99.5 %") << "0"
                            << "0"
                            << "99.5" << 1175;
}

// "Print check page" in the preview: through the queue, each cross's middle pixel 10 mm inside
// its corners of the printable area, the lines 100 mm long with the printer's correction
// applied to all of them.
void PrintingCupsTest::checkPageMarksLandThroughTheQueue()
{
    REQUIRE_TEST_QUEUE();
    QFETCH(QString, across);
    QFETCH(QString, down);
    QFETCH(QString, scale);
    QFETCH(int, lineLength);
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(testQueue()));
    MainWindow& f = mainWindow();
    QCOMPARE(controls(f).resolutionXField->text().toInt(), 300);
    typeCorrection(across, down, scale, scale);
    QVERIFY2(run.platform.shown.isEmpty(), qPrintable(run.platform.shown.join(QLatin1Char('\n'))));
    const double mmX = across.toDouble(), mmY = down.toDouble(), percent = scale.toDouble();
    const int width = controls(f).printableWidthPixelsField->text().toInt();
    const int height = controls(f).printableHeightPixelsField->text().toInt();
    const QPoint offset = printableOffset(testQueue(), 300);
    // 10 mm is 118 pixels, an arm 5 mm: 59 on each side of the middle pixel.
    const auto crossAt = [&](int x, int y) {
        const int left = correctedAt(x - 59, percent, mmX, 300);
        const int top = correctedAt(y - 59, percent, mmY, 300);
        return QRect(QPoint(left, top) + offset,
                     QPoint(correctedAt(x + 60, percent, mmX, 300) - 1,
                            correctedAt(y + 60, percent, mmY, 300) - 1) +
                         offset);
    };
    const QRect crosses[] = {crossAt(118, 118), crossAt(width - 119, 118),
                             crossAt(118, height - 119), crossAt(width - 119, height - 119)};
    const auto found = [](const QImage& page, const QRect& around) {
        const QRect part = around.adjusted(-20, -20, 20, 20).intersected(page.rect());
        const QRect black = boundsOf(page.copy(part), qRgb(0, 0, 0), 100);
        return black.isEmpty() ? black : black.translated(part.topLeft());
    };

    const QDateTime sent = QDateTime::currentDateTime();
    controls(correctionPanel()).checkPageButton->click();
    QVERIFY2(run.platform.shown.isEmpty() && run.platform.errors.isEmpty(),
             qPrintable((run.platform.shown + run.platform.errors).join(QLatin1Char('\n'))));
    QVERIFY(run.printer.lastJobId() > 0);
    const QImage page =
        pageFromQueue(testQueue(), run.printer.lastJobId(), sent, 300,
                      [&](const QImage& p) { return found(p, crosses[0]) == crosses[0]; });
    QVERIFY2(!page.isNull(), "the queue wrote no check page with its crosses where they belong");
    for (const QRect& cross : crosses) {
        QCOMPARE(found(page, cross), cross);
        // The strokes cross at the middle pixel; beside it, off the strokes, the paper.
        const QPoint middle = cross.center();
        QVERIFY(sameColor(pixelAt(page, middle.x(), middle.y()), qRgb(0, 0, 0), 100));
        QCOMPARE(pixelAt(page, middle.x() - 20, middle.y() - 20), qRgb(255, 255, 255));
    }
    // The line across from 30 mm (354 pixels), its ticks from 26 mm (307) down to its foot;
    // the line down from 40 mm (472) at 20 mm (236).
    const int acrossLeft = correctedAt(354, percent, mmX, 300) + offset.x();
    const int acrossTop = correctedAt(307, percent, mmY, 300) + offset.y();
    const QRect lineAcross =
        found(page, QRect(acrossLeft, acrossTop, lineLength, 50).adjusted(0, -10, 0, 10));
    QCOMPARE(lineAcross.left(), acrossLeft);
    QCOMPARE(lineAcross.width(), lineLength);
    const int downLeft = correctedAt(236, percent, mmX, 300) + offset.x();
    const int downTop = correctedAt(472, percent, mmY, 300) + offset.y();
    const QRect lineDown = found(page, QRect(downLeft, downTop, 50, lineLength));
    QCOMPARE(lineDown.top(), downTop);
    QCOMPARE(lineDown.height(), lineLength);
    // A tick at every millimetre: 101 dark runs along the row just above the line's foot.
    const int row = lineAcross.bottom() - 6;
    int ticks = 0;
    bool dark = false;
    for (int x = lineAcross.left(); x <= lineAcross.right(); ++x) {
        const bool now = qGray(pixelAt(page, x, row)) < 128;
        ticks += now && !dark;
        dark = now;
    }
    QCOMPARE(ticks, 101);
}

// A printer without a correction prints the same PDF file, byte for byte, as before the
// correction existed: also once a correction was set and taken back with "No correction".
void PrintingCupsTest::printerWithoutCorrectionPrintsTheSameBytes()
{
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(queueOrPdf(false)));
    Sandbox box;
    loadSlot(QStringLiteral("CD"), 1,
             writeBmp(box, QStringLiteral("one.bmp"), QSize(40, 30), qRgb(200, 30, 30)));
    loadSlot(QStringLiteral("CD"), 2,
             writeBmp(box, QStringLiteral("two.bmp"), QSize(30, 45), qRgb(30, 30, 200)));
    const auto printTo = [&](const QString& name) {
        const QString pdf = box.path(name);
        run.platform.fileAnswers.push_back(pdf);
        controls(mainWindow()).printButton->click();
        return readAll(pdf);
    };
    const QByteArray before = printTo(QStringLiteral("before.pdf"));
    QVERIFY(!before.isEmpty());
    typeCorrection(QStringLiteral("1"), QStringLiteral("-0.5"));
    const QByteArray corrected = printTo(QStringLiteral("corrected.pdf"));
    QVERIFY(!corrected.isEmpty());
    QVERIFY(corrected != before);
    controls(correctionPanel()).clearButton->click();
    QVERIFY(mainWindow().label().printerCorrection().isNone());
    QCOMPARE(controls(correctionPanel()).noteText->text(),
             QStringLiteral("Printer correction: none"));
    QCOMPARE(printTo(QStringLiteral("after.pdf")), before);
    QVERIFY2(run.platform.shown.isEmpty(), qPrintable(run.platform.shown.join(QLatin1Char('\n'))));
}

// The correction is kept in the settings file: a new run finds it for its printer, and a
// printer chosen after it has its own (none here), until the first is chosen again.
void PrintingCupsTest::correctionSurvivesARestartAndStaysWithItsPrinter()
{
    REQUIRE_TEST_QUEUE();
    Sandbox box;
    const QString settings = box.path(QStringLiteral("Tessaroo.conf"));
    {
        RealPrinterRun run(RealPrinterRun::Start::AfterPrinters, settings);
        QVERIFY(run.choosePrinter(testQueue()));
        typeCorrection(QStringLiteral("0.8"), QStringLiteral("-1.2"), QStringLiteral("99.5"));
        QVERIFY(run.platform.shown.isEmpty());
    }
    QVERIFY(QFile::exists(settings));
    RealPrinterRun run(RealPrinterRun::Start::AfterPrinters, settings);
    QVERIFY(run.choosePrinter(testQueue()));
    const PrinterCorrection kept{0.8, -1.2, 99.5, 100};
    QCOMPARE(label().printerCorrection(), kept);
    PrinterCorrectionPanel& panel = correctionPanel();
    QCOMPARE(controls(panel).acrossField->value(), 0.8);
    QCOMPARE(controls(panel).scaleAcrossField->value(), 99.5);
    QCOMPARE(controls(panel).noteText->text(),
             QStringLiteral("Printer correction: +0.8 mm across, -1.2 mm "
                            "down, scaled 99.5 % across, 100.0 % down"));
    QVERIFY(controls(panel).printerText->text().contains(testQueue()));

    QVERIFY(run.choosePrinter(queueOrPdf(false)));
    QVERIFY(label().printerCorrection().isNone());
    QCOMPARE(controls(panel).acrossField->value(), 0.0);
    QVERIFY(windows().pagePreviewWindow().preview().correctionNote.isEmpty());
    QVERIFY(run.choosePrinter(testQueue()));
    QCOMPARE(label().printerCorrection(), kept);
}

// The preview's check page, with a correction, drawn at the printer's resolution: every mark
// the queue printed lies on the preview's pixels.
void PrintingCupsTest::checkPagePreviewIsThePageTheQueuePrints()
{
    REQUIRE_TEST_QUEUE();
    RealPrinterRun run;
    QVERIFY(run.choosePrinter(testQueue()));
    typeCorrection(QStringLiteral("-1.3"), QStringLiteral("0.7"));
    PagePreviewWindow& window = windows().pagePreviewWindow();
    controls(window).checkPageChoice->click();
    const PagePreview& preview = window.preview();
    QVERIFY2(preview.problem.isEmpty(), qPrintable(preview.problem));
    QCOMPARE(preview.items.size(), size_t(7));
    const QImage drawn = renderPreviewPage(preview, {1.0, false});

    const QDateTime sent = QDateTime::currentDateTime();
    controls(*controls(window).correctionPanel).checkPageButton->click();
    QVERIFY2(run.platform.shown.isEmpty(), qPrintable(run.platform.shown.join(QLatin1Char('\n'))));
    const auto black = [](const QImage& page, const QRect& around) {
        const QRect part = around.adjusted(-20, -20, 20, 20).intersected(page.rect());
        const QRect found = boundsOf(page.copy(part), qRgb(0, 0, 0), 100);
        return found.isEmpty() ? found : found.translated(part.topLeft());
    };
    const QRect firstCross = black(drawn, preview.items[0].rect);
    QCOMPARE(firstCross, preview.items[0].rect);
    const QImage page =
        pageFromQueue(testQueue(), run.printer.lastJobId(), sent, 300,
                      [&](const QImage& p) { return black(p, firstCross) == firstCross; });
    QVERIFY2(!page.isNull(), "the queue wrote no check page where the preview shows it");
    // The crosses and the lines; the small print is letters, drawn smoothly on screen.
    for (size_t i = 0; i < 6; ++i) {
        const QRect where = preview.items[i].rect;
        QCOMPARE(black(page, where), black(drawn, where));
    }
}

QTEST_MAIN(PrintingCupsTest)
#include "test_printing_cups.moc"
