# Entry points; each one installs what it needs first, so a fresh machine needs nothing else.
JOBS ?= $(shell nproc)
CTEST = ctest --output-on-failure -j $(JOBS)
SEEDS ?= 50

.PHONY: deps build release test run bench fuzz chaos package clean format format-check

deps:
	@scripts/install-deps

build: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# Unit tests and every scenario: plain build, address+undefined sanitizers, thread sanitizer with
# the ads simulator finishing its loads on a worker thread that runs concurrently with the frames
# (a scenario or fixture that counts frames from each SDK result picks the deterministic mode).
test: deps
	cmake --preset debug >/dev/null && cmake --build --preset debug -j $(JOBS)
	cd build/debug && $(CTEST)
	cmake --preset asan >/dev/null && cmake --build --preset asan -j $(JOBS)
	cd build/asan && $(CTEST)
	cmake --preset tsan >/dev/null && cmake --build --preset tsan -j $(JOBS)
	cd build/tsan && TRUCKGAME_SDK_THREAD=free TSAN_OPTIONS=halt_on_error=1 $(CTEST)

run: release
	build/release/truckgame

# A Debian package of the release build (build/release/truckgame_*.deb).
package: release
	cd build/release && cpack -G DEB

# The window rows need an X display: a virtual one when there is none.
bench: release
	$(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1920x1080x24") build/release/bench/truckgame_bench

fuzz: deps
	cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j $(JOBS)
	tests/fuzz/run build/fuzz

chaos: build
	build/debug/truckgame chaos --seeds $(SEEDS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming each place, where a file is off the house layout (.clang-format).
format-check: deps
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
