#!/usr/bin/env bash
# Installs a build into a temporary prefix and uses it as another project
# would: builds and runs the consumer programs of examples/ through the CMake
# package and through pkg-config, and compiles, links and runs every code
# sample of docs/ (those of printing.md need a printer: compiled and linked
# only). The installed libraries must not send the loader to the working
# directory.
#
#   bash tools/dev/check-install.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:?usage: check-install.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"

cmake --install "$build" --prefix "$prefix" > "$scratch/install.log" ||
  { cat "$scratch/install.log"; exit 1; }
# The installed libraries find each other by $ORIGIN alone.
bash "$root/tools/dev/check-runpath.sh" "$prefix/lib"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
flags=(-std=c++20 -Wall -Wextra -Werror)
read -r -a plenzo <<< "$(pkg-config --cflags --libs plenzo)"
plenzo+=("-Wl,-rpath,$prefix/lib")

# The consumer programs, each built both ways; both must draw the same page.
for example in page-to-png draw-on-graphics; do
  cmake -S "$root/examples/$example" -B "$scratch/$example" -DCMAKE_PREFIX_PATH="$prefix" \
    > "$scratch/$example.log" 2>&1 && cmake --build "$scratch/$example" >> "$scratch/$example.log" 2>&1 ||
    { cat "$scratch/$example.log"; exit 1; }
  c++ "${flags[@]}" "$root/examples/$example/main.cpp" -o "$scratch/$example-pc" "${plenzo[@]}"
done
(cd "$scratch" && ./page-to-png/page-to-png cmake.png && ./page-to-png-pc pkgconfig.png)
cmp "$scratch/cmake.png" "$scratch/pkgconfig.png"
python3 - "$scratch/cmake.png" << 'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height = struct.unpack(">II", data[16:24])
assert (width, height) == (400, 300), (width, height)
PY
"$scratch/draw-on-graphics/draw-on-graphics" > /dev/null
"$scratch/draw-on-graphics-pc" > /dev/null
echo "check-install: the examples built and ran through the CMake package and pkg-config"

# Every ```cpp block of the guide is a whole program.
samples=0
for page in "$root"/docs/*.md; do
  name=$(basename "$page" .md)
  awk -v out="$scratch/doc-$name" '
    /^```cpp$/ { n++; file = out "-" n ".cpp"; inside = 1; next }
    /^```$/ && inside { inside = 0; close(file); next }
    inside { print > file }' "$page"
  for sample in "$scratch/doc-$name"-*.cpp; do
    [ -e "$sample" ] || continue
    c++ "${flags[@]}" "$sample" -o "${sample%.cpp}" "${plenzo[@]}" ||
      { echo "check-install: the sample in docs/$name.md does not build" >&2; exit 1; }
    if [ "$name" != printing ]; then
      (cd "$scratch" && "${sample%.cpp}" > "${sample%.cpp}.log" 2>&1) ||
        { cat "${sample%.cpp}.log"; echo "check-install: the sample in docs/$name.md failed" >&2; exit 1; }
    fi
    samples=$((samples + 1))
  done
done
echo "check-install: $samples samples of docs/ built and ran"
