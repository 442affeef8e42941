// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: creates the windows, opens the files named on the command line and runs the
// message loop.
#include "model/Fonts.h"
#include "ui/MainWindow.h"
#include "ui/QtPlatform.h"
#include "ui/Windows.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    tessaroo::configureApplication();
    tessaroo::installFontSubstitutes();
    tessaroo::QtPrinter printer;
    tessaroo::QtPlatform platform(printer);
    tessaroo::Windows windows(platform, printer);
    // Files named on the command line, as a file manager hands them over.
    windows.mainWindow().start(QApplication::arguments().mid(1));
    return app.exec();
}
