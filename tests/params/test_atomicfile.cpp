// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of replacing a file through a temporary file: what a failure leaves behind.
#include "filesizelimit.h"
#include "formats/AtomicFile.h"
#include "formats/Error.h"
#include "testutils.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tessaroo;

namespace {

// Hidden and system entries are listed too, so a leftover temporary file shows up in the
// comparison whatever its name.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Returns the message of an Error thrown by the action, or an empty string when it finishes.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

TEST(AtomicFile, WritesInPiecesAndAtOffsets)
{
    test::Sandbox box;
    const QString path = box.path(QStringLiteral("out.bin"));
    AtomicFile file(path);
    file.write("abc");
    // writeAt leaves the position used by write where it was. "d" lands at offset 3, and offsets 4
    // and 5 stay zero, giving the eight bytes abcd\0\0xy.
    file.writeAt(6, "xy");
    file.write("d");
    EXPECT_FALSE(QFile::exists(path)) << "nothing visible before commit";
    file.commit();
    EXPECT_EQ(test::readAll(path), QByteArray("abcd\0\0xy", 8));
    // Only the target remains: no temporary file is left beside it after commit.
    EXPECT_EQ(entries(box.path()), QStringList{QStringLiteral("out.bin")});
}

TEST(AtomicFile, NewFileGetsTheUsualPermissionsAndAReplacedOneKeepsItsOwn)
{
    test::Sandbox box;
    const QString path = box.path(QStringLiteral("p.clb"));
    // With umask 022, a new file's mode is 0666 & ~022 = 0644. The old mask is put back at the
    // end.
    const mode_t mask = umask(022);
    writeFileAtomically(path, "1");
    struct stat st
    {
    };
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    chmod(QFile::encodeName(path).constData(), 0640);
    writeFileAtomically(path, "2");
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    // The replaced file keeps its own 0640 rather than taking 0644 from the mask.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    umask(mask);
}

TEST(AtomicFile, DestroyedWithoutCommitLeavesTheOldFile)
{
    test::Sandbox box;
    const QString path = box.write(QStringLiteral("keep.clb"), "old");
    {
        AtomicFile file(path);
        file.write("new content");
    }
    EXPECT_EQ(test::readAll(path), QByteArray("old"));
    EXPECT_EQ(entries(box.path()), QStringList{QStringLiteral("keep.clb")});
}

TEST(AtomicFile, FailedWriteKeepsTheOldFileAndRemovesTheTemporaryOne)
{
    test::Sandbox box;
    const QString path = box.write(QStringLiteral("keep.clb"), "old content");
    const QByteArray big(64 * 1024, 'n');
    QString error;
    {
        // The 64 KiB write goes past the limit held for this scope, so writing fails with "File
        // too large". The limit ends at the closing brace, before the checks.
        test::FileSizeLimit limit(1000);
        error = errorOf([&] { writeFileAtomically(path, big); });
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot create file \"") + path + '"'))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("File too large"))) << error.toStdString();
    EXPECT_EQ(test::readAll(path), QByteArray("old content"));
    EXPECT_EQ(entries(box.path()), QStringList{QStringLiteral("keep.clb")});
}

struct FailureCase
{
    const char* name;
    QString target; // relative to the sandbox
    const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class AtomicFileFailure : public testing::TestWithParam<FailureCase>
{
};

TEST_P(AtomicFileFailure, NamesThePathAndLeavesTheFolderAsItWas)
{
    test::Sandbox box;
    // folder.clb is a folder that is not empty. Naming it as the target fails with "Is a
    // directory", and its contents are checked afterwards.
    box.write(QStringLiteral("folder.clb/inside"), "x");
    box.write(QStringLiteral("other.clb"), "other");
    const QStringList before = entries(box.path());
    const QString path = box.path(GetParam().target);
    const QString error = errorOf([&] { writeFileAtomically(path, "data"); });
    // The message names the target path, then gives the system's reason text.
    EXPECT_EQ(error, QStringLiteral("Cannot create file \"%1\". %2.")
                         .arg(path, QLatin1String(GetParam().reason)));
    EXPECT_EQ(entries(box.path()), before);
    EXPECT_EQ(entries(box.path(QStringLiteral("folder.clb"))),
              QStringList{QStringLiteral("inside")});
    EXPECT_EQ(test::readAll(box.path(QStringLiteral("other.clb"))), QByteArray("other"));
}

// The last argument names each test after its case. The NameTooLong target is 304 characters,
// longer than common Linux file systems allow for one name.
INSTANTIATE_TEST_SUITE_P(
    AtomicFile, AtomicFileFailure,
    testing::Values(
        FailureCase{"MissingFolder", QStringLiteral("missing/a.clb"), "No such file or directory"},
        FailureCase{"TargetIsAFolder", QStringLiteral("folder.clb"), "Is a directory"},
        FailureCase{"NameTooLong", QString(300, QLatin1Char('n')) + ".clb", "File name too long"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
