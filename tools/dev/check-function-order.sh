#!/usr/bin/env bash
# Fails when the functions of a program that its order list names
# (tools/dev/function-order.sh) do not lie side by side at the start of its
# code: any function the list leaves out, placed between two listed ones,
# spreads the code that runs over more pages. Symbols of one address (a
# constructor's aliases) count as one function, and the variants of a listed
# constructor or destructor (complete, base, deleting) as listed: the compiler
# may emit them in one section, as it does a function and its thunks.
#
#   bash tools/dev/check-function-order.sh PROGRAM ORDER_FILE
set -euo pipefail
[ "$#" -eq 2 ] || { echo "usage: check-function-order.sh PROGRAM ORDER_FILE" >&2; exit 2; }
program=$1
order=$2
[ -f "$program" ] || { echo "check-function-order: no $program" >&2; exit 1; }
[ -s "$order" ] || { echo "check-function-order: no list $order" >&2; exit 1; }

nm --defined-only "$program" | python3 -c '
import re, sys
listed = set(line.strip() for line in open(sys.argv[1]) if line.strip())
variant = re.compile(r"([CD])[0-5]E")
thunk = re.compile(r"^_ZT(?:h|v-?\d+_)n?\d+_")
listed_and_targets = listed | {thunk.sub("_Z", name) for name in listed}
variants = {variant.sub(lambda m: m.group(1) + str(n) + "E", name, count=1)
           for name in listed_and_targets if variant.search(name) for n in range(6)}
names = {}
for line in sys.stdin:
    parts = line.split()
    if len(parts) == 3 and parts[1] in "tTwW":
        names.setdefault(int(parts[0], 16), []).append(parts[2])
hot = sorted(address for address, symbols in names.items() if listed.intersection(symbols))
if len(hot) < len(listed) // 2:
    sys.exit(f"check-function-order: only {len(hot)} of {len(listed)} listed functions are in the program")
first, last = hot[0], hot[-1]
between = [symbols[0] for address, symbols in sorted(names.items())
           if first < address < last and not (listed | variants).intersection(symbols)]
if between:
    print(f"check-function-order: {len(between)} unlisted functions lie among the listed ones, e.g.:",
          file=sys.stderr)
    for name in between[:10]:
        print("  " + name, file=sys.stderr)
    sys.exit(1)
print(f"check-function-order: {len(hot)} listed functions side by side in {last - first} bytes")
' "$order"
