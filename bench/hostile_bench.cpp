// SPDX-License-Identifier: GPL-3.0-or-later
// Crafted files on the command line: the processor time and peak memory of opening each as the
// program does when given it (MainWindow::openFiles), then printing the page to the "Print to
// PDF" printer at 600 dpi when a picture loaded.
//   hostile_bench write FOLDER      writes the crafted files into FOLDER
//   hostile_bench open FILE         opens one, in a process of its own for its own peak
#include "benchprinting.h"
#include "hostile_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <sys/resource.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// User plus system processor time of this process so far, in seconds, so time spent waiting is
// left out.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives whole megabytes, rounded down. It
// is the peak of the whole process, so the window setup is included.
long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Both source pictures must be readable from the data folder's pictures folder, or nothing is
// written. The && chain stops writing at the first file that fails.
int writeAll(const QDir& folder, const QString& data)
{
    folder.mkpath(QStringLiteral("."));
    QFile png(data + QStringLiteral("/pictures/quadrants.png"));
    QFile webp(data + QStringLiteral("/pictures/quadrants.webp"));
    if (!png.open(QIODevice::ReadOnly) || !webp.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray pngBytes = png.readAll();
    const QByteArray webpBytes = webp.readAll();
    bool ok = writeFile(folder.filePath(QStringLiteral("text-50.png")),
                        pngWithTextChunks(pngBytes, 50, 7'900'000)) &&
              writeFile(folder.filePath(QStringLiteral("text-1000.png")),
                        pngWithTextChunks(pngBytes, 1000, 7'900'000)) &&
              writeFile(folder.filePath(QStringLiteral("canvas-119mp.webp")),
                        animatedWebpClaiming(webpBytes, 10000, 11900));
    for (const CraftedMetafile& metafile : craftedMetafiles())
        ok = ok && writeFile(folder.filePath(QLatin1String(metafile.name)), metafile.bytes);
    // A 20 GB parameter file that takes no room.
    QFile huge(folder.filePath(QStringLiteral("huge.clb")));
    // The shift is done in qint64 because 20 << 30 is 21,474,836,480, beyond int. resize extends
    // the 4-byte header to that length.
    ok = ok && huge.open(QIODevice::WriteOnly) && huge.write("CD\r\n") == 4 &&
         huge.resize(qint64(20) << 30);
    return ok ? 0 : 1;
}

// Opens FILE in fresh windows with the PDF printer chosen and prints one line: the outcome, then
// CPU time and peak memory after the open, and again after any print.
int open(const QString& file)
{
    bench::PdfPrinterWindows run;
    ScriptedPlatform& platform = run.platform;
    MainWindow& f = run.mainWindow();
    const double start = cpuSeconds();
    f.openFiles({file});
    const double opened = cpuSeconds();
    const long openedPeak = peakMegabytes();
    // The picture in slot 1 of the label's current model tells whether the open loaded anything.
    const Picture& picture = f.label().slot(f.label().model(), 1).picture;
    const QString said = platform.shown.join(QLatin1Char(' '));
    // No message means loaded, messages with no picture mean refused, and messages with a picture
    // mean loaded with something said.
    QString outcome = platform.shown.isEmpty() ? QStringLiteral("loaded")
                      : picture.isEmpty()      ? QStringLiteral("refused: ") + said
                                               : QStringLiteral("loaded, told: ") + said;
    if (!picture.isEmpty()) {
        outcome +=
            QStringLiteral(" %1 x %2").arg(picture.size().width()).arg(picture.size().height());
        const QString pdf = QDir::temp().filePath(QStringLiteral("hostile_bench.pdf"));
        // The PDF path is queued as the scripted file answer for the print, and the file is
        // removed once the print is done.
        platform.fileAnswers.push_back(pdf);
        controls(f).printButton->click();
        QFile::remove(pdf);
    }
    // The print figures count from the same start as the open, so they include it.
    std::printf("%s: %s; open %.2f s CPU, peak %ld MB; with the print %.2f s CPU, peak %ld MB\n",
                qPrintable(QFileInfo(file).fileName()), qPrintable(outcome), opened - start,
                openedPeak, cpuSeconds() - start, peakMegabytes());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("write"))
        return writeAll(QDir(QString::fromLocal8Bit(argv[2])), QStringLiteral(TESSAROO_TEST_DATA));
    // The path is made absolute before it is opened.
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("open"))
        return open(QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath());
    std::fprintf(stderr, "usage: %s write FOLDER | open FILE\n", argv[0]);
    return 2;
}
