// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark of picture loading and JPEG to BMP conversion beside djpeg on the same files:
// the time to a 24-megapixel photo shown in a slot, and the converter at 1, 12 and 24
// megapixels (4:4:4 and 4:2:0), each with its peak memory.
//
// Every measured run is a child process, so that its peak resident memory (from wait4) is its
// own. The runs of ours and of djpeg alternate, each after a sync, and the best of several is
// kept, which is the figure least disturbed by other work on the machine.
//
//   bench_pictures [--runs N] [--only slot|convert]
#include "formats/JpegToBmp.h"
#include "formats/Picture.h"
#include "picture_makers.h"
#include "ui/Controls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tessaroo;

namespace {

struct Run
{
    double seconds = 0;       // wall time of the whole child process
    double innerSeconds = -1; // the work alone, as the child measured it (ours only)
    double peakMb = 0;        // the child's peak resident memory
};

// Starts argv as a child, waits for it and reads its time and peak memory. Our own children
// write the time of the work alone to a pipe.
Run runChild(const std::vector<std::string>& args)
{
    // Earlier runs' files are flushed first, so that their write-back does not land in this
    // run's time.
    ::sync();
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        std::abort();
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        dup2(pipeFds[1], 3);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(pipeFds[1]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run run;
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.peakMb = usage.ru_maxrss / 1024.0;
    char buffer[64] = {};
    if (read(pipeFds[0], buffer, sizeof buffer - 1) > 0)
        run.innerSeconds = std::atof(buffer);
    ::close(pipeFds[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "child failed: %s\n", args.back().c_str());
        std::exit(1);
    }
    return run;
}

void reportInner(double seconds)
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%.6f", seconds);
    if (write(3, text, size_t(n)) != n)
        _exit(2);
}

// --- the children -------------------------------------------------------------------------

// Loads the photo into a picture control of the slot's size and paints it once: the load (a
// decode at the reduced scale covering the view), the scaled copy made for the screen and the
// paint, as a click on a slot does.
int childSlot(int argc, char** argv, const char* jpeg)
{
    QApplication app(argc, argv);
    PictureView image;
    image.resize(261, 261);
    QElapsedTimer timer;
    timer.start();
    image.setPicture(loadPicture(QString::fromLocal8Bit(jpeg)));
    const QPixmap shown = image.grab();
    reportInner(timer.nsecsElapsed() / 1e9);
    return shown.isNull() ? 1 : 0;
}

int childConvert(const char* jpeg, const char* bmp)
{
    QElapsedTimer timer;
    timer.start();
    JpegToBmp converter;
    converter.load(QString::fromLocal8Bit(jpeg));
    converter.save(QString::fromLocal8Bit(bmp));
    reportInner(timer.nsecsElapsed() / 1e9);
    return 0;
}

// The same process doing no work: its peak memory is the program's own baseline.
int childBaseline(int argc, char** argv, bool gui)
{
    if (gui) {
        QApplication app(argc, argv);
        PictureView image;
        image.resize(261, 261);
        image.grab();
    } else {
        JpegToBmp converter;
    }
    reportInner(0);
    return 0;
}

// --- the parent ---------------------------------------------------------------------------

struct Best
{
    Run best;
    bool any = false;
    void add(const Run& run)
    {
        const double t = run.innerSeconds >= 0 ? run.innerSeconds : run.seconds;
        const double bestT = best.innerSeconds >= 0 ? best.innerSeconds : best.seconds;
        if (!any || t < bestT)
            best.seconds = run.seconds, best.innerSeconds = run.innerSeconds;
        best.peakMb = std::max(best.peakMb, run.peakMb);
        any = true;
    }
    double time() const { return best.innerSeconds >= 0 ? best.innerSeconds : best.seconds; }
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const std::string mode = argv[2];
        if (mode == "slot" && argc == 4)
            return childSlot(argc, argv, argv[3]);
        if (mode == "convert" && argc == 5)
            return childConvert(argv[3], argv[4]);
        if (mode == "baseline-gui" || mode == "baseline")
            return childBaseline(argc, argv, mode == "baseline-gui");
        return 2;
    }
    int runs = 5;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
    }
    char selfPath[4096] = {};
    if (readlink("/proc/self/exe", selfPath, sizeof selfPath - 1) <= 0)
        return 1;
    const std::string self = selfPath;
    const QString djpegPath = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (djpegPath.isEmpty()) {
        std::fprintf(stderr, "djpeg (libjpeg-turbo-progs) is needed\n");
        return 1;
    }
    const std::string djpeg = djpegPath.toStdString();
    QTemporaryDir dir;
    auto path = [&](const QString& name) { return dir.filePath(name).toStdString(); };

    if (only.empty() || only == "slot") {
        // A 24-megapixel camera photo: 6000 x 4000, 4:2:0, quality 90.
        test::JpegOptions camera;
        camera.quality = 90;
        camera.subsample420 = true;
        const std::string jpeg = path(QStringLiteral("photo24.jpg"));
        test::writeLargeJpeg(QString::fromStdString(jpeg), 6000, 4000, camera);
        Best ours, theirs, theirsScaled, theirsToFile, base;
        const std::string ppm = path(QStringLiteral("djpeg.ppm"));
        for (int i = 0; i < runs; ++i) {
            ours.add(runChild({self, "--child", "slot", jpeg}));
            theirs.add(runChild({djpeg, "-outfile", "/dev/null", jpeg}));
            // libjpeg's own 1/8 decode: the least any scaled decode of this file can take.
            theirsScaled.add(runChild({djpeg, "-scale", "1/8", "-outfile", "/dev/null", jpeg}));
            QFile::remove(QString::fromStdString(ppm));
            theirsToFile.add(runChild({djpeg, "-outfile", ppm, jpeg}));
            base.add(runChild({self, "--child", "baseline-gui"}));
        }
        std::printf("## Loading and showing a 24 MP JPEG (6000 x 4000, 4:2:0, q90) in a slot\n\n");
        std::printf("| | time (s) | peak memory (MB) |\n|---|---|---|\n");
        std::printf("| slot: load + scaled copy + paint | %.3f | %.1f |\n", ours.time(),
                    ours.best.peakMb);
        std::printf("| djpeg -outfile /dev/null (whole process) | %.3f | %.1f |\n", theirs.time(),
                    theirs.best.peakMb);
        std::printf("| djpeg -scale 1/8 -outfile /dev/null (whole process) | %.3f | %.1f |\n",
                    theirsScaled.time(), theirsScaled.best.peakMb);
        std::printf("| djpeg -outfile photo.ppm (whole process) | %.3f | %.1f |\n",
                    theirsToFile.time(), theirsToFile.best.peakMb);
        std::printf("| program baseline (window, no picture) | | %.1f |\n\n", base.best.peakMb);
        std::printf(
            "Ratio to djpeg: %.2f beside /dev/null, %.2f beside a PPM file (best of %d runs "
            "each); djpeg's own 1/8 decode: %.2f beside /dev/null; memory above the baseline: "
            "%.1f MB\n\n",
            ours.time() / theirs.time(), ours.time() / theirsToFile.time(), runs,
            theirsScaled.time() / theirs.time(), ours.best.peakMb - base.best.peakMb);
    }

    if (only.empty() || only == "convert") {
        std::printf("## JPEG to BMP conversion (q90), beside djpeg -bmp\n\n");
        std::printf("| picture | sampling | ours (s) | djpeg -bmp (s) | ratio | ours peak (MB) | "
                    "djpeg peak (MB) | baseline (MB) |\n|---|---|---|---|---|---|---|---|\n");
        Best base;
        for (int i = 0; i < runs; ++i)
            base.add(runChild({self, "--child", "baseline"}));
        // Ours and djpeg's on the same file, alternating. Both write new files: replacing the
        // last run's output would add the freeing of up to 72 MB of cached file to the time.
        const auto convertBoth = [&](const std::string& jpeg) {
            Best ours, theirs;
            const QString oursBmp = dir.filePath(QStringLiteral("ours.bmp"));
            const QString theirsBmp = dir.filePath(QStringLiteral("djpeg.bmp"));
            for (int i = 0; i < runs; ++i) {
                QFile::remove(oursBmp);
                QFile::remove(theirsBmp);
                ours.add(runChild({self, "--child", "convert", jpeg, oursBmp.toStdString()}));
                theirs.add(runChild({djpeg, "-bmp", "-outfile", theirsBmp.toStdString(), jpeg}));
            }
            return std::pair{ours, theirs};
        };
        const struct
        {
            int width, height;
            const char* name;
        } sizes[] = {{1200, 800, "1 MP"}, {4240, 2832, "12 MP"}, {6000, 4000, "24 MP"}};
        for (const auto& size : sizes) {
            for (bool subsampled : {false, true}) {
                test::JpegOptions options;
                options.quality = 90;
                options.subsample420 = subsampled;
                const std::string jpeg = path(QStringLiteral("in.jpg"));
                test::writeLargeJpeg(QString::fromStdString(jpeg), size.width, size.height,
                                     options);
                const auto [ours, theirs] = convertBoth(jpeg);
                std::printf("| %s | %s | %.3f | %.3f | %.2f | %.1f | %.1f | %.1f |\n", size.name,
                            subsampled ? "4:2:0" : "4:4:4", ours.time(), theirs.time(),
                            ours.time() / theirs.time(), ours.best.peakMb, theirs.best.peakMb,
                            base.best.peakMb);
                std::fflush(stdout);
            }
        }
        // Photos that are not streamed: turned by their Exif orientation (a phone's portrait
        // photo), or with an RGB profile, each decoded whole; a CMYK one with a profile is
        // streamed through Little CMS.
        const QByteArray adobe = readFile(QStringLiteral(
            "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc")); // icc-profiles-free
        const QByteArray cmykProfile =
            readFile(QStringLiteral("/usr/share/color/icc/ghostscript/ps_cmyk.icc"));
        const struct
        {
            const char* name;
            test::JpegOptions::Ink ink;
            QByteArrayList markers; // APP1 Exif, or APP2 ICC pieces
            int marker;
        } photos[] = {
            {"orientation 6", test::JpegOptions::Ink::None, {test::exifOrientation(6)}, 0xE1},
            {"Adobe RGB profile", test::JpegOptions::Ink::None, test::iccProfileMarkers(adobe),
             0xE2},
            {"CMYK with profile", test::JpegOptions::Ink::AdobeCmyk,
             test::iccProfileMarkers(cmykProfile), 0xE2},
        };
        for (const auto& photo : photos) {
            test::JpegOptions options;
            options.quality = 90;
            options.subsample420 = photo.ink == test::JpegOptions::Ink::None;
            options.ink = photo.ink;
            const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
            test::writeLargeJpeg(jpeg, 6000, 4000, options);
            QByteArray bytes = readFile(jpeg);
            for (auto it = photo.markers.rbegin(); it != photo.markers.rend(); ++it)
                bytes = test::withJpegMarker(bytes, photo.marker, *it);
            QFile out(jpeg);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                return 1;
            out.close();
            const auto [ours, theirs] = convertBoth(jpeg.toStdString());
            std::printf("| 24 MP, %s | %s | %.3f | %.3f | %.2f | %.1f | %.1f | %.1f |\n",
                        photo.name, options.subsample420 ? "4:2:0" : "4:4:4", ours.time(),
                        theirs.time(), ours.time() / theirs.time(), ours.best.peakMb,
                        theirs.best.peakMb, base.best.peakMb);
            std::fflush(stdout);
        }
        std::printf("\nOur times are the conversion alone (load, decode, write, rename) measured "
                    "inside the child; djpeg's are its whole process. Best of %d runs each.\n",
                    runs);
    }
    return 0;
}
