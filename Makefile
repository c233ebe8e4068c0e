# The two set-up commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps deps-run deps-fuzz deps-deb configure configure-run build build-run run test test-desktops test-quick test-as-user bench bench-idle bench-sound-idle package dist deb test-names format clean windows test-windows windows-package translations fuzz fuzz-coverage

all: build

# Everything building, running and testing need; `deps-run` only what building and running need.
deps:
	@bash tools/install-deps.sh

deps-run:
	@bash tools/install-deps.sh --run

deps-fuzz:
	@bash tools/install-deps.sh --fuzz

deps-deb:
	@bash tools/install-deps.sh --deb

# ccache, where installed, keeps rebuilds of several checkouts cheap.
LAUNCHER := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) >/dev/null

configure: deps
	@$(CONFIGURE)

configure-run: deps-run
	@$(CONFIGURE)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Brings resources/translations/*.ts up to date with the texts in the sources.
translations:
	@tools/update-translations.sh

# The program and its sound library, and what `cmake --install` installs beside them (the
# wake-alarm helper, the manual pages): no test executables, no test packages.
RUN_TARGETS = vesperon vesperon-sound vesperon-wakealarm vesperon_dist

build-run: configure-run
	@cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)

run: build-run
	./$(BUILD)/vesperon

# The tests that build the program again (the developers' targets) build with JOBS as well.
test: build
	cd $(BUILD) && VESPERON_TEST_JOBS=$(JOBS) ctest --output-on-failure -j $(JOBS) -LE '^desktop$$'

# The program on GNOME Shell (X11 and Wayland), KDE Plasma and sway, each started for the test
# as an unprivileged user (tools/install-deps.sh --desktops installs them and makes the user).
# Screenshots of every run stay in $(BUILD)/desktop-screenshots/.
test-desktops: build
	@bash tools/install-deps.sh --desktops
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L '^desktop$$'

# The unit tests alone (CTest label `unit`): a quick check while working, not a set-up step.
test-quick: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L '^unit$$'

# The whole suite as the ordinary user vesperon-test, in a build of its own ($(BUILD)-user), as
# a distribution builds: no root, no network namespaces. Run as root.
test-as-user: deps
	@bash tools/test-as-user.sh $(BUILD)-user $(JOBS)

bench: build
	QT_QPA_PLATFORM=offscreen tools/with-test-env.sh $(BUILD)/tests/bench_tick
	tools/with-test-env.sh $(BUILD)/tests/bench_meters
	tools/with-test-env.sh --x11 --bus --audio tools/measure-usage-idle.sh $(BUILD)/vesperon
	tools/with-test-env.sh --x11 --bus --audio tools/bench-status.sh $(BUILD)/vesperon

# The sound library with 30-minute files: probe times, memory and wake-ups while playing, 300
# plays and stops, start to window with such a file as the alarm (about a quarter of an hour).
bench-sound: build
	tools/with-test-env.sh --x11 --bus --audio -- bash tools/bench-sound.sh $(BUILD)

# The idle program's CPU time and wake-ups with and without its sound library (two minutes).
bench-sound-idle: build
	tools/with-test-env.sh --x11 -- tools/idle-cost.sh $(BUILD)

# The Debian package from debian/, built here without its tests and without an update server (a
# distribution's package gets its updates from the distribution):
# $(BUILD)-package/vesperon_<version>_amd64.deb. `make deb` builds it in a clean chroot instead.
PACKAGE_BUILD = $(BUILD)-package

package: deps
	@bash tools/make-package.sh $(PACKAGE_BUILD) $(JOBS)

# The release tarball from the release's tag (HEAD before it is tagged) and its checksum:
# $(BUILD)-dist/vesperon-<version>.tar.gz and .sha256.
dist:
	@bash tools/make-dist.sh $(BUILD)-dist

# The source package and its binaries built in a clean Debian 12 chroot without network, built
# twice to show they are identical, checked by lintian and piuparts: $(BUILD)-deb/first/.
# REPRODUCE=0 builds once, INSTALL_CHECK=0 leaves out piuparts.
deb: deps-deb
	@bash tools/make-deb.sh $(BUILD)-deb $(JOBS)

# A build under other names than today's (desktop id, bus, polkit action, icon, addresses),
# with the tests whose files and calls carry them.
NAMES_BUILD = $(BUILD)-names
test-names: deps
	@cmake -S . -B $(NAMES_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) \
	  -DVESPERON_APP_ID=org.example.Renamed.App -DVESPERON_ICON_NAME=renamed-icon \
	  -DVESPERON_BUS_NAME=org.example.Renamed.Bus -DVESPERON_BUS_INTERFACE=org.example.Renamed.Control2 \
	  -DVESPERON_POLKIT_ACTION=org.example.renamed.alarm \
	  -DVESPERON_DONATION_URL=https://renamed.example.net/give \
	  -DVESPERON_HOMEPAGE_URL=https://renamed.example.net \
	  -DVESPERON_CONTACT_URL=https://renamed.example.net/write \
	  -DVESPERON_CHECKSUM_URL=https://renamed.example.net/sums \
	  -DVESPERON_UPDATE_URL=https://renamed.example.net >/dev/null
	@cmake --build $(NAMES_BUILD) -j $(JOBS)
	cd $(NAMES_BUILD) && ctest --output-on-failure -j $(JOBS) -LE '^(developer|desktop)$$'

# The Windows form, cross-built with mingw-w64 into build-windows/ (the copyable folder is
# build-windows/Vesperon) and tested under Wine. VESPERON_QT_MINGW may name a Qt for mingw
# archive; without it Qt is built from Debian's source once and cached in ~/.cache/vesperon.
windows:
	@bash tools/install-deps.sh --windows
	@JOBS=$(JOBS) bash tools/windows/build.sh

test-windows: windows
	cd build-windows && ctest --output-on-failure -j $(JOBS)

# The Windows downloads beside the folder: a portable zip and an installer for one user
# (build-windows/Vesperon-<version>-windows-x86_64.zip and Vesperon-<version>-setup.exe).
windows-package: windows
	@bash tools/windows/package.sh

# The built program as a user runs it, measured from outside beside KShutdown where installed:
# idle, countdown and last-minute costs, memory and start, and how late the task comes. About
# eight minutes.
bench-idle: build
	tools/with-test-env.sh --x11 --bus -- bash tools/bench-idle.sh $(BUILD)/vesperon

# The fuzz harnesses of tests/fuzz/ as libFuzzer programs under ASan and UBSan (clang), built in
# $(BUILD)-fuzz and run one after the other for FUZZ_SECONDS each; what they find beyond their
# seeds stays in $(BUILD)-fuzz/fuzz/ for the next run. `make fuzz-coverage` then reports the
# lines of the units that the seeds and those finds reach.
FUZZ_BUILD = $(BUILD)-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CONFIGURE = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ $(LAUNCHER)

fuzz: deps-fuzz
	@cmake -S . -B $(FUZZ_BUILD) $(FUZZ_CONFIGURE) -DVESPERON_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target vesperon_fuzzers
	tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-coverage: deps-fuzz
	@cmake -S . -B $(BUILD)-fuzz-coverage $(FUZZ_CONFIGURE) -DVESPERON_FUZZ_COVERAGE=ON >/dev/null
	@cmake --build $(BUILD)-fuzz-coverage -j $(JOBS) --target vesperon_fuzzers
	tools/run-fuzz.sh --coverage $(BUILD)-fuzz-coverage $(FUZZ_BUILD)/fuzz/corpus

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD)-user $(PACKAGE_BUILD) $(FUZZ_BUILD) $(BUILD)-fuzz-coverage $(BUILD)-dist $(BUILD)-deb $(NAMES_BUILD) build-windows
