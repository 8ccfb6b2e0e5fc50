# Thin wrappers over the CMake presets. Every target installs missing packages first.
.PHONY: deps test asan clean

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

clean:
	rm -rf build
