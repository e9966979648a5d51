# Builds the installer from stand-ins (see README.md). Run as `cmake -P` with
# SOURCE_DIR (this folder), WORK_DIR (emptied first), VERSION (three numbers),
# VERSION_NUMBERS (four, comma-separated) and RELEASE (the version as shown).

find_program(MAKENSIS makensis)
find_program(WINDRES x86_64-w64-mingw32-windres)
if(NOT MAKENSIS OR NOT WINDRES)
    message(FATAL_ERROR "The installer build needs makensis (Debian package nsis) and x86_64-w64-mingw32-windres "
                        "(binutils-mingw-w64-x86-64): run scripts/setup")
endif()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${output}\nfailed: ${ARGN}")
    endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(stage "${WORK_DIR}/stage")
file(MAKE_DIRECTORY "${WORK_DIR}")

# The client's manifest, icon and version resource, as a Windows build links them.
run(${WINDRES} -DTALVIK_VERSION_NUMBERS=${VERSION_NUMBERS} -DTALVIK_VERSION=${RELEASE}
    -I "${SOURCE_DIR}" -i "${SOURCE_DIR}/talvik.rc" -o "${WORK_DIR}/talvik_resources.o")

# What a Windows build places in the installation folder, as named stand-ins.
foreach(file talvik.exe talvik-cli.exe Qt6Core.dll platforms/qwindows.dll translations/qt_ru.qm)
    file(WRITE "${stage}/${file}" "stand-in for ${file} of a Windows build\n")
endforeach()

set(installer "${WORK_DIR}/Talvik-Setup.exe")
run(${MAKENSIS} -V2 -DVERSION=${VERSION} -DSTAGE=${stage} -DOUTFILE=${installer} "${SOURCE_DIR}/talvik.nsi")

# A Windows program: the executable's "MZ" signature.
file(READ "${installer}" signature LIMIT 2 HEX)
if(NOT signature STREQUAL "4d5a")
    message(FATAL_ERROR "${installer} is not a Windows executable")
endif()
message(STATUS "built ${installer}")
