#!/usr/bin/env bash
# The speed-up of plenzo-pdfrender's parallel pages: every PDF of 20 pages or
# more among the inputs, rendered with -j 1, 2, 4, 8 and the machine's core
# count; best wall time of --runs runs each, the speed-up over -j 1 per file
# and for the whole set, and a check that every output has the bytes of -j 1.
# The tool runs as a user runs it: -j N alone keeps N threads at work (the
# PNG bands of the last pages go to the workers left idle), so
# PLENZO_ENCODER_THREADS is removed from the environment unless
# --encoder-threads K sets it (to time an older build as it was measured).
# --makespan adds, per file, the best speed-up that the pages' own times
# allow (from one -j 1 run with PLENZO_PAGE_TIMES, bench/pdf/page-makespan.py),
# with the pages handed out in order and largest first.
#
#   bash bench/pdf/parallel-speedup.sh [--runs N] [--dpi D] [--format png|tiff]
#       [--encoder-threads K] [--makespan] folder-or-PDF ...
#   PLENZO_BENCH_BUILD=/tmp/b bash bench/pdf/parallel-speedup.sh ...   (build elsewhere)
#   bash bench/pdf/parallel-speedup.sh --tool build/release/bin/plenzo-pdfrender ...   (no build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build="${PLENZO_BENCH_BUILD:-$root/build/bench}"
runs=3
dpi=150
format=png
tool=""
makespan=no
unset PLENZO_ENCODER_THREADS
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --encoder-threads) export PLENZO_ENCODER_THREADS=$2; shift 2 ;;
    --makespan) makespan=yes; shift ;;
    --dpi) dpi=$2; shift 2 ;;
    --format) format=$2; shift 2 ;;
    --tool) tool=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: parallel-speedup.sh [--runs N] [--dpi D] [--format png|tiff] [--encoder-threads K] [--makespan] folder-or-PDF ..." >&2; exit 2; }
if [ -z "$tool" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLENZO_BUILD_BENCH=ON -DPLENZO_BUILD_TESTS=OFF \
    > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
  cmake --build "$build" -j "$(nproc)" --target plenzo-pdfrender > "$build.build.log" 2>&1 ||
    { tail -40 "$build.build.log"; exit 1; }
  tool="$build/bin/plenzo-pdfrender"
fi

pdfs=()
for input in "$@"; do
  if [ -d "$input" ]; then
    for f in "$input"/*.pdf; do pdfs+=("$f"); done
  else
    pdfs+=("$input")
  fi
done
cores=$(nproc)
counts=(1 2 4 8)
[ "$cores" -gt 8 ] && counts+=("$cores")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { # best wall time of $runs runs of the command
  local best="" t
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

printf "%d dpi %s, best of %d run(s), %d cores\n\n" "$dpi" "$format" "$runs" "$cores"
printf "%-30s %5s" "file" "pages"
for n in "${counts[@]}"; do printf " %8s" "j$n s"; done
for n in "${counts[@]:1}"; do printf " %7s" "x j$n"; done
printf "  %s" "same bytes"
[ "$makespan" = yes ] && printf "  %s" "best in order / largest first (j2 j4 j8)"
printf "\n"
declare -A total
totalPages=0
for pdf in "${pdfs[@]}"; do
  pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/{print $2}')
  [ -n "$pages" ] && [ "$pages" -ge 20 ] || continue
  totalPages=$((totalPages + pages))
  printf "%-30s %5d" "$(basename "$pdf" .pdf | cut -c1-30)" "$pages"
  declare -A time=()
  same=yes
  for n in "${counts[@]}"; do
    rm -rf "$work/j$n"; mkdir -p "$work/j$n"
    time[$n]=$(seconds "$tool" -q -j "$n" -r "$dpi" "-$format" "$pdf" "$work/j$n/p")
    total[$n]=$(echo "${total[$n]:-0} + ${time[$n]}" | bc -l)
    printf " %8.2f" "${time[$n]}"
    if [ "$n" != 1 ]; then
      for f in "$work/j1"/*; do cmp -s "$f" "$work/j$n/$(basename "$f")" || same=no; done
    fi
  done
  for n in "${counts[@]:1}"; do printf " %7.2f" "$(echo "${time[1]} / ${time[$n]}" | bc -l)"; done
  printf "  %-10s" "$same"
  if [ "$makespan" = yes ]; then
    rm -rf "$work/m"; mkdir -p "$work/m"
    PLENZO_PAGE_TIMES=1 "$tool" -q -j 1 -r "$dpi" "-$format" "$pdf" "$work/m/p" 2>&1 |
      python3 "$root/bench/pdf/page-makespan.py" 2 4 8 |
      sed -E 's/.*; j2 order ([0-9.]+) largest-first ([0-9.]+); j4 order ([0-9.]+) largest-first ([0-9.]+); j8 order ([0-9.]+) largest-first ([0-9.]+)/\1 \3 \5 \/ \2 \4 \6/' | tr -d '\n'
  fi
  printf "\n"
done
printf "%-30s %5d" "total" "$totalPages"
for n in "${counts[@]}"; do printf " %8.2f" "${total[$n]:-0}"; done
for n in "${counts[@]:1}"; do printf " %7.2f" "$(echo "${total[1]:-0} / ${total[$n]:-1}" | bc -l)"; done
printf "\n"
