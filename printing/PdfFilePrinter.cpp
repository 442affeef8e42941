// SPDX-License-Identifier: GPL-3.0-or-later
// The "Print to PDF" printer.
#include "printing/PdfFilePrinter.h"

#include "printing/FileChooser.h"
#include "printing/JobPage.h"
#include "printing/PageSetup.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessaroo {

PdfFilePrinter::File::File(const QString& path) : m_path(path), m_file(path)
{
    // QIODevice passes writes to writeData only once the device is open; the mode allows writing
    // alone, as readData refuses every read.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 PdfFilePrinter::File::writeData(const char* data, qint64 length)
{
    // After a first failure every later write fails at once, so failure() keeps the first error
    // the writer gave.
    if (m_failure)
        return -1;
    try {
        // Each write lands at pos(), which QIODevice moves on by the returned length, so the
        // writer may seek back because isSequential() is false.
        m_file.writeAt(pos(), QByteArrayView(data, length));
    } catch (const Error& error) {
        // The writer's Error is kept so that finish can rethrow it as it stands; errorString gets
        // its message for callers that read only the device.
        m_failure = error;
        setErrorString(error.message());
        return -1;
    }
    return length;
}

std::unique_ptr<PdfFilePrinter::File> PdfFilePrinter::open(const QString& title,
                                                           FileChooser* chooser)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = QString::fromLatin1(kName);
    request.filters = {QStringLiteral("PDF file (*.pdf)")};
    request.fileName = title + QStringLiteral(".pdf");
    // Start where the user keeps documents, not in whatever folder the program runs from.
    request.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(request.directory).exists())
        request.directory = QDir::homePath();
    // Having no chooser gives the same empty answer as a cancelled dialog, so both end in Abort.
    const auto answer = chooser ? chooser->fileDialog(request) : std::optional<QString>();
    if (!answer)
        throw Abort();
    QString path = *answer;
    // A name without a suffix gets ".pdf": "Report" becomes "Report.pdf", while "Report.txt" stays
    // as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    return std::make_unique<File>(path);
}

void PdfFilePrinter::finish(File& file, const JobPage& page, const PageSetup& setup,
                            const QString& title)
{
    // When the page cannot be written, a failed write's own Error goes first; otherwise the
    // device's error string is added to a message of its own.
    if (!page.write(file, setup, title)) {
        if (file.failure())
            throw *file.failure();
        throw Error(QStringLiteral("Cannot write the file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(file.path()), file.errorString()));
    }
    // Only a complete page reaches commit and the file's final name.
    file.commit();
}

} // namespace tessaroo
