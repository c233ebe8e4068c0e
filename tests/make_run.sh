#!/usr/bin/env bash
# `make run` on a machine that has none of the packages yet: the install step asks apt for the
# packages building and running need and none that only the tests need, and the build makes the
# program and its sound library, not the test executables. apt and dpkg are stand-ins that
# write down what they were asked; the build is real, in a fresh folder. `make fuzz` asks for
# its compiler on top of what building needs, and for nothing only the tests need.
set -euo pipefail
: "${VESPERON_SOURCE_DIR:?}" "${VESPERON_TEST_TMP:?}"
fail() { echo "FAIL: $*"; exit 1; }

shims="$VESPERON_TEST_TMP/shims"
asked="$VESPERON_TEST_TMP/apt-asked"
mkdir -p "$shims"
# Nothing is installed; apt-get writes down the packages of an install and succeeds.
printf '#!/bin/sh\nexit 1\n' >"$shims/dpkg-query"
cat >"$shims/apt-get" <<SHIM
#!/bin/sh
[ "\$1" = update ] && exit 0
for a in "\$@"; do case "\$a" in -*|install) ;; *) echo "\$a" >>"$asked" ;; esac; done
SHIM
printf '#!/bin/sh\nexec "$@"\n' >"$shims/sudo"
# Nor is anybody's account made: the test user of `make test-as-user` stays as it is.
printf '#!/bin/sh\nexit 0\n' >"$shims/useradd"
chmod +x "$shims"/*
export PATH="$shims:$PATH"

# Packages only tests use; each must come with `make test` and never with `make run`.
test_only=(xvfb openbox tint2 xdotool weston python3-dbusmock at-spi2-core lintian pulseaudio)

installs() { # installs ARGS...: the packages install-deps.sh asks apt for
  rm -f "$asked"
  bash "$VESPERON_SOURCE_DIR/tools/install-deps.sh" "$@" >/dev/null
  sort -u "$asked"
}
run_set=$(installs --run)
all_set=$(installs)
for p in qt6-base-dev libsdl2-mixer-dev qt6-qpa-plugins cmake; do
  grep -qx "$p" <<<"$run_set" || fail "make run does not install $p"
done
for p in "${test_only[@]}"; do
  if grep -qx "$p" <<<"$run_set"; then fail "make run installs the test-only $p"; fi
  grep -qx "$p" <<<"$all_set" || fail "make test does not install $p"
done
comm -23 <(echo "$run_set") <(echo "$all_set") | grep . && fail "make test lacks packages of make run"
# `make fuzz` builds with clang's libFuzzer and sanitizers, on top of what building needs.
fuzz_set=$(installs --fuzz)
for p in clang libclang-rt-dev llvm; do
  grep -qx "$p" <<<"$fuzz_set" || fail "make fuzz does not install $p"
done
comm -23 <(echo "$run_set") <(echo "$fuzz_set") | grep . && fail "make fuzz lacks packages of make run"
for p in "${test_only[@]}"; do
  if grep -qx "$p" <<<"$fuzz_set"; then fail "make fuzz installs the test-only $p"; fi
done

# The build of `make run`, without starting the program.
build="$VESPERON_TEST_TMP/build"
rm -f "$asked"
make -C "$VESPERON_SOURCE_DIR" build-run BUILD="$build" JOBS="${VESPERON_TEST_JOBS:-2}" >"$VESPERON_TEST_TMP/make.log" 2>&1 \
  || { tail -40 "$VESPERON_TEST_TMP/make.log"; fail "make build-run"; }
diff <(sort -u "$asked") <(echo "$run_set") >/dev/null || fail "make build-run asked apt for other packages"
[ -x "$build/vesperon" ] || fail "no program built"
[ -f "$build/plugins/libvesperon-sound.so" ] || fail "no sound library built"
built_tests=$(find "$build" -type f -executable \( -name 'tst_*' -o -name 'bench_*' -o -name 'vesperon_loopback' -o -name 'wakealarm_testable' \))
[ -z "$built_tests" ] || fail "make run built test executables: $built_tests"
# What `make run` leaves can be installed as it is.
DESTDIR="$VESPERON_TEST_TMP/stage" cmake --install "$build" --prefix /usr >"$VESPERON_TEST_TMP/install.log" 2>&1 \
  || { tail -20 "$VESPERON_TEST_TMP/install.log"; fail "cmake --install after make build-run"; }
[ -x "$VESPERON_TEST_TMP/stage/usr/bin/vesperon" ] || fail "cmake --install installed no program"
echo "1 passed, 0 failed"
