#!/usr/bin/env bash
# Fails when a program that builds our libraries in (their static copies,
# cmake/PlenzoTarget.cmake) still asks the loader for one of our shared
# libraries: it would then hold two copies of that library's code and of its
# state (caches, registries, the runtime's start-up), and map the shared
# object's pages as well. Also fails when the program exports symbols of our
# libraries, which the loader would bind other objects to.
#
#   bash tools/dev/check-static-link.sh PROGRAM SONAME...
set -euo pipefail
[ "$#" -ge 2 ] || { echo "usage: check-static-link.sh PROGRAM SONAME..." >&2; exit 2; }
program=$1
shift
[ -f "$program" ] || { echo "check-static-link: no $program" >&2; exit 1; }

needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
[ -n "$needed" ] || { echo "check-static-link: $program lists no shared library at all" >&2; exit 1; }
bad=0
for soname in "$@"; do
  if grep -qxF "$soname" <<< "$needed"; then
    echo "check-static-link: $program needs $soname" >&2
    bad=$((bad + 1))
  fi
done

# The flat API and the wrapper classes are exported by the shared platform
# library; inside a program they stay local.
exported=$(nm -D --defined-only -C "$program" | grep -E ' (Gdip[A-Z]|(Gdiplus|Drawing|Core|PdfRender)::)' || true)
if [ -n "$exported" ]; then
  echo "check-static-link: $program exports symbols of our libraries:" >&2
  echo "$exported" >&2
  bad=$((bad + 1))
fi
[ "$bad" -eq 0 ] || exit 1
echo "check-static-link: $program needs none of $# shared libraries of ours and exports none of their symbols"
