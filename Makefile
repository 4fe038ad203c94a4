# Front door: `make play` and `make test` are the two commands the README promises.
# Jobs: the cores, but no more than the free memory allows at about 2 GB each (a sanitizer build
# of a WebSocket translation unit takes that much). `make test JOBS=N` sets it.
ifeq ($(origin JOBS),undefined)
JOBS := $(shell n=$$(nproc); m=$$(awk '/^MemAvailable:/ {print int($$2 / 2097152)}' /proc/meminfo); \
          [ -n "$$m" ] && [ "$$m" -lt "$$n" ] && n=$$m; [ "$$n" -lt 1 ] && n=1; echo $$n)
endif
PLAY_ARGS ?=

FUZZ_SECONDS ?= 60

.PHONY: play test tsan lint lint-changed bench bots fuzz deps format clean package

deps:
	@bash scripts/install-deps.sh

# The reference server is built too, so the README's command for running it alone works after this.
play: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target pinvale pinvale-server
	./build/release/src/app/pinvale $(PLAY_ARGS)

# The whole suite with the sanitizers, then the unit tests again under the release flags, so a
# formula that optimisation would change fails here rather than in `make play`. Each pass runs
# every test in a process of its own and every test program once whole (the "whole:" tests), so
# state one test leaves behind for the next is caught too.
test: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)
	@ctest --preset dev -j $(JOBS)
	@cmake --preset release-tests >/dev/null
	@cmake --build --preset release-tests -j $(JOBS)
	@ctest --preset release-tests -j $(JOBS)

# ThreadSanitizer: builds only the programs whose code runs threads of its own (the server, the
# client transport against a peer on a thread) and runs their tests. A tree of its own (about seven
# minutes from cold): too much to add to `make test`.
tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS)

# clang-tidy with the checks of .clang-tidy over every source of the dev build; lint-changed only
# over the files that differ from main (from HEAD~1 on main), committed or not.
lint: deps
	@cmake --preset dev >/dev/null
	@python3 scripts/lint.py --jobs $(JOBS)

lint-changed: deps
	@cmake --preset dev >/dev/null
	@python3 scripts/lint.py --jobs $(JOBS) --changed

# Debian packages pinvale and pinvale-server in build/package/ (lintian errors fail it), and the
# store screenshots that the metainfo names, taken by the packaged game, in build/package/screenshots/.
package: deps
	@cmake --preset package >/dev/null
	@cmake --build --preset package -j $(JOBS)
	@cd build/package && cpack
	@lintian --fail-on error build/package/pinvale_*.deb build/package/pinvale-server_*.deb
	@bash packaging/screenshots.sh build/package/src/app/pinvale build/package/screenshots

# The bot fleet against one local SQLite server (bench/bots.sh): BOTS, BOT_SECONDS, RAMP.
bots: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target pinvale pinvale-server pinvale-bots
	@bench/bots.sh

bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Every fuzz target for FUZZ_SECONDS each (clang build); prints executions per second and coverage.
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh

# Lays out every tracked C++ source as .clang-format says (ctest `format` checks it).
format:
	@git ls-files -z -- '*.cpp' '*.h' '*.hpp' | xargs -0 -r -P $(JOBS) -n 24 clang-format -i

clean:
	rm -rf build
