#!/usr/bin/env python3
"""How far the window looks from a reference picture: looks.py XWD X Y W H REF.png...
XWD is an X dump of the screen ("-" for standard input), cut to the window's rectangle X Y W H.
Both pictures are reduced to a grid of 32 x 20 grey boxes (so any window size compares with a
reference of the design's size); prints, per reference, the mean difference of the boxes (0 the
same, 255 opposite) and the reference's name, nearest first."""
import struct
import sys
import zlib

sys.path.insert(0, __import__("os").path.dirname(__file__))
from xwd2png import read_xwd  # noqa: E402

GRID_W, GRID_H = 32, 20


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def read_png(path):
    """RGB rows of an 8-bit RGB or RGBA PNG, not interlaced, any filters."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    width = height = ctype = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError("%s: only 8-bit RGB or RGBA PNGs, not interlaced" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + paeth(a, b, c)) & 255
        prev = line
        rows.append(bytes(line) if bpp == 3 else bytes(v for k, v in enumerate(line) if k % 4 != 3))
    return width, height, rows


def grid(width, height, rows):
    """Mean grey of each box, sampled every few pixels (enough to tell screens apart)."""
    out = []
    for gy in range(GRID_H):
        for gx in range(GRID_W):
            x0, x1 = gx * width // GRID_W, (gx + 1) * width // GRID_W
            y0, y1 = gy * height // GRID_H, (gy + 1) * height // GRID_H
            total = count = 0
            for y in range(y0, y1, 3):
                r = rows[y]
                for x in range(x0, x1, 3):
                    total += r[3 * x] + r[3 * x + 1] + r[3 * x + 2]
                    count += 3
            out.append(total / max(1, count))
    return out


def main():
    if len(sys.argv) < 7:
        sys.exit("usage: looks.py XWD X Y W H REF.png...")
    src = sys.stdin.buffer if sys.argv[1] == "-" else open(sys.argv[1], "rb")
    width, height, rows = read_xwd(src.read())
    x, y, w, h = (int(v) for v in sys.argv[2:6])
    x, y = max(0, x), max(0, y)
    w, h = min(w, width - x), min(h, height - y)
    rows = [r[3 * x:3 * (x + w)] for r in rows[y:y + h]]
    mine = grid(w, h, rows)
    scores = []
    for ref in sys.argv[6:]:
        theirs = grid(*read_png(ref))
        scores.append((sum(abs(a - b) for a, b in zip(mine, theirs)) / len(mine), ref))
    for score, ref in sorted(scores):
        print("%.1f %s" % (score, ref))


if __name__ == "__main__":
    main()
