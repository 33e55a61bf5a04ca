#!/usr/bin/env bash
# Checks that the output library exports exactly its public API (README.md,
# "The library as a dependency"): the four output contexts with their
# typeinfo and vtables, and the free functions of printing/GdiPlusHelpers.h.
# PrintingOptions is plain data and exports nothing. libstdc++'s typeinfo of
# std:: base classes (shared_ptr's control block) has vague linkage and is
# allowed; any other dynamic symbol fails the check.
#
#   bash tools/dev/check-exports.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check-exports.sh BUILD_DIR}
library="$build/lib/libplenzo_gdiplus.so"
[ -f "$library" ] || { echo "check-exports: no $library" >&2; exit 1; }

contexts='Drawing::GDIPLUS::(GraphicsOutputContext|BitmapOutputContext|MultiframeOutputContext|PrinterOutputContext)'
helpers='(createNewGraphics|GdiHelpers::InitializeDeviceContext|PrintHelpers::SetPageSize|PrintHelpers::SetupPageGraphics)\('
allowed="^(((typeinfo( name)?|vtable|VTT) for )?$contexts(::|\$)|((non-)?virtual thunk to )$contexts::|$helpers|typeinfo( name)? for std::)"

# Demangled names only: the address and the symbol type go.
symbols=$(nm -D --defined-only -C "$library" | sed -E 's/^[0-9a-f]* +[A-Za-z] +//')
[ -n "$symbols" ] || { echo "check-exports: $library exports nothing" >&2; exit 1; }
stray=$(grep -Ev "$allowed" <<< "$symbols" || true)
if [ -n "$stray" ]; then
  echo "check-exports: $library exports symbols outside its public API:" >&2
  echo "$stray" >&2
  exit 1
fi
for class in GraphicsOutputContext BitmapOutputContext MultiframeOutputContext PrinterOutputContext; do
  grep -qx "typeinfo for Drawing::GDIPLUS::$class" <<< "$symbols" ||
    { echo "check-exports: $library does not export Drawing::GDIPLUS::$class" >&2; exit 1; }
done
echo "check-exports: $(wc -l <<< "$symbols") symbols, all of the public API"
