#!/usr/bin/env bash
# Installs the built libraries into a temporary prefix and builds a program outside the project
# against them twice: with find_package(Arvo) and with pkg-config arvo. Both must run.
set -euo pipefail
build_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/arvo-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" > "$work/install.log"
libdir=$(dirname "$(find "$prefix" -name 'libArvo.so' | head -n 1)")

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ARVO_SUPPORT_DIR="$work/support/"

# A CMake build links the installed library by its path, and the library finds Imequeue beside
# itself: the program runs without LD_LIBRARY_PATH.
echo "== find_package(Arvo)"
cmake -S "$here/outside" -B "$work/cmake-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" > "$work/configure.log"
cmake --build "$work/cmake-build" > "$work/build.log"
env -u LD_LIBRARY_PATH "$work/cmake-build/outside"
grep -q "built against the installed Arvo" "$work/support/debug.txt"

echo "== pkg-config arvo"
export LD_LIBRARY_PATH="$libdir"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
# shellcheck disable=SC2046
c++ -std=c++20 "$here/outside/main.cpp" -o "$work/outside-pc" $(pkg-config --cflags --libs arvo)
rm -rf "$work/support"
"$work/outside-pc"
grep -q "built against the installed Arvo" "$work/support/debug.txt"
echo "installed package works both ways"
