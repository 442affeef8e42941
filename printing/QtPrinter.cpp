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
#include "printing/CupsLibrary.h"
#include "printing/FileChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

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

    // Kept as it is: a picture held as its file is read a band at a time as the page is
    // written, never decoded whole.
    void drawRaster(const QRect& dest, const Picture& picture) override
    {
        if (!picture.isRaster())
            throw Error(QStringLiteral("Bitmap image is not valid"));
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
    const QRectF target(0, 0, std::abs(dest.width()), std::abs(dest.height()));
    // A raster picture at its own pixels, read from its file now (an error when it changed).
    if (picture.isRaster())
        painter.drawImage(target, picture.image());
    else
        picture.draw(painter, target);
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
            images.emplace_back(item.dest, item.picture);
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
    SchedulerConnection http(QtPrinter::kRequestTimeoutMs);
    if (!http)
        return 0;
    ppd_file_t* ppd = readDriverDescription(http.get(), printerName.toLocal8Bit().constData());
    if (!ppd)
        return 0;
    const int dpi = markedResolution(ppd);
    cups().ppdClose(ppd);
    return dpi;
}
#pragma GCC diagnostic pop

namespace {

// A destination name split for libcups: "Queue/instance" names an instance of the user's
// saved options on the queue "Queue".
struct QueueName
{
    QByteArray queue;
    QByteArray instance; // empty for the queue itself
};

QueueName splitName(const QString& name)
{
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {name.toLocal8Bit(), {}};
    return {name.left(slash).toLocal8Bit(), name.mid(slash + 1).toLocal8Bit()};
}

bool schedulerFailed()
{
    return cups().cupsLastError() >= IPP_STATUS_ERROR_INTERNAL;
}

QString notAnswering(const QString& printerName)
{
    if (!cups().available())
        return QStringLiteral("The print system library could not be loaded (%1), so the printer "
                              "\"%2\" cannot be used. Choose \"%3\".")
            .arg(cups().problem(), printerName, QString::fromLatin1(QtPrinter::kPdfPrinterName));
    return QStringLiteral("The print system does not answer, so the printer \"%1\" cannot be "
                          "reached now. Try again later or choose \"%2\".")
        .arg(printerName, QString::fromLatin1(QtPrinter::kPdfPrinterName));
}

QString notAvailable(const QString& printerName)
{
    return QStringLiteral("The printer \"%1\" is not available.").arg(printerName);
}

// Whether the scheduler answers one plain request within the request timeout. Qt's printer
// support asks it with no limit of time, so the program calls on Qt only after this.
bool schedulerAnswers()
{
    if (!cups().available())
        return false;
    SchedulerConnection http(QtPrinter::kRequestTimeoutMs);
    if (!http)
        return false;
    // Any answer will do, also "no default printer".
    ipp_t* response =
        cups().cupsDoRequest(http.get(), cups().ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    if (!response)
        return false;
    cups().ippDelete(response);
    return true;
}

// The printer-uri of a queue on the scheduler we talk to.
void addPrinterUri(ipp_t* request, const QByteArray& queue)
{
    char uri[HTTP_MAX_URI];
    cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                            cups().ippPort(), "/printers/%s", queue.constData());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
}

} // namespace

QString cupsQueueProblem(const QString& printerName)
{
    // One plain request: libcups' own look-ups of a destination retry and reconnect beyond
    // any timeout set on the connection.
    SchedulerConnection http(QtPrinter::kRequestTimeoutMs);
    if (!http)
        return notAnswering(printerName);
    ipp_t* request = cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    addPrinterUri(request, splitName(printerName).queue);
    static const char* const wanted[] = {"printer-state", "printer-is-accepting-jobs"};
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2,
                         nullptr, wanted);
    ipp_t* response = cups().cupsDoRequest(http.get(), request, "/");
    if (!response)
        return schedulerFailed() ? notAnswering(printerName) : notAvailable(printerName);
    const bool found = cups().ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    ipp_attribute_t* state = cups().ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t* accepting =
        cups().ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    const bool stopped = state && cups().ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    const bool refusing = accepting && !cups().ippGetBoolean(accepting, 0);
    cups().ippDelete(response);
    if (!found)
        return notAvailable(printerName);
    if (stopped)
        return QStringLiteral("The printer \"%1\" is stopped. Start it again or choose another "
                              "printer.")
            .arg(printerName);
    if (refusing)
        return QStringLiteral("The printer \"%1\" does not accept jobs.").arg(printerName);
    return {};
}

QtPrinter::QtPrinter() = default;

QtPrinter::~QtPrinter() = default;

void QtPrinter::ensureList() const
{
    // Asked before any list is known, the printer reads one at once, still within the
    // request timeout.
    if (!m_listKnown)
        const_cast<QtPrinter*>(this)->takeList(readPrinters(kRequestTimeoutMs));
}

void QtPrinter::takeList(const PrinterList& list)
{
    // A scheduler that stops answering later leaves the list it gave before.
    if (!list.answered && m_listKnown)
        return;
    m_listKnown = true;
    m_names = list.names;
    std::map<QString, PageSetup> sheets = list.sheets;
    for (auto& [name, sheet] : m_sheets) {
        if (m_names.contains(name))
            sheets.emplace(name, sheet);
    }
    m_sheets = std::move(sheets);
    m_instanceOptions = list.instanceOptions;
    const bool gone = !m_names.contains(m_current) && !currentIsPdf();
    if (m_current.isEmpty() || m_currentByDefault || gone) {
        m_current = !list.defaultName.isEmpty() ? list.defaultName
                    : m_names.isEmpty()         ? QString::fromLatin1(kPdfPrinterName)
                                                : m_names.first();
        m_currentByDefault = true;
    }
}

void QtPrinter::findPrinters(std::function<void()> ready)
{
    m_listReady = std::move(ready);
    if (!m_discovery) {
        m_discovery = std::make_unique<PrinterDiscovery>(kDiscoveryTimeoutMs);
        QObject::connect(m_discovery.get(), &PrinterDiscovery::finished, m_discovery.get(),
                         [this](const PrinterList& list) { listAnswered(list); });
    }
    QStringList known;
    for (const auto& entry : m_sheets)
        known << entry.first;
    m_discovery->start(known);
    if (!m_listKnown) {
        // A scheduler that keeps silent must not keep the built-in printer from the user.
        QTimer::singleShot(kPatienceMs, m_discovery.get(), [this] {
            if (!m_listKnown)
                listAnswered(PrinterList());
        });
    }
}

void QtPrinter::listAnswered(const PrinterList& list)
{
    if (!list.answered && m_listKnown)
        return;
    takeList(list);
    if (const auto ready = m_listReady)
        ready();
}

QStringList QtPrinter::printers() const
{
    ensureList();
    QStringList all = m_names;
    all << QString::fromLatin1(kPdfPrinterName);
    return all;
}

int QtPrinter::printerIndex() const
{
    ensureList();
    if (currentIsPdf())
        return int(m_names.size());
    return int(m_names.indexOf(m_current));
}

void QtPrinter::setPrinterIndex(int index)
{
    ensureList();
    if (index < 0 || index > m_names.size())
        throw Error(QStringLiteral("Printer selected is not valid"));
    m_current = index == m_names.size() ? QString::fromLatin1(kPdfPrinterName) : m_names.at(index);
    m_currentByDefault = false;
}

bool QtPrinter::currentIsPdf() const
{
    return m_current == QLatin1String(kPdfPrinterName);
}

int QtPrinter::resolutionOf(const QString& name) const
{
    if (auto it = m_resolutionChosen.find(name); it != m_resolutionChosen.end())
        return it->second;
    // The sheet read with the list already holds the driver's resolution.
    if (auto it = m_sheets.find(name); it != m_sheets.end())
        return it->second.resolution;
    const int dpi = cupsDefaultResolution(name);
    return dpi > 0 ? dpi : 300;
}

void QtPrinter::configure(QPrinter& printer) const
{
    // Qt's printer support knows the queues only; an instance is printed as its queue with
    // the instance's options added to the job.
    const QString queue = QString::fromLocal8Bit(splitName(m_current).queue);
    printer.setPrinterName(queue);
    if (printer.printerName() != queue)
        throw Error(notAvailable(m_current));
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
    ensureList();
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
    // The sheet read with the list serves until the print dialog changes it; only a queue
    // without a driver description needs Qt's printer support, which asks the scheduler
    // with no limit of time.
    if (!m_resolutionChosen.count(m_current) && !m_paperChosen.count(m_current)) {
        if (auto it = m_sheets.find(m_current); it != m_sheets.end())
            return it->second;
    }
    if (!schedulerAnswers())
        throw Error(notAnswering(m_current));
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
    SchedulerConnection http(kRequestTimeoutMs);
    if (!http)
        throw Error(notAnswering(m_current));
    const QueueName name = splitName(m_current);
    cups_option_t* options = nullptr;
    int count = 0;
    const QPageSize size = job.setup.layout.pageSize();
    if (size.id() != QPageSize::Custom)
        count = cups().cupsAddOption("media", size.key().toUtf8().constData(), count, &options);
    if (m_resolutionChosen.count(m_current))
        count = cups().cupsAddOption(
            "Resolution", QByteArray::number(job.setup.resolution).append("dpi").constData(), count,
            &options);
    // An instance's saved options go with the job, under those the job sets itself.
    if (auto it = m_instanceOptions.find(m_current); it != m_instanceOptions.end()) {
        for (const auto& [option, value] : it->second) {
            if (!cups().cupsGetOption(option.constData(), count, options))
                count =
                    cups().cupsAddOption(option.constData(), value.constData(), count, &options);
        }
    }
    // One Print-Job request carries the job and its document: a scheduler that falls silent
    // half-way gets an unfinished request, which it drops, never a job without its pages.
    ipp_t* request = cups().ippNewRequest(IPP_OP_PRINT_JOB);
    addPrinterUri(request, name.queue);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                        cups().cupsUser());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                        m_title.toUtf8().constData());
    cups().cupsEncodeOptions2(request, count, options, IPP_TAG_OPERATION);
    cups().cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
    cups().cupsFreeOptions(count, options);
    const QByteArray resource = "/printers/" + name.queue;
    ipp_t* response = cups().cupsDoFileRequest(http.get(), request, resource.constData(),
                                               QFile::encodeName(job.spoolName).constData());
    ipp_attribute_t* idAttribute =
        response ? cups().ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr;
    const int id = idAttribute ? cups().ippGetInteger(idAttribute, 0) : 0;
    cups().ippDelete(response);
    if (id <= 0 && !response && schedulerFailed())
        throw Error(QStringLiteral("The print system did not answer in time: the job for the "
                                   "printer \"%1\" was not confirmed. Look at the printer's "
                                   "queue before printing again.")
                        .arg(m_current));
    if (id <= 0 || cups().cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        throw Error(QStringLiteral("The job could not be sent to the printer \"%1\": %2")
                        .arg(m_current, QString::fromLocal8Bit(cups().cupsLastErrorString())));
    m_lastJobId = id;
}

void QtPrinter::abortDoc()
{
    // Dropping the job removes its unfinished file.
    m_job.reset();
}

std::unique_ptr<QPrinter> QtPrinter::makeDialogPrinter() const
{
    // The dialog lists the scheduler's printers through Qt, which would wait for a silent
    // scheduler without end. Without libcups Qt lists none and does not ask.
    if (cups().available() && !schedulerAnswers())
        throw Error(QString::fromLatin1(kDialogNotAnswering));
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!currentIsPdf())
        configure(*printer);
    return printer;
}

void QtPrinter::acceptDialogPrinter(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty()) {
        m_current = QString::fromLatin1(kPdfPrinterName);
        m_currentByDefault = false;
        return;
    }
    // The dialog names the queue; an instance of it stays the current printer.
    if (printer.printerName() != QString::fromLocal8Bit(splitName(m_current).queue))
        m_current = printer.printerName();
    m_currentByDefault = false;
    if (printer.resolution() > 0 && printer.resolution() != 1200)
        m_resolutionChosen[m_current] = printer.resolution();
    m_paperChosen.insert_or_assign(m_current, printer.pageLayout().pageSize());
}

} // namespace tessaroo
