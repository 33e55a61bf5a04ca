#!/usr/bin/env bash
# Writes the order in which the linker lays out plenzo-pdfrender's functions
# (tools/dev/pdfrender-function-order.txt, read by tools/pdfrender/CMakeLists.txt):
# every function of the tool that runs while it renders the given PDFs, the
# most common first. The kernel reads a program's code in blocks of pages
# around each fault, so code that runs spread over the whole text keeps all of
# it resident; packed together, the code that runs takes a few blocks and the
# rest (printing, rare formats, error paths) is never read in. Functions that
# are not in the list follow it in the linker's own order: a stale list costs
# memory, never correctness.
#
#   bash tools/dev/function-order.sh BUILD_DIR PDF...
#
# Runs the tool under valgrind's callgrind, four files at once: every page at
# 96 dpi PNG, and two pages at 150 dpi LZW TIFF. On the real-document set of
# bench/pdf/fetch-real-set.sh it takes a few minutes:
#   bash tools/dev/function-order.sh build/release /work/realset/*.pdf
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:?usage: function-order.sh BUILD_DIR PDF...}
shift
[ "$#" -gt 0 ] || { echo "usage: function-order.sh BUILD_DIR PDF..." >&2; exit 2; }
tool="$build/bin/plenzo-pdfrender"
[ -x "$tool" ] || { echo "function-order: no $tool" >&2; exit 1; }
command -v valgrind > /dev/null || { echo "function-order: needs valgrind" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() {
  local index=$1 pdf=$2
  PLENZO_ENCODER_THREADS=1 valgrind --tool=callgrind --demangle=no \
    --callgrind-out-file="$scratch/png-$index.out" \
    "$tool" -q -j 1 -r 96 -png "$pdf" "$scratch/png-$index" > /dev/null 2>&1 || true
  PLENZO_ENCODER_THREADS=1 valgrind --tool=callgrind --demangle=no \
    --callgrind-out-file="$scratch/tiff-$index.out" \
    "$tool" -q -j 1 -l 2 -r 150 -tiff -tiffcompression lzw "$pdf" "$scratch/tiff-$index" > /dev/null 2>&1 || true
}
index=0
for pdf in "$@"; do
  index=$((index + 1))
  run "$index" "$pdf" &
  # Four runs at a time.
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n; done
done
wait

# Per function of the tool itself (the libraries it loads have their own
# code): in how many runs it ran, and its instructions summed over them. The
# functions that every document runs come first, then those of fewer and
# fewer documents, so that the code one document runs is packed as well.
for out in "$scratch"/*.out; do
  echo "== run"
  callgrind_annotate --threshold=100 --inclusive=no "$out" 2> /dev/null |
    grep -F "[$(realpath "$tool")]" || true
done | python3 -c '
import re, sys
runs, counts = {}, {}
for line in sys.stdin:
    if line.startswith("== run"):
        seen = set()
        continue
    match = re.match(r"\s*([\d,]+)\s+\([^)]*\)\s+(?:[^ :]*:)?(\S+) \[", line)
    if match:
        name = match.group(2)
        if name not in seen:
            seen.add(name)
            runs[name] = runs.get(name, 0) + 1
        counts[name] = counts.get(name, 0) + int(match.group(1).replace(",", ""))
for name in sorted(counts, key=lambda name: (-runs[name], -counts[name], name)):
    print(name)
' > "$scratch/order.txt"
[ -s "$scratch/order.txt" ] || { echo "function-order: no function of the tool ran" >&2; exit 1; }
cp "$scratch/order.txt" "$root/tools/dev/pdfrender-function-order.txt"
echo "function-order: $(wc -l < "$scratch/order.txt") functions in tools/dev/pdfrender-function-order.txt"
