# Installing the editor like any desktop program, and its Debian package:
#   cmake --install build --prefix P     or     cd build && cpack -G DEB
# The editor takes its own art (and, for a level with no tiles of its own,
# the default tiles) from share/tessarn; the launcher starts it in the
# user's maps folder with the default tile.dat put there on first use.
include(GNUInstallDirs)

set(TESSARN_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)

install(TARGETS tessarn tessarn-map RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${TESSARN_DIST_DIR}/tessarn-launch DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TESSARN_DATA_DIR}/tile.dat ${TESSARN_DATA_DIR}/tesar.dat
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tessarn)
# The Tiled extension, which tessarn-map tiled-extension finds here and
# copies into a user's Tiled.
install(FILES ${TESSARN_DATA_DIR}/tiled/tessarn-level.js DESTINATION ${CMAKE_INSTALL_DATADIR}/tessarn/tiled)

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

# The software centres' name of the editor, named once in its metainfo; the
# desktop entry is installed under it, as the metainfo's launchable says.
file(STRINGS ${TESSARN_DIST_DIR}/tessarn.metainfo.xml id_line REGEX "<id>[^<]+</id>")
string(REGEX MATCH "<id>([^<]+)</id>" app_id "${id_line}")
set(TESSARN_APP_ID ${CMAKE_MATCH_1})
install(FILES ${TESSARN_DIST_DIR}/tessarn.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME ${TESSARN_APP_ID}.metainfo.xml)

# Shell completion in bash-completion's folder, taken relative to its own
# prefix so that it follows ours: /usr for the package, and ~/.local (whose
# share/ bash-completion searches too) for an installation of one's own.
pkg_get_variable(completions_dir bash-completion completionsdir)
pkg_get_variable(completions_prefix bash-completion prefix)
set(TESSARN_COMPLETIONS_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(completions_dir AND completions_prefix AND completions_dir MATCHES "^${completions_prefix}/(.+)$")
  set(TESSARN_COMPLETIONS_DIR ${CMAKE_MATCH_1})
endif()
# bash-completion loads a program's completion by the program's name: one
# file, and a link to it for each of the other two programs.
set(completion_links ${TESSARN_DIST_BUILD_DIR}/completions)
file(MAKE_DIRECTORY ${completion_links})
foreach(program IN ITEMS tessarn-launch tessarn-map)
  file(CREATE_LINK tessarn ${completion_links}/${program} SYMBOLIC)
  install(FILES ${completion_links}/${program} DESTINATION ${TESSARN_COMPLETIONS_DIR})
endforeach()
install(FILES ${TESSARN_DIST_DIR}/tessarn-completion.bash DESTINATION ${TESSARN_COMPLETIONS_DIR} RENAME tessarn)

# The desktop entry names the launcher by its installed path, which is known
# only when installing: --prefix and the package's /usr are chosen then.
install(CODE "
  set(launcher \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tessarn-launch\")
  file(READ \"${TESSARN_DIST_DIR}/tessarn.desktop.in\" entry)
  string(REPLACE \"@LAUNCHER@\" \"\${launcher}\" entry \"\${entry}\")
  string(MD5 for_prefix \"\${launcher}\")
  set(made \"${CMAKE_BINARY_DIR}/desktop-entry/\${for_prefix}/${TESSARN_APP_ID}.desktop\")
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
