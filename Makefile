# Front door for the two commands that matter: `make run` plays, `make test` checks everything.
# Both install missing Debian packages first (scripts/deps), so a fresh machine needs nothing else.
JOBS ?= $(shell nproc)

.PHONY: run test bench fuzz deps release asan deb format clean web web-deps

deps:
	@bash scripts/deps

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

# Only what playing needs: the binary and its prepared rasters (the tests and benchmarks are
# built by `make test` and `make bench`).
run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target rollgame rollgame_rasters
	./build/release/src/app/rollgame $(ARGS)

test: asan
	ctest --preset asan -j $(JOBS)

bench: release
	./build/release/bench/rollgame_bench

# The Debian package build/rollgame_VERSION_ARCH.deb (packaging/CMakeLists.txt): the release
# binary, its rasters and the package's files, without the tests and benchmarks;
# packaging/check_deb.sh checks it without installing it.
deb: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target rollgame rollgame_rasters rollgame_package_files
	cpack --config build/release/CPackConfig.cmake -B build

# Fuzzing (libFuzzer, clang): builds the targets under fuzz/ into build/fuzz with the address and
# undefined-behaviour sanitizers and runs each for FUZZ_SECONDS, starting from the seeds in
# fuzz/corpus/<target> (left unchanged; new inputs go to build/fuzz/corpus/<target>). A crash
# stops with the input saved as build/fuzz/crash-<target>-*; it belongs in the tests' tables of
# malformed inputs once fixed.
FUZZ_SECONDS ?= 600
FUZZ_TARGETS = SaveStreamFuzz TableLoaderFuzz PackageLoaderFuzz
fuzz: deps
	cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DROLLGAME_FUZZ=ON -DROLLGAME_TESTS=OFF -DROLLGAME_BENCH=OFF
	cmake --build build/fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t && \
	  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./build/fuzz/fuzz/$$t \
	    -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	    -dict=fuzz/$$t.dict -artifact_prefix=build/fuzz/crash-$$t- \
	    build/fuzz/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

# The browser build (docs/web.md): the libraries from Debian's sources (scripts/web-deps), the
# game compiled to WebAssembly in build/web-build, the page's files gathered in build/web. The
# font is the subset of scripts/web-font when that script is there, else the whole font.
WEB_JOBS ?= $(JOBS)
web-deps: deps
	@bash scripts/web-deps

web: web-deps
	@mkdir -p build/web-build build/web
	@if [ -x scripts/web-font ]; then scripts/web-font build/web-build/font.ttf; fi
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release \
	  -DROLLGAME_TESTS=OFF -DROLLGAME_BENCH=OFF \
	  $$( [ -f build/web-build/font.ttf ] && echo -DROLLGAME_WEB_FONT=$(CURDIR)/build/web-build/font.ttf )
	NODE_PATH=/usr/share/nodejs cmake --build build/web-build -j $(WEB_JOBS) --target rollgame
	cp build/web-build/src/app/web/index.html build/web-build/src/app/web/rollgame.js \
	  build/web-build/src/app/web/rollgame.wasm build/web-build/src/app/web/rollgame.data build/web/
	@if [ -x scripts/web-static ]; then scripts/web-static build/web; fi

format:
	find src tests bench tools fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build

# Around the browser build (tests/web/README.md): the floor page of the web benchmark, a local
# server for build/web (HOST=0.0.0.0 lets a phone on the same network in), the browser tests and
# benchmarks in headless Chromium (tests/web, scripts/bench-web).
.PHONY: web-floor serve-web test-web bench-web
web-floor: web-deps
	bash scripts/web-floor

serve-web:
	/usr/bin/python3 scripts/web-serve build/web

test-web: release web
	cd tests/web && npm ci --no-audit --no-fund && npm test

bench-web: release web web-floor
	bash scripts/bench-web
