// SPDX-License-Identifier: GPL-3.0-or-later
// The platform in use and the handler guard.
#include "ui/Platform.h"

#include "formats/Error.h"

#include <cassert>
#include <new>

namespace tessaroo {

namespace {
Platform* g_platform = nullptr;
}

Platform& platform()
{
    assert(g_platform && "no platform installed");
    return *g_platform;
}

void setPlatform(Platform* platform)
{
    g_platform = platform;
}

void runHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Abort&) {
        // A step the user cancelled: nothing to report.
    } catch (const Error& e) {
        platform().reportError(e.message());
    } catch (const std::bad_alloc&) {
        platform().reportError(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        platform().reportError(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace tessaroo
