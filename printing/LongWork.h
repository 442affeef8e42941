// SPDX-License-Identifier: GPL-3.0-or-later
// Long work of the lower layers (writing a print job's page and handing it over) as the
// windows let it run: off their thread, with the windows drawn and their input held back.
#pragma once

#include <functional>

namespace tessaroo {

class LongWork
{
public:
    virtual ~LongWork() = default;
    // Runs work to its end and returns, or throws what work threw. work touches nothing of the
    // caller's thread but what it was handed, so it may run on another thread.
    virtual void runLongWork(const std::function<void()>& work) = 0;
};

} // namespace tessaroo
