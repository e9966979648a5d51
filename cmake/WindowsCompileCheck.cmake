# The Windows compile check as a CTest test (label "windows"): see
# windows_compile_check.cmake. `sources` are the Windows-only files that live
# outside src/platform/windows; that folder is compiled whole. `host_headers`
# are folders of the host's /usr/include that a library keeps its headers in
# (included as <folder/header.h>): they are offered alone, through links.
function(talvik_add_windows_compile_check)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "SOURCES;INCLUDE_DIRS;TARGETS;HOST_HEADERS")
    set(system_dirs "")
    foreach(target IN LISTS arg_TARGETS)
        get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
        list(APPEND system_dirs ${dirs})
    endforeach()
    # The host's own headers (glibc's) must never reach the cross compiler,
    # which has Windows headers of its own.
    list(REMOVE_ITEM system_dirs /usr/include /usr/include/)
    set(host_headers_dir "${CMAKE_CURRENT_BINARY_DIR}/windows_check_headers")
    foreach(folder IN LISTS arg_HOST_HEADERS)
        file(MAKE_DIRECTORY "${host_headers_dir}")
        file(CREATE_LINK "/usr/include/${folder}" "${host_headers_dir}/${folder}" SYMBOLIC)
        list(APPEND system_dirs "${host_headers_dir}")
    endforeach()
    list(REMOVE_DUPLICATES system_dirs)
    list(TRANSFORM arg_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
    # The lists travel as one argument each; "|" stands for CMake's ";".
    list(JOIN arg_SOURCES "|" sources)
    list(JOIN arg_INCLUDE_DIRS "|" include_dirs)
    list(JOIN system_dirs "|" system_dirs)
    add_test(NAME windows_compile_check
             COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSOURCES=${sources}
                     -DINCLUDE_DIRS=${include_dirs} -DSYSTEM_DIRS=${system_dirs}
                     -P ${PROJECT_SOURCE_DIR}/cmake/windows_compile_check.cmake)
    set_tests_properties(windows_compile_check PROPERTIES LABELS windows)
endfunction()
