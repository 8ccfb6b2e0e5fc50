# Thin wrappers over the CMake presets. Every target installs missing packages first.
.PHONY: deps test asan bench fuzz clean

deps:
	@scripts/install-deps

test: deps
	cmake --preset default
	cmake --build --preset default
	ctest --preset default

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
