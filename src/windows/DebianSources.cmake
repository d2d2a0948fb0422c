# How the Windows build builds Debian's source packages as external projects: the C compiler
# that goes with this build's C++ compiler (x86_64-w64-mingw32-g++-posix: ...-gcc-posix), the
# fetch step, and the license texts that go with what is built. Used by Libraries.cmake (the
# libraries Sorvane.exe links) and CMakeLists.txt beside it (the programs beside Sorvane.exe).
include_guard(DIRECTORY)

string(REGEX REPLACE "g\\+\\+([^/]*)$" "gcc\\1" mingw_gcc "${CMAKE_CXX_COMPILER}")
string(REGEX REPLACE "-g\\+\\+.*$" "" mingw_host "${CMAKE_CXX_COMPILER}")
get_filename_component(mingw_host "${mingw_host}" NAME)

include(ExternalProject)
set(fetch_source -D SOURCE_DIR=<SOURCE_DIR> -D WORK_DIR=<DOWNLOAD_DIR>
    -P ${PROJECT_SOURCE_DIR}/src/selfx/FetchDebianSource.cmake)

# A project's license texts go with it into the folder, in licenses/FOLDER/: the named files of
# its source, and Debian's copyright file, which says which of its parts is under which.
function(add_license_texts project folder)
    list(TRANSFORM ARGN PREPEND <SOURCE_DIR>/)
    ExternalProject_Add_Step(${project} license_texts
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/licenses/${folder}
        COMMAND ${CMAKE_COMMAND} -E copy ${ARGN} <SOURCE_DIR>/debian/copyright
            ${CMAKE_BINARY_DIR}/licenses/${folder}
        DEPENDEES patch
        DEPENDERS install)
endfunction()
