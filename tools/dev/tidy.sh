#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the library's own sources:
# graphics/, raster/, printing/, components/ and common/, and the tools that
# are not the PDF client (tools/common, tools/demo). Exits non-zero on
# any finding. The compile commands come from a clang configuration of the
# tree in build/tidy (configured only, nothing is built), so that the flags
# are those clang understands.
#
#   bash tools/dev/tidy.sh [-j N]
#
# -j N: files checked at once (default: one per online core).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"

jobs=$(nproc)
while [ $# -gt 0 ]; do
  case $1 in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    *) echo "usage: bash tools/dev/tidy.sh [-j N]" >&2; exit 2 ;;
  esac
done

dir=build/tidy
mkdir -p build
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DPLENZO_BUILD_TESTS=OFF \
  > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
run-clang-tidy-14 -p "$dir" -j "$jobs" -quiet "$root/(graphics|raster|printing|components|common|tools/common|tools/demo)/"
