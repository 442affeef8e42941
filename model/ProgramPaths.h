// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files: the parameter files and gradient pictures it writes, and
// the help file it reads.
#pragma once

#include <QString>

namespace tessaroo {

struct ProgramPaths
{
    QString programDir; // where files are written and listed, ending in '/'
    QString helpFile;   // the help file "aide.rtf"
};

// Run from its build folder, the program keeps everything beside itself. Installed (its folder
// is <prefix>/bin with the data in <prefix>/share/tessaroo, or its folder is not writable), it
// writes to the user's data folder for Tessaroo, created when needed, and reads the help file
// from the installed data folder.
ProgramPaths programPaths(const QString& executableDir);

} // namespace tessaroo
