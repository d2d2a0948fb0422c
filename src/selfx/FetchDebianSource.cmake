# Fetches Debian's source package PACKAGE into WORK_DIR and unpacks it, with Debian's patches,
# into SOURCE_DIR: cmake -D PACKAGE=... -D SOURCE_DIR=... -D WORK_DIR=... -P FetchDebianSource.cmake
# apt checks the downloaded files against the signed package index; dpkg-source checks the
# unpacked ones against the .dsc.
file(GLOB earlier ${WORK_DIR}/${PACKAGE}_*)
file(REMOVE_RECURSE ${earlier} ${SOURCE_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND apt-get source --download-only -q ${PACKAGE}
    WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE failed)
file(GLOB dsc ${WORK_DIR}/${PACKAGE}_*.dsc)
if(failed OR NOT dsc)
    message(FATAL_ERROR "cannot fetch Debian's source package of ${PACKAGE}; scripts/setup adds "
        "the deb-src entry this needs")
endif()
execute_process(COMMAND dpkg-source -x ${dsc} ${SOURCE_DIR}
    WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot unpack ${dsc}")
endif()
