# The tag library and the text-encoding detector for the Windows build, as Sorvane::TagLib and
# Sorvane::Uchardet: cross-built from Debian's source packages taglib and uchardet, static, and
# linked into our sorvane_tags.dll, so that the folder needs no DLL of theirs.
include(${CMAKE_CURRENT_LIST_DIR}/DebianSources.cmake)

set(libraries ${CMAKE_BINARY_DIR}/libraries)
# An imported target's include folders must exist when the build is generated, before the
# library is built. Both the folder and its parent are given, as on Linux, where the headers are
# included as <taglib/tag.h> and <tag.h> alike.
file(MAKE_DIRECTORY ${libraries}/include/taglib ${libraries}/include/uchardet)

# TagLib without zlib: it only inflates compressed ID3v2 frames, which writers hardly make.
# Debian's TagLib takes its UTF-8 code from Debian's header-only utfcpp, as Debian builds it; the
# cross compiler does not look in /usr/include by itself.
find_path(utfcpp_include utf8/checked.h PATHS /usr/include/utf8cpp NO_CMAKE_FIND_ROOT_PATH
    NO_DEFAULT_PATH REQUIRED)
ExternalProject_Add(taglib_library
    PREFIX ${CMAKE_BINARY_DIR}/taglib
    DOWNLOAD_DIR ${CMAKE_BINARY_DIR}/taglib/download
    DOWNLOAD_COMMAND ${CMAKE_COMMAND} -D PACKAGE=taglib ${fetch_source}
    CMAKE_ARGS -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER=${mingw_gcc}
        -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX=${libraries} -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF
        -DWITH_ZLIB=OFF -DBUILD_TESTING=OFF -DBUILD_EXAMPLES=OFF -DBUILD_BINDINGS=OFF
        "-DCMAKE_CXX_FLAGS=-isystem ${utfcpp_include}"
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target tag -j 2
    BUILD_BYPRODUCTS ${libraries}/lib/libtag.a
    LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON
)
add_license_texts(taglib_library TagLib COPYING.LGPL COPYING.MPL)
add_library(Sorvane::TagLib STATIC IMPORTED GLOBAL)
set_target_properties(Sorvane::TagLib PROPERTIES
    IMPORTED_LOCATION ${libraries}/lib/libtag.a
    INTERFACE_INCLUDE_DIRECTORIES "${libraries}/include;${libraries}/include/taglib"
    INTERFACE_COMPILE_DEFINITIONS TAGLIB_STATIC)
add_dependencies(Sorvane::TagLib taglib_library)

# uchardet's library alone: not its command-line tool, tests or manual. Its project takes the
# processor's name for its SSE2 choice, which a build for another system does not know by itself.
ExternalProject_Add(uchardet_library
    PREFIX ${CMAKE_BINARY_DIR}/uchardet
    DOWNLOAD_DIR ${CMAKE_BINARY_DIR}/uchardet/download
    DOWNLOAD_COMMAND ${CMAKE_COMMAND} -D PACKAGE=uchardet ${fetch_source}
    CMAKE_ARGS -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64
        -DCMAKE_C_COMPILER=${mingw_gcc} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_BINARY=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target libuchardet -j 2
    INSTALL_COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/src/libuchardet.a ${libraries}/lib/
        COMMAND ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/src/uchardet.h ${libraries}/include/uchardet/
    BUILD_BYPRODUCTS ${libraries}/lib/libuchardet.a
    LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON
)
add_license_texts(uchardet_library uchardet COPYING)
add_library(Sorvane::Uchardet STATIC IMPORTED GLOBAL)
set_target_properties(Sorvane::Uchardet PROPERTIES
    IMPORTED_LOCATION ${libraries}/lib/libuchardet.a
    INTERFACE_INCLUDE_DIRECTORIES "${libraries}/include;${libraries}/include/uchardet")
add_dependencies(Sorvane::Uchardet uchardet_library)
