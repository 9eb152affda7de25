# package.cmake: the desktop install and its Debian package (cpack -G DEB in the build folder). The game
# and its resource tree go to lib/tintwise, side by side, since the game finds "res" next to its own
# executable; bin/tintwise links there. A .desktop entry and an icon make it show in the menus.
set(TW_ICON_PNG ${CMAKE_BINARY_DIR}/package/tintwise.png)
find_program(TW_RSVG_CONVERT_PKG rsvg-convert)
if(TW_RSVG_CONVERT_PKG)
  add_custom_command(OUTPUT ${TW_ICON_PNG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
    COMMAND ${TW_RSVG_CONVERT_PKG} ${CMAKE_SOURCE_DIR}/art/app/tintwise.svg -o ${TW_ICON_PNG}
    DEPENDS ${CMAKE_SOURCE_DIR}/art/app/tintwise.svg VERBATIM)
  add_custom_target(tw_icon ALL DEPENDS ${TW_ICON_PNG})
  install(FILES ${TW_ICON_PNG} DESTINATION share/icons/hicolor/256x256/apps)
endif()

install(TARGETS tintwise RUNTIME DESTINATION lib/tintwise)
install(DIRECTORY ${TW_RES_DIR}/ DESTINATION lib/tintwise/res)
install(FILES ${CMAKE_SOURCE_DIR}/pipeline/package/tintwise.desktop DESTINATION share/applications)
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(CREATE_LINK ../lib/tintwise/tintwise \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/tintwise\" SYMBOLIC)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintwise)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Tintwise Team <team@tintwise.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "painting and counting game for young children")
set(CPACK_PACKAGE_DESCRIPTION "Paint-by-numbers pictures whose paint pots carry the answers of the examples\n written on the picture, math practice with draggable apples and fraction slates, and a fact-family game.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The shared libraries the game links are found by dpkg-shlibdeps; libstb is Debian's too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
