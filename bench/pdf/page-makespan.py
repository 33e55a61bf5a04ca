#!/usr/bin/env python3
"""The best makespan of a document's pages on N workers, from the page times
that plenzo-pdfrender prints with PLENZO_PAGE_TIMES=1 (one run with -j 1,
on standard input): the pages handed out in page order from one counter (what
the tool does) and largest first (what an estimate known before drawing
could approach), as the speed-up over the sum of the pages, next to N.

    PLENZO_PAGE_TIMES=1 plenzo-pdfrender -q -j 1 -r 150 -png doc.pdf out/p 2>&1 |
        python3 bench/pdf/page-makespan.py 2 4 8
"""
import heapq
import sys


def makespan(times, workers):
    free = [0.0] * workers
    heapq.heapify(free)
    for t in times:
        heapq.heappush(free, heapq.heappop(free) + t)
    return max(free)


def main():
    counts = [int(a) for a in sys.argv[1:]] or [2, 4, 8]
    pages = {}
    for line in sys.stdin:
        parts = line.split()
        if len(parts) >= 5 and parts[0] == "time" and parts[1] == "page":
            pages[int(parts[2])] = float(parts[4]) - float(parts[3])
    if not pages:
        sys.exit("page-makespan: no page times on standard input")
    times = [pages[p] for p in sorted(pages)]
    total = sum(times)
    out = ["%d pages, %.1f ms, largest %.1f ms" % (len(times), total, max(times))]
    for n in counts:
        ordered = total / makespan(times, n)
        largest = total / makespan(sorted(times, reverse=True), n)
        out.append("j%d order %.2f largest-first %.2f" % (n, ordered, largest))
    print("; ".join(out))


if __name__ == "__main__":
    main()
