# Install layout and the Debian package. `cmake --install` puts the program in bin and what it
# reads at run time in share/truckgame (settings, fonts), where the program finds it from its own
# location; a desktop entry and the icon go where desktops look for them.
include(GNUInstallDirs)

set(TG_DATA_DIR ${CMAKE_INSTALL_DATADIR}/truckgame)
# The program looks for its data relative to its own binary, so it moves with the prefix.
file(RELATIVE_PATH tg_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/truckgame)
target_compile_definitions(tg_engine PRIVATE TG_DATA_FROM_BIN="${tg_data_from_bin}")

install(TARGETS truckgame RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/config/game.toml DESTINATION ${TG_DATA_DIR}/config)

# The interface font travels with the game (DejaVu's licence allows it), so text looks the same
# without the system's copy.
set(tg_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(EXISTS ${tg_font})
  install(FILES ${tg_font} DESTINATION ${TG_DATA_DIR}/fonts)
  install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION ${TG_DATA_DIR}/fonts
          RENAME DejaVu-LICENSE OPTIONAL)
else()
  message(WARNING "${tg_font} not found (fonts-dejavu-core): the installed game uses the system's fonts")
endif()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/truckgame.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/truckgame.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/truckgame.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME truckgame)
set(CPACK_PACKAGE_VENDOR "Cargo Truck developers")
set(CPACK_PACKAGE_CONTACT "Cargo Truck developers <maintainers@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cargo truck driving game")
set(CPACK_PACKAGE_DESCRIPTION
    "Drive a loaded truck across open terrain to the finish zone before the countdown ends, without losing the cargo. Fifteen levels, nine trucks, and a built-in ads simulator with test ads.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Links open in the browser through xdg-open; without it they are an error line, not a crash.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
