#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# an optimised build, and a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (with float-to-integer overflow checks, which
# GCC's "undefined" group leaves out); then the threading tests (ctest label
# "threading") in a ThreadSanitizer build of just what they need; then builds
# the fuzz targets with clang and runs each for a fixed number of inputs
# (fuzz/README.md). Also checks the formatting of the sources, runs clang-tidy
# over the library and the demo tools (tools/dev/tidy.sh), and installs the
# optimised build into a temporary prefix to build the examples and the
# guide's samples against it, and checks that the output library exports
# its public API only (tools/dev/check-exports.sh).
#
#   bash tools/dev/test.sh [-j N]
#
# -j N (also -jN, --jobs N): compile jobs and test processes at once; the
# default is one per online core (nproc). On a machine shared with other
# builds, give fewer.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"

jobs=$(nproc)
usage() { echo "usage: bash tools/dev/test.sh [-j N]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    -j | --jobs) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    --jobs=*) jobs=${1#--jobs=}; shift ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d'; exit 0 ;;
    *) usage ;;
  esac
done
case $jobs in
  '' | *[!0-9]* | 0) echo "test.sh: the job count must be a whole number from 1, not '$jobs'" >&2; exit 2 ;;
esac

bash tools/dev/install-deps.sh

echo "== formatting"
git ls-files '*.cpp' '*.h' | xargs -r clang-format --dry-run --Werror
echo "== clang-tidy"
bash tools/dev/tidy.sh -j "$jobs"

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
echo "== install and use as a dependency"
bash tools/dev/check-install.sh build/release
echo "== exported symbols"
bash tools/dev/check-exports.sh build/release
# Leaks of system libraries are suppressed inside the binaries themselves
# (tools/dev/LeakSuppressions.cpp).
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize -DPLENZO_SANITIZE=address,undefined,float-cast-overflow
# ThreadSanitizer: only the targets of the threading tests are built (the
# tool they run, the samples) and only their cases run.
echo "== configure build/tsan"
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLENZO_SANITIZE=thread \
  > build/tsan.configure.log 2>&1 || { cat build/tsan.configure.log; exit 1; }
echo "== build build/tsan (threading tests)"
cmake --build build/tsan -j "$jobs" --target pdfrender_threading_test platform_png_threads_test fonts_freetype_library_test
echo "== test build/tsan (threading tests)"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build/tsan -L threading --output-on-failure -j "$jobs" --timeout 600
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
