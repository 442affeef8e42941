// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the parameter-file reader: any bytes must read without fault, give the same
// record however the device hands them out, and the record read must survive being written
// and read again.
#include "model/ParameterFile.h"

#include <QBuffer>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace tessaroo;

namespace {

// Hands out at most a few bytes per read, so line ends fall across refills.
class TrickleDevice : public QIODevice
{
public:
    TrickleDevice(const QByteArray& data, qint64 step) : m_data(data), m_step(step)
    {
        open(ReadOnly);
    }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        const qint64 n = std::min({max, m_step, qint64(m_data.size()) - m_next});
        if (n <= 0)
            return 0;
        std::memcpy(out, m_data.constData() + m_next, size_t(n));
        m_next += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray& m_data;
    qint64 m_step;
    qint64 m_next = 0;
};

std::optional<ParameterRecord> readBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readLastParameterRecord(buffer);
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto record = readBytes(bytes);
    check(record.has_value() == (size > 0 && data[0] != 0x1a));
    if (!record)
        return 0;
    QStringList lines;
    for (const QString& line : record->lines) {
        check(line.size() <= kMaxParameterLineLength);
        check(!line.contains(QLatin1Char('\r')) && !line.contains(QChar(0x1a)));
        lines << line;
    }
    TrickleDevice trickle(bytes, size % 5 + 1);
    check(readLastParameterRecord(trickle) == record);
    check(readBytes(parameterFileBytes(lines)) == record);
    return 0;
}
