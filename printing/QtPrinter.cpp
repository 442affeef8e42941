// SPDX-License-Identifier: GPL-3.0-or-later
// The program's printer.
//
// A job's page is collected while the program draws and written as a PDF file only when the
// job ends: an abandoned job leaves nothing behind and nothing reaches the printer.
#include "printing/QtPrinter.h"

#include "formats/Error.h"
#include "printing/CupsLibrary.h"
#include "printing/JobFollower.h"
#include "printing/JobPage.h"
#include "printing/LongWork.h"
#include "printing/SchedulerConnection.h"

#include <algorithm>

namespace tessaroo {

struct QtPrinter::Job
{
    PageSetup setup;
    JobPage page;
    std::unique_ptr<PdfFilePrinter::File> file; // the PDF printer's file
    std::unique_ptr<CupsQueue> queue;           // or the CUPS queue
    CupsQueue::Spool spool;
};

QString cupsQueueProblem(const QString& printerName)
{
    return CupsQueue(printerName).problem();
}

QtPrinter::QtPrinter() = default;

QtPrinter::~QtPrinter() = default;

DeviceCaps QtPrinter::deviceCaps() const
{
    return deviceCapsOf(m_catalog.pageSetup());
}

void QtPrinter::findPrinters(std::function<void()> ready)
{
    m_catalog.find(std::move(ready));
}

PrintOptions QtPrinter::jobOptions() const
{
    PrintOptions options;
    const PageSetup setup = m_catalog.pageSetup();
    if (!setup.media.isEmpty())
        options.emplace_back("media", setup.media);
    const QString& name = m_catalog.current();
    // The paper goes by its standard name alone; the resolution and quality as the dialog
    // chose them.
    for (const auto& [option, value] : m_catalog.chosenOptions(name)) {
        if (option != "PageSize" && option != "PageRegion" && option != "media")
            options.emplace_back(option, value);
    }
    // An instance's saved options go with the job, under those the job sets itself; its paper
    // is already the sheet's.
    if (const DestinationInfo* info = m_catalog.destination(name)) {
        for (const auto& [option, value] : info->instanceOptions) {
            const bool paper = option == "media" || option == "PageSize" || option == "PageRegion";
            if (!paper && !findOption(options, option))
                options.emplace_back(option, value);
        }
    }
    return options;
}

void QtPrinter::beginDoc()
{
    if (printing())
        throw Error(QStringLiteral("Printing in progress"));
    auto job = std::make_unique<Job>();
    if (!m_catalog.currentIsPdf()) {
        job->queue = std::make_unique<CupsQueue>(m_catalog.current());
        if (const QString problem = job->queue->problem(); !problem.isEmpty())
            throw Error(problem);
    }
    job->setup = m_catalog.pageSetup();
    if (job->queue)
        job->spool = job->queue->openSpool();
    else
        job->file = PdfFilePrinter::open(m_title, m_fileChooser);
    m_job = std::move(job);
    emit jobBegan();
}

PageCanvas& QtPrinter::canvas()
{
    if (!printing())
        throw Error(QStringLiteral("Printer is not currently printing"));
    return m_job->page;
}

void QtPrinter::runLong(const std::function<void()>& work)
{
    if (m_longWork)
        m_longWork->runLongWork(work);
    else
        work();
}

void QtPrinter::endDoc()
{
    if (!printing())
        throw Error(QStringLiteral("Printer is not currently printing"));
    // The job stays open while its page is written and handed over (a second job is refused
    // meanwhile), and is closed whatever happens there. The long part touches only the job and
    // copies of the printer's state: it may run on another thread.
    Job& job = *m_job;
    const QString title = m_title;
    const PrintOptions options = job.queue ? jobOptions() : PrintOptions();
    int id = 0;
    try {
        runLong([&] {
            if (job.file)
                PdfFilePrinter::finish(*job.file, job.page, job.setup, title);
            else
                id = job.queue->print(job.spool, job.page, job.setup, title, options);
        });
    } catch (...) {
        m_job.reset();
        emit jobEnded();
        throw;
    }
    const std::unique_ptr<Job> sent = std::move(m_job);
    emit jobEnded();
    if (sent->queue) {
        m_lastJobId = id;
        follow(sent->queue->name(), sent->queue->queue(), id);
    }
}

void QtPrinter::follow(const QString& printerName, const QByteArray& queue, int jobId)
{
    auto follower = std::make_unique<JobFollower>(printerName, queue, jobId);
    JobFollower* raw = follower.get();
    connect(raw, &JobFollower::problem, this, &Printer::jobProblem);
    connect(raw, &JobFollower::finished, this, [this, raw] {
        // Deleted once this signal has returned: the follower emitted it.
        const auto it = std::find_if(m_followers.begin(), m_followers.end(),
                                     [raw](const auto& f) { return f.get() == raw; });
        if (it != m_followers.end()) {
            it->release();
            m_followers.erase(it);
            raw->deleteLater();
        }
    });
    m_followers.push_back(std::move(follower));
}

void QtPrinter::abortDoc()
{
    if (!printing())
        return;
    // Dropping the job removes its unfinished file.
    m_job.reset();
    emit jobEnded();
}

PrintDialogSetup QtPrinter::dialogSetup() const
{
    // The dialog lists the scheduler's printers through Qt, which would wait for a silent
    // scheduler without end. Without libcups Qt lists none and does not ask.
    if (cups().available() && !schedulerAnswers(kRequestTimeoutMs))
        throw Error(QString::fromLatin1(kDialogNotAnswering));
    PrintDialogSetup setup;
    setup.pdfFile = m_catalog.currentIsPdf();
    if (!setup.pdfFile)
        setup.queue = QString::fromLocal8Bit(CupsQueue(m_catalog.current()).queue());
    const PageSetup sheet = m_catalog.pageSetup();
    setup.paperPoints = sheet.sheetPoints;
    setup.resolution = sheet.resolution;
    return setup;
}

void QtPrinter::takeDialogChoice(const PrintDialogChoice& choice)
{
    if (choice.pdfFile || choice.queue.isEmpty()) {
        m_catalog.choose(QString::fromLatin1(kPdfPrinterName), {});
        return;
    }
    // The dialog names the queue; an instance of it stays the current printer.
    QString name = m_catalog.current();
    if (choice.queue != QString::fromLocal8Bit(CupsQueue(name).queue()))
        name = choice.queue;
    PrintOptions chosen;
    if (const DestinationInfo* info = m_catalog.destination(name)) {
        if (const DriverPaper* paper = info->driver.paperOfSize(choice.paperPoints)) {
            chosen.emplace_back("PageSize", paper->name);
        } else if (!info->hasDriver && cups().available() && !choice.paperPoints.isEmpty()) {
            // A queue without a driver takes any paper, by its standard name.
            const QSizeF hundredthsMm = choice.paperPoints * (2540.0 / 72);
            if (const pwg_media_t* media = cups().pwgMediaForSize(qRound(hundredthsMm.width()),
                                                                  qRound(hundredthsMm.height())))
                chosen.emplace_back("media", media->pwg);
        }
        for (const auto& [option, value] : choice.options) {
            if (info->driver.setsResolution(option))
                chosen.emplace_back(option, value);
        }
    }
    m_catalog.choose(name, std::move(chosen));
}

} // namespace tessaroo
