// SPDX-License-Identifier: GPL-3.0-or-later
// The handler guard.
#include "ui/Platform.h"

#include "formats/Error.h"
#include "ui/InputHold.h"

#include <new>

namespace tessaroo {

void Platform::run(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Abort&) {
        // A step the user cancelled: nothing to report.
    } catch (const Error& e) {
        reportError(e.message());
    } catch (const std::bad_alloc&) {
        reportError(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        reportError(QString::fromLocal8Bit(e.what()));
    }
}

void Platform::runLongWork(const std::function<void()>& work)
{
    runWithInputHeld(work);
}

} // namespace tessaroo
