// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program writes its files, run from the build folder and installed.
#include "model/ProgramPaths.h"
#include "testutils.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tessaroo;

// With no share folder beside it, the given folder is the program folder, with a trailing slash,
// and the help file is looked for there.
TEST(ProgramPaths, BuildFolderKeepsEverythingBesideTheProgram)
{
    test::Sandbox box;
    QDir().mkpath(box.path(QStringLiteral("build")));
    const ProgramPaths paths = programPaths(box.path(QStringLiteral("build")));
    EXPECT_EQ(paths.programDir, box.path(QStringLiteral("build")) + QLatin1Char('/'));
    EXPECT_EQ(paths.helpFile, box.path(QStringLiteral("build/aide.rtf")));
}

// A usr/share/tessaroo folder beside usr/bin marks an installed program. Files are written to
// Tessaroo under XDG_DATA_HOME, which is created, and help is read from the share folder.
TEST(ProgramPaths, InstalledProgramWritesToTheUsersDataFolder)
{
    test::Sandbox box;
    box.write(QStringLiteral("usr/share/tessaroo/aide.rtf"), "{\\rtf1 help}");
    QDir().mkpath(box.path(QStringLiteral("usr/bin")));
    qputenv("XDG_DATA_HOME", box.path(QStringLiteral("home/data")).toUtf8());
    const ProgramPaths paths = programPaths(box.path(QStringLiteral("usr/bin")));
    // Unset straight after the call so the variable does not reach later tests.
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(paths.programDir, box.path(QStringLiteral("home/data/Tessaroo/")));
    EXPECT_TRUE(QDir(paths.programDir).exists()) << "created when needed";
    EXPECT_EQ(paths.helpFile, box.path(QStringLiteral("usr/share/tessaroo/aide.rtf")));
}
