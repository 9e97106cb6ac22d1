"""A small baseline JPEG encoder (YCbCr 4:4:4). Its Huffman tables give every symbol a code of
one fixed length, which any decoder accepts; the sample images are flat, so little is lost."""
import math
import struct

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,
          7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
          39, 46, 53, 60, 61, 54, 47, 55, 62, 63]
LUMA = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
        14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
QUALITY = 90
QUANT = [max(1, min(255, (q * (200 - 2 * QUALITY) + 50) // 100)) for q in LUMA]
AC_SYMBOLS = [0x00, 0xF0] + [(run << 4) | size for run in range(16) for size in range(1, 11)]
AC_CODE = {s: i for i, s in enumerate(AC_SYMBOLS)}
DCT = [[(math.sqrt(0.5) if u == 0 else 1.0) / 2 * math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)]
       for u in range(8)]


class _Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def put(self, value, length):
        self.acc = (self.acc << length) | (value & ((1 << length) - 1))
        self.count += length
        while self.count >= 8:
            self.count -= 8
            byte = (self.acc >> self.count) & 0xff
            self.out.append(byte)
            if byte == 0xff:
                self.out.append(0)
        self.acc &= (1 << self.count) - 1

    def flush(self):
        if self.count:
            self.put((1 << (8 - self.count)) - 1, 8 - self.count)


def _magnitude(v):
    size = abs(v).bit_length()
    return size, (v if v >= 0 else v + (1 << size) - 1)


def _fdct(block):
    rows = [[sum(DCT[u][x] * block[y * 8 + x] for x in range(8)) for u in range(8)] for y in range(8)]
    return [sum(DCT[v][y] * rows[y][u] for y in range(8)) for v in range(8) for u in range(8)]


def _segment(marker, payload):
    return struct.pack('>BBH', 0xff, marker, len(payload) + 2) + payload


def encode_jpeg(width, height, rgba):
    planes = ([], [], [])
    for i in range(0, width * height * 4, 4):
        r, g, b = rgba[i], rgba[i + 1], rgba[i + 2]
        planes[0].append(0.299 * r + 0.587 * g + 0.114 * b - 128)
        planes[1].append(-0.168736 * r - 0.331264 * g + 0.5 * b)
        planes[2].append(0.5 * r - 0.418688 * g - 0.081312 * b)
    bits = _Bits()
    previous = [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for c in range(3):
                plane = planes[c]
                block = [plane[min(by + y, height - 1) * width + min(bx + x, width - 1)]
                         for y in range(8) for x in range(8)]
                if max(block) - min(block) < 0.5:
                    coefficients = [8 * block[0]] + [0.0] * 63
                else:
                    coefficients = _fdct(block)
                quantised = [int(round(coefficients[ZIGZAG[k]] / QUANT[ZIGZAG[k]])) for k in range(64)]
                size, value = _magnitude(quantised[0] - previous[c])
                previous[c] = quantised[0]
                bits.put(size, 4)
                bits.put(value, size)
                run = 0
                for k in range(1, 64):
                    if quantised[k] == 0:
                        run += 1
                        continue
                    while run > 15:
                        bits.put(AC_CODE[0xF0], 8)
                        run -= 16
                    size, value = _magnitude(max(-1023, min(1023, quantised[k])))
                    bits.put(AC_CODE[(run << 4) | size], 8)
                    bits.put(value, size)
                    run = 0
                if run:
                    bits.put(AC_CODE[0x00], 8)
    bits.flush()
    tables = bytes([0x00] + [0, 0, 0, 12] + [0] * 12 + list(range(12)))
    tables += bytes([0x10] + [0] * 7 + [len(AC_SYMBOLS)] + [0] * 8 + AC_SYMBOLS)
    frame = struct.pack('>BHHB', 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0])
    scan = bytes([3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0])
    return (b'\xff\xd8' + _segment(0xe0, b'JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00') +
            _segment(0xdb, bytes([0]) + bytes(QUANT[z] for z in ZIGZAG)) + _segment(0xc0, frame) +
            _segment(0xc4, tables) + _segment(0xda, scan) + bytes(bits.out) + b'\xff\xd9')
