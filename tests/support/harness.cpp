// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program's windows on the scripted platform.
#include "harness.h"

#include "platform/Fonts.h"

namespace tessaroo::test {

RecordingPrinter::Device examplePrinter(const QString& name)
{
    return {name, RecordingPrinter::capsFor(600, 4800, 6774, 203, 286)};
}

Harness::Harness(std::vector<RecordingPrinter::Device> devices, int current)
{
    installFontSubstitutes();
    platform.recorder.devices = std::move(devices);
    platform.recorder.current = platform.recorder.devices.empty() ? -1 : current;
    createForms();
}

Harness::~Harness()
{
    destroyForms();
}

} // namespace tessaroo::test
