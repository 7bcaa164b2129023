# Installing the editor like any desktop program, and its Debian package:
#   cmake --install build --prefix P     or     cd build && cpack -G DEB
# The editor reads everything from its current folder, so the launcher
# starts it in the user's maps folder with the default datafiles beside it.
include(GNUInstallDirs)

set(TESSARN_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)

install(TARGETS tessarn tessarn-map RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${TESSARN_DIST_DIR}/tessarn-launch DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TESSARN_DATA_DIR}/tile.dat ${TESSARN_DATA_DIR}/tesar.dat
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tessarn)
install(FILES ${TESSARN_DIST_DIR}/tessarn.6 ${TESSARN_DIST_DIR}/tessarn-launch.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TESSARN_DIST_DIR}/tessarn-map.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The icon's size is named once, in the art's layout, which the art tool draws it by.
file(STRINGS ${PROJECT_SOURCE_DIR}/view/art_layout.h icon_line REGEX "constexpr int ICON_PX = [0-9]+")
string(REGEX MATCH "ICON_PX = ([0-9]+)" icon_px "${icon_line}")
set(TESSARN_ICON_PX ${CMAKE_MATCH_1})
install(FILES ${TESSARN_DATA_DIR}/tessarn.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${TESSARN_ICON_PX}x${TESSARN_ICON_PX}/apps)

# The desktop entry names the launcher by its installed path, which is known
# only when installing: --prefix and the package's /usr are chosen then.
install(CODE "
  set(launcher \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tessarn-launch\")
  file(READ \"${TESSARN_DIST_DIR}/tessarn.desktop.in\" entry)
  string(REPLACE \"@LAUNCHER@\" \"\${launcher}\" entry \"\${entry}\")
  string(MD5 for_prefix \"\${launcher}\")
  set(made \"${CMAKE_BINARY_DIR}/desktop-entry/\${for_prefix}/tessarn.desktop\")
  file(WRITE \"\${made}\" \"\${entry}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
       TYPE FILE FILES \"\${made}\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "TESSARN-16BIT developers <dev@tessarn.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen tile map editor for 100 x 100 level maps")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)  # the debugging information stays in the build folder
# dpkg-shlibdeps (dpkg-dev) reads the libraries the programs link; without
# it the package names them itself.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "liballegro4.4 (>= 2:4.4.3), libpng16-16 (>= 1.6.2), libtinyxml2-9, libstdc++6 (>= 12), libc6 (>= 2.34)")
endif()
include(CPack)
