#!/usr/bin/env python3
"""Writes the seed corpus of the PDF replay fuzz target: small one-page
documents, each showing one kind of content the replay handles (fills under
both rules, dashed strokes, clips, text in a standard and an embedded font,
images, shadings, patterns, forms, transparency), with a correct
cross-reference table so that the fuzzer starts from documents Poppler reads
without repair.

    python3 fuzz/seeds/make_pdf_seeds.py FONT.ttf OUTDIR

FONT.ttf is the test font the build writes (plenzo_make_test_fonts)."""
import math
import os
import sys
import zlib


def document(objects):
    """objects: bodies of objects 1..n (bytes, without obj/endobj)."""
    out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    return bytes(out)


def stream(data, extra=b"", compress=False):
    if compress:
        data = zlib.compress(data)
        extra += b" /Filter /FlateDecode"
    return b"<< /Length %d%s >>\nstream\n" % (len(data), extra) + data + b"\nendstream"


def page(content, resources=b"<< >>", size=b"[0 0 200 200]", compress=False):
    return document([
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox " + size +
        b" /Resources 5 0 R /Contents 4 0 R >>",
        stream(content, compress=compress),
        resources,
    ])


def star(n, step, cx, cy, r):
    """A closed polygon of n points stepping by step around a circle: it
    crosses itself for every step > 1."""
    points = [(cx + r * math.cos(2 * math.pi * (i * step % n) / n),
               cy + r * math.sin(2 * math.pi * (i * step % n) / n)) for i in range(n)]
    return (b"%.1f %.1f m " % points[0] + b" ".join(b"%.1f %.1f l" % p for p in points[1:]) +
            b" h")


def seeds(font):
    yield "fills", page(
        b"1 0 0 rg 20 20 m 180 60 l 40 180 l 120 10 l 160 170 l h f\n"
        b"0 0 1 rg 30 30 60 60 re 50 50 60 60 re f*\n"
        b"0 1 0 rg 100 100 m 150 100 150 150 100 150 c 50 150 50 100 100 100 c f\n")
    # Small forms of the shapes whose cost grows without bound when they
    # grow: the mutator changes their numbers and repeats their parts.
    yield "nonzero-star", page(b"0 0 1 rg " + star(60, 23, 100, 100, 90) + b" f\n" +
                               b"q 1 0 0 1 0 0 cm " + star(12, 5, 50, 50, 40) + b" W n " +
                               b"1 0 0 rg 0 0 200 200 re f Q")
    yield "dash-fine", page(b"[0.05 0.05] 0 d 0.5 w 10 10 m 190 10 l S "
                            b"[0.2] 0.1 d 3 w 1 J 10 20 m 190 190 l 10 190 l S")
    yield "clips-unrestored", page(b"".join(b"q %d %d 190 190 re W n 0 0 1 rg 0 0 9 9 re f\n"
                                            % (i % 7, i % 5) for i in range(40)))
    yield "strokes", page(
        b"2 w [4 2] 0 d 10 10 m 190 190 l S\n"
        b"5 w 1 J 1 j [0.5 3 1] 1 d 20 180 m 100 20 l 180 180 l S\n"
        b"8 w 2 J 0 j 4 M [] 0 d 30 100 m 100 110 l 170 90 l S\n"
        b"0.3 0.6 0.9 RG 3 w 10 40 m 60 10 110 70 190 40 c S\n")
    yield "clips", page(
        b"q 20 20 160 160 re W n q 0 0 100 100 re W n 1 0 0 rg 0 0 200 200 re f Q\n"
        b"q 100 100 m 180 120 l 120 180 l h W n 0 0 1 rg 0 0 200 200 re f Q Q\n"
        b"q 50 50 m 150 60 l 60 150 l 140 140 l h W* n 0 g 0 0 200 200 re f Q\n")
    yield "text", page(
        b"BT /F1 24 Tf 20 150 Td (Hello) Tj 0 -30 Td 2 Tr 1 0 0 RG (AV fi) Tj\n"
        b"/F1 10 Tf 1 0 0.3 1 20 60 Tm 0 Tr [(Kern) -200 (ing)] TJ ET\n",
        b"<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
        b"/Encoding /WinAnsiEncoding >> >> >>")
    font_objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] "
        b"/Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        stream(b"BT /F1 36 Tf 10 40 Td <2122232425> Tj ET"),
        b"<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+PlenzoTest "
        b"/FirstChar 32 /LastChar 126 /FontDescriptor 6 0 R >>",
        b"<< /Type /FontDescriptor /FontName /ABCDEF+PlenzoTest /Flags 4 "
        b"/FontBBox [0 -200 1000 800] /ItalicAngle 0 /Ascent 800 /Descent -200 "
        b"/CapHeight 700 /StemV 80 /FontFile2 7 0 R >>",
        stream(font, b" /Length1 %d" % len(font)),
    ]
    yield "embedded-font", document(font_objects)
    pixels = bytes((x * 16) & 255 if (x + y) % 2 else 255 - y * 16
                   for y in range(8) for x in range(24))
    yield "image", document([
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
        b"/Resources << /XObject << /Im1 5 0 R >> >> /Contents 4 0 R >>",
        stream(b"q 150 0 0 100 20 20 cm /Im1 Do Q "
               b"q 40 0 0 40 140 140 cm BI /W 4 /H 4 /CS /G /BPC 8 /F /AHx ID "
               b"00ff00ff ff00ff00 00ff00ff ff00ff00 > EI Q"),
        stream(zlib.compress(pixels),
               b" /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB "
               b"/BitsPerComponent 8 /Filter /FlateDecode /Interpolate true"),
    ])
    yield "shadings", page(
        b"q 10 10 90 180 re W n /Sh1 sh Q q 100 10 90 180 re W n /Sh2 sh Q",
        b"<< /Shading << /Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [10 0 100 0] "
        b"/Extend [true true] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] "
        b"/C1 [0 0 1] /N 1 >> >> /Sh2 << /ShadingType 3 /ColorSpace /DeviceRGB "
        b"/Coords [145 100 0 145 100 60] /Function << /FunctionType 3 /Domain [0 1] "
        b"/Functions [<< /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 1 0] /N 1 >> "
        b"<< /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 0] /N 1 >>] "
        b"/Bounds [0.5] /Encode [0 1 0 1] >> >> >> >>")
    yield "pattern-form", document([
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << "
        b"/Pattern << /P1 5 0 R >> /XObject << /Fm1 6 0 R >> "
        b"/ExtGState << /G1 << /ca 0.5 /CA 0.5 /BM /Multiply >> >> >> /Contents 4 0 R >>",
        stream(b"/Pattern cs /P1 scn 10 10 180 90 re f q /G1 gs 1 0 0 1 20 110 cm /Fm1 Do Q"),
        stream(b"0 0 1 rg 0 0 5 5 re f 1 0 0 rg 5 5 5 5 re f",
               b" /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 "
               b"/BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>"),
        stream(b"0 1 0 rg 0 0 m 80 0 l 40 70 l h f 0 g 2 w 0 0 80 70 re S",
               b" /Type /XObject /Subtype /Form /BBox [0 0 80 70] "
               b"/Group << /S /Transparency >> /Resources << >>"),
    ])
    yield "compressed-pages", document([
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 150] /Rotate 90 "
        b"/Resources << >> /Contents 4 0 R >>",
        stream(b"0.5 g 10 10 280 130 re f 1 1 0 0 k 20 20 m 280 130 l 20 130 l f",
               compress=True),
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 50] /CropBox [10 10 40 40] "
        b"/Resources << >> /Contents 6 0 R >>",
        stream(b"q 0.7 0.7 -0.7 0.7 25 0 cm 0 0 1 rg 0 0 20 20 re f Q", compress=True),
    ])


def main():
    font = open(sys.argv[1], "rb").read()
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for name, data in seeds(font):
        with open(os.path.join(out, name + ".pdf"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
