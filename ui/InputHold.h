// SPDX-License-Identifier: GPL-3.0-or-later
// Long work off the window's thread, with the windows drawn and their input held back.
#pragma once

#include <functional>

namespace tessaroo {

// Runs work on a worker thread and the event loop meanwhile, so that the windows are drawn as
// they are mapped, uncovered or resized, and timers and answers from other threads come in.
// The user's input to the windows (keys, the mouse, shortcuts, closing a window, drops) is
// dropped meanwhile, except in a modal window opened during the work (a message): nothing the
// user does starts a second command while the first one's work runs. Returns once work has
// ended; throws what work threw.
void runWithInputHeld(const std::function<void()>& work);

} // namespace tessaroo
