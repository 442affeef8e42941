// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a picture of every window of the program into a folder, to look at them as a user
// would: tessaroo_screenshots OUTDIR
#include "app/Forms.h"
#include "app/Unit1.h"
#include "app/Unit4.h"
#include "harness.h"
#include "params/Unit5.h"
#include "params/Unit6.h"
#include "printing/Unit2.h"
#include "printing/Unit3.h"
#include "texteditor/Unit10.h"
#include "texteditor/Unit8.h"
#include "tools/Unit9.h"

#include <QApplication>
#include <QDir>

using namespace tessaroo;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);
    test::Harness h;
    const struct {
        QWidget* window;
        const char* name;
    } windows[] = {
        {Form1, "main"},      {Form2, "calibrate"}, {Form3, "printing"},
        {Form4, "splash"},    {Form5, "save"},      {Form6, "open"},
        {Form8, "editor"},    {degrader, "gradient"}, {Form10, "inserttext"},
    };
    for (const auto& w : windows) {
        w.window->show();
        QApplication::processEvents();
        w.window->grab().save(out + QLatin1Char('/') + QLatin1String(w.name) + QStringLiteral(".png"));
        w.window->hide();
    }
    return 0;
}
