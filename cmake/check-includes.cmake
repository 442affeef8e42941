# SPDX-License-Identifier: GPL-3.0-or-later
# Run by the build (cmake -DLIST=<file> -DSTAMP=<file> -P check-includes.cmake): fails when a
# source file names another folder's header through "../". Such an include is found next to
# the including file, whatever the layer's include root holds, so it would walk round the
# layer guard. LIST names one file per line; STAMP is touched once all of them are clean.
file(STRINGS "${LIST}" files)
set(offenders "")
foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][.][.][/\\\\]")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        list(APPEND offenders "  ${file}: ${line}")
    endforeach()
endforeach()
if(offenders)
    list(JOIN offenders "\n" text)
    message(FATAL_ERROR
            "An include through \"../\" reaches round the layer guard; name the header from "
            "its layer's root instead (\"model/Label.h\"):\n${text}")
endif()
file(TOUCH "${STAMP}")
