#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# an optimised build, and a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (with float-to-integer overflow checks, which
# GCC's "undefined" group leaves out). Then builds the fuzz targets with
# clang and runs each for a fixed number of inputs (fuzz/README.md). Also
# checks the formatting of the sources.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
bash tools/dev/install-deps.sh

jobs=$(nproc)

echo "== formatting"
git ls-files '*.cpp' '*.h' | xargs -r clang-format --dry-run --Werror

run_suite() {
  local dir=$1; shift
  echo "== configure $dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > "$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; exit 1; }
  echo "== build $dir"
  cmake --build "$dir" -j "$jobs"
  echo "== test $dir"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

mkdir -p build
run_suite build/release
# Leaks of system libraries are suppressed inside the binaries themselves
# (tools/dev/LeakSuppressions.cpp).
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize -DPLENZO_SANITIZE=address,undefined,float-cast-overflow
# The fuzz targets: libFuzzer needs clang; the whole tree is built with its
# coverage feedback and both sanitizers (clang's "undefined" group includes
# float-to-integer overflow).
echo "== configure build/fuzz"
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DPLENZO_BUILD_FUZZ=ON -DPLENZO_SANITIZE=address,undefined \
  -DPLENZO_BUILD_TESTS=OFF > build/fuzz.configure.log 2>&1 || { cat build/fuzz.configure.log; exit 1; }
echo "== build build/fuzz"
cmake --build build/fuzz -j "$jobs" --target fuzz-pdf-replay fuzz-font fuzz-drawing-calls
echo "== fuzz (short runs)"
bash fuzz/run-fuzzers.sh --short build/fuzz
echo "== all tests passed"
