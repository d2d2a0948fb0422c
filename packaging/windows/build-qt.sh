#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows from Debian's own qt6-base source package, with Debian's
# mingw-w64 and Debian's Qt 6 host tools (moc, uic, rcc, lrelease of the same version), and packs
# the installed tree, relocatable: build-qt.sh WORK_DIR OUT.tar.xz
# What Sorvane needs: Core, Gui, Widgets, Test, the platform plugins qwindows (the program) and
# qoffscreen (its tests), the Windows styles. About an hour on 2 cores. scripts/windows runs it
# when no built tree is at hand; the packages it needs are installed by then.
set -euo pipefail
work=$(mkdir -p "${1:?work folder}" && cd "$1" && pwd)
out=$(mkdir -p "$(dirname "${2:?output archive}")" && cd "$(dirname "$2")" && pwd)/$(basename "$2")
here=$(cd "$(dirname "$0")" && pwd)
jobs=${SORVANE_JOBS:-2}

cd "$work"
if [ ! -d qtsrc ]; then
  apt-get source --download-only -q qt6-base >/dev/null
  dpkg-source -x qt6-base_*.dsc qtsrc >/dev/null
fi
version=$(dpkg-parsechangelog -l qtsrc/debian/changelog -S Version | sed 's/+.*//')
name=qt-$version-mingw-w64
prefix=$work/$name

# Off: what Sorvane does not use. Debian's source drops the tablet library (wintab) the Windows
# plugin would use, hence no tablet events. direct2d stays on: the Windows plugin builds its
# DirectWrite font database only with it.
off=()
for feature in sql network dbus xml concurrent printsupport opengl vulkan icu zstd jpeg gif \
               tabletevent androiddeployqt pkg_config; do
  off+=("-DFEATURE_$feature=OFF")
done
# Qt's own copies of these, since Debian has no Windows builds of them.
bundled=()
for library in zlib pcre2 png harfbuzz freetype doubleconversion; do
  bundled+=("-DFEATURE_system_$library=OFF")
done
# No path of this machine in the binaries, so that the tree works wherever it is unpacked.
map="-ffile-prefix-map=$work=/usr/src/q"
cmake -S qtsrc -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DCMAKE_C_FLAGS="$map" -DCMAKE_CXX_FLAGS="$map" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DINPUT_opengl=no "${off[@]}" "${bundled[@]}"
cmake --build build -j "$jobs"
rm -rf "$prefix"
cmake --install build

# Relocatable: the toolchain file travels with the tree and is found relative to it, and the
# text files name no path of the work folder (the binaries do not, by the prefix map above).
cp "$here/mingw-w64-x86_64.cmake" "$prefix/"
sed -i 's|^set(__qt_initially_configured_toolchain_file ".*")|set(__qt_initially_configured_toolchain_file "${CMAKE_CURRENT_LIST_DIR}/../../../mingw-w64-x86_64.cmake")|' \
  "$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
grep -rlI --null "$work" "$prefix" | xargs -0 -r sed -i "s|$work|/usr/src/q|g"
tar -C "$work" -cJf "$out.part" "$name"
mv "$out.part" "$out"
