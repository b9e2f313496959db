# Quarbel installed as Debian installs a screen saver, and packed into a .deb:
#
#   cmake --install build --prefix /usr                  (with DESTDIR=... to stage it)
#   cpack --config build/CPackConfig.cmake -G DEB
#
# The help engine looks for its file in the executable's ../share/quarbel/, so the program goes
# into bin/ and what it reads into share/.

set(QUARBEL_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(QUARBEL_PACKAGING_BUILD ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${QUARBEL_PACKAGING_BUILD})

# The Debian package's revision comes from the latest entry of its changelog, which must be for
# this version.
file(STRINGS ${QUARBEL_PACKAGING}/changelog latest_entry LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
if(NOT latest_entry MATCHES "^quarbel \\(${version_pattern}-([0-9]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: the latest entry is not for version "
                      "${PROJECT_VERSION}-REVISION: ${latest_entry}")
endif()
set(debian_revision ${CMAKE_MATCH_1})

# The manual page names the program's version.
configure_file(${QUARBEL_PACKAGING}/quarbel.6.in ${QUARBEL_PACKAGING_BUILD}/quarbel.6 @ONLY)

# Manual pages and changelogs compressed as Debian's are: fully, and with no time stamp, so that
# the same sources give the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(gzipped)
foreach(source ${QUARBEL_PACKAGING_BUILD}/quarbel.6 ${QUARBEL_PACKAGING}/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${QUARBEL_PACKAGING_BUILD}/${name}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND gzipped ${output})
endforeach()
add_custom_target(gzipped_docs ALL DEPENDS ${gzipped})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS quarbel RUNTIME DESTINATION bin COMPONENT quarbel)
install(FILES ${PROJECT_SOURCE_DIR}/resources/control.hlp
        DESTINATION share/quarbel COMPONENT quarbel)
install(FILES ${QUARBEL_PACKAGING_BUILD}/quarbel.6.gz DESTINATION share/man/man6 COMPONENT quarbel)
install(FILES ${QUARBEL_PACKAGING}/quarbel.xml
        DESTINATION share/xscreensaver/config COMPONENT quarbel)
install(FILES ${QUARBEL_PACKAGING}/quarbel.desktop
        DESTINATION share/applications COMPONENT quarbel)
# Other hosts of screen savers. MATE's screen saver lists the themes in
# share/applications/screensavers/ and runs only programs in its hack folders, xscreensaver's
# among them (where xscreensaver finds its hacks too): the program is there as a link. xsecurelock
# runs the saver module that XSECURELOCK_SAVER names from its own folder.
install(FILES ${QUARBEL_PACKAGING}/screensavers/quarbel.desktop
        DESTINATION share/applications/screensavers COMPONENT quarbel)
file(MAKE_DIRECTORY ${QUARBEL_PACKAGING_BUILD}/xscreensaver)
file(CREATE_LINK ../../bin/quarbel ${QUARBEL_PACKAGING_BUILD}/xscreensaver/quarbel SYMBOLIC)
install(FILES ${QUARBEL_PACKAGING_BUILD}/xscreensaver/quarbel
        DESTINATION libexec/xscreensaver COMPONENT quarbel)
install(PROGRAMS ${QUARBEL_PACKAGING}/saver_quarbel
        DESTINATION libexec/xsecurelock COMPONENT quarbel)
# What Debian wants of every package, which a plain install leaves out.
install(FILES ${QUARBEL_PACKAGING}/copyright
        DESTINATION share/doc/quarbel COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${QUARBEL_PACKAGING_BUILD}/changelog.gz
        DESTINATION share/doc/quarbel RENAME changelog.Debian.gz COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${QUARBEL_PACKAGING}/lintian-overrides
        DESTINATION share/lintian/overrides RENAME quarbel COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME quarbel)
set(CPACK_PACKAGE_VENDOR "The Quarbel developers")
set(CPACK_PACKAGE_CONTACT "Quarbel developers <quarbel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver of a man who pulls the picture back in")
# The lines of the package's long description, as apt shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A screen saver from the days of Windows 3.1: when it starts, the screen turns"
  "black; then the picture that was on the screen slides back in from the right,"
  "dragged along by a little man who walks backwards along the bottom of the"
  "screen, while a DOS prompt blinks in the top-left corner."
  ""
  "It runs as a screen saver of its own, which can ask for a password before it"
  "ends, or as the saver of a screen locker: a hack of xscreensaver, whose"
  "settings list it, a theme of MATE's screen saver, or a saver module of"
  "xsecurelock.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL quarbel debian)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${debian_revision})
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, mate-screensaver, xsecurelock")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
