#!/usr/bin/env python3
"""Runs the PDF tool over randomly damaged copies of PDFs, for longer than CI's
fixed damaged set does, and reports every run that ends by a signal, a
sanitizer report, an unexpected exit code or a hang.

    python3 tools/dev/fuzz-pdfrender.py --tool build/sanitize/bin/plenzo-pdfrender \
        [--cases 200] [--seed 1] [--work /tmp/plenzo-fuzz] PDF-or-folder ...

Use a sanitizer build (bash tools/dev/test.sh builds one in build/sanitize).
Damaged copies that show a fault are kept in the work folder; the others are
removed. The exit status is the number of faults found (0: none)."""

import argparse
import os
import pathlib
import random
import subprocess
import sys

# Exit codes the tool gives for damaged input: pages, or a clear error.
ACCEPTED_EXITS = {0, 1, 4}
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer")


def damage(data: bytearray, rng: random.Random) -> tuple[bytearray, str]:
    kind = rng.choice(("flip", "flip", "cut", "zero"))
    if kind == "flip":
        for _ in range(rng.randint(1, 40)):
            data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
    elif kind == "cut":
        data = data[: rng.randrange(len(data))]
    else:
        start = rng.randrange(len(data))
        length = min(rng.randint(1, 4096), len(data) - start)
        data[start : start + length] = bytes(length)
    return data, kind


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True, help="plenzo-pdfrender to run")
    parser.add_argument("--cases", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work", default="/tmp/plenzo-fuzz")
    parser.add_argument("--timeout", type=float, default=120.0, help="seconds per run")
    parser.add_argument("inputs", nargs="+")
    args = parser.parse_args()

    sources = []
    for item in args.inputs:
        path = pathlib.Path(item)
        sources += sorted(path.glob("*.pdf")) if path.is_dir() else [path]
    if not sources:
        print("fuzz-pdfrender: no PDFs given", file=sys.stderr)
        return 2
    work = pathlib.Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    rng = random.Random(args.seed)
    faults = 0
    for case in range(args.cases):
        source = rng.choice(sources)
        data, kind = damage(bytearray(source.read_bytes()), rng)
        damaged = work / f"case-{args.seed}-{case}.pdf"
        damaged.write_bytes(data)
        command = [args.tool, rng.choice(("-png", "-tiff", "-jpeg")), "-r",
                   rng.choice(("30", "50", "96")), "-l", "3", str(damaged), str(work / "page")]
        try:
            run = subprocess.run(command, capture_output=True, timeout=args.timeout)
        except subprocess.TimeoutExpired:
            print(f"HANG {damaged} ({kind} of {source})")
            faults += 1
            continue
        errors = run.stderr.decode(errors="replace")
        if run.returncode not in ACCEPTED_EXITS or any(m in errors for m in SANITIZER_MARKS):
            print(f"FAULT {damaged} ({kind} of {source}): exit {run.returncode}\n{errors[-2000:]}")
            faults += 1
            continue
        damaged.unlink()
    print(f"{args.cases} damaged copies, {faults} fault(s)")
    return min(faults, 125)


if __name__ == "__main__":
    sys.exit(main())
