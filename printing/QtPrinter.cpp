// SPDX-License-Identifier: GPL-3.0-or-later
// The real printer object on CUPS and Qt's printer support.
//
// A job's page is collected while the program draws and written as a PDF file only when the
// job ends: an abandoned job leaves nothing behind and nothing reaches the printer. CUPS jobs
// are spooled to a temporary file (without a name where possible) and handed to the scheduler
// ourselves, so that a refusal reaches the user instead of being lost.
#include "printing/QtPrinter.h"

#include "formats/AtomicFile.h"
#include "formats/Error.h"
#include "formats/PdfPage.h"
#include "formats/Picture.h"
#include "printing/FileChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <optional>
#include <vector>
// The PPD interface is marked deprecated, but it is how a queue's driver tells its default
// resolution on the CUPS versions this program runs on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/cups.h>
#include <cups/ppd.h>
#include <fcntl.h>
#include <unistd.h>

namespace tessaroo {

namespace {

// The page of an open job: what was drawn, in order, kept until the job ends.
class RecordedPage : public PageCanvas
{
public:
    struct Item
    {
        QRect dest;
        Picture picture;
    };

    void drawImage(const QRect& dest, const QImage& bits) override
    {
        if (bits.isNull())
            throw Error(QStringLiteral("Bitmap image is not valid"));
        m_items.push_back({dest, Picture::fromImage(bits)});
    }

    void stretchDraw(const QRect& dest, const Picture& picture) override
    {
        if (!picture.isEmpty())
            m_items.push_back({dest, picture});
    }

    const std::vector<Item>& items() const { return m_items; }

private:
    std::vector<Item> m_items;
};

// Draws a picture stretched to dest; a negative width or height mirrors it, as on the page
// written by writePdfPage.
void drawStretched(QPainter& painter, const QRect& dest, const Picture& picture)
{
    if (dest.width() == 0 || dest.height() == 0)
        return;
    painter.save();
    painter.translate(dest.x(), dest.y());
    painter.scale(dest.width() < 0 ? -1 : 1, dest.height() < 0 ? -1 : 1);
    picture.draw(painter, QRectF(0, 0, std::abs(dest.width()), std::abs(dest.height())));
    painter.restore();
}

// Writes the page. A page of raster pictures only goes through our own writer, which keeps
// them lossless and is several times quicker than Qt's PDF engine at it; a metafile needs
// Qt's engine to stay vectors, and there the pictures are kept lossless by the render hint.
bool writePage(QIODevice& out, const PageSetup& setup, const QString& title,
               const std::vector<RecordedPage::Item>& items)
{
    const QString creator = QStringLiteral("Tessaroo");
    const bool rasterOnly = std::all_of(items.begin(), items.end(),
                                        [](const auto& item) { return item.picture.isRaster(); });
    if (rasterOnly) {
        PdfPageSetup pdf;
        pdf.sizePoints = setup.sheetPoints();
        pdf.origin = setup.printablePixels().topLeft();
        pdf.resolution = setup.resolution;
        pdf.title = title;
        pdf.creator = creator;
        std::vector<PlacedImage> images;
        images.reserve(items.size());
        for (const auto& item : items)
            images.push_back({item.dest, item.picture.image()});
        return writePdfPage(out, pdf, images);
    }
    QPdfWriter writer(&out);
    writer.setResolution(setup.resolution);
    writer.setPageLayout(setup.layout);
    writer.setTitle(title);
    writer.setCreator(creator);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& item : items)
        drawStretched(painter, item.dest, item.picture);
    return painter.end();
}

// The PDF printer's file, written by the program's one file writer: it becomes visible under
// its name only when complete, and follows the same rules as every file the program writes.
class PdfFile : public QIODevice
{
public:
    explicit PdfFile(const QString& path) : m_file(path)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file.size(); }
    // The writer's error when a write failed, to be reported as it stands.
    const std::optional<Error>& failure() const { return m_failure; }
    void commit() { m_file.commit(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (m_failure)
            return -1;
        try {
            m_file.writeAt(pos(), QByteArrayView(data, length));
        } catch (const Error& error) {
            m_failure = error;
            setErrorString(error.message());
            return -1;
        }
        return length;
    }

private:
    AtomicFile m_file;
    std::optional<Error> m_failure;
};

// A file for a CUPS job's data in the temporary folder. Where the file system allows it the
// file has no name, so that a program killed while printing leaves nothing behind; the
// scheduler's client reads it through /proc. On failure returns null with the system's
// reason in name.
std::unique_ptr<QFile> makeSpool(QString& name)
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) {
            auto file = std::make_unique<QFile>();
            if (file->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
                name = QStringLiteral("/proc/self/fd/%1").arg(fd);
                return file;
            }
            ::close(fd);
        }
    }
    auto file =
        std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tessaroo-XXXXXX.pdf"));
    if (!file->open()) {
        name = file->errorString();
        return nullptr;
    }
    name = file->fileName();
    return file;
}

} // namespace

struct QtPrinter::Job
{
    PageSetup setup;
    RecordedPage page;
    std::unique_ptr<PdfFile> file; // the PDF printer's file
    QString pdfPath;
    std::unique_ptr<QFile> spool; // a CUPS job's data
    QString spoolName;            // the name the scheduler's client opens it by
};

QRect PageSetup::printablePixels() const
{
    if (layout.units() != QPageLayout::Millimeter)
        return layout.paintRectPixels(resolution);
    const auto pixels = [this](double mm) { return qRound(mm * resolution / 25.4); };
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    // Each edge is brought to whole pixels, so that the margins and the area add up to the
    // sheet.
    const int left = pixels(paint.left());
    const int top = pixels(paint.top());
    return QRect(left, top, pixels(paint.right()) - left, pixels(paint.bottom()) - top);
}

QSizeF PageSetup::sheetPoints() const
{
    if (layout.units() != QPageLayout::Millimeter)
        return layout.fullRectPoints().size();
    return layout.fullRect(QPageLayout::Millimeter).size() * (72.0 / 25.4);
}

DeviceCaps deviceCapsOf(const PageSetup& setup)
{
    const QRect printable = setup.printablePixels();
    const QRectF printableMm = setup.layout.paintRect(QPageLayout::Millimeter);
    DeviceCaps caps;
    caps.logPixelsX = setup.resolution;
    caps.logPixelsY = setup.resolution;
    caps.horzRes = printable.width();
    caps.vertRes = printable.height();
    caps.horzSize = qRound(printableMm.width());
    caps.vertSize = qRound(printableMm.height());
    caps.printableOffset = printable.topLeft();
    caps.paperSize = setup.layout.fullRectPixels(setup.resolution).size();
    return caps;
}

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

QString cupsQueueProblem(const QString& printerName)
{
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, printerName.toLocal8Bit().constData(), nullptr);
    if (!dest)
        return QStringLiteral("The printer \"%1\" is not available.").arg(printerName);
    const QByteArray state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const QByteArray accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    cupsFreeDests(1, dest);
    if (state == QByteArray::number(int(IPP_PSTATE_STOPPED)))
        return QStringLiteral("The printer \"%1\" is stopped. Start it again or choose another "
                              "printer.")
            .arg(printerName);
    if (accepting == "false")
        return QStringLiteral("The printer \"%1\" does not accept jobs.").arg(printerName);
    return {};
}

QtPrinter::QtPrinter() = default;

QtPrinter::~QtPrinter() = default;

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
    if (m_current.isEmpty() || (!m_names.contains(m_current) && !currentIsPdf()))
        m_current = !def.isEmpty()      ? def
                    : m_names.isEmpty() ? QString::fromLatin1(kPdfPrinterName)
                                        : m_names.first();
    QStringList all = m_names;
    all << QString::fromLatin1(kPdfPrinterName);
    return all;
}

int QtPrinter::printerIndex() const
{
    if (m_current.isEmpty())
        printers();
    if (currentIsPdf())
        return int(m_names.size());
    return int(m_names.indexOf(m_current));
}

void QtPrinter::setPrinterIndex(int index)
{
    if (index < 0 || index > m_names.size())
        throw Error(QStringLiteral("Printer selected is not valid"));
    m_current = index == m_names.size() ? QString::fromLatin1(kPdfPrinterName) : m_names.at(index);
}

bool QtPrinter::currentIsPdf() const
{
    return m_current == QLatin1String(kPdfPrinterName);
}

int QtPrinter::resolutionOf(const QString& name) const
{
    if (auto it = m_resolutionChosen.find(name); it != m_resolutionChosen.end())
        return it->second;
    const int dpi = cupsDefaultResolution(name);
    return dpi > 0 ? dpi : 300;
}

void QtPrinter::configure(QPrinter& printer) const
{
    printer.setPrinterName(m_current);
    if (printer.printerName() != m_current)
        throw Error(QStringLiteral("The printer \"%1\" is not available.").arg(m_current));
    printer.setResolution(resolutionOf(m_current));
    if (auto it = m_paperChosen.find(m_current); it != m_paperChosen.end())
        printer.setPageSize(it->second);
    // Qt keeps at least 10 points of margin on every side; the printer's own minimum makes
    // device (0, 0) the corner of its printable area.
    QPageLayout layout = printer.pageLayout();
    layout.setMargins(layout.minimumMargins());
    printer.setPageLayout(layout);
}

PageSetup QtPrinter::pageSetup() const
{
    if (m_current.isEmpty())
        throw Error(QStringLiteral("There is no default printer currently selected"));
    if (currentIsPdf()) {
        // A4 edge to edge: a PDF file has no unprintable border. Its size is kept in
        // millimetres, as A4 is defined: whole points would make it 0.1 mm narrower.
        return {QPageLayout(QPageSize(QSizeF(210, 297), QPageSize::Millimeter, QStringLiteral("A4"),
                                      QPageSize::ExactMatch),
                            QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter),
                kPdfResolution};
    }
    QPrinter printer(QPrinter::HighResolution);
    configure(printer);
    return {printer.pageLayout(), printer.resolution()};
}

DeviceCaps QtPrinter::deviceCaps() const
{
    return deviceCapsOf(pageSetup());
}

void QtPrinter::beginDoc()
{
    if (printing())
        throw Error(QStringLiteral("Printing in progress"));
    if (!currentIsPdf()) {
        if (const QString problem = cupsQueueProblem(m_current); !problem.isEmpty())
            throw Error(problem);
    }
    auto job = std::make_unique<Job>();
    job->setup = pageSetup();
    if (currentIsPdf()) {
        FileDialogRequest request;
        request.kind = FileDialogRequest::Kind::Save;
        request.title = QString::fromLatin1(kPdfPrinterName);
        request.filters = {QStringLiteral("PDF file (*.pdf)")};
        request.fileName = m_title + QStringLiteral(".pdf");
        // Start where the user keeps documents, not in whatever folder the program runs from.
        request.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QDir(request.directory).exists())
            request.directory = QDir::homePath();
        const auto answer =
            m_fileChooser ? m_fileChooser->fileDialog(request) : std::optional<QString>();
        if (!answer)
            throw Abort();
        QString path = *answer;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        // The file is written beside its final name and takes that name only once complete:
        // a failed or abandoned job leaves any earlier file of that name as it was.
        job->file = std::make_unique<PdfFile>(path);
        job->pdfPath = path;
    } else {
        job->spool = makeSpool(job->spoolName);
        if (!job->spool)
            throw Error(QStringLiteral("Cannot create a temporary file for the printer \"%1\". %2")
                            .arg(m_current, job->spoolName));
    }
    m_job = std::move(job);
}

PageCanvas& QtPrinter::canvas()
{
    if (!printing())
        throw Error(QStringLiteral("Printer is not currently printing"));
    return m_job->page;
}

void QtPrinter::endDoc()
{
    if (!printing())
        throw Error(QStringLiteral("Printer is not currently printing"));
    // The job is closed whatever happens below.
    const std::unique_ptr<Job> job = std::move(m_job);
    if (job->file) {
        if (!writePage(*job->file, job->setup, m_title, job->page.items())) {
            if (job->file->failure())
                throw *job->file->failure();
            throw Error(QStringLiteral("Cannot write the file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(job->pdfPath), job->file->errorString()));
        }
        job->file->commit();
        return;
    }
    if (!writePage(*job->spool, job->setup, m_title, job->page.items()) || !job->spool->flush())
        throw Error(QStringLiteral("Cannot write the job for the printer \"%1\". %2")
                        .arg(m_current, job->spool->errorString()));
    sendToCups(*job);
}

void QtPrinter::sendToCups(Job& job)
{
    cups_option_t* options = nullptr;
    int count = 0;
    const QPageSize size = job.setup.layout.pageSize();
    if (size.id() != QPageSize::Custom)
        count = cupsAddOption("media", size.key().toUtf8().constData(), count, &options);
    if (m_resolutionChosen.count(m_current))
        count = cupsAddOption("Resolution",
                              QByteArray::number(job.setup.resolution).append("dpi").constData(),
                              count, &options);
    const int id = cupsPrintFile(m_current.toLocal8Bit().constData(),
                                 QFile::encodeName(job.spoolName).constData(),
                                 m_title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (id <= 0)
        throw Error(QStringLiteral("The job could not be sent to the printer \"%1\": %2")
                        .arg(m_current, QString::fromLocal8Bit(cupsLastErrorString())));
    m_lastJobId = id;
}

void QtPrinter::abortDoc()
{
    // Dropping the job removes its unfinished file.
    m_job.reset();
}

std::unique_ptr<QPrinter> QtPrinter::makeDialogPrinter() const
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!currentIsPdf())
        configure(*printer);
    return printer;
}

void QtPrinter::acceptDialogPrinter(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty()) {
        m_current = QString::fromLatin1(kPdfPrinterName);
        return;
    }
    m_current = printer.printerName();
    if (printer.resolution() > 0 && printer.resolution() != 1200)
        m_resolutionChosen[m_current] = printer.resolution();
    m_paperChosen.insert_or_assign(m_current, printer.pageLayout().pageSize());
}

} // namespace tessaroo
