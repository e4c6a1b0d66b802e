# Install rules and the Debian package. An install puts the game in bin/ and everything it reads in
# share/games/jellyword/ (scenes and templates with the synthesized sounds beside them), plus a
# desktop entry and its icon where desktops look: share/applications and share/icons/hicolor. The
# game finds its share folder from its own location, so the tree works from any folder and at any
# prefix. The games/ level is Debian's place for game data, and it keeps a per-user install
# (PREFIX=~/.local) clear of the player's data folder, ~/.local/share/jellyword.
#
#   cmake --install build/release --prefix /tmp/x      (make install PREFIX=/tmp/x)
#   cmake --build --preset release --target package    (make package: build/release/jellyword_*.deb)
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
include(GNUInstallDirs)

set(JW_INSTALL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/games/jellyword)
# The relative way from bin/ to the share folder, compiled into the game; the prefix is left out,
# so it holds whatever prefix the tree is installed at.
file(RELATIVE_PATH jw_share_from_bin /${CMAKE_INSTALL_BINDIR} /${JW_INSTALL_SHARE_DIR})
target_compile_definitions(jw_core PRIVATE JW_INSTALLED_SHARE_FROM_BIN="${jw_share_from_bin}")

install(TARGETS jellyword RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${JW_INSTALL_SHARE_DIR}
  PATTERN README.md EXCLUDE)
install(DIRECTORY ${JW_GENERATED_DIR}/sounds DESTINATION ${JW_INSTALL_SHARE_DIR} FILES_MATCHING PATTERN "*.wav")
install(DIRECTORY ${JW_GENERATED_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The desktop entry names the game by its full path, known only once the prefix is: written at install
# time, into a scratch file of its own per destination so that installs running side by side (a
# prefix and the package's staging tree) never pick up each other's entry.
set(jw_desktop_template ${CMAKE_CURRENT_LIST_DIR}/jellyword.desktop.in)
install(CODE "
  set(JW_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/jellyword\")
  string(MD5 jw_destination \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(jw_desktop_file \"${PROJECT_BINARY_DIR}/install/\${jw_destination}/jellyword.desktop\")
  configure_file(\"${jw_desktop_template}\" \"\${jw_desktop_file}\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE FILES \"\${jw_desktop_file}\")
")

# The Debian package: the same tree under /usr, stripped, with the libraries' packages found by
# dpkg-shlibdeps. What the game opens by name rather than links is listed by hand: the font, and the
# GL and EGL libraries that SDL and libepoxy load at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jellyword)
set(CPACK_PACKAGE_VENDOR "Jellyword")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D physics word puzzle with soft jelly letters")
set(CPACK_PACKAGE_DESCRIPTION "Throw soft, wobbling jelly letters into an arena; two touching letters of one grade
merge into the next, and a merged letter opens its cells in the goal word. Four throwing
mechanics: drag-and-drop, slingshot, rotating launcher and tap-to-throw.")
# Staged through DESTDIR so the install prefix is /usr itself, which the desktop entry names; the
# prefix a DESTDIR staging installs at is CPACK_INSTALL_PREFIX, not the configured one.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(JW_PACKAGE_MAINTAINER "Jellyword developers <jellyword@example.invalid>" CACHE STRING "Maintainer named in the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${JW_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
