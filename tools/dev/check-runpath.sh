#!/usr/bin/env bash
# Fails when a shared library or executable under the given folders carries an
# empty element in its RUNPATH or RPATH (a leading, trailing or doubled colon).
# The dynamic loader reads an empty element as the current directory: it then
# looks there first for every dependency, and a library planted in the working
# directory of a caller would be loaded.
#
#   bash tools/dev/check-runpath.sh DIR...
set -euo pipefail
[ "$#" -gt 0 ] || { echo "usage: check-runpath.sh DIR..." >&2; exit 2; }
checked=0
bad=0
while IFS= read -r -d '' file; do
  # Only ELF files: the folders also hold symlinks' targets, scripts and logs.
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  checked=$((checked + 1))
  while IFS= read -r path; do
    case ":$path:" in
      *::*)
        echo "check-runpath: $file has an empty element in [$path]" >&2
        bad=$((bad + 1))
        ;;
    esac
  done < <(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
done < <(find "$@" -type f -print0)
[ "$checked" -gt 0 ] || { echo "check-runpath: no ELF file under $*" >&2; exit 1; }
[ "$bad" -eq 0 ] || exit 1
echo "check-runpath: $checked files, no empty RUNPATH/RPATH element"
