#!/usr/bin/env bash
# The test build of the program takes VESPERON_TEST_UPDATE_URL only when every address it names
# is this machine's: anything else ends it at once, before any window and any connection.
set -euo pipefail
: "${VESPERON_LOOPBACK_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}"

here="$(dirname "$0")"
source "$here/e2e_common.sh"
VESPERON_BINARY="$VESPERON_LOOPBACK_BINARY"
app=$(portable_app 5)

failed=0
for url in http://192.0.2.1:8080 http://example.org https://203.0.113.7 ftp://127.0.0.1 \
  'http://127.0.0.1@192.0.2.1' http://nothing.invalid; do
  status=0
  VESPERON_TEST_UPDATE_URL="$url" "$app/vesperon" >"$VESPERON_TEST_TMP/log" 2>&1 &
  pid=$!
  wait_exit "$pid" 10 || status=$?
  if [ "$status" -ne 2 ] || ! grep -q 'must name an http(s) server on 127.0.0.1' "$VESPERON_TEST_TMP/log"; then
    echo "FAIL $url: taken (status $status)"; cat "$VESPERON_TEST_TMP/log"; failed=$((failed + 1))
  else
    echo "PASS $url"
  fi
done
echo "$((6 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
