// SPDX-License-Identifier: GPL-3.0-or-later
// Opening libcups on first use and looking up the functions the program calls.
#include "printing/CupsLibrary.h"

#include <QStringList>
#include <dlfcn.h>
#include <mutex>

namespace tessaroo {

const CupsLibrary& CupsLibrary::get()
{
    static CupsLibrary library;
    static std::once_flag once;
    std::call_once(once, [] { library.load(); });
    return library;
}

void CupsLibrary::load()
{
    // The handle is kept for the life of the program: libcups keeps per-thread state that
    // must not outlive its code.
    void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        m_problem = QString::fromLocal8Bit(dlerror());
        return;
    }
    QStringList missing;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#define TESSAROO_CUPS_LOOKUP(name)                                                                 \
    name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                              \
    if (!name)                                                                                     \
        missing << QStringLiteral(#name);
    TESSAROO_CUPS_FUNCTIONS(TESSAROO_CUPS_LOOKUP)
#undef TESSAROO_CUPS_LOOKUP
#pragma GCC diagnostic pop
    if (!missing.isEmpty()) {
        m_problem = QStringLiteral("libcups.so.2 lacks %1").arg(missing.join(QStringLiteral(", ")));
#define TESSAROO_CUPS_CLEAR(name) name = nullptr;
        TESSAROO_CUPS_FUNCTIONS(TESSAROO_CUPS_CLEAR)
#undef TESSAROO_CUPS_CLEAR
        return;
    }
    m_available = true;
}

} // namespace tessaroo
