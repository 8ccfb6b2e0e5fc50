# Thin wrappers over the CMake presets. Every target installs missing packages first.
.PHONY: deps test demo docs asan bench fuzz clean

deps:
	@scripts/install-deps

test: deps
	cmake --preset default
	cmake --build --preset default
	ctest --preset default

# The demo is its own project, built the way a game's project is built. For now it draws the
# demo's art and sounds; the game itself joins it later.
demo: deps
	cmake -S demo -B build/demo -G Ninja
	cmake --build build/demo
	@echo "The demo's pictures and sounds are in $(CURDIR)/build/demo/data"
	@echo "Everything on one page: $(CURDIR)/build/demo/data/contact-sheet.png"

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
