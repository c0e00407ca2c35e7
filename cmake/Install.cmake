# The installed program, laid out the FHS way, and its Debian package.

install(TARGETS vortana vortana-ecusim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The default home an installed program fills the user's home from.
install(DIRECTORY ${VORTANA_DEFAULT_HOME_DIR}/ DESTINATION ${VORTANA_INSTALL_HOME_DIR})
install(DIRECTORY ${VORTANA_ICON_THEME_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES dist/vortana.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/vortana.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Starting with the machine or the session. Nothing is enabled by installing: the README
# tells which one to switch on. The autostart entry stays out of the default home, which
# is copied into every user's home.
install(FILES dist/vortana.service DESTINATION lib/systemd/user)
install(FILES dist/vortana-kiosk@.service DESTINATION lib/systemd/system)
install(FILES dist/vortana-autostart.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/vortana-kiosk/autostart
        RENAME vortana.desktop)

set(CPACK_PACKAGE_NAME vortana)
set(CPACK_PACKAGE_VENDOR Vortana)
set(CPACK_PACKAGE_CONTACT "Vortana developers <vortana@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Live engine display for Nissan engine control units")
set(CPACK_PACKAGE_DESCRIPTION
    "Wakes a Nissan engine control unit over a serial diagnostic cable, streams its data "
    "registers and shows them on twenty skinnable bar gauges. Runs in a desktop session or, "
    "on a car computer without one, straight on the display at boot.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The layouts name Times New Roman, which fonts-liberation stands in for with the same
# metrics; the platform plugins of a desktop or of a bare console come with libqt6gui6.
find_program(VORTANA_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(VORTANA_FILE_TOOL file)
if(VORTANA_DPKG_SHLIBDEPS AND VORTANA_FILE_TOOL)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "fonts-liberation, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6serialport6 (>= 6.4), libc6, libstdc++6")
endif()
# eglfs, the platform that draws with the GPU, lives in libqt6opengl6.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6opengl6")
include(CPack)
