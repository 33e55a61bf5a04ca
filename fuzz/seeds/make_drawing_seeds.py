#!/usr/bin/env python3
"""Writes the seed corpus of the drawing-calls fuzz target: short programs in
the target's byte language (fuzz/targets/DrawingCallsTarget.cpp,
fuzz/support/ByteReader.h), one per kind of call, each with moderate counts
that the fuzzer then grows.

    python3 fuzz/seeds/make_drawing_seeds.py OUTDIR"""
import os
import struct
import sys

EDGES = [0.0, 1e-6, 1e-5, 1e-3, 0.5, 1e6, 1e12, -1e12, 1e30, -1.0, 3.0e38, 1e-30,
         1e-38, -1e-6, 65536.0]
(STROKE, FILL, CLIP, MATRIX, LINE, RECT, ELLIPSE, PATH, FONT, TEXT, IMAGE, FRAGMENT,
 PROPERTY, REPEAT) = range(14)


def num(v):
    """A number of the reader's grid (-32 .. 95.75 by 1/4), an edge value, or
    any float in four bytes."""
    if v in EDGES:
        return bytes([208 + EDGES.index(v)])
    high = v >= 32
    q = (v - (64 if high else 0)) * 4 + 128
    if q == int(q) and 0 <= q <= 255:
        return bytes([1 if high else 0, int(q)])
    return bytes([255]) + struct.pack(">f", v)


def count(n):
    if n < 16:
        return bytes([n])
    """n exactly up to 15 and for powers of two plus up to 15; otherwise the
    next power of two above n."""
    log = n.bit_length() - 1
    if n - (1 << log) > 15:
        return bytes([128 + log + 1, 0])
    return bytes([128 + log, n - (1 << log)])


def color(r, g, b):
    return bytes([r, g, b])


def header(w=200, h=150):
    # smoothing on, opaque, PNG, page size
    return bytes([2, 0, 0, w - 16, h - 16])


def solid(r, g, b, alpha=255):
    return bytes([0]) + color(r, g, b) + bytes([alpha])


def gradient(stops, linear=True, spaced=True):
    # gradient brush, user-space units, pad
    out = bytes([1, 1, 2, 1 if linear else 0])
    out += num(10) + num(10) + num(150) + (num(100) if linear else b"")
    out += count(stops) + bytes([1 if spaced else 0])
    if spaced:
        out += color(255, 0, 0) + color(0, 0, 255) + bytes([255])
    else:
        for i in range(stops):
            out += num(i / stops) + color(i * 37 % 256, i * 91 % 256, 255 - i % 256) + bytes([200])
    return out + bytes([0])


def stroke(width, dashes=(), brush=None, cap=0, join=0):
    out = bytes([STROKE]) + (brush or solid(0, 0, 0)) + bytes([255]) + num(width)
    out += count(len(dashes)) + b"".join(num(d) for d in dashes)
    return out + num(0) + bytes([cap, join]) + num(10) + bytes([1])


def fill(brush):
    return bytes([FILL]) + brush


def star(n, k, cx, cy, r):
    return bytes([1]) + count(n - 3) + bytes([k - 1]) + num(cx) + num(cy) + num(r)


def polyline(points):
    out = bytes([0]) + count(len(points) + 1)
    for i, (x, y) in enumerate(points):
        out += bytes([0 if i == 0 else 1]) + num(x) + num(y)
    return out + bytes([3])


def seeds():
    yield "shapes", header() + fill(solid(255, 0, 0)) + stroke(2) + \
        bytes([RECT]) + num(10) + num(10) + num(80) + num(40) + num(5) + num(5) + \
        bytes([ELLIPSE]) + num(100) + num(20) + num(60) + num(40) + \
        bytes([LINE]) + num(0) + num(0) + num(150) + num(120)
    yield "dashes", header() + stroke(3, (4, 2, 1, 2), cap=1, join=2) + \
        bytes([PATH]) + polyline([(10, 10), (150, 30), (40, 120), (160, 140)]) + \
        stroke(1, (0.5, 0.5)) + bytes([LINE]) + num(0) + num(75) + num(199) + num(75)
    yield "star-fill", header() + fill(solid(0, 0, 255)) + bytes([PATH]) + \
        star(101, 7, 100, 75, 60)
    yield "clips", header() + bytes([CLIP]) + count(16) + bytes([0]) + \
        star(5, 2, 80, 60, 50) + bytes([REPEAT]) + count(20) + bytes([CLIP, 1, 0]) + polyline(
            [(0, 0), (120, 10), (100, 120)]) + fill(solid(0, 128, 0)) + \
        bytes([RECT]) + num(0) + num(0) + num(200) + num(150) + num(0) + num(0)
    yield "gradients", header() + fill(gradient(64)) + bytes([RECT]) + num(0) + num(0) + \
        num(200) + num(150) + num(0) + num(0) + fill(gradient(5, linear=False, spaced=False)) + \
        bytes([ELLIPSE]) + num(20) + num(20) + num(120) + num(100)
    yield "matrix", header() + bytes([MATRIX]) + num(0.5) + num(0.25) + num(-0.25) + \
        num(1.5) + num(20) + num(10) + fill(solid(10, 200, 10)) + stroke(4) + \
        bytes([PATH]) + polyline([(0, 0), (80, 0), (80, 80)])
    yield "text", header() + fill(solid(0, 0, 0)) + bytes([FONT, 0]) + num(18) + \
        bytes([0, 2, TEXT, 11]) + b"Hello, AV!\xc3" + bytes([0]) + num(10) + num(40) + \
        num(0) + bytes([0, FONT, 3]) + num(24) + bytes([0, 4, TEXT, 3]) + b"ABC" + \
        bytes([0]) + num(10) + num(90) + num(1) + bytes([1])
    image = bytes([IMAGE, 3, 2]) + bytes((i * 29) & 255 for i in range(4 * 3 * 4))
    yield "image", header() + image + bytes([1, 1, 0]) + num(10) + num(10) + num(60) + \
        num(40) + bytes([0])
    # A fragment or tile: its size, then its number of calls, then the calls.
    fragment = bytes([FRAGMENT, 40, 30, 2]) + fill(solid(200, 0, 200)) + bytes([ELLIPSE]) + \
        num(0) + num(0) + num(40) + num(30)
    pattern = bytes([FILL, 2, 7, 7, 2]) + fill(solid(0, 0, 0)) + bytes([RECT]) + num(0) + \
        num(0) + num(4) + num(4) + num(0) + num(0) + num(0) + num(0) + bytes([255])
    yield "fragment-pattern", header() + fragment + bytes([MATRIX]) + num(1) + num(0) + \
        num(0) + num(1) + num(50) + num(50) + fragment + pattern + bytes([RECT]) + num(0) + \
        num(0) + num(100) + num(100) + num(0) + num(0)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
