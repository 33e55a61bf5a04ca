#!/usr/bin/env bash
# Renders the PDF client's test set (or the PDFs of the folders given,
# searched recursively, e.g. /work/realset) with plenzo-pdfrender, with
# pdftocairo and, for PNG, with MuPDF's mutool draw, and prints the
# comparison tables: PNG at 96 dpi and at 300 dpi (time per page, peak
# memory, PSNR of ours and of mutool against pdftocairo), then 300 dpi LZW
# TIFF (mutool writes no LZW TIFF). Needs poppler-utils (pdftocairo) and
# mupdf-tools (mutool; left out with a note when missing).
#
#   bash bench/pdf/compare-pdf.sh [--runs N] [folder-or-PDF ...]
#   PLENZO_BENCH_BUILD=/tmp/b bash bench/pdf/compare-pdf.sh   (build elsewhere)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# PLENZO_BENCH_BUILD names another build folder (several checkouts or runs at once).
build="${PLENZO_BENCH_BUILD:-$root/build/bench}"
runs=1
if [ "${1:-}" = "--runs" ]; then
  runs=$2
  shift 2
fi
command -v pdftocairo >/dev/null || { echo "compare-pdf.sh: pdftocairo is missing (poppler-utils)" >&2; exit 1; }

# The tool is measured as the README builds it (-O2): -O3 makes its code, all
# of which is resident, about 15% larger for no speed the harness can show.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLENZO_BUILD_BENCH=ON -DPLENZO_BUILD_TESTS=OFF \
  > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" --target plenzo-pdfrender plenzo-pdf-compare plenzo_samples > "$build.build.log" 2>&1 ||
  { tail -40 "$build.build.log"; exit 1; }

inputs=("$@")
if [ ${#inputs[@]} -eq 0 ]; then
  inputs=("$build/samples/testset")
fi
compare=("$build/bin/plenzo-pdf-compare" --ours "$build/bin/plenzo-pdfrender" --runs "$runs")
echo "== PNG, 96 dpi"
"${compare[@]}" --dpi 96 --format png "${inputs[@]}"
echo
# The same pages with every file in one process of ours (-outdir): the
# start-up of a process (the dynamic loader, fontconfig when a font is not
# embedded) is then paid once instead of once per file.
echo "== PNG, 96 dpi, every file in one process of ours"
mapfile -t pdfs < <(find "${inputs[@]}" -name '*.pdf' | sort)
together=$(mktemp -d)
/usr/bin/time -f "%e %U %M" -o "$together.time" \
  "$build/bin/plenzo-pdfrender" -q -j 1 -r 96 -png -outdir "$together" "${pdfs[@]}"
pages=$(find "$together" -name '*.png' | wc -l)
read -r wall user peak < "$together.time"
awk -v w="$wall" -v u="$user" -v p="$pages" -v m="$peak" 'BEGIN {
  printf "%d files, %d pages: %.3f s/page wall, %.3f s/page CPU, peak %.1f MiB\n",
         ARGV[1], p, w / p, u / p, m / 1024 }' "${#pdfs[@]}"
rm -rf "$together" "$together.time"
echo
echo "== PNG, 300 dpi"
"${compare[@]}" --dpi 300 --format png "${inputs[@]}"
echo
echo "== speed and memory, LZW TIFF"
"${compare[@]}" --dpi 300 --format tiff "${inputs[@]}"
