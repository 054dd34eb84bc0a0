# Front door for the two commands that matter: `make run` plays, `make test` checks everything.
# Both install missing Debian packages first (scripts/deps), so a fresh machine needs nothing else.
JOBS ?= $(shell nproc)

.PHONY: run test bench deps release asan format clean

deps:
	@bash scripts/deps

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

run: release
	./build/release/src/app/rollgame $(ARGS)

test: asan
	ctest --preset asan -j $(JOBS)

bench: release
	./build/release/bench/rollgame_bench

format:
	find src tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
