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

# The package's version: the program's, then the Debian revision of its packaging.
set(TESSARN_DEB_REVISION 1)
set(TESSARN_DEB_VERSION ${PROJECT_VERSION}-${TESSARN_DEB_REVISION})

# Man pages and the changelog go out compressed, as Debian keeps them;
# -n leaves the name and time out, so a rebuild gives the same bytes.
set(TESSARN_DIST_BUILD_DIR ${CMAKE_BINARY_DIR}/dist)
configure_file(${TESSARN_DIST_DIR}/changelog.Debian.in ${TESSARN_DIST_BUILD_DIR}/changelog.Debian @ONLY)
set(tessarn_gzipped)
foreach(source IN ITEMS ${TESSARN_DIST_DIR}/tessarn.6 ${TESSARN_DIST_DIR}/tessarn-launch.6
                        ${TESSARN_DIST_DIR}/tessarn-map.1 ${TESSARN_DIST_BUILD_DIR}/changelog.Debian)
  get_filename_component(name ${source} NAME)
  set(gzipped ${TESSARN_DIST_BUILD_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${gzipped} COMMAND gzip -9 -n -c ${source} > ${gzipped} DEPENDS ${source})
  list(APPEND tessarn_gzipped ${gzipped})
endforeach()
add_custom_target(dist_gzipped ALL DEPENDS ${tessarn_gzipped})

install(FILES ${TESSARN_DIST_BUILD_DIR}/tessarn.6.gz ${TESSARN_DIST_BUILD_DIR}/tessarn-launch.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TESSARN_DIST_BUILD_DIR}/tessarn-map.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TESSARN_DIST_DIR}/copyright ${TESSARN_DIST_BUILD_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The map file as a file type; the desktop entry names it, and the package
# system's trigger (or update-mime-database) adds it to the database.
install(FILES ${TESSARN_DIST_DIR}/tessarn-map.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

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
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TESSARN_DEB_REVISION})
set(CPACK_PACKAGE_CONTACT "TESSARN-16BIT developers <dev@tessarn.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen tile map editor for 100 x 100 level maps")
# The extended description, in lines short enough for a terminal.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"TESSARN-16BIT edits one level map of 100 x 100 cells, each holding a 16-bit
tile number, full screen at 640 x 480 in 16-bit colour, with the mouse and
the keyboard: paint, pick, fill, copy and paste blocks, undo and redo, two
zoom levels, a radar of the whole map and a tool panel. The companion tool
tessarn-map checks, draws and converts the map files, to and from CSV and
Tiled, and makes the editor's tile datafile from a tileset image.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The desktop entry's category is Development: a tool for making games, not a game.
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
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
