// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the parameter file: the reading rules over many shapes of input, and the bytes
// written.
#include "formats/Error.h"
#include "model/ParameterFile.h"
#include "testutils.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace tessaroo;

namespace {

// Hands out the data one byte per read, so that every line end falls across a refill.
class TrickleDevice : public QIODevice
{
public:
    // Opened read-only on construction; each readData call gives at most one byte, and 0 once the
    // data is used up.
    explicit TrickleDevice(QByteArray data) : m_data(std::move(data)) { open(ReadOnly); }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        if (m_next >= m_data.size() || max <= 0)
            return 0;
        *out = m_data[m_next++];
        return 1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qsizetype m_next = 0;
};

// Every read fails with -1 and an error string, standing for a device that breaks.
class FailingDevice : public QIODevice
{
public:
    FailingDevice() { open(ReadOnly); }

protected:
    qint64 readData(char*, qint64) override
    {
        setErrorString(QStringLiteral("Input/output error"));
        return -1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

// Lines fill the record from the first field on. Fields not given keep their default, and too many
// lines make at() throw.
ParameterRecord record(std::initializer_list<const char*> lines)
{
    ParameterRecord r;
    size_t i = 0;
    for (const char* line : lines)
        r.lines.at(i++) = QString::fromLatin1(line);
    return r;
}

std::optional<ParameterRecord> readBuffer(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readLastParameterRecord(buffer);
}

struct ReadCase
{
    const char* name;
    QByteArray bytes;
    std::optional<ParameterRecord> expected;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

// Seven CRLF lines make one record; kSecond is a second, different one.
const QByteArray kFirst = "CD\r\n2837\r\n2842\r\n4\r\n1\r\n4\r\n14\r\n";
const QByteArray kSecond = "CD BOX - BACK\r\n3570\r\n2818\r\n2,5\r\n0\r\n3\r\n15,25\r\n";

std::vector<ReadCase> readCases()
{
    const ParameterRecord first = record({"CD", "2837", "2842", "4", "1", "4", "14"});
    const ParameterRecord second =
        record({"CD BOX - BACK", "3570", "2818", "2,5", "0", "3", "15,25"});
    // The cases pin down the reading rules. Only CR ends a line, and a single LF after it is
    // swallowed, while a lone LF stays in the text. The last record wins, and an unfinished group
    // keeps the fields it got. An empty line after a record starts a new, all-empty group. The
    // byte 0x1a ends the input where it stands, and with nothing before it there is no record.
    return {
        {"SevenLines", kFirst, first},
        {"FourteenLinesLastWins", kFirst + kSecond, second},
        {"NineLinesFillTheIncompleteGroup", kFirst + "CD BOX - FRONT\r\n3000\r\n",
         record({"CD BOX - FRONT", "3000"})},
        {"TrailingEmptyLineIsARecordOfEmptyTexts", kFirst + "\r\n", ParameterRecord{}},
        {"EmptyFile", "", std::nullopt},
        {"LfOnlyFileIsOneLine", "CD\n2837\n2842\n4\n1\n4\n14\n",
         record({"CD\n2837\n2842\n4\n1\n4\n14\n"})},
        {"CrAloneEndsALine", "CD\r1\r2\r3\r4\r5\r6\r",
         record({"CD", "1", "2", "3", "4", "5", "6"})},
        {"OnlyOneLfBelongsToTheLineEnd", "CD\r\n\n1\r\n", record({"CD", "\n1"})},
        {"LastLineWithoutLineEnd", "CD\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6",
         record({"CD", "1", "2", "3", "4", "5", "6"})},
        {"EndOfFileByteInsideALine",
         kFirst + "CD BOX - BACK\r\n35\x1a"
                  "70\r\n2818\r\n",
         record({"CD BOX - BACK", "35"})},
        {"EndOfFileByteAfterARecord", kFirst + "\x1a" + kSecond, first},
        {"EndOfFileByteFirst", "\x1a" + kFirst, std::nullopt},
        {"Latin1Text", "CD\r\n\xe9\xff\r\n", record({"CD", "\xe9\xff"})},
    };
}

class ReaderTable : public testing::TestWithParam<ReadCase>
{
};

TEST_P(ReaderTable, LastRecord)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(readBuffer(c.bytes), c.expected);
    // Reading the same bytes one per call shows that a CR and its LF split across refills still
    // make one line end.
    TrickleDevice trickle(c.bytes);
    EXPECT_EQ(readLastParameterRecord(trickle), c.expected) << "read one byte at a time";
}

INSTANTIATE_TEST_SUITE_P(ParameterFile, ReaderTable, testing::ValuesIn(readCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParameterFile, NulByteKeptInsideTheLine)
{
    // The length is given because a C string would stop at the NUL.
    const auto r = readBuffer(QByteArray("C\0D\r\n", 5));
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[ParameterRecord::Model], QStringView(u"C\0D", 3).toString());
}

TEST(ParameterFile, ManyRecordsAcrossBufferRefills)
{
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "CD\r\n" + QByteArray::number(i) + "\r\n2842\r\n4\r\n1\r\n4\r\n14\r\n";
    // Over 256 KiB of records makes the reader refill many times; only the last record, with
    // 19999, must remain.
    ASSERT_GT(bytes.size(), 4 * 64 * 1024);
    const auto r = readBuffer(bytes);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, record({"CD", "19999", "2842", "4", "1", "4", "14"}));
}

TEST(ParameterFile, OverlongLineIsCutAndTheRestSkipped)
{
    const QByteArray longLine(100000, '7');
    // The 100000-byte width line is cut to kMaxParameterLineLength and the rest is skipped up to
    // its CR, so the following fields still land where they belong.
    const auto r = readBuffer("CD\r\n" + longLine + "\r\n2842\r\n4\r\n1\r\n4\r\n14\r\n");
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[ParameterRecord::Width], QString(kMaxParameterLineLength, QLatin1Char('7')));
    EXPECT_EQ((*r)[ParameterRecord::Height], QStringLiteral("2842"));
    EXPECT_EQ((*r)[ParameterRecord::Y2], QStringLiteral("14"));
}

TEST(ParameterFile, BinaryFileWithoutLineEndsReadsAsOneCutLine)
{
    QByteArray bytes(3 * 1024 * 1024, '\0');
    // Byte values cycle through i * 7 % 256, with CR and 0x1a replaced by 'x', so nothing ends a
    // line or the input, and the 3 MiB come back as one cut model line.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 256 == 0x0d || i * 7 % 256 == 0x1a ? 'x' : i * 7 % 256);
    const auto r = readBuffer(bytes);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[ParameterRecord::Model].size(), kMaxParameterLineLength);
    EXPECT_TRUE((*r)[ParameterRecord::Width].isEmpty());
}

TEST(ParameterFile, ReadFailureIsAnError)
{
    FailingDevice device;
    // A failing device throws instead of reading as an empty file.
    EXPECT_THROW(readLastParameterRecord(device), Error);
}

TEST(ParameterFile, WrittenBytesEndEveryLineWithCrLf)
{
    // No lines write no bytes, and an empty text still writes its CRLF.
    EXPECT_EQ(parameterFileBytes({}), QByteArray());
    EXPECT_EQ(parameterFileBytes({QStringLiteral("CD"), QString(), QStringLiteral("4,5")}),
              QByteArray("CD\r\n\r\n4,5\r\n"));
    EXPECT_EQ(parameterFileBytes({QStringLiteral("\u00e9")}), QByteArray("\xe9\r\n"));
}

// The files come from the Western Windows code page: Latin-1 with printable characters in
// 80 to 9F. A character it cannot hold is written as "?".
TEST(ParameterFile, TextIsInTheWesternWindowsCodePage)
{
    const auto read = readBuffer(QByteArray("CD\r\n\x80\x9c\x93x\x94\r\n"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lines.at(1), QStringLiteral("\u20ac\u0153\u201cx\u201d"));
    EXPECT_EQ(parameterFileBytes({QStringLiteral("\u20ac \u0153 \u2019 \u00e9 \u0100")}),
              QByteArray("\x80 \x9c \x92 \xe9 ?\r\n"));
    // Every byte but the line ends and the end-of-file byte reads and writes back unchanged.
    QByteArray all;
    // Byte 0 is left out, as are the bytes that end lines or the input.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n' && b != 0x1a)
            all += char(b);
    const auto back = readBuffer("CD\r\n" + all + "\r\n");
    ASSERT_TRUE(back);
    EXPECT_EQ(parameterFileBytes({back->lines.at(1)}), all + "\r\n");
}

TEST(ParameterFile, WrittenRecordsReadBack)
{
    const ParameterRecord a = record({"CD", "2837", "2842", "4", "1", "4", "14"});
    // The LF inside x\ny survives the round trip because a lone LF ends no line, empty texts
    // survive too, and of the two records only b is read back.
    const ParameterRecord b = record({"CD BOX - FRONT", "", "x\ny", "", "-1", ",", "\xe9"});
    QStringList lines;
    for (const ParameterRecord* r : {&a, &b})
        for (const QString& line : r->lines)
            lines << line;
    EXPECT_EQ(readBuffer(parameterFileBytes(lines)), b);
}

TEST(ParameterFile, WriteCreatesAndReplaces)
{
    test::Sandbox box;
    const QString path = box.path(QStringLiteral("a.clb"));
    writeParameterFile(path, {QStringLiteral("CD"), QStringLiteral("1")});
    EXPECT_EQ(test::readAll(path), QByteArray("CD\r\n1\r\n"));
    // A shorter second write leaves nothing of the first, so the file is replaced rather than
    // written over in place.
    writeParameterFile(path, {QStringLiteral("CD BOX - BACK")});
    EXPECT_EQ(test::readAll(path), QByteArray("CD BOX - BACK\r\n"));
}

} // namespace
