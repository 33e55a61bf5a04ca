#!/usr/bin/env bash
# Builds the PDF client and the bundled sample, then renders the sample with
# plenzo-pdfrender: one PNG per page and one multi-page TIFF.
#
#   bash samples/render-sample.sh [OUTPUT-FOLDER]     (default: out/sample)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/out/sample}
build="$root/build/sample"
if [ -x "$root/tools/dev/install-deps.sh" ] || [ -f "$root/tools/dev/install-deps.sh" ]; then
  bash "$root/tools/dev/install-deps.sh"
fi
mkdir -p "$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPLENZO_BUILD_TESTS=OFF \
  > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" --target plenzo-pdfrender plenzo_samples \
  > "$build.build.log" 2>&1 || { tail -40 "$build.build.log"; exit 1; }
mkdir -p "$out"
"$build/bin/plenzo-pdfrender" -r 96 "$build/samples/sample.pdf" "$out/sample"
"$build/bin/plenzo-pdfrender" -r 96 -multipage "$build/samples/sample.pdf" "$out/sample"
echo "Rendered $build/samples/sample.pdf:"
ls -1 "$out"
