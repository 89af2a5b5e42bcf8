# One place to build, test and run everything; CMake does the work.
# make          build the Linux saver, the tools and the tests (and both Windows .SCR files)
# make run      install what is missing, build, and start the saver full-screen on this display
# make test     install what is missing, build everything, run every test
# make art      regenerate the 70 pictures in assets/ from art/
# make preview  write build/preview.gif, one whole loop

JOBS ?= 2
CMAKE_FLAGS ?=
PY := /usr/bin/python3

.PHONY: all deps linux asan fuzz windows run test art art-check preview bench clean

all: linux windows

deps:
	@./tools/install-deps.sh

build/Makefile: CMakeLists.txt
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

linux: build/Makefile
	cmake --build build -j $(JOBS)

asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DYOKAI_SANITIZE=ON -DYOKAI_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS) --target all

windows:
	@if [ -f cmake/windows.cmake ]; then \
	  cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release && \
	  cmake --build build-win32 -j $(JOBS) && \
	  cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release && \
	  cmake --build build-win64 -j $(JOBS); \
	fi

fuzz:
	@if [ -f tests/fuzz/CMakeLists.txt ]; then \
	  CXX=clang++ cmake -S tests/fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo && \
	  cmake --build build-fuzz -j $(JOBS); \
	fi

run: deps linux
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display (DISPLAY is not set); start it from a desktop session"; exit 1; fi
	@if [ -n "$$DISPLAY" ] && ! xdpyinfo >/dev/null 2>&1; then \
	  echo "make run: cannot open display $$DISPLAY; start it from a desktop session"; exit 1; fi
	./build/yokai1 /s

test: deps linux windows asan fuzz
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) -L unit
	@if [ -x tests/fuzz/run.sh ]; then tests/fuzz/run.sh build-fuzz; fi
	@if [ -x art/check_reproducible.sh ]; then art/check_reproducible.sh; fi

art:
	$(PY) art/generate.py assets --sheet build/contact-sheet.png

preview: linux
	./build/yokai-frames gif build/preview.gif

bench: linux
	./build/bench/yokai_bench
	YOKAI1=build/yokai1 $(PY) bench/x11_cost.py

clean:
	rm -rf build build-asan build-fuzz build-win32 build-win64
