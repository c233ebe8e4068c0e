# Shared by the install and package tests; sourced, not run.
: "${VESPERON_BUILD_DIR:?}" "${VESPERON_APP_ID:?}" "${VESPERON_ICON_NAME:?}" "${VESPERON_TEST_TMP:?}"
: "${VESPERON_BUS_INTERFACE:?}" "${VESPERON_POLKIT_ACTION:?}"
: "${VESPERON_INSTALL_BINDIR:?}" "${VESPERON_INSTALL_LIBEXECDIR:?}"
: "${VESPERON_INSTALL_DATADIR:?}" "${VESPERON_INSTALL_MANDIR:?}"

fail() { echo "FAIL: $*"; exit 1; }

# install_to STAGE PREFIX: `cmake --install` of the build folder into STAGE (as DESTDIR).
install_to() {
  DESTDIR="$1" cmake --install "$VESPERON_BUILD_DIR" --prefix "$2" >"$VESPERON_TEST_TMP/install.log" 2>&1 \
    || { cat "$VESPERON_TEST_TMP/install.log"; fail "cmake --install"; }
}

# expected_files PREFIX: every file an installation under PREFIX holds, sorted.
expected_files() {
  local p=$1 data="$1/$VESPERON_INSTALL_DATADIR" id=$VESPERON_APP_ID icon=$VESPERON_ICON_NAME
  {
    echo "$p/$VESPERON_INSTALL_BINDIR/vesperon"
    echo "$p/$VESPERON_INSTALL_LIBEXECDIR/vesperon-wakealarm"
    if [ -n "${VESPERON_INSTALL_PLUGINDIR:-}" ]; then
      echo "$p/$VESPERON_INSTALL_PLUGINDIR/libvesperon-sound.so"
    fi
    echo "$data/applications/$id.desktop"
    echo "$data/metainfo/$id.metainfo.xml"
    for size in 16 22 24 32 48 64 128 256; do
      echo "$data/icons/hicolor/${size}x$size/apps/$icon.png"
    done
    echo "$data/bash-completion/completions/vesperon"
    echo "$data/zsh/vendor-completions/_vesperon"
    echo "$data/fish/vendor_completions.d/vesperon.fish"
    echo "$data/icons/hicolor/scalable/apps/$icon.svg"
    echo "$p/$VESPERON_INSTALL_MANDIR/man1/vesperon.1.gz"
    echo "$p/$VESPERON_INSTALL_MANDIR/man8/vesperon-wakealarm.8.gz"
    echo "$data/polkit-1/actions/$VESPERON_POLKIT_ACTION.policy"
    echo "$data/dbus-1/interfaces/$VESPERON_BUS_INTERFACE.xml"
  } | sort
}
