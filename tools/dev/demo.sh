#!/usr/bin/env bash
# Installs what is missing, builds the demo and renders its page to a PNG
# (default out/demo.png, or the path given).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
bash tools/dev/install-deps.sh
out=${1:-out/demo.png}
mkdir -p "$(dirname "$out")"
cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLENZO_BUILD_TESTS=OFF > /dev/null
cmake --build build/demo -j "$(nproc)" --target plenzo-demo
build/demo/bin/plenzo-demo "$out"
echo "Wrote $out"
