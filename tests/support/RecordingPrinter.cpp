// SPDX-License-Identifier: GPL-3.0-or-later
// A printer double for tests.
#include "RecordingPrinter.h"

#include "formats/Error.h"

namespace tessaroo {

// One dpi fills both logical-pixel axes and the other four values are copied as given; devices and
// current are not touched.
DeviceCaps RecordingPrinter::capsFor(int dpi, int horzRes, int vertRes, int horzSize, int vertSize)
{
    DeviceCaps caps;
    caps.logPixelsX = dpi;
    caps.logPixelsY = dpi;
    caps.horzRes = horzRes;
    caps.vertRes = vertRes;
    caps.horzSize = horzSize;
    caps.vertSize = vertSize;
    return caps;
}

QStringList RecordingPrinter::printers() const
{
    QStringList names;
    for (const Device& device : devices)
        names << device.name;
    return names;
}

// Each call counts in searches; with answerLater the callback waits in m_pendingAnswer, keeping
// lookingForPrinters() true until answerPrinters(), and a later held call replaces it, so the
// earlier callback never runs.
void RecordingPrinter::findPrinters(std::function<void()> ready)
{
    ++searches;
    if (answerLater)
        m_pendingAnswer = std::move(ready);
    else
        ready();
}

void RecordingPrinter::answerPrinters()
{
    // Cleared before the call so that ready can start a new held search without that search being
    // wiped afterwards; with nothing held this does nothing.
    const std::function<void()> ready = std::move(m_pendingAnswer);
    m_pendingAnswer = nullptr;
    if (ready)
        ready();
}

void RecordingPrinter::setPrinterIndex(int index)
{
    if (index < 0 || index >= int(devices.size()))
        throw Error(QStringLiteral("Printer selected is not valid"));
    current = index;
}

DeviceCaps RecordingPrinter::deviceCaps() const
{
    // current starts at -1, so this throws until a printer is selected.
    if (current < 0 || current >= int(devices.size()))
        throw Error(QStringLiteral("There is no default printer currently selected"));
    return devices[size_t(current)].caps;
}

void RecordingPrinter::beginDoc()
{
    // Both checks come before a job is recorded, so a refused or failing start leaves jobs and
    // printing() unchanged.
    if (m_printing)
        throw Error(QStringLiteral("Printing in progress"));
    if (!failBeginDoc.isEmpty())
        throw Error(failBeginDoc);
    Job job;
    job.printer =
        current >= 0 && current < int(devices.size()) ? devices[size_t(current)].name : QString();
    job.title = m_title;
    jobs.push_back(job);
    m_printing = true;
    emit jobBegan();
}

PageCanvas& RecordingPrinter::canvas()
{
    if (!m_printing)
        throw Error(QStringLiteral("Printer is not currently printing"));
    // The printer is its own canvas through the private base, so each draw is appended to the last
    // job.
    return *this;
}

void RecordingPrinter::endDoc()
{
    if (!m_printing)
        throw Error(QStringLiteral("Printer is not currently printing"));
    // Cleared before the failure check, so a failing endDoc still ends printing: it marks the job
    // aborted rather than ended and emits jobEnded before the throw.
    m_printing = false;
    if (!failEndDoc.isEmpty()) {
        jobs.back().aborted = true;
        emit jobEnded();
        throw Error(failEndDoc);
    }
    jobs.back().ended = true;
    emit jobEnded();
}

void RecordingPrinter::abortDoc()
{
    // After a failed endDoc this does nothing, so no second jobEnded is sent.
    if (!m_printing)
        return;
    m_printing = false;
    jobs.back().aborted = true;
    emit jobEnded();
}

void RecordingPrinter::drawImage(const QRect& dest, const QImage& bits)
{
    jobs.back().ops.push_back({DrawOp::Kind::Bitmap, dest, bits, {}});
}

void RecordingPrinter::stretchDraw(const QRect& dest, const Picture& picture)
{
    jobs.back().ops.push_back({DrawOp::Kind::StretchDraw, dest, {}, picture});
}

} // namespace tessaroo
