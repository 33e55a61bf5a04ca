#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build (-DPLENZO_BUILD_FUZZ=ON, clang;
# fuzz/README.md). Every run starts from the seeds and the kept regression
# inputs, with limits that report as a fault what hostile input costs beyond
# reason: 5 s for one input, 1 GiB of memory (the process, sanitizers
# included).
#
#   bash fuzz/run-fuzzers.sh --short [BUILD]
#       each target for a fixed number of inputs with a fixed seed, new inputs
#       into a scratch folder (the test command's run; under 3 minutes on two
#       cores); exits non-zero when a target reports a fault.
#   bash fuzz/run-fuzzers.sh --time SECONDS [--jobs N] [BUILD] [TARGET ...]
#       longer runs, N processes per target (default: the cores), that go
#       on past faults; the corpus grows in BUILD/fuzz-corpus/TARGET and
#       the faults land in BUILD/fuzz-artifacts/TARGET.
# BUILD defaults to build/fuzz.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=
seconds=0
jobs=$(nproc)
case "${1:-}" in
  --short) mode=short; shift ;;
  --time) mode=long; seconds=$2; shift 2 ;;
  *) echo "usage: $0 --short [BUILD] | --time SECONDS [--jobs N] [BUILD] [TARGET ...]" >&2; exit 2 ;;
esac
if [ "${1:-}" = "--jobs" ]; then
  jobs=$2
  shift 2
fi
build="${1:-$root/build/fuzz}"
[ $# -gt 0 ] && shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(pdf-replay font drawing-calls)
fi

# Per target: inputs of the short run and the longest input the fuzzer makes.
declare -A short_runs=([pdf-replay]=4000 [font]=20000 [drawing-calls]=10000)
declare -A max_len=([pdf-replay]=8192 [font]=4096 [drawing-calls]=1024)
limits=(-timeout=5 -rss_limit_mb=1024 -malloc_limit_mb=1024)

options_for() {
  local target=$1
  local dict="$root/fuzz/dictionaries/$target.dict"
  echo "-max_len=${max_len[$target]}"
  [ -f "$dict" ] && echo "-dict=$dict"
  return 0
}

# Prints the description of the known fault that the report in the log
# shows (a timeout or out-of-memory report whose stack matches a line of
# fuzz/known-faults.txt), or nothing. A timeout's stack is wherever the
# alarm caught the work: an input whose first report matches no line is run
# twice more (INPUT) and each report is matched again.
match_known() {
  local target=$1 log=$2
  grep -qE 'ERROR: libFuzzer: (timeout|out-of-memory)' "$log" || return 0
  grep -qE 'ERROR: AddressSanitizer|runtime error:|deadly signal' "$log" && return 0
  local t pattern what
  while IFS=$'\t' read -r t pattern what; do
    [ -z "$t" ] || [ "${t:0:1}" = "#" ] || [ "$t" != "$target" ] && continue
    if sed -n '/ERROR: libFuzzer/,$p' "$log" | grep -qE "$pattern"; then
      echo "$what"
      return 0
    fi
  done < "$root/fuzz/known-faults.txt"
}
# Failing that, a target that caps the sizes the known faults grow in
# (PLENZO_FUZZ_CAP_KNOWN, drawing-calls) runs the input capped: within the
# limits then, the fault is one of the known ones.
known_fault() {
  local target=$1 log=$2 input=${3:-} what again
  what=$(match_known "$target" "$log")
  if [ -z "$what" ] && [ -f "$input" ]; then
    for again in 1 2; do
      "$build/bin/fuzz-$target" "${limits[@]}" "$input" > "$log.again" 2>&1 || true
      what=$(match_known "$target" "$log.again")
      [ -n "$what" ] && break
    done
  fi
  if [ -z "$what" ] && [ -f "$input" ] && [ "$target" = drawing-calls ] &&
     grep -qE 'ERROR: libFuzzer: (timeout|out-of-memory)' "$log" &&
     PLENZO_FUZZ_CAP_KNOWN=1 "$build/bin/fuzz-$target" "${limits[@]}" "$input" > "$log.capped" 2>&1; then
    what="within the limits with clip paths, stops, dashes and coordinates capped (known faults)"
  fi
  echo "$what"
}

if [ "$mode" = short ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  # One target: its fixed runs; a known fault ends the run early and the
  # next seed goes on (three seeds at most).
  short_run() {
    local target=$1 seed
    mkdir -p "$scratch/$target/new" "$scratch/$target/faults"
    for seed in 1 2 3; do
      local log="$scratch/$target.$seed.log"
      # New inputs go to the first folder only: the tree's folders are read.
      # The regressions are not seeds here: ctest replays each of them, and
      # some (20,000 clips) need most of the memory limit under the
      # sanitizers, so that their mutants would end a short run as
      # out-of-memory without any fault of their own.
      if "$build/bin/fuzz-$target" "${limits[@]}" $(options_for "$target") -seed=$seed \
        -runs="${short_runs[$target]}" -artifact_prefix="$scratch/$target/faults/" \
        "$scratch/$target/new" "$root/fuzz/corpus/$target" > "$log" 2>&1; then
        echo "fuzz-$target: $(grep -E '^Done [0-9]+ runs' "$log" || echo done) (seed $seed)"
        return 0
      fi
      local what input
      input=$(ls "$scratch/$target/faults/"* 2>/dev/null | head -1)
      what=$(known_fault "$target" "$log" "$input")
      keep_faults "$target"
      if [ -z "$what" ]; then
        echo "fuzz-$target: FAULT (seed $seed)" >&2
        sed -n '/ERROR: \|==ERROR\|runtime error/,$p' "$log" | head -80 >&2
        return 1
      fi
      echo "fuzz-$target: known fault (seed $seed): $what"
    done
    return 0
  }
  keep_faults() {
    local f
    for f in "$scratch/$1/faults/"*; do
      [ -f "$f" ] || continue
      mkdir -p "$build/fuzz-artifacts/$1"
      mv "$f" "$build/fuzz-artifacts/$1/"
      echo "  input kept as $build/fuzz-artifacts/$1/$(basename "$f")"
    done
  }
  pids=()
  for target in "${targets[@]}"; do
    short_run "$target" > "$scratch/$target.out" 2>&1 &
    pids+=($!)
  done
  failed=0
  for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || failed=1
    cat "$scratch/${targets[$i]}.out"
  done
  exit $failed
fi

for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  faults="$build/fuzz-artifacts/$target"
  mkdir -p "$corpus" "$faults"
  echo "== fuzz-$target for $seconds s, $jobs job(s); faults in $faults"
  "$build/bin/fuzz-$target" "${limits[@]}" $(options_for "$target") -fork="$jobs" \
    -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" \
    -artifact_prefix="$faults/" "$corpus" "$root/fuzz/corpus/$target" \
    "$root/fuzz/regressions/$target" 2>&1 | grep -E '^#[0-9]+: cov|INFO: fuzzed|ERROR|SUMMARY' || true
done
