# Install layout of a Linux desktop (GNUInstallDirs) and the Debian package built by CPack.
# Included from the top-level CMakeLists.txt after the targets exist.

set(VESPERON_DIST_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VESPERON_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

install(TARGETS vesperon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vesperon-wakealarm RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR})
if(TARGET vesperon-sound)
  # CMake installs a module without its execute bits; a loadable library keeps them.
  install(TARGETS vesperon-sound LIBRARY DESTINATION ${VESPERON_PLUGIN_INSTALL_DIR}
    PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
      WORLD_READ WORLD_EXECUTE)
endif()

# The installed files carry the release's names (see the top-level CMakeLists.txt). The polkit
# action's helper path is only known when installing, so its place holder stays for then.
set(VESPERON_HELPER_PATH "@VESPERON_HELPER_PATH@")
foreach(pair "vesperon.desktop.in;${VESPERON_APP_ID}.desktop"
    "vesperon.metainfo.xml.in;${VESPERON_APP_ID}.metainfo.xml"
    "vesperon-wakealarm.policy.in;${VESPERON_POLKIT_ACTION}.policy.in"
    "vesperon.1.in;vesperon.1" "vesperon-wakealarm.8.in;vesperon-wakealarm.8")
  list(GET pair 0 source)
  list(GET pair 1 target)
  configure_file(${VESPERON_DIST_DIR}/${source} ${VESPERON_DIST_OUT}/${target} @ONLY)
endforeach()

# The session bus interface, for tools that read interface descriptions.
install(FILES ${VESPERON_BUS_DESCRIPTION} DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/interfaces)
install(FILES ${VESPERON_DIST_OUT}/${VESPERON_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VESPERON_DIST_OUT}/${VESPERON_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/window_icon.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps RENAME ${VESPERON_ICON_NAME}.png)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/src/window_icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VESPERON_ICON_NAME}.svg)

# Manual pages and Debian changelog go in compressed, without a time stamp so that two builds
# give the same bytes.
configure_file(${VESPERON_DIST_DIR}/changelog ${VESPERON_DIST_OUT}/changelog COPYONLY)
set(VESPERON_GZIPPED)
foreach(page vesperon.1 vesperon-wakealarm.8 changelog)
  add_custom_command(OUTPUT ${VESPERON_DIST_OUT}/${page}.gz
    COMMAND gzip -9 -n -c ${VESPERON_DIST_OUT}/${page} > ${VESPERON_DIST_OUT}/${page}.gz
    DEPENDS ${VESPERON_DIST_OUT}/${page}
    VERBATIM)
  list(APPEND VESPERON_GZIPPED ${VESPERON_DIST_OUT}/${page}.gz)
endforeach()
add_custom_target(vesperon_dist ALL DEPENDS ${VESPERON_GZIPPED})
install(FILES ${VESPERON_DIST_OUT}/vesperon.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VESPERON_DIST_OUT}/vesperon-wakealarm.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
install(FILES ${VESPERON_DIST_DIR}/copyright ${VESPERON_DIST_OUT}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vesperon)

# The polkit action names the helper by its absolute path, which is only known when installing:
# CPack and `cmake --install --prefix` choose the prefix then, not at configure time.
install(CODE "
  cmake_policy(PUSH)
  cmake_policy(SET CMP0053 NEW)
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(VESPERON_HELPER_PATH \"\${prefix}/${CMAKE_INSTALL_LIBEXECDIR}/vesperon-wakealarm\")
  file(READ \"${VESPERON_DIST_OUT}/${VESPERON_POLKIT_ACTION}.policy.in\" policy)
  string(REPLACE \"@VESPERON_HELPER_PATH@\" \"\${VESPERON_HELPER_PATH}\" policy \"\${policy}\")
  set(actions \"\$ENV{DESTDIR}\${prefix}/${CMAKE_INSTALL_DATADIR}/polkit-1/actions\")
  message(STATUS \"Installing: \${actions}/${VESPERON_POLKIT_ACTION}.policy\")
  file(MAKE_DIRECTORY \"\${actions}\")
  file(WRITE \"\${actions}/${VESPERON_POLKIT_ACTION}.policy\" \"\${policy}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${actions}/${VESPERON_POLKIT_ACTION}.policy\")
  cmake_policy(POP)
")

# --- Debian package: `make package` -------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesperon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vesperon developers")
set(CPACK_PACKAGE_CONTACT "The Vesperon developers <developers@vesperon.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "performs a task when a countdown or an idle time ends")
set(CPACK_PACKAGE_DESCRIPTION
  "Vesperon is a small desktop tool that performs one chosen task (restart,\n"
  "shut down, sleep, hibernate, lock the session, log off, open a file or\n"
  "play a sound) when one chosen event occurs: a countdown, a time of day,\n"
  "or processor and network load staying low for an idle time. It warns\n"
  "during the last minute and can wake the computer from sleep with an alarm.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# The install code above must see the package's prefix, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vesperon.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked either, but loaded: without a platform plugin Qt opens no window at all, and
# Debian's libqt6gui6 only recommends them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Not linked, but started: the wake-alarm helper through pkexec, which polkitd answers. Not
# linked, but read: Qt's own translations for the file chooser and the standard buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
