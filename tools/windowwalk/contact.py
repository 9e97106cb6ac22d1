#!/usr/bin/env python3
"""A contact sheet of the walk's screenshots: contact.py OUT.png SCALE IN.png... Each picture is
scaled down by the whole number SCALE (averaged boxes) and set in a grid of three columns. Reads
only the plain RGB PNGs xwd2png.py writes (no filters, not interlaced)."""
import struct
import sys
import zlib

sys.path.insert(0, __import__("os").path.dirname(__file__))
from xwd2png import write_png  # noqa: E402


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 3 * width
    return width, height, [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]


def scaled(width, height, rows, s):
    w, h = width // s, height // s
    out = []
    for y in range(h):
        line = bytearray(3 * w)
        src = rows[y * s:(y + 1) * s]
        for x in range(w):
            for c in range(3):
                total = 0
                for r in src:
                    total += sum(r[3 * (x * s + k) + c] for k in range(s))
                line[3 * x + c] = total // (s * s)
        out.append(bytes(line))
    return w, h, out


def main():
    out, scale, files = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    pics = [scaled(*read_png(f), scale) for f in files]
    cw = max(p[0] for p in pics) + 4
    ch = max(p[1] for p in pics) + 4
    cols = min(3, len(pics))
    nrows = (len(pics) + cols - 1) // cols
    sheet = [bytearray(b"\x40" * (3 * cw * cols)) for _ in range(ch * nrows)]
    for i, (w, h, rows) in enumerate(pics):
        ox, oy = (i % cols) * cw, (i // cols) * ch
        for y in range(h):
            sheet[oy + y][3 * ox:3 * (ox + w)] = rows[y]
    write_png(out, cw * cols, ch * nrows, [bytes(r) for r in sheet])


if __name__ == "__main__":
    main()
