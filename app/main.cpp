// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: sets the application title, creates the windows and runs the message loop.
#include "app/Forms.h"
#include "app/Unit1.h"
#include "platform/Fonts.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaroo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessaroo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/tessaroo.svg")));
    QApplication::setDesktopFileName(QStringLiteral("tessaroo"));
    tessaroo::installFontSubstitutes();
    tessaroo::QtPlatform platform;
    tessaroo::setPlatform(&platform);
    tessaroo::createForms();
    tessaroo::Form1->centerOnScreen();
    tessaroo::Form1->show();
    const int result = app.exec();
    tessaroo::destroyForms();
    tessaroo::setPlatform(nullptr);
    return result;
}
