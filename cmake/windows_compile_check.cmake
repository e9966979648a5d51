# Compiles every Windows-only source, and every source with a Windows-only
# branch (#ifdef Q_OS_WIN or _WIN32), with the MinGW-w64 cross compiler at
# syntax level: a typo, a wrong Windows API signature or a missing include in
# code that the Linux build never compiles fails here. Nothing is linked or
# run. Run as `cmake -P` with:
#   SOURCE_DIR    the project's root
#   SOURCES       |-separated Windows-only sources outside src/platform/windows
#   INCLUDE_DIRS  |-separated project and generated include folders
#   SYSTEM_DIRS   |-separated library include folders (their warnings are not ours)
#   COMPILER      optional: the cross compiler to use

foreach(list SOURCES INCLUDE_DIRS SYSTEM_DIRS)
    string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

if(NOT COMPILER)
    find_program(COMPILER x86_64-w64-mingw32-g++)
endif()
if(NOT COMPILER)
    message(FATAL_ERROR "The Windows compile check needs the MinGW-w64 cross compiler "
                        "(x86_64-w64-mingw32-g++, Debian package g++-mingw-w64-x86-64-posix): run scripts/setup")
endif()

file(GLOB platform_sources "${SOURCE_DIR}/src/platform/windows/*.cpp")
list(APPEND platform_sources ${SOURCES})
# Files built everywhere whose Windows branches only a Windows build sees.
file(GLOB_RECURSE all_sources "${SOURCE_DIR}/src/*.cpp")
foreach(source IN LISTS all_sources)
    file(STRINGS "${source}" windows_lines REGEX "^#[ \t]*(if|elif).*(Q_OS_WIN|_WIN32)")
    if(windows_lines)
        list(APPEND platform_sources "${source}")
    endif()
endforeach()
list(REMOVE_DUPLICATES platform_sources)
list(SORT platform_sources)
if(NOT platform_sources)
    message(FATAL_ERROR "No Windows sources found under ${SOURCE_DIR}/src/platform/windows")
endif()

# What a Qt build for Windows 10 defines for its users.
set(flags -std=c++20 -fsyntax-only -Wall -Wextra -Werror -D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00
    -DUNICODE -D_UNICODE -DWIN32)
foreach(dir IN LISTS INCLUDE_DIRS)
    list(APPEND flags "-I${dir}")
endforeach()
foreach(dir IN LISTS SYSTEM_DIRS)
    list(APPEND flags -isystem "${dir}")
endforeach()

set(failed "")
foreach(source IN LISTS platform_sources)
    execute_process(COMMAND "${COMPILER}" ${flags} "${source}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
    if(result EQUAL 0)
        message(STATUS "ok      ${name}")
    else()
        message("${output}")
        message(STATUS "FAILED  ${name}")
        list(APPEND failed "${name}")
    endif()
endforeach()

if(failed)
    list(JOIN failed ", " failed)
    message(FATAL_ERROR "Windows sources that do not compile: ${failed}")
endif()
