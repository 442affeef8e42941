// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing parameter files.
#include "model/ParameterFile.h"

#include "formats/AtomicFile.h"
#include "formats/Error.h"
#include "formats/Windows1252.h"

#include <QIODevice>
#include <cstring>
#include <vector>

namespace tessaroo {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEndOfFile = '\x1a';

// Text lines read from a device through a fixed buffer.
class LineReader
{
public:
    explicit LineReader(QIODevice& device) : m_device(device), m_buffer(64 * 1024) {}

    // True at the end of the data or before the end-of-file byte.
    bool atEnd()
    {
        if (!fill())
            return true;
        return m_buffer[m_next] == kEndOfFile;
    }

    // The next line, without its line end; empty at the end of the data.
    QString readLine()
    {
        QByteArray line;
        while (fill()) {
            const char* start = m_buffer.data() + m_next;
            const size_t available = m_end - m_next;
            const char* stop = findLineStop(start, available);
            const size_t length = stop ? size_t(stop - start) : available;
            const qsizetype room = kMaxParameterLineLength - line.size();
            line.append(start, std::min(qsizetype(length), room));
            m_next += length;
            if (!stop)
                continue;
            if (*stop == kEndOfFile)
                break; // left in place: it stays the end of the data
            ++m_next;  // the CR
            if (fill() && m_buffer[m_next] == kLf)
                ++m_next;
            break;
        }
        return fromWindows1252(line);
    }

private:
    static const char* findLineStop(const char* data, size_t size)
    {
        const void* cr = std::memchr(data, kCr, size);
        const size_t searched = cr ? size_t(static_cast<const char*>(cr) - data) : size;
        const void* eof = std::memchr(data, kEndOfFile, searched);
        return static_cast<const char*>(eof ? eof : cr);
    }

    // Makes at least one unread byte available; false at the end of the data.
    bool fill()
    {
        if (m_next < m_end)
            return true;
        if (m_finished)
            return false;
        const qint64 got = m_device.read(m_buffer.data(), qint64(m_buffer.size()));
        if (got < 0)
            throw Error(QStringLiteral("Cannot read the file. %1").arg(m_device.errorString()));
        m_total += got;
        if (m_total > kMaxParameterFileBytes)
            throw Error(tooLargeForAParameterFile(QStringLiteral("The file"), m_total));
        m_next = 0;
        m_end = size_t(got);
        m_finished = got == 0;
        return got > 0;
    }

    QIODevice& m_device;
    std::vector<char> m_buffer;
    size_t m_next = 0;
    size_t m_end = 0;
    qint64 m_total = 0; // bytes read so far
    bool m_finished = false;
};

} // namespace

QString tooLargeForAParameterFile(const QString& name, qint64 bytes)
{
    return QStringLiteral("%1 is too large to be a parameter file (%2 MB or more; a parameter file "
                          "holds a few hundred bytes).")
        .arg(name)
        .arg(bytes >> 20);
}

std::optional<ParameterRecord> readLastParameterRecord(QIODevice& device)
{
    LineReader reader(device);
    std::optional<ParameterRecord> last;
    while (!reader.atEnd()) {
        ParameterRecord record;
        for (QString& line : record.lines)
            line = reader.readLine();
        last = std::move(record);
    }
    return last;
}

QByteArray parameterFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toWindows1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

void writeParameterFile(const QString& path, const QStringList& lines)
{
    writeFileAtomically(path, parameterFileBytes(lines));
}

} // namespace tessaroo
