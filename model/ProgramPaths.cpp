// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files.
#include "model/ProgramPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessaroo {

namespace {
// Adds '/' only when missing, so "a" and "a/" both give "a/" and later paths append names
// directly.
QString withSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
} // namespace

ProgramPaths programPaths(const QString& executableDir)
{
    const QString exeDir = withSlash(QDir::cleanPath(executableDir));
    const QString installedHelp =
        QDir::cleanPath(exeDir + QStringLiteral("../share/tessaroo/aide.rtf"));
    // Counts as installed only when the folder is named "bin" and the help file exists under
    // ../share/tessaroo.
    const bool installedLayout =
        QDir(exeDir).dirName() == QLatin1String("bin") && QFileInfo::exists(installedHelp);
    // A writable build folder keeps parameter files and help beside the program.
    if (!installedLayout && QFileInfo(exeDir).isWritable())
        return {exeDir, exeDir + QStringLiteral("aide.rtf")};

    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Falls back to ~/.local/share when Qt gives no data location.
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    const QString dir = withSlash(data + QStringLiteral("/Tessaroo"));
    QDir().mkpath(dir);
    // Help comes from the installed data folder when it exists, otherwise from beside the
    // executable.
    const QString help =
        QFileInfo::exists(installedHelp) ? installedHelp : exeDir + QStringLiteral("aide.rtf");
    return {dir, help};
}

} // namespace tessaroo
