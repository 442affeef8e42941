// SPDX-License-Identifier: GPL-3.0-or-later
// The page preview with two 24-megapixel pictures in the "CD" slots: the time to open it
// (first and again) and to redraw it after a typed position, a typed size and a model change,
// beside a plain QWidget of the same size repainted.  preview_bench WORKDIR [bmp|jpg] [RUNS]
#include "benchpictures.h"
#include "harness.h"
#include "ui/MainWindow.h"
#include "ui/PagePreviewWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tessaroo;
using namespace tessaroo::test;
using namespace tessaroo::bench;

namespace {

// Milliseconds of one run of the action, the best and the median of runs.
struct Figures
{
    double best, median;
};

Figures measure(int runs, const std::function<void(int)>& action)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        action(i);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        settle();
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

void report(const char* what, Figures f)
{
    std::printf("%-46s best %7.2f ms   median %7.2f ms\n", what, f.best, f.median);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString dir =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/tessaroo-preview");
    const char* format = argc > 2 && QByteArray(argv[2]) == "jpg" ? "JPG" : "BMP";
    const int runs = argc > 3 ? std::max(3, std::atoi(argv[3])) : 21;
    const QString ext = QString::fromLatin1(format).toLower();
    QDir().mkpath(dir);
    const QString one =
        makePicture(dir, QStringLiteral("one.") + ext, {6000, 4000}, QColor(30, 60, 160), format);
    const QString two =
        makePicture(dir, QStringLiteral("two.") + ext, {6000, 4000}, QColor(160, 30, 60), format);

    test::Harness h;
    MainWindow& f = mainWindow();
    f.show();
    h.platform.fileAnswers = {one, two};
    // Loading, for scale: the screen copies are made as the pictures go into their slots.
    const Figures load = measure(1, [&](int) {
        f.loadPicture(LabelModel::Cd, 1);
        f.loadPicture(LabelModel::Cd, 2);
    });
    PagePreviewWindow& preview = windows().pagePreviewWindow();
    preview.resize(820, 680);

    // Every figure ends with the window drawn whole into a pixmap, as a screen shows it: the
    // offscreen platform would otherwise skip painting a window it has not exposed yet.
    QPixmap shown(preview.size());
    const auto draw = [&](QWidget& window) {
        QApplication::processEvents();
        window.render(&shown);
    };
    // The first opening lays the window out; later ones find it done.
    const Figures first = measure(1, [&](int) {
        controls(f).previewButton->click();
        draw(preview);
    });
    preview.hide();
    settle();
    const Figures again = measure(runs, [&](int) {
        controls(f).previewButton->click();
        draw(preview);
        preview.hide();
    });
    controls(f).previewButton->click();
    settle();
    const Figures position = measure(runs, [&](int i) {
        controls(f).x1CmField->setText(i % 2 ? QStringLiteral("4") : QStringLiteral("4,5"));
        draw(preview);
    });
    const Figures size = measure(runs, [&](int i) {
        controls(f).printedWidthField->setText(i % 2 ? QStringLiteral("2835")
                                                     : QStringLiteral("2800"));
        draw(preview);
    });
    const Figures model = measure(runs, [&](int i) {
        f.chooseModel(i % 2 ? LabelModel::Cd : LabelModel::BoxFront);
        draw(preview);
    });
    f.chooseModel(LabelModel::Cd);
    const Figures paint = measure(runs, [&](int) { draw(preview); });
    // A picture put in a slot again: its screen copy is made anew at the next drawing.
    Label& label = f.label();
    const Figures copy = measure(runs, [&](int) {
        label.setSlotPicture(LabelModel::Cd, 1, label.slot(LabelModel::Cd, 1).picture);
        draw(preview);
    });

    QWidget plain;
    plain.resize(preview.size());
    plain.show();
    settle();
    const Figures reference = measure(runs, [&](int) { draw(plain); });

    std::printf("two 6000 x 4000 %s pictures, window %d x %d, %d runs\n", format, preview.width(),
                preview.height(), runs);
    report("loading both pictures into their slots", load);
    report("open, first", first);
    report("open again", again);
    report("redraw after a typed position", position);
    report("redraw after a typed size", size);
    report("redraw after a model change", model);
    report("redraw after picture 1 put in again", copy);
    report("drawing alone, nothing changed", paint);
    report("plain QWidget drawn, same size", reference);
    return h.platform.shown.isEmpty() ? 0 : 1;
}
