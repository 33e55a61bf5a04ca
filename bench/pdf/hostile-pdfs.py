#!/usr/bin/env python3
"""Writes small PDFs whose fills and clips cost a naive replay unbounded work.

    python3 bench/pdf/hostile-pdfs.py OUTDIR

star-50000      one self-crossing polygon of 50,000 segments, filled nonzero
triangles-100k  100,000 overlapping triangles in one nonzero fill
smooth-1m       a smooth outline of a million points without any crossing
clips-20000     20,000 "q ... W n" (non-rectangular) never restored, a fill after each
"""
import math
import os
import sys
import zlib


def pdf(content: bytes, width=612, height=792) -> bytes:
    data = zlib.compress(content, 9)
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents 4 0 R >>" % (width, height),
        b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(data) + data + b"\nendstream",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def star(n):
    # Every vertex joined to the one almost opposite: each segment crosses
    # most of the others.
    step = n // 2 - 1
    while math.gcd(n, step) != 1:
        step -= 1
    lines = [b"0 0 1 rg"]
    for i in range(n):
        a = 2 * math.pi * ((i * step) % n) / n
        x = 306 + 280 * math.cos(a)
        y = 396 + 280 * math.sin(a)
        lines.append(b"%.2f %.2f %s" % (x, y, b"m" if i == 0 else b"l"))
    lines.append(b"h f")
    return b"\n".join(lines)


def triangles(n):
    lines = [b"1 0 0 rg"]
    for i in range(n):
        a = 2 * math.pi * i / n
        cx = 306 + 150 * math.cos(a * 7)
        cy = 396 + 150 * math.sin(a * 5)
        lines.append(b"%.1f %.1f m %.1f %.1f l %.1f %.1f l h" %
                     (cx, cy, cx + 120, cy + 10, cx + 30, cy + 110))
    lines.append(b"f")
    return b"\n".join(lines)


def smooth(n):
    lines = [b"0 0.5 0 rg"]
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 250 + 20 * math.sin(9 * a)
        lines.append(b"%.3f %.3f %s" %
                     (306 + r * math.cos(a), 396 + r * math.sin(a), b"m" if i == 0 else b"l"))
    lines.append(b"h f")
    return b"\n".join(lines)


def clips(n):
    lines = []
    for i in range(n):
        # A triangle around the page centre, moved a little each time.
        d = (i % 50) * 0.1
        pts = [(306 + d + 600 * math.cos(k * 2.0944), 396 + 600 * math.sin(k * 2.0944))
               for k in range(3)]
        lines.append(b"q %.2f %.2f m %.2f %.2f l %.2f %.2f l h W n" %
                     (pts[0][0], pts[0][1], pts[1][0], pts[1][1], pts[2][0], pts[2][1]))
        lines.append(b"%.3f 0 0 rg %d %d 20 20 re f" %
                     ((i % 100) / 100, 100 + (i * 7) % 400, 100 + (i * 13) % 600))
    return b"\n".join(lines)


def tiny_dashes(n):
    # Lines dashed far below a device pixel, as some slide decks draw rules.
    lines = [b"0 0 1 RG 2 w [0.00001] 0 d"]
    for i in range(n):
        y = 100 + i * 600.0 / n
        lines.append(b"100 %.2f m 380 %.2f l S" % (y, y))
    return b"\n".join(lines)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    for name, content in [("star-50000", star(50000)), ("triangles-100k", triangles(100000)),
                          ("smooth-1m", smooth(1000000)), ("clips-20000", clips(20000)),
                          ("dash-0.00001", tiny_dashes(20))]:
        with open(os.path.join(out, name + ".pdf"), "wb") as f:
            f.write(pdf(content))


if __name__ == "__main__":
    main()
