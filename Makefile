# Front door: `make play` and `make test` are the two commands the README promises.
JOBS ?= $(shell nproc)
PLAY_ARGS ?=

FUZZ_SECONDS ?= 60

.PHONY: play test bench fuzz deps format clean package

deps:
	@bash scripts/install-deps.sh

# The reference server is built too, so the README's command for running it alone works after this.
play: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target pinvale pinvale-server
	./build/release/src/app/pinvale $(PLAY_ARGS)

# The whole suite with the sanitizers, then the unit tests again under the release flags, so a
# formula that optimisation would change fails here rather than in `make play`.
test: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)
	@ctest --preset dev -j $(JOBS)
	@cmake --preset release-tests >/dev/null
	@cmake --build --preset release-tests -j $(JOBS)
	@ctest --preset release-tests -j $(JOBS)

# Debian packages pinvale and pinvale-server in build/package/ (lintian errors fail it), and the
# store screenshots that the metainfo names, taken by the packaged game, in build/package/screenshots/.
package: deps
	@cmake --preset package >/dev/null
	@cmake --build --preset package -j $(JOBS)
	@cd build/package && cpack
	@lintian --fail-on error build/package/pinvale_*.deb build/package/pinvale-server_*.deb
	@bash packaging/screenshots.sh build/package/src/app/pinvale build/package/screenshots

bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Every fuzz target for FUZZ_SECONDS each (clang build); prints executions per second and coverage.
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
