# Thin wrappers over the CMake presets. Every target installs missing packages first.
.PHONY: deps test demo docs asan bench fuzz clean

deps:
	@scripts/install-deps

test: deps
	cmake --preset default
	cmake --build --preset default
	ctest --preset default

# The demo is its own project, built the way a game's project is built: the library is built
# and installed into build/demo-prefix, then demo/ is configured against that installed package
# and run (in a window with a display, otherwise as an autoplay tour under Xvfb that saves a
# screenshot of every screen into build/demo/screenshots).
demo: deps
	cmake -S . -B build/demo-lib -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARVO_BUILD_TESTS=OFF \
	  $(if $(shell command -v ccache),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
	cmake --build build/demo-lib
	cmake --install build/demo-lib --prefix $(CURDIR)/build/demo-prefix
	cmake -S demo -B build/demo -G Ninja -DCMAKE_PREFIX_PATH=$(CURDIR)/build/demo-prefix
	cmake --build build/demo
	scripts/run-demo build/demo

# The API reference, made by Doxygen from the headers as a game installs them.
docs: deps
	cmake --preset default
	cmake --build --preset default --target Arvo Imequeue
	scripts/make-docs build/default build/docs

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

bench: deps
	cmake --preset bench
	cmake --build --preset bench
	scripts/run-benchmarks build/bench

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	scripts/run-fuzzers build/fuzz

clean:
	rm -rf build
