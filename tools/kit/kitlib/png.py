"""PNG and WAV writers: deterministic bytes from pixels and samples, no outside libraries."""
import struct
import zlib


def _chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


def encode_png(width, height, rgba):
    """RGBA bytes (row-major, top row first) to PNG; opaque images are stored as RGB."""
    opaque = all(a == 255 for a in rgba[3::4])
    if opaque:
        rgb = bytearray(width * height * 3)
        rgb[0::3] = rgba[0::4]
        rgb[1::3] = rgba[1::4]
        rgb[2::3] = rgba[2::4]
        pixels, stride, kind = rgb, width * 3, 2
    else:
        pixels, stride, kind = rgba, width * 4, 6
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += pixels[y * stride:(y + 1) * stride]
    header = struct.pack('>IIBBBBB', width, height, 8, kind, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + _chunk(b'IHDR', header) + _chunk(b'IDAT', zlib.compress(bytes(raw), 9)) +
            _chunk(b'IEND', b''))


def encode_wav(samples, rate):
    """Signed 16-bit mono samples to a RIFF WAVE file."""
    data = struct.pack('<%dh' % len(samples), *samples)
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate * 2, 2, 16)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data
    return b'RIFF' + struct.pack('<I', len(body)) + body
