// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of replacing a file through a temporary file: what a failure leaves behind.
#include "filesizelimit.h"
#include "formats/AtomicFile.h"
#include "formats/Error.h"
#include "testutils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tessaroo;

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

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
    file.writeAt(6, "xy");
    file.write("d");
    EXPECT_FALSE(QFile::exists(path)) << "nothing visible before commit";
    file.commit();
    EXPECT_EQ(test::readAll(path), QByteArray("abcd\0\0xy", 8));
    EXPECT_EQ(entries(box.path()), QStringList{QStringLiteral("out.bin")});
}

TEST(AtomicFile, NewFileGetsTheUsualPermissionsAndAReplacedOneKeepsItsOwn)
{
    test::Sandbox box;
    const QString path = box.path(QStringLiteral("p.clb"));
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
    box.write(QStringLiteral("folder.clb/inside"), "x");
    box.write(QStringLiteral("other.clb"), "other");
    const QStringList before = entries(box.path());
    const QString path = box.path(GetParam().target);
    const QString error = errorOf([&] { writeFileAtomically(path, "data"); });
    EXPECT_EQ(error, QStringLiteral("Cannot create file \"%1\". %2.")
                         .arg(path, QLatin1String(GetParam().reason)));
    EXPECT_EQ(entries(box.path()), before);
    EXPECT_EQ(entries(box.path(QStringLiteral("folder.clb"))),
              QStringList{QStringLiteral("inside")});
    EXPECT_EQ(test::readAll(box.path(QStringLiteral("other.clb"))), QByteArray("other"));
}

INSTANTIATE_TEST_SUITE_P(
    AtomicFile, AtomicFileFailure,
    testing::Values(
        FailureCase{"MissingFolder", QStringLiteral("missing/a.clb"), "No such file or directory"},
        FailureCase{"TargetIsAFolder", QStringLiteral("folder.clb"), "Is a directory"},
        FailureCase{"NameTooLong", QString(300, QLatin1Char('n')) + ".clb", "File name too long"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st
    {
    };
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Sets the umask for a scope.
class Umask
{
public:
    explicit Umask(mode_t mask) : m_saved(umask(mask)) {}
    ~Umask() { umask(m_saved); }

private:
    mode_t m_saved;
};

// The id of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

QString tempName(pid_t pid, const char* letters)
{
    return QStringLiteral(".tessaroo-%1-%2").arg(pid).arg(QLatin1String(letters));
}

} // namespace

// Every rule holds with the anonymous temporary file and with a named one, as on file
// systems without anonymous files.
class AtomicFileRules : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override { setAnonymousTemporariesAllowed(GetParam()); }
    void TearDown() override { setAnonymousTemporariesAllowed(true); }
};

TEST_P(AtomicFileRules, ReadOnlyFileIsRefusedAndKept)
{
    test::Sandbox box;
    const QString path = box.write(QStringLiteral("read-only.clb"), "old");
    setMode(path, 0444);
    const QStringList before = entries(box.path());
    EXPECT_EQ(errorOf([&] { writeFileAtomically(path, "new"); }),
              QStringLiteral("Cannot create file \"%1\". Permission denied.").arg(path));
    EXPECT_EQ(test::readAll(path), QByteArray("old"));
    EXPECT_EQ(modeOf(path) & 07777, 0444u);
    EXPECT_EQ(entries(box.path()), before);
}

// A pipe (as a device) is not a file to replace, also when a link leads to it.
TEST_P(AtomicFileRules, WhatIsNoPlainFileIsRefused)
{
    test::Sandbox box;
    const QString pipe = box.path(QStringLiteral("pipe.clb"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString link = box.path(QStringLiteral("link.clb"));
    ASSERT_EQ(symlink("pipe.clb", QFile::encodeName(link).constData()), 0);
    for (const QString& path : {pipe, link})
        EXPECT_EQ(errorOf([&] { writeFileAtomically(path, "x"); }),
                  QStringLiteral("Cannot create file \"%1\". Not a regular file.").arg(path));
    EXPECT_TRUE(S_ISFIFO(modeOf(pipe)));
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_EQ(entries(box.path()),
              (QStringList{QStringLiteral("link.clb"), QStringLiteral("pipe.clb")}));
}

TEST_P(AtomicFileRules, ReplacedFileKeepsItsPermissionsLessSpecialBits)
{
    const Umask mask(022);
    const struct
    {
        mode_t before, after;
    } cases[] = {
        {0600, 0600}, {0640, 0640}, {0666, 0666}, {0200, 0200}, {06777, 0777}, {01644, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        test::Sandbox box;
        const QString path = box.write(QStringLiteral("p.clb"), "old");
        setMode(path, c.before);
        writeFileAtomically(path, "new");
        EXPECT_EQ(test::readAll(path), QByteArray("new"));
        EXPECT_EQ(modeOf(path) & 07777, c.after);
    }
    test::Sandbox box;
    const QString fresh = box.path(QStringLiteral("new.clb"));
    writeFileAtomically(fresh, "new");
    EXPECT_EQ(modeOf(fresh) & 07777, 0644u);
}

TEST_P(AtomicFileRules, LinkIsWrittenThroughAndStaysALink)
{
    test::Sandbox box;
    const QString real = box.write(QStringLiteral("elsewhere/real.clb"), "old");
    setMode(real, 06755);
    QDir(box.path()).mkdir(QStringLiteral("here"));
    const QString link = box.path(QStringLiteral("here/link.clb"));
    const QString chain = box.path(QStringLiteral("here/chain.clb"));
    ASSERT_EQ(symlink("../elsewhere/real.clb", QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(symlink("link.clb", QFile::encodeName(chain).constData()), 0);

    writeFileAtomically(link, "through the link");
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_EQ(QFile::symLinkTarget(link), real);
    EXPECT_EQ(test::readAll(real), QByteArray("through the link"));
    EXPECT_EQ(modeOf(real) & 07777, 0755u);

    writeFileAtomically(chain, "through two links");
    EXPECT_TRUE(S_ISLNK(modeOf(chain)));
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_EQ(test::readAll(real), QByteArray("through two links"));
    // The temporary files went beside the real file and are gone.
    EXPECT_EQ(entries(box.path(QStringLiteral("here"))),
              (QStringList{QStringLiteral("chain.clb"), QStringLiteral("link.clb")}));
    EXPECT_EQ(entries(box.path(QStringLiteral("elsewhere"))),
              QStringList{QStringLiteral("real.clb")});

    // A link to a file not made yet makes it.
    const QString dangling = box.path(QStringLiteral("here/dangling.clb"));
    ASSERT_EQ(symlink("../elsewhere/later.clb", QFile::encodeName(dangling).constData()), 0);
    writeFileAtomically(dangling, "later");
    EXPECT_TRUE(S_ISLNK(modeOf(dangling)));
    EXPECT_EQ(test::readAll(box.path(QStringLiteral("elsewhere/later.clb"))), QByteArray("later"));

    // A link to a read-only file is refused like the file.
    setMode(real, 0444);
    EXPECT_TRUE(errorOf([&] { writeFileAtomically(link, "x"); }).endsWith("Permission denied."));
    EXPECT_EQ(test::readAll(real), QByteArray("through two links"));

    // A loop of links is an error, not a hang.
    const QString loop = box.path(QStringLiteral("here/loop.clb"));
    ASSERT_EQ(symlink("loop.clb", QFile::encodeName(loop).constData()), 0);
    EXPECT_TRUE(errorOf([&] {
                    writeFileAtomically(loop, "x");
                }).endsWith("Too many levels of symbolic links."));
}

// A chain of as many links as the system follows (40) is written through, as the system opens
// it; one more link is a loop.
TEST_P(AtomicFileRules, ChainOfFortyLinksIsWrittenThrough)
{
    test::Sandbox box;
    const QString real = box.write(QStringLiteral("real.clb"), "old");
    for (int i = 1; i <= 41; ++i) {
        const QByteArray to = i == 1 ? QByteArray("real.clb") : "link" + QByteArray::number(i - 1);
        const QString link = box.path(QStringLiteral("link%1").arg(i));
        ASSERT_EQ(symlink(to.constData(), QFile::encodeName(link).constData()), 0);
    }
    const QString forty = box.path(QStringLiteral("link40"));
    ASSERT_EQ(test::readAll(forty), QByteArray("old")); // the system follows it
    writeFileAtomically(forty, "through forty links");
    EXPECT_EQ(test::readAll(real), QByteArray("through forty links"));
    EXPECT_TRUE(S_ISLNK(modeOf(forty)));
    EXPECT_TRUE(errorOf([&] {
                    writeFileAtomically(box.path(QStringLiteral("link41")), "x");
                }).endsWith("Too many levels of symbolic links."));
    EXPECT_EQ(test::readAll(real), QByteArray("through forty links"));
}

TEST_P(AtomicFileRules, NameOfTheLongestLengthIsWritten)
{
    test::Sandbox box;
    const QString name = QString(246, QLatin1Char('n')) + QStringLiteral(".bmp"); // 250
    const QString path = box.path(name);
    writeFileAtomically(path, "first");
    writeFileAtomically(path, "second");
    EXPECT_EQ(test::readAll(path), QByteArray("second"));
    EXPECT_EQ(entries(box.path()), QStringList{name});
}

TEST_P(AtomicFileRules, FailedWriteLeavesNoTemporaryFile)
{
    test::Sandbox box;
    const QString path = box.write(QStringLiteral("keep.clb"), "old content");
    QString error;
    {
        test::FileSizeLimit limit(1000);
        error = errorOf([&] { writeFileAtomically(path, QByteArray(64 * 1024, 'n')); });
    }
    EXPECT_TRUE(error.endsWith(QStringLiteral("File too large."))) << error.toStdString();
    EXPECT_EQ(test::readAll(path), QByteArray("old content"));
    EXPECT_EQ(entries(box.path()), QStringList{QStringLiteral("keep.clb")});
}

// A writer killed half way leaves no file (anonymous temporary) or one that the next write
// in the folder removes.
TEST_P(AtomicFileRules, KilledWriterLeavesNothingForLong)
{
    test::Sandbox box;
    const QString path = box.write(QStringLiteral("keep.clb"), "old");
    const pid_t child = fork();
    if (child == 0) {
        AtomicFile file(path);
        file.write(QByteArray(100000, 'x'));
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(test::readAll(path), QByteArray("old"));
    const QStringList left = entries(box.path());
    if (GetParam())
        EXPECT_EQ(left, QStringList{QStringLiteral("keep.clb")});
    else
        EXPECT_EQ(left.size(), 2);
    writeFileAtomically(box.path(QStringLiteral("other.clb")), "x");
    EXPECT_EQ(entries(box.path()),
              (QStringList{QStringLiteral("keep.clb"), QStringLiteral("other.clb")}));
}

TEST_P(AtomicFileRules, StaleTemporariesOfEndedWritersAreRemoved)
{
    test::Sandbox box;
    const pid_t ended = endedProcess();
    const QString endedWriter = box.write(tempName(ended, "abcdef"), "left");
    const QString running = box.write(tempName(getpid(), "ghijkl"), "being written");
    const QString runningOther = box.write(tempName(1, "mnopqr"), "being written");
    const QString untouched = box.write(tempName(1, "stuvwx"), "old");
    const QDateTime twoHoursAgo = QDateTime::currentDateTime().addSecs(-2 * 3600);
    {
        QFile file(untouched);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(twoHoursAgo, QFileDevice::FileModificationTime));
    }
    // Not of the writer's pattern: kept whatever their age.
    const QString notes = box.write(QStringLiteral(".tessaroo-notes"), "mine");
    const QString shortName = box.write(tempName(ended, "abc"), "mine");
    const QString folder = box.path(tempName(ended, "folder"));
    QDir().mkpath(folder);

    writeFileAtomically(box.path(QStringLiteral("label.clb")), "x");
    const QStringList left = entries(box.path());
    EXPECT_FALSE(left.contains(QFileInfo(endedWriter).fileName()));
    EXPECT_FALSE(left.contains(QFileInfo(untouched).fileName()));
    for (const QString& kept : {running, runningOther, notes, shortName, folder})
        EXPECT_TRUE(left.contains(QFileInfo(kept).fileName())) << kept.toStdString();
}

INSTANTIATE_TEST_SUITE_P(AtomicFile, AtomicFileRules, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Anonymous" : "Named");
});

namespace {

// Runs check in a child process in a mount namespace of its own after mounting, there, what
// the test needs: "ok" when check found nothing wrong, what it found otherwise, "skip" when
// the namespace or the mount cannot be made (not root). The namespace and every mount in it end
// with the child.
QString inMountNamespace(const std::function<bool()>& mountIt,
                         const std::function<QString()>& check, const QString& result)
{
    const pid_t child = fork();
    if (child == 0) {
        QString outcome = QStringLiteral("skip");
        if (unshare(CLONE_NEWNS) == 0 &&
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 && mountIt()) {
            outcome = check();
            if (outcome.isEmpty())
                outcome = QStringLiteral("ok");
        }
        QFile out(result);
        out.open(QIODevice::WriteOnly);
        out.write(outcome.toUtf8());
        out.close();
        _exit(0);
    }
    if (child < 0 || waitpid(child, nullptr, 0) != child)
        return QStringLiteral("no child process");
    return QString::fromUtf8(test::readAll(result));
}

} // namespace

// A full disk, made by a 64 KB memory file system in a mount namespace of a child process
// (needs root; skipped elsewhere): the old file stays whole, nothing else is left, and the
// space of the failed write is free again.
TEST_P(AtomicFileRules, FullDiskKeepsTheOldFileAndLeavesNothing)
{
    test::Sandbox box;
    const QString disk = box.path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString outcome = inMountNamespace(
        [&] {
            return mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") == 0;
        },
        [&] {
            QString found;
            const QString path = disk + QStringLiteral("/label.clb");
            writeFileAtomically(path, QByteArray(20 * 1024, 'o'));
            const QString error =
                errorOf([&] { writeFileAtomically(path, QByteArray(200 * 1024, 'n')); });
            if (!error.endsWith(QStringLiteral("No space left on device.")))
                found += QStringLiteral("error: ") + error + '\n';
            if (test::readAll(path) != QByteArray(20 * 1024, 'o'))
                found += QStringLiteral("the old file changed\n");
            if (entries(disk) != QStringList{QStringLiteral("label.clb")})
                found += QStringLiteral("left: ") + entries(disk).join(' ') + '\n';
            // 40 KB more fits only if the failed write gave its space back.
            const QString more =
                errorOf([&] { writeFileAtomically(path, QByteArray(40 * 1024, 'm')); });
            if (!more.isEmpty())
                found += QStringLiteral("afterwards: ") + more + '\n';
            return found;
        },
        box.path(QStringLiteral("result")));
    if (outcome == QLatin1String("skip"))
        GTEST_SKIP() << "cannot mount a file system here (not root)";
    EXPECT_EQ(outcome.toStdString(), "ok");
}

namespace {

bool runs(const char* command)
{
    return std::system((std::string(command) + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

// A folder on a FAT file system (a USB stick's), mounted through FUSE by fusefat in a mount
// namespace of a child process (needs root, /dev/fuse, mkfs.vfat and fusefat; skipped
// elsewhere). It holds no Unix permissions or owners: setting them fails with "Function not
// implemented". New and replaced files are written whole all the same, with the mode every
// file there has; a write that does not fit leaves the old file whole and nothing else.
TEST_P(AtomicFileRules, FolderWithoutUnixPermissionsIsWrittenWithTheSamePromise)
{
    if (access("/dev/fuse", R_OK | W_OK) != 0 || !runs("command -v mkfs.vfat") ||
        !runs("command -v fusefat"))
        GTEST_SKIP() << "no FUSE, mkfs.vfat (dosfstools) or fusefat here";
    test::Sandbox box;
    const QString image = box.path(QStringLiteral("stick.img"));
    const QString stick = box.path(QStringLiteral("stick"));
    ASSERT_TRUE(QDir().mkpath(stick));
    // 1 MB: room for the 300 KB file below, not for a second one beside it.
    ASSERT_TRUE(runs(qPrintable(QStringLiteral("mkfs.vfat -C '%1' 1024").arg(image))));
    const QString outcome = inMountNamespace(
        [&] {
            return runs(qPrintable(QStringLiteral("fusefat -o rw+ '%1' '%2'").arg(image, stick)));
        },
        [&] {
            QString found;
            const QString path = stick + QStringLiteral("/label.clb");
            const auto check = [&](const QString& what, const std::function<void()>& step) {
                const QString error = errorOf(step);
                if (!error.isEmpty())
                    found += what + QStringLiteral(": ") + error + '\n';
            };
            check(QStringLiteral("new"), [&] { writeFileAtomically(path, "new"); });
            if (test::readAll(path) != "new")
                found += QStringLiteral("the new file is not whole\n");
            const mode_t given = modeOf(path) & 0777;
            check(QStringLiteral("replaced"),
                  [&] { writeFileAtomically(path, QByteArray(300 * 1024, 'r')); });
            if (test::readAll(path) != QByteArray(300 * 1024, 'r'))
                found += QStringLiteral("the replaced file is not whole\n");
            if ((modeOf(path) & 0777) != given)
                found += QStringLiteral("mode %1, not %2\n")
                             .arg(modeOf(path) & 0777, 0, 8)
                             .arg(given, 0, 8);
            // (fusefat says "Operation not permitted" when the disk is full.)
            const QString full =
                errorOf([&] { writeFileAtomically(path, QByteArray(900 * 1024, 'f')); });
            if (full.isEmpty())
                found += QStringLiteral("a file too large for the disk was written\n");
            if (test::readAll(path) != QByteArray(300 * 1024, 'r'))
                found += QStringLiteral("the old file changed\n");
            if (entries(stick) != QStringList{QStringLiteral("label.clb")})
                found += QStringLiteral("left: ") + entries(stick).join(' ') + '\n';
            umount2(QFile::encodeName(stick).constData(), MNT_DETACH);
            return found;
        },
        box.path(QStringLiteral("result")));
    if (outcome == QLatin1String("skip"))
        GTEST_SKIP() << "cannot mount a FAT file system here (not root)";
    EXPECT_EQ(outcome.toStdString(), "ok");
}
