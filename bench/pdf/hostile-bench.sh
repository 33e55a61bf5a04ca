#!/usr/bin/env bash
# Times plenzo-pdfrender and pdftocairo on the hostile inputs that
# hostile-pdfs.py writes (huge crossing fills, a million-point outline,
# clips never restored, dashes far below a pixel), at 36 and 150 dpi PNG,
# with /usr/bin/time for wall time and peak memory. A row passes when ours is
# within 3 x pdftocairo's time + 1 s and 3 x its peak + 100 MB. Runs stop
# after a timeout.
#
#   bash bench/pdf/hostile-bench.sh [--tool PATH] [--timeout SECONDS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tool="$root/build/release/bin/plenzo-pdfrender"
timeout=300
while [ $# -gt 0 ]; do
  case "$1" in
  --tool) tool=$2; shift 2 ;;
  --timeout) timeout=$2; shift 2 ;;
  *) echo "hostile-bench.sh: unknown argument $1" >&2; exit 1 ;;
  esac
done
command -v pdftocairo >/dev/null || { echo "hostile-bench.sh: pdftocairo is missing (poppler-utils)" >&2; exit 1; }
[ -x "$tool" ] || { echo "hostile-bench.sh: no tool at $tool (build plenzo-pdfrender first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/pdf/hostile-pdfs.py" "$work/pdf"

# Prints "seconds kilobytes" of one run (or "timeout" for a run cut off).
measure() {
  local out=$1
  shift
  if /usr/bin/time -f "%e %M" -o "$work/time.txt" timeout "$timeout" "$@" >/dev/null 2>&1; then
    cat "$work/time.txt"
  else
    echo "timeout -"
  fi
  rm -f "$out"*
}

printf '| input | dpi | ours s | ours MB | pdftocairo s | pdftocairo MB | within bound |\n'
printf '|---|---|---|---|---|---|---|\n'
for pdf in "$work"/pdf/*.pdf; do
  name=$(basename "$pdf" .pdf)
  for dpi in 36 150; do
    read -r ours_s ours_kb < <(measure "$work/ours" "$tool" -r "$dpi" -png -singlefile "$pdf" "$work/ours")
    read -r ref_s ref_kb < <(measure "$work/ref" pdftocairo -png -r "$dpi" -singlefile "$pdf" "$work/ref")
    verdict=$(python3 - "$ours_s" "$ours_kb" "$ref_s" "$ref_kb" "$timeout" <<'PY'
import sys
ours_s, ours_kb, ref_s, ref_kb, limit = sys.argv[1:]
if ours_s == "timeout":
    print("no (timeout)")
elif ref_s == "timeout":
    print("yes (pdftocairo timed out)")
else:
    ok = float(ours_s) <= 3 * float(ref_s) + 1 and float(ours_kb) <= 3 * float(ref_kb) + 100 * 1024
    print("yes" if ok else "no")
PY
)
    mb() { [ "$1" = "-" ] && echo "-" || echo $(( $1 / 1024 )); }
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$name" "$dpi" "$ours_s" "$(mb "$ours_kb")" \
      "$ref_s" "$(mb "$ref_kb")" "$verdict"
  done
done
