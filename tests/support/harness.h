// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program's windows on the scripted platform, for window tests.
#pragma once

#include "app/Forms.h"
#include "platform/ScriptedPlatform.h"

#include <vector>

namespace tessaroo::test {

// A printer of 4800 x 6774 printable pixels on 203 x 286 mm at 600 dpi.
RecordingPrinter::Device examplePrinter(const QString& name = QStringLiteral("Example 600"));

class Harness
{
public:
    // The windows created over a recording printer with the given devices (one example
    // printer by default; an empty list for a machine without printers).
    explicit Harness(std::vector<RecordingPrinter::Device> devices = {examplePrinter()},
                     int current = 0);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    ScriptedPlatform platform;
};

} // namespace tessaroo::test
