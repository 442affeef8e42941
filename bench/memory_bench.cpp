// SPDX-License-Identifier: GPL-3.0-or-later
// Resident memory of the program: idle with the main window shown, with six 24-megapixel
// pictures in the six slots, and after they were replaced by small pictures (nothing may keep
// the large ones alive).  memory_bench WORKDIR [jpg|bmp]
#include "benchpictures.h"
#include "harness.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdio>

using namespace tessaroo;
using namespace tessaroo::test;
using namespace tessaroo::bench;

namespace {

// Reads the VmRSS line of /proc/self/status: "VmRSS:   84312 kB" gives 84312. Returns -1 when the
// file or the line is missing.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString dir =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/tessaroo-memory");
    // Only "bmp" picks BMP; anything else, or no argument, gives JPG, and the extension is its
    // lower case.
    const char* format = argc > 2 && QByteArray(argv[2]) == "bmp" ? "BMP" : "JPG";
    const QString ext = QString::fromLatin1(format).toLower();
    QDir().mkpath(dir);
    // makePicture reuses a file of that name from an earlier run, so a changed size needs a fresh
    // WORKDIR.
    const QString large =
        makePicture(dir, QStringLiteral("large.") + ext, {6000, 4000}, QColor(30, 60, 160), format);
    const QString small =
        makePicture(dir, QStringLiteral("small.") + ext, {64, 64}, QColor(30, 60, 160), format);

    test::Harness h;
    mainWindow().show();
    settle();
    // Idle is read after the window is shown and events have settled, and it is the reference for
    // the last percentage.
    const long idle = residentKb();

    // The two slots of each of the three models, paired by index with the panels below.
    const std::pair<LabelModel, int> loads[] = {
        {LabelModel::Cd, 1},      {LabelModel::Cd, 2},       {LabelModel::BoxBack, 1},
        {LabelModel::BoxBack, 2}, {LabelModel::BoxFront, 1}, {LabelModel::BoxFront, 2}};
    BevelPanel* panels[] = {slotPanel(LabelModel::Cd, 1),       slotPanel(LabelModel::Cd, 2),
                            slotPanel(LabelModel::BoxBack, 1),  slotPanel(LabelModel::BoxBack, 2),
                            slotPanel(LabelModel::BoxFront, 1), slotPanel(LabelModel::BoxFront, 2)};
    for (int i = 0; i < 6; ++i) {
        panels[i]->show(); // each slot shown once, so its scaled copy is made
        // Each load is given the large file as its file answer.
        h.platform.fileAnswers = {large};
        mainWindow().loadPicture(loads[i].first, loads[i].second);
        settle();
    }
    const long loaded = residentKb();
    for (int i = 0; i < 6; ++i) {
        h.platform.fileAnswers = {small};
        mainWindow().loadPicture(loads[i].first, loads[i].second);
        settle();
    }
    // Small pictures have replaced the large ones in the same six slots. With idle at 80 MB and
    // cleared at 84 MB the line prints +5.0%.
    const long cleared = residentKb();
    std::printf("%s pictures: idle %.1f MB, six 24 MP pictures %.1f MB, after small ones "
                "%.1f MB (%+.1f%% of idle); messages shown: %lld\n",
                format, idle / 1024.0, loaded / 1024.0, cleared / 1024.0,
                100.0 * double(cleared - idle) / double(idle), qlonglong(h.platform.shown.size()));
    // Always returns 0; the count of shown messages is printed, not checked.
    return 0;
}
