# The installed program, laid out the FHS way, and its Debian package.

install(TARGETS vortana vortana-ecusim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The default home an installed program fills the user's home from.
install(DIRECTORY ${VORTANA_DEFAULT_HOME_DIR}/ DESTINATION ${VORTANA_INSTALL_HOME_DIR})
install(DIRECTORY ${VORTANA_ICON_THEME_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES dist/vortana.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/bash-completion/vortana dist/bash-completion/vortana-ecusim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
set(VORTANA_APPSTREAM_ID local.vortana.vortana)
# The release's date is the date of its entry in debian/changelog, the one place that
# says when a version was made.
vortana_release_date(VORTANA_RELEASE_DATE)
configure_file(dist/vortana.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${VORTANA_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${VORTANA_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog are installed compressed, as Debian's tools look for them.
# The changelog is debian/changelog itself, so the CPack package and the source package
# carry the same one.
set(_compressed "")
foreach(source dist/vortana.1 dist/vortana-ecusim.1 debian/changelog)
  get_filename_component(source ${source} ABSOLUTE)
  get_filename_component(name ${source} NAME)
  set(target ${CMAKE_BINARY_DIR}/dist/${name}.gz)
  add_custom_command(OUTPUT ${target}
                     COMMAND gzip -9nc ${source} > ${target}
                     DEPENDS ${source} VERBATIM)
  list(APPEND _compressed ${target})
endforeach()
add_custom_target(vortana_dist_files ALL DEPENDS ${_compressed})
install(FILES ${CMAKE_BINARY_DIR}/dist/vortana.1.gz ${CMAKE_BINARY_DIR}/dist/vortana-ecusim.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/dist/changelog.gz debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vortana)

# Starting with the machine or the session. Nothing is enabled by installing: the README
# tells which one to switch on. The autostart entry stays out of the default home, which
# is copied into every user's home. The unit folders are systemd's own, below the prefix.
function(vortana_systemd_dir variable pkgconfig_name fallback)
  set(dir ${fallback})
  find_program(VORTANA_PKG_CONFIG pkg-config)
  if(VORTANA_PKG_CONFIG)
    # The prefixes are emptied, so the folder comes relative to whatever prefix is used.
    execute_process(COMMAND ${VORTANA_PKG_CONFIG} --define-variable=prefix=
                            --define-variable=root_prefix= --variable=${pkgconfig_name} systemd
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    string(REGEX REPLACE "^/+" "" found "${found}")
    if(NOT failed AND found)
      set(dir ${found})
    endif()
  endif()
  set(${variable} ${dir} CACHE PATH "systemd's ${pkgconfig_name}, relative to the prefix")
endfunction()
vortana_systemd_dir(VORTANA_SYSTEMD_USER_UNIT_DIR systemd_user_unit_dir lib/systemd/user)
vortana_systemd_dir(VORTANA_SYSTEMD_SYSTEM_UNIT_DIR systemd_system_unit_dir lib/systemd/system)
install(FILES dist/vortana.service DESTINATION ${VORTANA_SYSTEMD_USER_UNIT_DIR})
install(FILES dist/vortana-kiosk@.service DESTINATION ${VORTANA_SYSTEMD_SYSTEM_UNIT_DIR})
# The groups the kiosk unit asks for, made where the system has none (systemd-sysusers).
vortana_systemd_dir(VORTANA_SYSUSERS_DIR sysusersdir lib/sysusers.d)
install(FILES dist/vortana.sysusers DESTINATION ${VORTANA_SYSUSERS_DIR} RENAME vortana.conf)
install(FILES dist/vortana-autostart.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/vortana-kiosk/autostart
        RENAME vortana.desktop)

set(CPACK_PACKAGE_NAME vortana)
set(CPACK_PACKAGE_VENDOR Vortana)
set(CPACK_PACKAGE_CONTACT "Vortana developers <vortana@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Live engine display for Nissan engine control units")
# One paragraph, its lines short enough for apt's and lintian's reading.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Wakes a Nissan engine control unit over a serial diagnostic cable, streams\n"
       "its data registers and shows them on twenty skinnable bar gauges. Runs in a\n"
       "desktop session or, on a car computer without one, straight on the display\n"
       "at boot; a link doctor checks the cable and the unit without any display.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/debian/vortana.postinst)
# A cross build names the architecture it was built for; cpack would take the machine's.
if(VORTANA_DEB_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${VORTANA_DEB_ARCH})
endif()
# What the package needs beside the libraries it links is written once, in debian/control
# (fonts-liberation for the layouts' Times New Roman, libqt6opengl6 for the GPU platform,
# the speech engine the alerts speak with); dpkg-shlibdeps adds the libraries, as
# ${shlibs:Depends} does there.
vortana_control_field(Depends CPACK_DEBIAN_PACKAGE_DEPENDS)
vortana_control_field(Recommends CPACK_DEBIAN_PACKAGE_RECOMMENDS)
vortana_control_field(Suggests CPACK_DEBIAN_PACKAGE_SUGGESTS)
find_program(VORTANA_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(VORTANA_FILE_TOOL file)
if(VORTANA_DPKG_SHLIBDEPS AND VORTANA_FILE_TOOL)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), "
         "libqt6serialport6 (>= 6.4), libqt6texttospeech6 (>= 6.4), libqt6multimedia6 (>= 6.4), "
         "libc6, libstdc++6")
endif()
include(CPack)
