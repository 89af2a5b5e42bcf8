# One place to build, test and run everything; CMake does the work. Each target first installs the Debian
# packages it needs (tools/install-deps.sh, quick when nothing is missing), so any of them can be the first
# command in a fresh clone, also under make -j.
# make          build the Linux saver, its tools, tests and benchmarks, and both Windows .SCR files
# make run      build only the Linux saver and start it full-screen on this display
# make test     build everything with warnings as errors (also the sanitizer, Clang and fuzz builds), run every test
# make art      regenerate the 70 pictures in assets/ from art/
# make preview  write build/preview.gif, one whole loop
# make bench    run the benchmarks

JOBS ?= 2
CMAKE_FLAGS ?=
PY := /usr/bin/python3
# Warnings are errors in CI (CI=true) and in make test.
WERROR ?= $(if $(filter true,$(CI)),ON,OFF)
test: WERROR := ON

DEPS := ./tools/install-deps.sh
# The first configure of build/ asks only for the saver; the targets that need more switch it on.
CONFIGURE = cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DYOKAI_WERROR=$(WERROR) \
  $(if $(wildcard build/CMakeCache.txt),,-DYOKAI_TOOLS=OFF -DYOKAI_TESTS=OFF -DYOKAI_BENCH=OFF) $(CMAKE_FLAGS)

.PHONY: all deps deps-run deps-tools deps-bench deps-test deps-windows deps-art \
        linux saver asan clang fuzz windows run test art preview bench install clean

all: linux windows

deps:
	@$(DEPS)
deps-run:
	@$(DEPS) run
deps-tools:
	@$(DEPS) run tools
deps-bench:
	@$(DEPS) run tools bench
deps-test:
	@$(DEPS) run tools bench test
deps-windows:
	@$(DEPS) windows
deps-art:
	@$(DEPS) art

linux: deps-test
	$(CONFIGURE) -DYOKAI_TOOLS=ON -DYOKAI_TESTS=ON -DYOKAI_BENCH=ON
	cmake --build build -j $(JOBS)

asan: deps-test
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DYOKAI_SANITIZE=ON -DYOKAI_BENCH=OFF \
	  -DYOKAI_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)

# The Linux tree once more with Clang, for its warnings (built, not run).
clang: deps-test
	CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Debug -DYOKAI_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build build-clang -j $(JOBS)

fuzz: deps-test
	CXX=clang++ cmake -S tests/fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYOKAI_WERROR=$(WERROR)
	cmake --build build-fuzz -j $(JOBS)

windows: deps-windows
	cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DYOKAI_WERROR=$(WERROR)
	cmake --build build-win32 -j $(JOBS)
	cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DYOKAI_WERROR=$(WERROR)
	cmake --build build-win64 -j $(JOBS)

# The Linux saver alone: what make run and make install need.
saver: deps-run
	@[ -f build/CMakeCache.txt ] || $(CONFIGURE)
	cmake --build build -j $(JOBS) --target yokai1

run: saver
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display (DISPLAY is not set); start it from a desktop session"; exit 1; fi
	@if [ -n "$$DISPLAY" ] && ! xdpyinfo >/dev/null 2>&1; then \
	  echo "make run: cannot open display $$DISPLAY; start it from a desktop session"; exit 1; fi
	./build/yokai1 /s

# The Windows tests look at the Windows files, so those are built before the Linux tests run.
test: linux asan clang fuzz windows deps-art
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) -L 'unit|e2e'
	tests/fuzz/run.sh build-fuzz
	art/check_reproducible.sh

art: deps-art
	$(PY) art/generate.py assets --sheet build/contact-sheet.png

preview: deps-tools
	$(CONFIGURE) -DYOKAI_TOOLS=ON
	cmake --build build -j $(JOBS) --target yokai-frames
	./build/yokai-frames gif build/preview.gif

bench: deps-bench
	$(CONFIGURE) -DYOKAI_TOOLS=ON -DYOKAI_BENCH=ON
	cmake --build build -j $(JOBS) --target yokai_bench yokai1
	./build/bench/yokai_bench
	YOKAI1=build/yokai1 $(PY) bench/x11_cost.py

# make install  the saver to PREFIX/bin, its man page to PREFIX/share/man/man6 and its description for
# xscreensaver's settings to XSCREENSAVER_CONFIG (which xscreensaver reads from /usr/share only); DESTDIR
# is put before every path.
PREFIX ?= /usr/local
XSCREENSAVER_CONFIG ?= $(PREFIX)/share/xscreensaver/config
install: saver
	install -D -m 755 build/yokai1 "$(DESTDIR)$(PREFIX)/bin/yokai1"
	install -D -m 644 dist/yokai1.6 "$(DESTDIR)$(PREFIX)/share/man/man6/yokai1.6"
	install -D -m 644 dist/yokai1.xml "$(DESTDIR)$(XSCREENSAVER_CONFIG)/yokai1.xml"

clean:
	rm -rf build build-asan build-clang build-fuzz build-win32 build-win64
