// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding what printers received.
#include "received.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>
#include <cctype>
#include <cstring>
#include <cups/cups.h>
#include <cups/ppd.h>
#include <functional>
#include <optional>

namespace tessaroo::test {

namespace {

// Copies one row of device pixels into the kept part, when it crosses it.
class PartCollector
{
public:
    // Turns what printers and test print queues received into pages a test can inspect.
    // readQueueSheet reads a queue's PPD for resolution, sheet size and printable area in points.
    // readPwgRaster and readPclRaster decode one raster page, filling a ReceivedPage's size and
    // resolution, copying only the requested part into an RGB32 image through a PartCollector, and
    // stopping with a problem text on malformed input. The kept-document helpers list files that
    // have an ".attributes" companion and wait for a new one, and SocketPrinter is a local TCP
    // server that stores each connection's bytes as one job when it closes.
    PartCollector(ReceivedPage& page, const QRect& part) : m_page(page)
    {
        // Clipped to the page: a part reaching past it gives a smaller image, and one wholly
        // outside gives an empty image.
        m_page.partAt = part.intersected(QRect(QPoint(), page.size));
        m_page.part = QImage(m_page.partAt.size(), QImage::Format_RGB32);
        // Rows the job never sends stay white.
        m_page.part.fill(Qt::white);
    }

    // A row of width pixels, each given by pixel(x).
    void row(int y, const std::function<QRgb(int)>& pixel)
    {
        const QRect& at = m_page.partAt;
        // Rows outside the part, and every row when the part is empty, are skipped; pixel() is
        // called only for the part's columns, with page coordinates.
        if (y < at.top() || y > at.bottom() || at.isEmpty())
            return;
        auto* line = reinterpret_cast<QRgb*>(m_page.part.scanLine(y - at.top()));
        for (int x = at.left(); x <= at.right(); ++x)
            line[x - at.left()] = pixel(x);
    }

private:
    ReceivedPage& m_page;
};

quint32 bigEndian(const QByteArray& data, qsizetype offset)
{
    // Reads four bytes at offset without a bounds check; readPwgRaster checks the length before
    // any read.
    return qFromBigEndian<quint32>(data.constData() + offset);
}

} // namespace

QueueSheet readQueueSheet(const QString& queue, const QString& paper)
{
    QueueSheet sheet;
    // The driver description is read through the PPD interface, deprecated but still the one
    // CUPS offers for it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const char* path = cupsGetPPD(queue.toLocal8Bit().constData());
#pragma GCC diagnostic pop
    // cupsGetPPD gives the path of a temporary copy, removed below, or null when there is none;
    // then every field keeps its default.
    if (!path)
        return sheet;
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::ReadOnly);
    const QString ppd = QString::fromLatin1(file.readAll());
    QFile::remove(QString::fromLocal8Bit(path));
    auto find = [&](const QString& pattern) {
        return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(ppd);
    };
    // A missing key gives an empty capture, which converts to 0.
    sheet.dpi = find(QStringLiteral("^\\*DefaultResolution:\\s*(\\d+)")).captured(1).toInt();
    // paper, when given, picks the size keyword; otherwise the PPD's default size is used.
    const QString size = !paper.isEmpty()
                             ? paper
                             : find(QStringLiteral("^\\*DefaultPageSize:\\s*(\\S+)")).captured(1);
    // The size is escaped for the pattern, which allows a translation after '/' before the quoted
    // numbers.
    const auto area = find(QStringLiteral("^\\*ImageableArea %1[/:][^\"]*\"([\\d.]+) ([\\d.]+) "
                                          "([\\d.]+) ([\\d.]+)\"")
                               .arg(QRegularExpression::escape(size)));
    const auto dimension =
        find(QStringLiteral("^\\*PaperDimension %1[/:][^\"]*\"([\\d.]+) ([\\d.]+)\"")
                 .arg(QRegularExpression::escape(size)));
    sheet.sheetPoints = QSizeF(dimension.captured(1).toDouble(), dimension.captured(2).toDouble());
    const double height = sheet.sheetPoints.height();
    // PPD areas are lower-left x, lower-left y, upper-right x, upper-right y, from the bottom;
    // subtracting from the sheet height turns them top-down. Example: a 612 x 792 sheet with area
    // 18 20 594 770 gives top-left (18, 22) and bottom-right (594, 772).
    sheet.printablePoints =
        QRectF(QPointF(area.captured(1).toDouble(), height - area.captured(4).toDouble()),
               QPointF(area.captured(3).toDouble(), height - area.captured(2).toDouble()));
    return sheet;
}

ReceivedPage readPwgRaster(const QByteArray& data, const QRect& part)
{
    ReceivedPage page;
    // The 4-byte sync word "RaS2" is followed by a 1796-byte page header; only the first page is
    // decoded.
    constexpr qsizetype kHeader = 1796;
    if (data.size() < 4 + kHeader || !data.startsWith("RaS2")) {
        page.problem = QStringLiteral("no PWG raster");
        return page;
    }
    const qsizetype h = 4;
    // Offsets are counted after the sync word: resolution at 276 and 280, width and height at 372
    // and 376, bits per pixel at 388, each a big-endian 32-bit number.
    page.dpiX = int(bigEndian(data, h + 276));
    page.dpiY = int(bigEndian(data, h + 280));
    const int width = int(bigEndian(data, h + 372));
    const int height = int(bigEndian(data, h + 376));
    const int bitsPerPixel = int(bigEndian(data, h + 388));
    page.size = QSize(width, height);
    // Only 8-bit grey and 24-bit colour are decoded; page.size is already set so the report still
    // carries it.
    if (bitsPerPixel != 8 && bitsPerPixel != 24) {
        page.problem = QStringLiteral("%1 bits per pixel").arg(bitsPerPixel);
        return page;
    }
    const int bytes = bitsPerPixel / 8;
    PartCollector collector(page, part);
    const auto* in = reinterpret_cast<const uchar*>(data.constData());
    qsizetype at = 4 + kHeader;
    std::vector<uchar> line(size_t(width) * size_t(bytes));
    int y = 0;
    while (y < height) {
        if (at >= data.size()) {
            page.problem = QStringLiteral("the raster ends at row %1").arg(y);
            return page;
        }
        // Each line starts with a repeat byte: the decoded line stands for that many plus one
        // rows, so 3 gives four identical rows.
        const int repeat = in[at++] + 1;
        int x = 0;
        while (x < width) {
            if (at >= data.size()) {
                page.problem = QStringLiteral("the raster ends in row %1").arg(y);
                return page;
            }
            const int code = in[at++];
            // A code below 128 repeats the next pixel code + 1 times; 128 and above copies 257 -
            // code pixels given in full. Code 2 is one pixel three times, code 254 three literal
            // pixels.
            const bool run = code < 128;
            const int count = run ? code + 1 : 257 - code;
            // Checked before copying: a repeat needs one pixel's bytes, a literal count pixels',
            // and neither may pass the line's width.
            if (x + count > width || at + (run ? 1 : count) * bytes > data.size()) {
                page.problem = QStringLiteral("row %1 runs past its end").arg(y);
                return page;
            }
            for (int i = 0; i < count; ++i) {
                std::copy_n(in + at, bytes, line.begin() + (x + i) * bytes);
                if (!run)
                    at += bytes;
            }
            if (run)
                at += bytes;
            x += count;
        }
        const auto pixel = [&](int px) {
            const uchar* p = line.data() + px * bytes;
            // Grey bytes become equal red, green and blue.
            return bytes == 1 ? qRgb(p[0], p[0], p[0]) : qRgb(p[0], p[1], p[2]);
        };
        // Repeats are cut off at the page's height.
        for (int r = 0; r < repeat && y < height; ++r, ++y)
            collector.row(y, pixel);
    }
    return page;
}

namespace {

// One PCL escape sequence "ESC * b 123 W": its group letters, number and final letter.
struct PclCommand
{
    char parameterized = 0; // '*', '&'
    char group = 0;         // 'b', 'r', 't', ...
    int value = 0;
    char final = 0; // upper case: the last of the sequence
};

} // namespace

// Walks the escape sequences, taking resolution (ESC * t # R), raster width and height (ESC * r #
// S and # T), compression (ESC * b # M), skipped rows (ESC * b # Y) and row data (ESC * b # W or #
// V), and passes over every other byte. Rows are one bit per pixel, a set bit black.
ReceivedPage readPclRaster(const QByteArray& data, const QRect& part)
{
    ReceivedPage page;
    const auto* in = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    int width = 0;
    int height = 0;
    int compression = 0;
    int y = 0;
    std::optional<PartCollector> collector;
    std::vector<uchar> row;
    qsizetype at = 0;
    // Sets up the collector once width, height and resolution are all positive, sizing a row at
    // one bit per pixel rounded up to whole bytes: 4800 pixels take 600 bytes, 4801 take 601.
    const auto start = [&] {
        if (collector)
            return true;
        if (width <= 0 || height <= 0 || page.dpiX <= 0)
            return false;
        page.size = QSize(width, height);
        collector.emplace(page, part);
        row.assign(size_t((width + 7) / 8), 0);
        return true;
    };
    while (at < size) {
        if (in[at] != 0x1b) {
            ++at; // form feeds and other single bytes
            continue;
        }
        // Fewer than three bytes left cannot hold ESC, a parameter character and a group letter.
        if (at + 2 >= size)
            break;
        if (in[at + 1] != '*' && in[at + 1] != '&') {
            at += 2; // "ESC E" and the like
            continue;
        }
        PclCommand command;
        command.parameterized = char(in[at + 1]);
        command.group = char(in[at + 2]);
        at += 3;
        // Combined commands ("ESC & l 6 d 12 H") end at the first upper-case letter.
        while (at < size) {
            bool negative = false;
            if (in[at] == '-' || in[at] == '+')
                negative = in[at++] == '-';
            int value = 0;
            while (at < size && in[at] >= '0' && in[at] <= '9')
                value = value * 10 + (in[at++] - '0');
            if (at < size && in[at] == '.') // decimals are not used by raster commands
                while (++at < size && in[at] >= '0' && in[at] <= '9') {
                }
            // A number running to the job's end has no final letter, so the sequence is dropped.
            if (at >= size)
                break;
            command.value = negative ? -value : value;
            command.final = char(in[at++]);
            // Lower-case finals in combined sequences are matched like upper case; only an
            // upper-case final ends the sequence.
            const char letter = char(std::toupper(command.final));
            const bool last = command.final >= 'A' && command.final <= 'Z';
            if (command.parameterized == '*') {
                if (command.group == 't' && letter == 'R')
                    page.dpiX = page.dpiY = command.value;
                else if (command.group == 'r' && letter == 'S')
                    width = command.value;
                else if (command.group == 'r' && letter == 'T')
                    height = command.value;
                else if (command.group == 'b' && letter == 'M')
                    compression = command.value;
                else if (command.group == 'b' && letter == 'Y') {
                    if (!start()) {
                        page.problem = QStringLiteral("raster rows before the raster's size");
                        return page;
                    }
                    // Skipped rows are white and never run past the height.
                    for (int i = 0; i < command.value && y < height; ++i, ++y)
                        collector->row(y, [](int) { return qRgb(255, 255, 255); });
                } else if (command.group == 'b' && (letter == 'W' || letter == 'V')) {
                    if (!start()) {
                        page.problem = QStringLiteral("raster rows before the raster's size");
                        return page;
                    }
                    // The data bytes follow the command at once; value is their count.
                    const qsizetype end = at + command.value;
                    if (end > size) {
                        page.problem = QStringLiteral("a raster row runs past the job's end");
                        return page;
                    }
                    std::fill(row.begin(), row.end(), 0);
                    size_t out = 0;
                    if (compression == 0) {
                        // Compression 0 copies the bytes as given: bytes beyond the row are
                        // dropped, and a short row leaves zeros, which are white.
                        for (qsizetype i = at; i < end && out < row.size(); ++i)
                            row[out++] = in[i];
                    } else if (compression == 1) {
                        // Compression 1 reads pairs: a count, then a byte written count + 1 times.
                        for (qsizetype i = at; i + 1 < end; i += 2)
                            for (int n = 0; n <= in[i] && out < row.size(); ++n)
                                row[out++] = in[i + 1];
                    } else if (compression == 2) {
                        // Compression 2: below 128 copies code + 1 literal bytes, above 128
                        // repeats the next byte 257 - code times, and 128 is skipped.
                        for (qsizetype i = at; i < end;) {
                            const int code = int(in[i++]);
                            if (code < 128) {
                                for (int n = 0; n <= code && i < end; ++n, ++i)
                                    if (out < row.size())
                                        row[out++] = in[i];
                            } else if (code > 128) {
                                for (int n = 0; n < 257 - code && out < row.size(); ++n)
                                    row[out++] = in[i];
                                ++i;
                            }
                        }
                    } else {
                        page.problem = QStringLiteral("compression %1").arg(compression);
                        return page;
                    }
                    // Reading resumes after the data, however much of it the decoder used.
                    at = end;
                    // Only W data is drawn and moves to the next row; V data is read and dropped.
                    if (letter == 'W' && y < height) {
                        collector->row(y, [&](int x) {
                            const bool black = row[size_t(x / 8)] & (0x80 >> (x % 8));
                            return black ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                        });
                        ++y;
                    }
                }
            }
            if (last)
                break;
        }
    }
    // A job whose raster never started has no size and says so.
    if (!collector)
        page.problem = QStringLiteral("no raster graphics");
    return page;
}

QMap<QString, QString> readJobAttributes(const QString& documentPath)
{
    QMap<QString, QString> attributes;
    // Attributes sit in a companion file named after the document plus ".attributes", one
    // key=value per line; lines with no '=' or starting with it are skipped, and a repeated key
    // keeps its last value.
    QFile file(documentPath + QStringLiteral(".attributes"));
    if (!file.open(QIODevice::ReadOnly))
        return attributes;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            attributes.insert(QString::fromUtf8(line.left(equals)),
                              QString::fromUtf8(line.mid(equals + 1)));
    }
    return attributes;
}

QStringList keptDocuments(const QString& folder)
{
    QStringList documents;
    const QDir dir(folder);
    // Time sorts newest first and Reversed flips it, so documents come oldest first; each is the
    // attributes file's path without the suffix.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.attributes")}, QDir::Files,
                                                  QDir::Time | QDir::Reversed);
    for (const QFileInfo& file : files)
        documents << file.filePath().chopped(int(strlen(".attributes")));
    return documents;
}

// Polls until a document not in before appears and returns the oldest such, or an empty string
// once ms runs out.
QString waitForKeptDocument(const QString& folder, const QStringList& before, int ms)
{
    QString found;
    (void)QTest::qWaitFor(
        [&] {
            for (const QString& document : keptDocuments(folder)) {
                if (!before.contains(document)) {
                    found = document;
                    return true;
                }
            }
            return false;
        },
        ms);
    return found;
}

SocketPrinter::SocketPrinter()
{
    // Each connection gets its own buffer shared by its two handlers: readyRead appends data as it
    // arrives, and disconnected adds what is left and stores the whole as one job.
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket,
                    [socket, buffer] { buffer->append(socket->readAll()); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                m_jobs.push_back(*buffer);
                // Deleted later because the socket is still emitting this signal.
                socket->deleteLater();
            });
        }
    });
    // Port 0 lets the system pick a free port on the loopback address.
    listen(QHostAddress::LocalHost, 0);
}

} // namespace tessaroo::test
