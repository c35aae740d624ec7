# The Debian package (`make package`): the game under /usr/games, its generated pictures
# and sounds under /usr/share/games/touchline (where the binary looks, relative to
# itself; App/Touchline is the window's icon), a desktop entry and the game's icon.
install(TARGETS touchline RUNTIME DESTINATION games)
# Each picture once, in the game's own form; the PNGs the art tools write for people stay
# in the build (but the one the desktop shows as the game's icon).
install(DIRECTORY ${TOUCHLINE_ASSET_DIR}/ DESTINATION share/games/touchline
  PATTERN ".*.stamp" EXCLUDE
  PATTERN "*.png" EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/touchline.desktop DESTINATION share/applications)
install(FILES ${TOUCHLINE_PNG_DIR}/App/Touchline.png
  DESTINATION share/icons/hicolor/256x256/apps RENAME touchline.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME touchline)
set(CPACK_PACKAGE_VENDOR "Touchline")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual football game: player cards, training and tap-duel matches")
set(CPACK_PACKAGE_DESCRIPTION "Build a squad of player cards, place them on the pitch, train them in 3D drills\nwhile you hold the screen, and take the team into matches against ever stronger\nopponents. Plays in a portrait, phone-shaped window with the mouse as the finger.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The pictures are packed already; xz still halves the sounds.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Touchline developers <touchline@localhost>")
# The libraries come from the binary itself; the text font and the software OpenGL
# driver are read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
include(CPack)
