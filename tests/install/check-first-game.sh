#!/usr/bin/env bash
# The guide's first game: every file the guide shows must be the example's file as it stands;
# the example must build against an installed copy of the libraries with find_package(Arvo) and
# with pkg-config arvo; and it must play through headless, from the splash to the game and back
# to the menu and out, leaving a log without errors.
set -euo pipefail
build_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
game="$root/docs/first-game"
work=$(mktemp -d "${TMPDIR:-/tmp}/arvo-first-game.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "== the guide shows the example's files"
# A line "<!-- file: first-game/<path> -->" names the file of the fenced block that follows.
awk -v out="$work/guide" '
  /^<!-- file: .* -->$/ { name = $3; next }
  name != "" && /^```/ && !inside { inside = 1; file = out "/" name; system("mkdir -p \"$(dirname \"" file "\")\""); printf "" > file; next }
  inside && /^```$/ { inside = 0; close(file); name = ""; next }
  inside { print >> file }
' "$root/docs/guide.md"
shown=0
while IFS= read -r -d '' file; do
  relative=${file#"$work/guide/"}
  if ! cmp -s "$file" "$root/docs/$relative"; then
    echo "docs/guide.md shows $relative differently from docs/$relative:" >&2
    diff "$file" "$root/docs/$relative" >&2 || true
    exit 1
  fi
  shown=$((shown + 1))
done < <(find "$work/guide" -type f -print0)
for required in first-game/main.cpp first-game/CMakeLists.txt; do
  [ -f "$work/guide/$required" ] || { echo "docs/guide.md does not show $required" >&2; exit 1; }
done
echo "$shown files match"

prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" > "$work/install.log"
libdir=$(dirname "$(find "$prefix" -name 'libArvo.so' | head -n 1)")

echo "== find_package(Arvo)"
cmake -S "$game" -B "$work/cmake-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  > "$work/configure.log"
cmake --build "$work/cmake-build" > "$work/build.log"
test -x "$work/cmake-build/gemcatcher"

echo "== pkg-config arvo"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
# shellcheck disable=SC2046
c++ -std=c++20 "$game/main.cpp" -o "$work/gemcatcher-pc" $(pkg-config --cflags --libs arvo)
# The play-through compiles the game's own source with a player added.
# shellcheck disable=SC2046
c++ -std=c++20 -Wall -Wextra -I"$game" -I"$root/tests/support" \
  "$here/first-game/PlayThrough.cpp" -o "$work/play-through" $(pkg-config --cflags --libs arvo)

echo "== playing it through"
# A copy of the game folder: the library writes scrambled twins beside the files it reads.
cp -r "$game" "$work/game"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ARVO_SUPPORT_DIR="$work/support/"
export LD_LIBRARY_PATH="$libdir"
(cd "$work/game" && "$work/play-through")
if grep -q "ERROR" "$work/support/debug.txt"; then
  echo "the game's log reports errors:" >&2
  cat "$work/support/debug.txt" >&2
  exit 1
fi
echo "the guide's first game builds both ways and plays through"
