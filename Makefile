# The two commands: `make demo` runs the application on its demo data, `make test` runs the tests.
# Each installs what is missing, configures, builds, then runs.
JOBS ?= $(shell nproc)

.PHONY: deps configure build test demo asan clean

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

clean:
	@rm -rf build
