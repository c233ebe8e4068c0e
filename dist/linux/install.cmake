# Install layout of a Linux desktop (GNUInstallDirs). Included from the top-level CMakeLists.txt
# after the targets exist. The Debian package is built from debian/ (`make package`, `make deb`).

set(VESPERON_DIST_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VESPERON_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

install(TARGETS vesperon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vesperon-wakealarm RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR})
if(TARGET vesperon-sound)
  # Loaded, never run: a shared library without execute bits, as Debian's policy asks.
  install(TARGETS vesperon-sound LIBRARY DESTINATION ${VESPERON_PLUGIN_INSTALL_DIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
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
# The icon at each size of the hicolor theme (rendered by tools/make-artwork.sh), and its drawing.
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${VESPERON_DIST_DIR}/icons/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${VESPERON_ICON_NAME}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/src/window_icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VESPERON_ICON_NAME}.svg)

# Completion of the command line, where each shell looks for that of an installed program.
install(FILES ${VESPERON_DIST_DIR}/completions/vesperon.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vesperon)
install(FILES ${VESPERON_DIST_DIR}/completions/_vesperon
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${VESPERON_DIST_DIR}/completions/vesperon.fish
  DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

# Manual pages go in compressed, without a time stamp so that two builds give the same bytes.
set(VESPERON_GZIPPED)
foreach(page vesperon.1 vesperon-wakealarm.8)
  add_custom_command(OUTPUT ${VESPERON_DIST_OUT}/${page}.gz
    COMMAND gzip -9 -n -c ${VESPERON_DIST_OUT}/${page} > ${VESPERON_DIST_OUT}/${page}.gz
    DEPENDS ${VESPERON_DIST_OUT}/${page}
    VERBATIM)
  list(APPEND VESPERON_GZIPPED ${VESPERON_DIST_OUT}/${page}.gz)
endforeach()
add_custom_target(vesperon_dist ALL DEPENDS ${VESPERON_GZIPPED})
install(FILES ${VESPERON_DIST_OUT}/vesperon.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VESPERON_DIST_OUT}/vesperon-wakealarm.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)

# The polkit action names the helper by its absolute path, which is only known when installing:
# `cmake --install --prefix` and a package's DESTDIR choose the prefix then, not at configure time.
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
