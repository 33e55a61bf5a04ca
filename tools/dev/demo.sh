#!/usr/bin/env bash
# The main job. Installs what is missing, builds, then
#  - renders the bundled sample PDF with plenzo-pdfrender (the PDF client that
#    replays documents through the library): one PNG per page and one
#    multi-page TIFF in OUTDIR/sample/;
#  - renders the built-in demo document: OUTDIR/demo.png, demo-2.png, ... and
#    the multi-page OUTDIR/demo.tif.
# It also builds plenzo-filters (pictures of the image filter and colour
# reduction modes: build/demo/bin/plenzo-filters FOLDER), which it does not run.
# OUTDIR defaults to out/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
bash tools/dev/install-deps.sh
outdir=${1:-out}
mkdir -p "$outdir/sample" build
cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLENZO_BUILD_TESTS=OFF \
  > build/demo.configure.log 2>&1 || { cat build/demo.configure.log; exit 1; }
cmake --build build/demo -j "$(nproc)" --target plenzo-demo plenzo-filters plenzo-pdfrender \
  plenzo_samples
sample=build/demo/samples/sample.pdf
build/demo/bin/plenzo-pdfrender -r 96 "$sample" "$outdir/sample/sample"
build/demo/bin/plenzo-pdfrender -r 96 -multipage "$sample" "$outdir/sample/sample"
build/demo/bin/plenzo-demo "$outdir/demo.png"
build/demo/bin/plenzo-demo --multipage --tiff-compression 3 "$outdir/demo.tif"
echo "Sample PDF rendered into $outdir/sample/:"
ls -1 "$outdir/sample"
