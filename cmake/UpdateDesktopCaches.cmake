# SPDX-License-Identifier: GPL-3.0-or-later
# Run by `cmake --install`: brings the desktop's caches of MIME types and of the programs that
# open each type up to date in the prefix installed into, so that a file manager opens ".clb"
# files with Tessaroo at once. A package's staging folder (DESTDIR, or CPack's own folder) is
# left without cache files: the system's triggers make them where the package is installed.
if(NOT "$ENV{DESTDIR}" STREQUAL "" OR CMAKE_INSTALL_PREFIX MATCHES "_CPack_Packages")
    return()
endif()
set(data "${CMAKE_INSTALL_PREFIX}/${TESSAROO_INSTALL_DATADIR}")
find_program(UPDATE_MIME_DATABASE update-mime-database)
if(UPDATE_MIME_DATABASE)
    message(STATUS "Updating: ${data}/mime")
    execute_process(COMMAND ${UPDATE_MIME_DATABASE} "${data}/mime")
endif()
find_program(UPDATE_DESKTOP_DATABASE update-desktop-database)
if(UPDATE_DESKTOP_DATABASE)
    message(STATUS "Updating: ${data}/applications")
    execute_process(COMMAND ${UPDATE_DESKTOP_DATABASE} -q "${data}/applications")
endif()
