// SPDX-License-Identifier: GPL-3.0-or-later
// libcups, loaded the first time a printer is looked at rather than when the program starts.
#pragma once

#include <cups/cups.h>
#include <cups/ppd.h>

#include <QString>

namespace tessaroo {

// Every libcups function the program calls. The headers give the types only: the library is
// opened with dlopen, because linking it costs every start-up its TLS library's set-up.
#define TESSAROO_CUPS_FUNCTIONS(X)                                                                 \
    X(cupsAddOption)                                                                               \
    X(cupsDoFileRequest)                                                                           \
    X(cupsDoRequest)                                                                               \
    X(cupsEncodeOptions2)                                                                          \
    X(cupsEncryption)                                                                              \
    X(cupsFreeDests)                                                                               \
    X(cupsFreeOptions)                                                                             \
    X(cupsGetDefault2)                                                                             \
    X(cupsGetDests2)                                                                               \
    X(cupsGetOption)                                                                               \
    X(cupsGetPPD)                                                                                  \
    X(cupsGetPPD3)                                                                                 \
    X(cupsLastError)                                                                               \
    X(cupsLastErrorString)                                                                         \
    X(cupsMarkOptions)                                                                             \
    X(cupsServer)                                                                                  \
    X(cupsUser)                                                                                    \
    X(httpAssembleURIf)                                                                            \
    X(httpClose)                                                                                   \
    X(httpConnect2)                                                                                \
    X(httpSetTimeout)                                                                              \
    X(ippAddInteger)                                                                               \
    X(ippAddString)                                                                                \
    X(ippAddStrings)                                                                               \
    X(ippDelete)                                                                                   \
    X(ippFindAttribute)                                                                            \
    X(ippGetBoolean)                                                                               \
    X(ippGetCount)                                                                                 \
    X(ippGetInteger)                                                                               \
    X(ippGetStatusCode)                                                                            \
    X(ippGetString)                                                                                \
    X(ippNewRequest)                                                                               \
    X(ippPort)                                                                                     \
    X(ppdClose)                                                                                    \
    X(ppdFindAttr)                                                                                 \
    X(ppdFindMarkedChoice)                                                                         \
    X(ppdMarkDefaults)                                                                             \
    X(ppdOpenFile)                                                                                 \
    X(ppdPageSize)                                                                                 \
    X(pwgMediaForPPD)                                                                              \
    X(pwgMediaForPWG)                                                                              \
    X(pwgMediaForSize)

// The loaded library: one pointer per function, named as in libcups. When the library or any
// of its functions is missing, available() is false and every pointer is null; callers then
// treat the print system as having no printers.
class CupsLibrary
{
public:
    // Loads the library on the first call (from any thread); later calls return the same one.
    static const CupsLibrary& get();

    bool available() const { return m_available; }
    // Why the library could not be used, for messages; empty when available().
    const QString& problem() const { return m_problem; }

// The PPD interface is marked deprecated, but it is how a queue's driver tells its sheets and
// resolutions on the CUPS versions this program runs on. Only naming the functions here warns:
// calls through these pointers do not.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#define TESSAROO_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
    TESSAROO_CUPS_FUNCTIONS(TESSAROO_CUPS_MEMBER)
#undef TESSAROO_CUPS_MEMBER
#pragma GCC diagnostic pop

private:
    CupsLibrary() = default;
    void load();

    bool m_available = false;
    QString m_problem;
};

// Shorthand for the calling code: cups().cupsGetDests2(...).
inline const CupsLibrary& cups()
{
    return CupsLibrary::get();
}

} // namespace tessaroo
