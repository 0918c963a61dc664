# The two commands: `make demo` runs the application on its demo data, `make test` runs the tests.
# Each installs what is missing, configures, builds, then runs.
JOBS ?= $(shell nproc)

.PHONY: deps configure build test demo asan fuzz package bench-sync bench-device clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

test: build
	@ctest --preset default -j $(JOBS)

demo: build
	@bash scripts/demo

# Unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS) -L unit

# The readers under libFuzzer (clang): each target for FUZZ_SECONDS on FUZZ_JOBS parallel jobs.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) bash scripts/fuzz

# The Debian packages tolmo-process and tolmo-platform-sim, into build/default/packages.
package: build
	@cpack --config build/default/CPackConfig.cmake

# The home screen's synchronisation against platform-sim: 5,000 records against a plain concurrent
# client, and the frame times of a pass uploading 20 photos of 5 MB.
bench-sync: build
	@cmake --build --preset default --target bench_sync

# Every frame of the home screen's stages on a device with 20,000 pending records and 1,000 saved
# processes (aim: none over 16 ms).
bench-device: build
	@cmake --build --preset default --target bench_device

clean:
	@rm -rf build
