// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in "Print to PDF" printer: each job becomes a PDF file that the user names.
#pragma once

#include "formats/AtomicFile.h"
#include "formats/Error.h"

#include <QIODevice>
#include <QString>
#include <memory>
#include <optional>

namespace tessaroo {

class FileChooser;
class JobPage;
struct PageSetup;

class PdfFilePrinter
{
public:
    static constexpr const char* kName = "Print to PDF";
    static constexpr int kResolution = 600;

    // The file of one job. It is written beside its final name and takes that name only once
    // complete: a failed or abandoned job leaves any earlier file of that name as it was.
    // It is written by the program's one file writer, so that it follows the same rules as
    // every file the program writes.
    class File : public QIODevice
    {
    public:
        // Throws Error when the file cannot be made there.
        explicit File(const QString& path);

        const QString& path() const { return m_path; }
        bool isSequential() const override { return false; }
        qint64 size() const override { return m_file.size(); }
        // The writer's error when a write failed, to be reported as it stands.
        const std::optional<Error>& failure() const { return m_failure; }
        void commit() { m_file.commit(); }

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 length) override;

    private:
        QString m_path;
        AtomicFile m_file;
        std::optional<Error> m_failure;
    };

    // Asks the user for the file's name through the chooser, starting in the user's documents
    // folder with the job's title. Throws Abort when the user cancels or there is no chooser.
    static std::unique_ptr<File> open(const QString& title, FileChooser* chooser);

    // Writes the page and gives the file its name. Throws Error when it cannot be written.
    static void finish(File& file, const JobPage& page, const PageSetup& setup,
                       const QString& title);
};

} // namespace tessaroo
