// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the RTF reader on any bytes, the result laid out as the help panel lays it out.
#include "formats/RtfReader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>

namespace {
// Text documents need a GUI application for their fonts; it lives until the process ends.
QGuiApplication* application = nullptr;
} // namespace

// Fontconfig keeps what it learns about every family name asked for, and the reader asks for
// whatever names a file holds: that memory is the library's, not a leak of the reader.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    application = new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTextDocument document;
    tessaroo::readRtf(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                      document);
    document.setTextWidth(494);
    (void)document.size();
    (void)document.toPlainText();
    return 0;
}
