// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a "CD" page with two 3000 x 3000 bitmap pictures to the "Print to PDF" printer
// (600 dpi): the time from the click to the finished file, the peak memory and the file
// size, beside a plain Qt reference drawing the same page with QPainter on QPdfWriter.
//   printing_bench tessaroo|reference|reference-lossless FOLDER
// Each mode runs in a process of its own, so that its peak memory is its own.
#include "benchprinting.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <random>
#include <sys/resource.h>

using namespace tessaroo;
using tessaroo::test::controls;

namespace {

constexpr int kSide = 3000;

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A photograph stand-in: smooth colour gradients with a little sensor noise, which is what
// makes real photographs hard to compress losslessly.
void writePicture(const QString& path, int variant)
{
    if (QFileInfo::exists(path))
        return;
    QImage image(kSide, kSide, QImage::Format_RGB32);
    std::mt19937 noise(uint32_t(variant + 1));
    for (int y = 0; y < kSide; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            const int n = int(noise() % 9) - 4;
            const int r = (x * 255 / kSide + n + variant * 80) & 255;
            const int g = (y * 255 / kSide + n) & 255;
            const int b = std::clamp(((x + y) * 255 / (2 * kSide)) + n, 0, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    image.save(path, "BMP");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s tessaroo|reference|reference-lossless FOLDER\n", argv[0]);
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    QDir folder(QString::fromLocal8Bit(argv[2]));
    folder.mkpath(QStringLiteral("."));
    const QString picture1 = folder.filePath(QStringLiteral("picture1.bmp"));
    const QString picture2 = folder.filePath(QStringLiteral("picture2.bmp"));
    writePicture(picture1, 0);
    writePicture(picture2, 1);
    const QString pdf = folder.filePath(mode + QStringLiteral(".pdf"));
    QFile::remove(pdf);

    // The reference draws what the main window computes for the "Print to PDF" printer:
    // CD pictures of 2833 x 2835 pixels at 4 cm, 1 cm and 4 cm, 14 cm.
    qint64 elapsed = 0;
    long before = 0;
    if (mode == QLatin1String("tessaroo")) {
        bench::PdfPrinterWindows run;
        ScriptedPlatform& platform = run.platform;
        MainWindow& f = run.mainWindow();
        f.label().setSlotPicture(LabelModel::Cd, 1, loadPicture(picture1));
        f.label().setSlotFileName(LabelModel::Cd, 1, picture1);
        f.label().setSlotPicture(LabelModel::Cd, 2, loadPicture(picture2));
        f.label().setSlotFileName(LabelModel::Cd, 2, picture2);
        platform.fileAnswers.push_back(pdf);
        before = peakMegabytes();
        QElapsedTimer timer;
        timer.start();
        controls(f).printButton->click();
        elapsed = timer.elapsed();
        if (!platform.shown.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(platform.shown.join(QLatin1Char('\n'))));
        std::printf("page: %s x %s px, pictures %s x %s at (%s, %s) and (%s, %s)\n",
                    qPrintable(controls(f).printableWidthPixelsField->text()),
                    qPrintable(controls(f).printableHeightPixelsField->text()),
                    qPrintable(controls(f).printedWidthField->text()),
                    qPrintable(controls(f).printedHeightField->text()),
                    qPrintable(controls(f).x1PixelsField->text()),
                    qPrintable(controls(f).y1PixelsField->text()),
                    qPrintable(controls(f).x2PixelsField->text()),
                    qPrintable(controls(f).y2PixelsField->text()));
    } else {
        const QImage image1(picture1), image2(picture2);
        before = peakMegabytes();
        QElapsedTimer timer;
        timer.start();
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(), QPageLayout::Point));
        QPainter painter(&writer);
        if (mode == QLatin1String("reference-lossless"))
            painter.setRenderHint(QPainter::LosslessImageRendering);
        painter.drawImage(QRectF(944, 236, 2833, 2835), image1);
        painter.drawImage(QRectF(944, 3308, 2833, 2835), image2);
        painter.end();
        elapsed = timer.elapsed();
    }
    std::printf("%s: %lld ms, peak %ld MB (%ld MB before the print), file %.1f MB\n",
                qPrintable(mode), static_cast<long long>(elapsed), peakMegabytes(), before,
                double(QFileInfo(pdf).size()) / (1024 * 1024));
    return 0;
}
