# The Debian package, built by scripts/package with CPack's DEB generator. Included from the
# top level, where CPack looks for its settings.

# What a Debian package carries besides the program: the copyright, the changelog compressed as
# the policy asks, and lintian's overrides.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/sorvane)
add_custom_command(OUTPUT changelog.gz
    COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog > changelog.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${doc_dir})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME sorvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VENDOR "The Sorvane developers")
set(CPACK_PACKAGE_CONTACT
    "The Sorvane developers <maintainers@users.noreply.c-seed-309cc281.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch front end for the WavPack audio compression tools")
set(CPACK_PACKAGE_DESCRIPTION [[
Sorvane collects audio files in one list and runs the WavPack command-line
tools on all of them: lossless or hybrid compression of every format wavpack
reads (WAV, AIFF, Core Audio, Wave64 and DSD as DSF or DSDIFF) and of FLAC
files, decoded with flac and proven the same audio by their MD5 sums, or
unpacking and verifying WavPack files, each given back in the format it came
from or written as FLAC.
Several files can run at once. Each file's progress and outcome show in the
list, its log keeps the commands that ran and what the tools printed, and a
running batch can be broken off. Files that are there already are replaced,
skipped or kept beside the new ones, as chosen.

A compressed file can also be made into a self-extracting executable that
writes the source file back when run. Files come in through an open dialog,
by dragging them from the file manager, or on the command line. The user
interface speaks English or Japanese, following the desktop's language. The
same program is also built for Windows.

The same batch runs without a window, from scripts, servers and scheduled
jobs, with sorvane-batch: it takes its options from the window's settings and
its command line, prints a line for each file and ends with a status a script
can test.]])

set(CPACK_DEBIAN_PACKAGE_NAME sorvane)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries; the codec tools run as programs, which no library
# reveals, and the labels are Japanese text that needs a font with its glyphs. Qt's own texts
# (dialogs, buttons) are Japanese with Qt's translations, English without them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "wavpack, flac")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-motoya-l-cedar, qt6-translations-l10n")

set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Whatever the umask of the one who builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
