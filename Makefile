# The two set-up commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test bench package format clean

all: build

deps:
	@bash tools/install-deps.sh

# ccache, where installed, keeps rebuilds of several checkouts cheap.
LAUNCHER := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vesperon

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	QT_QPA_PLATFORM=offscreen tools/with-test-env.sh $(BUILD)/tests/bench_tick

# The Debian package, $(BUILD)/vesperon_<version>_amd64.deb.
package: build
	cmake --build $(BUILD) --target package

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
