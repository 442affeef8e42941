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
#include <QPainter>
#include <QSpinBox>

using namespace tessaroo;

// The output folder is the first argument, or "screenshots" in the working directory.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);
    test::Harness h;
    // A label in progress: a picture in CD slot 1, text on it, a gradient ready.
    QImage photo(600, 600, QImage::Format_RGB32);
    {
        QPainter p(&photo);
        QLinearGradient sky(0, 0, 0, 600);
        sky.setColorAt(0, QColor(20, 40, 120));
        sky.setColorAt(0.6, QColor(230, 120, 60));
        sky.setColorAt(1, QColor(40, 20, 30));
        p.fillRect(photo.rect(), sky);
        p.setBrush(QColor(255, 220, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(300, 330), 70, 70);
    }
    const QString photoPath = out + QStringLiteral("/sunset.bmp");
    photo.save(photoPath, "BMP");
    // This queued file answer is taken by the dialog that Image1Click opens.
    h.platform.fileAnswers = {photoPath};
    Form1->Image1Click();
    // The two colours are taken in order by SpeedButton1Click and SpeedButton2Click.
    h.platform.colorAnswers = {QColor(10, 30, 110), QColor(250, 200, 90)};
    degrader->SpeedButton1Click();
    degrader->SpeedButton2Click();
    // Only Form8 is filled and grabbed; any other modal window passes through.
    h.platform.onModal = [&](QWidget& window) {
        if (&window != Form8)
            return;
        Form8->RichEdit2->setPlainText(QStringLiteral("Summer 2026"));
        Form8->SpinEdit1->setValue(60);
        Form8->SpeedButton3Click();
        Form8->grab().save(out + QStringLiteral("/editor-with-text.png"));
    };
    Form1->SpeedButton11Click();
    // The callback is cleared so the window loop below runs without it.
    h.platform.onModal = nullptr;
    const struct
    {
        QWidget* window;
        const char* name;
    } windows[] = {
        {Form1, "main"},   {Form2, "calibrate"},   {Form3, "printing"},
        {Form4, "splash"}, {Form5, "save"},        {Form6, "open"},
        {Form8, "editor"}, {degrader, "gradient"}, {Form10, "inserttext"},
    };
    // processEvents lets each shown window lay itself out and paint before the grab. Hiding it
    // again keeps one window up at a time.
    for (const auto& w : windows) {
        w.window->show();
        QApplication::processEvents();
        w.window->grab().save(out + QLatin1Char('/') + QLatin1String(w.name) +
                              QStringLiteral(".png"));
        w.window->hide();
    }
    return 0;
}
