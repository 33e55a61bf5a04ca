#!/usr/bin/env bash
# Installs what is missing, builds the demo and renders its document: one PNG
# per page (OUTDIR/demo.png, demo-2.png, ...) and one multi-page TIFF
# (OUTDIR/demo.tif). OUTDIR defaults to out/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
bash tools/dev/install-deps.sh
outdir=${1:-out}
mkdir -p "$outdir"
cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLENZO_BUILD_TESTS=OFF > /dev/null
cmake --build build/demo -j "$(nproc)" --target plenzo-demo
build/demo/bin/plenzo-demo "$outdir/demo.png"
build/demo/bin/plenzo-demo --multipage --tiff-compression 3 "$outdir/demo.tif"
