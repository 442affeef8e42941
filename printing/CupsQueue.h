// SPDX-License-Identifier: GPL-3.0-or-later
// A CUPS queue, or an instance of the user's options on one, as a print job meets it: whether
// it can take a job now, the job's data file, and the job handed to the scheduler.
#pragma once

#include "printing/DriverDescription.h"

#include <QFile>
#include <QString>
#include <memory>

namespace tessaroo {

class JobPage;

class CupsQueue
{
public:
    // The most one request made while the user waits (a job, a queue's state) may stay
    // unanswered.
    static constexpr int kRequestTimeoutMs = 5000;

    // "Queue", or "Queue/instance" for an instance of the user's saved options on "Queue".
    explicit CupsQueue(QString name);

    const QString& name() const { return m_name; }
    // The queue's own name, without the instance.
    QByteArray queue() const;

    // Why the queue cannot take a job now (gone, stopped, refusing jobs), as a message for the
    // user; empty when it can. One plain request: libcups' own look-ups of a destination retry
    // and reconnect beyond any timeout set on the connection.
    QString problem() const;

    // A job's data file in the temporary folder. Where the file system allows it the file has
    // no name, so that a program killed while printing leaves nothing behind; the scheduler's
    // client reads it through /proc. Throws Error when none can be made.
    struct Spool
    {
        std::unique_ptr<QFile> file;
        QString path; // the name the scheduler's client opens it by
    };
    Spool openSpool() const;

    // Writes the page into the spool and hands it to the scheduler as one job with these
    // options. Returns the job's number. Throws Error when the page cannot be written or the
    // scheduler does not take the job.
    int print(Spool& spool, const JobPage& page, const PageSetup& setup, const QString& title,
              const PrintOptions& options) const;

    // The messages for a printer the program cannot reach or that does not exist.
    static QString notAnswering(const QString& printerName);
    static QString notAvailable(const QString& printerName);

private:
    QString m_name;
};

} // namespace tessaroo
