// SPDX-License-Identifier: GPL-3.0-or-later
// Following a job for a few seconds after the scheduler took it: a job that the printer or the
// print system refuses, or that waits for a printer that cannot be reached, is told to the
// user, without holding up the windows.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace tessaroo {

// What the scheduler says about a job and its queue at one moment.
struct JobStatus
{
    int state = 0;        // job-state (3 pending ... 9 completed); 0 when unknown
    QStringList reasons;  // job-state-reasons
    QString message;      // job-printer-state-message, else job-state-message
    int printerState = 0; // printer-state of the queue (3 idle, 4 processing, 5 stopped)
    QStringList printerReasons;
    QString printerMessage; // printer-state-message
};

enum class JobVerdict {
    Following, // nothing to say yet
    Done,      // printed, or cancelled by the user: nothing to say
    Refused,   // cancelled or aborted by the printer or the print system
    Waiting    // the printer cannot be reached, or its queue is stopped
};

// Judges one status of a job.
JobVerdict judgeJob(const JobStatus& status);

// The message for a job that was refused or waits, with the print system's reason.
QString jobMessage(const QString& printerName, JobVerdict verdict, const JobStatus& status);

class JobFollower : public QObject
{
    Q_OBJECT
public:
    // How long a job is followed at most, and how often it is asked after.
    static constexpr int kFollowMs = 20000;
    static constexpr int kPollMs = 250;

    // Starts following the job on a worker thread at once.
    JobFollower(const QString& printerName, const QByteArray& queue, int jobId,
                QObject* parent = nullptr);
    // Stops following without waiting for the worker.
    ~JobFollower() override;

    struct Shared;

signals:
    // The job was refused or waits; emitted at most once, on the object's thread.
    void problem(const QString& message);
    // Following ended, with or without a problem.
    void finished();

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace tessaroo
