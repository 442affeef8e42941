// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: names the application, creates the windows and runs the message loop.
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
    tessaroo::QtPlatform platform;
    tessaroo::setPlatform(&platform);
    int result = 0;
    {
        tessaroo::Windows windows;
        windows.mainWindow().centerOnScreen();
        windows.mainWindow().show();
        result = app.exec();
    }
    tessaroo::setPlatform(nullptr);
    return result;
}
