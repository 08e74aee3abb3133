# Fails when a source includes a layer that is not below its own, or when a
# file of a layer that must stay free of widgets includes a QtGui or QtWidgets
# header. Every file under src/ shares one include root, so the compiler alone
# would accept such an include as long as the library happens to be linked
# somewhere; this check makes the layer graph of DESIGN.md a test.
#
#   cmake -DZIRPA_ROOT=<source folder> -DQT_HEADER_ROOT=<Qt's include folder>
#         -P CheckLayering.cmake

cmake_minimum_required(VERSION 3.24)

if(NOT IS_DIRECTORY "${ZIRPA_ROOT}/src" OR NOT IS_DIRECTORY "${QT_HEADER_ROOT}/QtGui")
    message(FATAL_ERROR "Usage: cmake -DZIRPA_ROOT=... -DQT_HEADER_ROOT=... -P CheckLayering.cmake")
endif()

# What each layer may include: itself and the layers below it. dialogs uses the
# alert sound and the update check of integration, and links it for that.
set(below_common common)
set(below_common/ui common common/ui)
set(below_storage common storage)
set(below_model common storage model)
set(below_views common common/ui storage model views)
set(below_dialogs common common/ui storage model integration dialogs)
set(below_print common common/ui storage model print)
set(below_integration common common/ui storage model integration)
set(below_app common common/ui storage model views dialogs print integration app)
# The tests' helpers build diaries and answer boxes; they sit beside the layers
# they serve, and what a test reaches through them is checked below.
set(below_support common common/ui storage support)
set(layers common common/ui storage model views dialogs print integration app support)
# Layers that never link QtGui or QtWidgets.
set(gui_free common storage model)

# Known wrong-way includes, each with the reason it is still accepted. An entry
# names the file and the layer it may include besides its own.
set(accepted)

# Every header of Qt's widget and GUI modules, both <QColor> and <qcolor.h>
# spellings, read from the installed headers so no class is missed. Names a
# QtCore header also has are left out.
set(gui_modules QtGui QtWidgets QtPrintSupport QtMultimedia QtMultimediaWidgets
                QtOpenGL QtOpenGLWidgets)
file(GLOB core_headers RELATIVE "${QT_HEADER_ROOT}/QtCore" "${QT_HEADER_ROOT}/QtCore/*")
set(gui_headers)
foreach(module ${gui_modules})
    if(IS_DIRECTORY "${QT_HEADER_ROOT}/${module}")
        file(GLOB names RELATIVE "${QT_HEADER_ROOT}/${module}" "${QT_HEADER_ROOT}/${module}/*")
        list(APPEND gui_headers ${names})
    endif()
endforeach()
list(REMOVE_ITEM gui_headers ${core_headers})
list(REMOVE_DUPLICATES gui_headers)
list(LENGTH gui_headers gui_header_count)
if(gui_header_count LESS 300)
    message(FATAL_ERROR "Only ${gui_header_count} QtGui/QtWidgets headers under ${QT_HEADER_ROOT}")
endif()
string(REPLACE ";" "|" gui_module_alternatives "${gui_modules}")

# The layer an include names, empty when it names none ("tst_x.moc", <QString>).
function(included_layer include out)
    set(layer "")
    if(include MATCHES "^common/ui/")
        set(layer common/ui)
    elseif(include MATCHES "^([a-z]+)/")
        set(layer ${CMAKE_MATCH_1})
        if(NOT layer IN_LIST layers)
            set(layer "")
        endif()
    endif()
    set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The layer of a file under src/ or tests/, empty for files outside the layers.
function(layer_of path out)
    set(layer "")
    if(path MATCHES "^(src|tests)/(.*)$")
        included_layer("${CMAKE_MATCH_2}" layer)
    endif()
    set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The include lines of a file as "name|line" items.
function(includes_of path out)
    file(READ "${ZIRPA_ROOT}/${path}" text)
    string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*[<\"][^>\"\n]+[>\"]" lines "${text}")
    set(found)
    set(offset 0)
    foreach(line ${lines})
        string(REGEX REPLACE "^\n" "" line "${line}")
        string(REGEX REPLACE ".*[<\"]([^>\"]+)[>\"]$" "\\1" name "${line}")
        # The line number: count the newlines before this include.
        string(SUBSTRING "${text}" ${offset} -1 rest)
        string(FIND "${rest}" "${line}" at)
        math(EXPR at "${offset} + ${at}")
        string(SUBSTRING "${text}" 0 ${at} before)
        string(REGEX MATCHALL "\n" newlines "${before}")
        list(LENGTH newlines number)
        math(EXPR number "${number} + 1")
        string(LENGTH "${line}" length)
        math(EXPR offset "${at} + ${length}")
        list(APPEND found "${name}|${number}")
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${ZIRPA_ROOT}"
    "${ZIRPA_ROOT}/src/*.h" "${ZIRPA_ROOT}/src/*.cpp"
    "${ZIRPA_ROOT}/tests/*.h" "${ZIRPA_ROOT}/tests/*.cpp")
list(LENGTH files file_count)
if(file_count LESS 50)
    message(FATAL_ERROR "Only ${file_count} sources found under ${ZIRPA_ROOT}")
endif()

# What each test helper reaches: the layers it includes, through the helper
# headers it includes in turn, so a test cannot reach a layer through one.
foreach(pass 1 2)
    foreach(path ${files})
        if(NOT path MATCHES "^tests/support/(.+)$")
            continue()
        endif()
        set(name "support/${CMAKE_MATCH_1}")
        set(reach)
        includes_of("${path}" items)
        foreach(item ${items})
            string(REGEX REPLACE "\\|[0-9]+$" "" include "${item}")
            included_layer("${include}" layer)
            if(layer STREQUAL "support")
                list(APPEND reach ${reach_${include}})
            elseif(layer)
                list(APPEND reach ${layer})
            endif()
        endforeach()
        list(REMOVE_DUPLICATES reach)
        set(reach_${name} ${reach})
    endforeach()
endforeach()

set(violations)
foreach(path ${files})
    layer_of("${path}" own)
    if(NOT own)
        continue()
    endif()
    set(allowed ${below_${own}})
    foreach(entry ${accepted})
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 accepted_path)
        if(accepted_path STREQUAL path)
            list(GET entry 1 accepted_layer)
            list(APPEND allowed ${accepted_layer})
        endif()
    endforeach()
    if(path MATCHES "^tests/" AND NOT own STREQUAL "support")
        list(APPEND allowed support)
    endif()
    # A helper is held to the widget-free rule unless it reaches common/ui.
    set(must_be_gui_free FALSE)
    if(own IN_LIST gui_free)
        set(must_be_gui_free TRUE)
    elseif(own STREQUAL "support")
        string(REGEX REPLACE "^tests/" "" helper "${path}")
        if(NOT "common/ui" IN_LIST reach_${helper})
            set(must_be_gui_free TRUE)
        endif()
    endif()

    includes_of("${path}" items)
    foreach(item ${items})
        string(REGEX MATCH "^(.*)\\|([0-9]+)$" _ "${item}")
        set(include "${CMAKE_MATCH_1}")
        set(where "${path}:${CMAKE_MATCH_2}")
        included_layer("${include}" layer)
        if(layer AND NOT layer IN_LIST allowed)
            list(APPEND violations "${where}: ${own} includes ${include} (layer ${layer})")
        elseif(layer STREQUAL "support" AND NOT own STREQUAL "support")
            foreach(reached ${reach_${include}})
                if(NOT reached IN_LIST allowed)
                    list(APPEND violations
                        "${where}: ${own} includes ${include}, which reaches layer ${reached}")
                endif()
            endforeach()
        endif()
        if(must_be_gui_free)
            string(REGEX REPLACE "^.*/" "" base "${include}")
            if(include MATCHES "^(${gui_module_alternatives})(/|$)"
               OR (include STREQUAL base AND base IN_LIST gui_headers))
                list(APPEND violations "${where}: ${own} includes the GUI header <${include}>")
            endif()
        endif()
    endforeach()
endforeach()

if(violations)
    foreach(violation ${violations})
        message(NOTICE "${violation}")
    endforeach()
    list(LENGTH violations count)
    message(FATAL_ERROR "${count} include(s) cross the layers the wrong way (see DESIGN.md)")
endif()
message(STATUS "Layering holds in ${file_count} files (${gui_header_count} GUI headers checked)")
