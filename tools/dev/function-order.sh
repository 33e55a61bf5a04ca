#!/usr/bin/env bash
# Writes the order in which the linker lays out plenzo-pdfrender's functions
# (tools/dev/pdfrender-function-order.txt, read by tools/pdfrender/CMakeLists.txt):
# every function of the tool that runs while it renders the given PDFs, those
# that every document runs first, then each document's own. The kernel reads
# a program's code in blocks of pages around each fault, so code that runs
# spread over the whole text keeps all of it resident; packed together, the
# code that runs takes a few blocks and the rest (printing, rare formats, error
# paths) is never read in. Functions that are not in the list follow it in the
# linker's own order: a stale list costs memory, never correctness.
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

# The functions of the tool itself (the libraries it loads have their own
# code) that each run ran, with their instructions. First come the functions
# that every run ran, busiest first; then, run by run, the functions of the run
# not placed yet, taking next the run whose functions are already placed the
# most. Each document's code then lies in few blocks, shared code first and its
# own next to that of the documents most like it.
for out in "$scratch"/*.out; do
  echo "== run $out"
  callgrind_annotate --threshold=100 --inclusive=no "$out" 2> /dev/null |
    grep -F "[$(realpath "$tool")]" || true
done | python3 -c '
import re, sys
runs, counts, used = {}, {}, {}
for line in sys.stdin:
    if line.startswith("== run "):
        current = runs.setdefault(line[7:].strip(), set())
        continue
    match = re.match(r"\s*([\d,]+)\s+\([^)]*\)\s+(?:[^ :]*:)?(\S+) \[", line)
    # Functions without a symbol are named by their address; a recursive
    # call is counted under the name with its depth appended.
    if match and not match.group(2).startswith("0x"):
        name = re.sub(r"\x27\d+$", "", match.group(2))
        if name not in current:
            current.add(name)
            used[name] = used.get(name, 0) + 1
        counts[name] = counts.get(name, 0) + int(match.group(1).replace(",", ""))
busiest = lambda name: (-used[name], -counts[name], name)
order = sorted((name for name in used if used[name] == len(runs)), key=busiest)
placed = set(order)
left = sorted(runs)
while left:
    run = max(left, key=lambda run: (len(runs[run] & placed) / len(runs[run]), run) if runs[run] else (1, run))
    left.remove(run)
    fresh = sorted(runs[run] - placed, key=busiest)
    order += fresh
    placed.update(fresh)
print("\n".join(order))
' > "$scratch/order.txt"
[ -s "$scratch/order.txt" ] || { echo "function-order: no function of the tool ran" >&2; exit 1; }
cp "$scratch/order.txt" "$root/tools/dev/pdfrender-function-order.txt"
echo "function-order: $(wc -l < "$scratch/order.txt") functions in tools/dev/pdfrender-function-order.txt"
