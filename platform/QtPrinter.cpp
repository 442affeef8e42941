// SPDX-License-Identifier: GPL-3.0-or-later
// The real printer object on CUPS and Qt's printer support.
#include "platform/QtPrinter.h"

#include "platform/Error.h"
#include "platform/Picture.h"
#include "platform/Platform.h"

#include <QPrinterInfo>
// The PPD interface is marked deprecated, but it is how a queue's driver tells its default
// resolution on the CUPS versions this program runs on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

namespace tessaroo {

namespace {

// Draws a page's pixel images and pictures on a painter it borrows. The painter must outlive the
// canvas, which is why QtPrinter releases the canvas before the painter.
class QtPageCanvas : public PageCanvas {
public:
    explicit QtPageCanvas(QPainter& painter) : m_painter(painter) {}

    // Saving and restoring the painter keeps these hints from reaching later drawing. With
    // smoothing off, scaled pixels are repeated rather than blended.
    void stretchDIBits(const QRect& dest, const QImage& bits) override
    {
        // The picture goes to the page at its own pixels, losslessly: the PDF engine would
        // otherwise re-encode an opaque picture as JPEG.
        m_painter.save();
        m_painter.setRenderHint(QPainter::LosslessImageRendering, true);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_painter.drawImage(QRectF(dest), bits);
        m_painter.restore();
    }

    // The picture draws itself into the destination rectangle. Only the lossless hint is set here,
    // so any smoothing follows the painter's current state.
    void stretchDraw(const QRect& dest, const Picture& picture) override
    {
        m_painter.save();
        m_painter.setRenderHint(QPainter::LosslessImageRendering, true);
        picture.draw(m_painter, QRectF(dest));
        m_painter.restore();
    }

private:
    QPainter& m_painter;
};

} // namespace

// cupsGetPPD copies the queue's driver description into a temporary file and returns its name; a
// queue without one gives 0. Marking the defaults makes ppdFindMarkedChoice return each option's
// default choice. atoi reads the leading digits, so "300x600dpi" gives 300 and a choice such as
// "Draft" gives 0. The temporary copy is removed on every path that got one.
int cupsDefaultResolution(const QString& printerName)
{
    const char* ppdPath = cupsGetPPD(printerName.toLocal8Bit().constData());
    if (!ppdPath)
        return 0;
    int dpi = 0;
    if (ppd_file_t* ppd = ppdOpenFile(ppdPath)) {
        ppdMarkDefaults(ppd);
        const ppd_choice_t* choice = ppdFindMarkedChoice(ppd, "Resolution");
        if (!choice)
            choice = ppdFindMarkedChoice(ppd, "JCLResolution");
        if (choice)
            dpi = std::atoi(choice->choice); // "300dpi" or "300x600dpi": the first is across
        ppdClose(ppd);
    }
    unlink(ppdPath);
    return dpi;
}
#pragma GCC diagnostic pop

QtPrinter::QtPrinter() = default;

// An unfinished job is cancelled rather than submitted, and its painter is ended while its
// QPrinter still exists.
QtPrinter::~QtPrinter()
{
    if (printing())
        abortDoc();
}

// Although the method is const, it refreshes the mutable list of names and may pick the current
// printer. Instances are listed as "queue/instance". The PDF printer is always appended last, so
// its index equals the number of CUPS destinations.
QStringList QtPrinter::printers() const
{
    // One request to the scheduler gives the destinations and the default among them.
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QString def;
    m_names.clear();
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromLocal8Bit(dests[i].name);
        if (dests[i].instance)
            name += QLatin1Char('/') + QString::fromLocal8Bit(dests[i].instance);
        if (dests[i].is_default)
            def = name;
        m_names << name;
    }
    cupsFreeDests(count, dests);
    // The choice is kept while it is still listed or is the PDF printer. Otherwise it falls to the
    // scheduler's default, then to the first destination, or to the PDF printer when there are
    // none.
    if (m_current.isEmpty() || (!m_names.contains(m_current) && !currentIsPdf()))
        m_current = !def.isEmpty()          ? def
                    : m_names.isEmpty()     ? QString::fromLatin1(kPdfPrinterName)
                                            : m_names.first();
    QStringList all = m_names;
    all << QString::fromLatin1(kPdfPrinterName);
    return all;
}

// When nothing has been chosen yet, listing the printers picks one first. With destinations {"A",
// "B"}, the PDF printer is index 2. A name missing from the last listing gives -1.
int QtPrinter::printerIndex() const
{
    if (m_current.isEmpty())
        printers();
    if (currentIsPdf())
        return int(m_names.size());
    return int(m_names.indexOf(m_current));
}

// Indexes refer to the list last returned by printers(): 0 to size-1 choose a destination, and
// size itself chooses the PDF printer.
void QtPrinter::setPrinterIndex(int index)
{
    if (index < 0 || index > m_names.size())
        throw Error(QStringLiteral("Printer selected is not valid"));
    m_current = index == m_names.size() ? QString::fromLatin1(kPdfPrinterName)
                                        : m_names.at(index);
}

bool QtPrinter::currentIsPdf() const
{
    return m_current == QLatin1String(kPdfPrinterName);
}

// A resolution confirmed in the dialog wins. Otherwise the driver is asked on every call, and 300
// dpi is used when it states none.
int QtPrinter::resolutionOf(const QString& name) const
{
    if (auto it = m_resolutionChosen.find(name); it != m_resolutionChosen.end())
        return it->second;
    const int dpi = cupsDefaultResolution(name);
    return dpi > 0 ? dpi : 300;
}

// The PDF printer always gets 600 dpi, A4 and no margins. For a CUPS queue, a name read back
// different from the one set is taken as the printer not being available.
void QtPrinter::configure(QPrinter& printer) const
{
    if (currentIsPdf()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(kPdfResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        return;
    }
    printer.setPrinterName(m_current);
    if (printer.printerName() != m_current)
        throw Error(QStringLiteral("The printer \"%1\" is not available.").arg(m_current));
    printer.setResolution(resolutionOf(m_current));
    // Qt keeps at least 10 points of margin on every side; the printer's own minimum makes
    // device (0, 0) the corner of its printable area.
    printer.setPageMargins(printer.pageLayout().minimumMargins(), QPageLayout::Point);
}

// The values come from a throw-away QPrinter set up exactly as a job would be, so they match what
// beginDoc produces. Width and height are in device pixels, for example about 4960 pixels across
// A4 at 600 dpi with no margins.
DeviceCaps QtPrinter::deviceCaps() const
{
    if (m_current.isEmpty())
        throw Error(QStringLiteral("There is no default printer currently selected"));
    QPrinter printer(QPrinter::HighResolution);
    configure(printer);
    DeviceCaps caps;
    caps.logPixelsX = printer.resolution();
    caps.logPixelsY = printer.resolution();
    caps.horzRes = printer.width();
    caps.vertRes = printer.height();
    caps.horzSize = printer.widthMM();
    caps.vertSize = printer.heightMM();
    return caps;
}

// Nothing is stored in the members until the painter has begun. A failure or cancel at any step
// therefore leaves printing() false, and the local job and painter are freed.
void QtPrinter::beginDoc()
{
    if (printing())
        throw Error(QStringLiteral("Printing in progress"));
    auto job = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!currentIsPdf() && !QPrinterInfo::availablePrinterNames().contains(m_current))
        throw Error(QStringLiteral("The printer \"%1\" is not available.").arg(m_current));
    configure(*job);
    job->setDocName(m_title);
    job->setCreator(QStringLiteral("Tessaroo"));
    // For the PDF printer the user names the file. Cancelling the dialog throws Abort, not Error.
    if (currentIsPdf()) {
        FileDialogRequest request;
        request.kind = FileDialogRequest::Kind::Save;
        request.title = QString::fromLatin1(kPdfPrinterName);
        request.filters = {QStringLiteral("PDF file (*.pdf)")};
        request.fileName = m_title + QStringLiteral(".pdf");
        const auto path = platform().fileDialog(request);
        if (!path)
            throw Abort();
        job->setOutputFileName(*path);
    }
    auto painter = std::make_unique<QPainter>();
    // Beginning the painter is what starts the job or creates the file, so this is where an
    // unreachable printer or an unwritable path shows.
    if (!painter->begin(job.get())) {
        if (currentIsPdf())
            throw Error(QStringLiteral("Cannot create the file \"%1\".").arg(job->outputFileName()));
        throw Error(QStringLiteral("The printer \"%1\" cannot start the job.").arg(m_current));
    }
    m_job = std::move(job);
    m_painter = std::move(painter);
    m_canvas = std::make_unique<QtPageCanvas>(*m_painter);
}

PageCanvas& QtPrinter::canvas()
{
    if (!printing())
        throw Error(QStringLiteral("Printer is not currently printing"));
    return *m_canvas;
}

// The file name and the job's state are read before the objects are released. The objects are
// released before any throw, so a failed job still leaves the printer ready for a new beginDoc.
void QtPrinter::endDoc()
{
    if (!printing())
        throw Error(QStringLiteral("Printer is not currently printing"));
    const bool ok = m_painter->end();
    const bool failed = m_job->printerState() == QPrinter::Error;
    const QString file = m_job->outputFileName();
    m_canvas.reset();
    m_painter.reset();
    m_job.reset();
    if (!ok || failed) {
        if (currentIsPdf())
            throw Error(QStringLiteral("Cannot write the file \"%1\".").arg(file));
        throw Error(QStringLiteral("The job could not be sent to the printer \"%1\".").arg(m_current));
    }
}

// Does nothing when no job is running. Aborting the QPrinter before ending the painter cancels the
// job instead of sending it.
void QtPrinter::abortDoc()
{
    if (!printing())
        return;
    m_job->abort();
    m_painter->end();
    m_canvas.reset();
    m_painter.reset();
    m_job.reset();
}

// When the PDF printer is current, the dialog gets an unconfigured QPrinter.
std::unique_ptr<QPrinter> QtPrinter::makeDialogPrinter() const
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!currentIsPdf())
        configure(*printer);
    return printer;
}

// A PDF output format or an empty printer name from the dialog selects the PDF printer. A
// resolution of 1200 or a non-positive one is not recorded, so resolutionOf keeps using the
// driver's default for that queue.
void QtPrinter::acceptDialogPrinter(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty()) {
        m_current = QString::fromLatin1(kPdfPrinterName);
        return;
    }
    m_current = printer.printerName();
    if (printer.resolution() > 0 && printer.resolution() != 1200)
        m_resolutionChosen[m_current] = printer.resolution();
}

} // namespace tessaroo
