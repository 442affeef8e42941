# SPDX-License-Identifier: GPL-3.0-or-later
# The layer guard. Each library below the windows sees only its own folder and the folders
# below it: its include root is a folder in the build tree holding links to just those
# folders, never the whole source tree. The libraries that must not use widgets also find a
# stand-in for Qt's qtwidgetsglobal.h ahead of Qt's include folders, so that any Qt Widgets
# header included there fails to compile.

# tessaroo_layer(<target> [NO_WIDGETS] FOLDERS <folder>...)
function(tessaroo_layer target)
    cmake_parse_arguments(LAYER "NO_WIDGETS" "" "FOLDERS" ${ARGN})
    set(root ${CMAKE_BINARY_DIR}/layer-roots/${target})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    foreach(folder ${LAYER_FOLDERS})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
    add_dependencies(${target} include_check)
    if(LAYER_NO_WIDGETS)
        tessaroo_no_widgets(${target})
    endif()
endfunction()

# Puts the widget stand-in ahead of Qt's include folders for one target.
function(tessaroo_no_widgets target)
    target_include_directories(${target} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/no-widgets)
endfunction()

# tessaroo_include_check(<name> <file>...)
# A target that fails the build when one of the files includes through "../" (see
# check-includes.cmake); the files are checked again whenever one changes.
function(tessaroo_include_check name)
    set(list ${CMAKE_BINARY_DIR}/include-checks/${name}.txt)
    set(stamp ${CMAKE_BINARY_DIR}/include-checks/${name}.stamp)
    list(JOIN ARGN "\n" text)
    file(CONFIGURE OUTPUT ${list} CONTENT "${text}\n")
    add_custom_command(OUTPUT ${stamp}
                       COMMAND ${CMAKE_COMMAND} -DLIST=${list} -DSTAMP=${stamp}
                               -P ${CMAKE_SOURCE_DIR}/cmake/check-includes.cmake
                       DEPENDS ${ARGN} ${list} ${CMAKE_SOURCE_DIR}/cmake/check-includes.cmake
                       COMMENT "Checking the includes of ${name}" VERBATIM)
    add_custom_target(${name} DEPENDS ${stamp})
endfunction()
