"""TrueType fonts cut down to the characters the sample game needs: one face is read from a font
file or collection (.ttf, .ttc), and a standalone .ttf is written with only the glyphs those
characters draw (and the glyphs their composites are made of). Outlines, metrics and hinting
are copied unchanged; the layout tables (GSUB, GPOS, GDEF), vertical metrics and glyph names
are left out, since the text renderer uses none of them. No outside libraries: the output is
the same bytes on every run."""
import struct

# Tables copied as they are; the rest is rebuilt (cmap, glyf, loca, hmtx, hhea, maxp, post, head)
# or dropped.
_COPIED = (b'OS/2', b'cvt ', b'fpgm', b'gasp', b'name', b'prep')

# Composite glyph flags.
_ARGS_ARE_WORDS = 0x0001
_HAVE_SCALE = 0x0008
_MORE_COMPONENTS = 0x0020
_HAVE_XY_SCALE = 0x0040
_HAVE_2X2 = 0x0080


class FontError(ValueError):
    pass


def _u16(data, at):
    if at + 2 > len(data):
        raise FontError('truncated font')
    return struct.unpack_from('>H', data, at)[0]


def _u32(data, at):
    if at + 4 > len(data):
        raise FontError('truncated font')
    return struct.unpack_from('>I', data, at)[0]


def read_face(data, index=0):
    """The tables of face `index` of a font file or collection: {tag: bytes}."""
    start = 0
    if data[:4] == b'ttcf':
        count = _u32(data, 8)
        if index >= count:
            raise FontError(f'collection has {count} faces, no face {index}')
        start = _u32(data, 12 + 4 * index)
    elif index != 0:
        raise FontError('a single font has only face 0')
    if _u32(data, start) not in (0x00010000, 0x74727565):
        raise FontError('not a TrueType font with outlines in glyf')
    tables = {}
    for k in range(_u16(data, start + 4)):
        rec = start + 12 + 16 * k
        tag = data[rec:rec + 4]
        offset, length = _u32(data, rec + 8), _u32(data, rec + 12)
        if offset + length > len(data):
            raise FontError(f'table {tag!r} runs past the end of the file')
        tables[tag] = data[offset:offset + length]
    for tag in (b'cmap', b'glyf', b'loca', b'head', b'hhea', b'hmtx', b'maxp'):
        if tag not in tables:
            raise FontError(f'font has no {tag.decode()} table')
    return tables


def character_map(tables):
    """{code point: glyph id} from the font's Unicode map (format 12 when present, else 4)."""
    cmap = tables[b'cmap']
    found = {}
    for k in range(_u16(cmap, 2)):
        platform, encoding, offset = struct.unpack_from('>HHI', cmap, 4 + 8 * k)
        if (platform, encoding) in ((3, 10), (0, 4), (0, 6)) and _u16(cmap, offset) == 12:
            found[12] = offset
        elif (platform, encoding) in ((3, 1), (0, 3)) and _u16(cmap, offset) == 4:
            found[4] = offset
    if 12 in found:
        at = found[12]
        out = {}
        for g in range(_u32(cmap, at + 12)):
            first, last, glyph = struct.unpack_from('>III', cmap, at + 16 + 12 * g)
            for cp in range(first, last + 1):
                out[cp] = glyph + cp - first
        return out
    if 4 in found:
        return _format4(cmap, found[4])
    raise FontError('font has no Unicode character map')


def _format4(cmap, at):
    segs = _u16(cmap, at + 6) // 2
    ends, starts = at + 14, at + 16 + 2 * segs
    deltas, ranges = starts + 2 * segs, starts + 4 * segs
    out = {}
    for s in range(segs):
        end, start = _u16(cmap, ends + 2 * s), _u16(cmap, starts + 2 * s)
        delta, range_offset = _u16(cmap, deltas + 2 * s), _u16(cmap, ranges + 2 * s)
        for cp in range(start, end + 1):
            if cp == 0xFFFF:
                continue
            if range_offset == 0:
                glyph = (cp + delta) & 0xFFFF
            else:
                glyph = _u16(cmap, ranges + 2 * s + range_offset + 2 * (cp - start))
                glyph = (glyph + delta) & 0xFFFF if glyph else 0
            if glyph:
                out[cp] = glyph
    return out


def _glyph_bytes(tables):
    """Each glyph's outline bytes, by glyph id."""
    head, loca, glyf = tables[b'head'], tables[b'loca'], tables[b'glyf']
    count = _u16(tables[b'maxp'], 4)
    if _u16(head, 50) == 0:
        offsets = [2 * v for v in struct.unpack_from(f'>{count + 1}H', loca)]
    else:
        offsets = list(struct.unpack_from(f'>{count + 1}I', loca))
    out = []
    for g in range(count):
        if not offsets[g] <= offsets[g + 1] <= len(glyf):
            raise FontError(f'glyph {g} has a broken location')
        out.append(glyf[offsets[g]:offsets[g + 1]])
    return out


def _components(glyph):
    """(offset of the glyph id, glyph id) of each component of a composite glyph."""
    if len(glyph) < 10 or struct.unpack_from('>h', glyph, 0)[0] >= 0:
        return []
    out, at = [], 10
    while True:
        flags, gid = _u16(glyph, at), _u16(glyph, at + 2)
        out.append((at + 2, gid))
        at += 4 + (4 if flags & _ARGS_ARE_WORDS else 2)
        at += 8 if flags & _HAVE_2X2 else 4 if flags & _HAVE_XY_SCALE else 2 if flags & _HAVE_SCALE else 0
        if not flags & _MORE_COMPONENTS:
            return out


def _horizontal_metrics(tables, count):
    hmtx = tables[b'hmtx']
    long_count = _u16(tables[b'hhea'], 34)
    if long_count == 0 or long_count > count or len(hmtx) < 4 * long_count + 2 * (count - long_count):
        raise FontError('horizontal metrics do not match the glyph count')
    out = [struct.unpack_from('>Hh', hmtx, 4 * g) for g in range(long_count)]
    last = out[-1][0]
    out += [(last, struct.unpack_from('>h', hmtx, 4 * long_count + 2 * k)[0]) for k in range(count - long_count)]
    return out


def _cmap_format4(mapping):
    """A format 4 subtable of the code points below U+FFFF: one segment per run of consecutive
    code points whose glyph ids are consecutive too."""
    segments = []
    for cp in sorted(c for c in mapping if c < 0xFFFF):
        g = mapping[cp]
        if segments and segments[-1][1] == cp - 1 and segments[-1][2] == g - (cp - segments[-1][0]):
            segments[-1][1] = cp
        else:
            segments.append([cp, cp, g])
    segments.append([0xFFFF, 0xFFFF, 1])
    n = len(segments)
    search = 2 ** (n.bit_length() - 1)
    body = struct.pack('>HHHH', 2 * n, 2 * search, search.bit_length() - 1, 2 * n - 2 * search)
    body += b''.join(struct.pack('>H', s[1]) for s in segments) + b'\0\0'
    body += b''.join(struct.pack('>H', s[0]) for s in segments)
    body += b''.join(struct.pack('>H', (s[2] - s[0]) & 0xFFFF) for s in segments)
    body += b'\0\0' * n
    length = 6 + len(body)
    if length > 0xFFFF:
        raise FontError('too many characters for a format 4 character map')
    return struct.pack('>HHH', 4, length, 0) + body


def _cmap_format12(mapping):
    groups = []
    for cp in sorted(mapping):
        g = mapping[cp]
        if groups and groups[-1][1] == cp - 1 and groups[-1][2] + (cp - groups[-1][0]) == g:
            groups[-1][1] = cp
        else:
            groups.append([cp, cp, g])
    body = b''.join(struct.pack('>III', *grp) for grp in groups)
    return struct.pack('>HHIII', 12, 0, 16 + len(body), 0, len(groups)) + body


def _cmap(mapping):
    """Unicode maps for BMP readers (3, 1) and full readers (3, 10)."""
    f4, f12 = _cmap_format4(mapping), _cmap_format12(mapping)
    header = struct.pack('>HH', 0, 2) + struct.pack('>HHI', 3, 1, 20) + struct.pack('>HHI', 3, 10, 20 + len(f4))
    return header + f4 + f12


def _checksum(data):
    data = data + b'\0' * (-len(data) % 4)
    return sum(struct.unpack(f'>{len(data) // 4}I', data)) & 0xFFFFFFFF


def _assemble(tables):
    """A font file of the tables, in tag order, with the head table's whole-file checksum."""
    tags = sorted(tables)
    n = len(tags)
    search = 2 ** (n.bit_length() - 1)
    directory = struct.pack('>IHHHH', 0x00010000, n, 16 * search, search.bit_length() - 1, 16 * (n - search))
    offset = 12 + 16 * n
    records, blobs = b'', b''
    for tag in tags:
        data = tables[tag]
        records += tag + struct.pack('>III', _checksum(data), offset, len(data))
        padded = data + b'\0' * (-len(data) % 4)
        blobs += padded
        offset += len(padded)
    font = bytearray(directory + records + blobs)
    head_at = 12 + 16 * n + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags[:tags.index(b'head')])
    struct.pack_into('>I', font, head_at + 8, (0xB1B0AFBA - _checksum(bytes(font))) & 0xFFFFFFFF)
    return bytes(font)


def subset(tables, characters):
    """A standalone .ttf holding the glyphs of `characters` (an iterable of code points) that
    the face has, plus the missing-glyph outline."""
    characters = set(characters)
    mapping = character_map(tables)
    outlines = _glyph_bytes(tables)
    count = len(outlines)
    wanted = {0}
    todo = [mapping[cp] for cp in characters if cp in mapping]
    while todo:
        g = todo.pop()
        if g in wanted or g >= count:
            continue
        wanted.add(g)
        todo.extend(gid for _, gid in _components(outlines[g]))
    order = sorted(wanted)
    new_id = {old: new for new, old in enumerate(order)}

    glyf, loca = bytearray(), []
    for old in order:
        glyph = bytearray(outlines[old])
        for at, gid in _components(glyph):
            struct.pack_into('>H', glyph, at, new_id.get(gid, 0))
        loca.append(len(glyf))
        glyf += glyph + b'\0' * (-len(glyph) % 4)
    loca.append(len(glyf))

    metrics = _horizontal_metrics(tables, count)
    hmtx = b''.join(struct.pack('>Hh', *metrics[old]) for old in order)
    hhea = bytearray(tables[b'hhea'])
    struct.pack_into('>H', hhea, 34, len(order))
    maxp = bytearray(tables[b'maxp'])
    struct.pack_into('>H', maxp, 4, len(order))
    head = bytearray(tables[b'head'])
    struct.pack_into('>I', head, 8, 0)      # checksum adjustment, set once the file is whole
    struct.pack_into('>h', head, 50, 1)     # long glyph locations
    post = bytearray(tables[b'post'][:32]) if len(tables.get(b'post', b'')) >= 32 else bytearray(32)
    struct.pack_into('>I', post, 0, 0x00030000)  # no glyph names

    kept = {cp: new_id[g] for cp, g in mapping.items() if cp in characters and g in new_id and g != 0}
    out = {tag: tables[tag] for tag in _COPIED if tag in tables}
    if b'OS/2' in out and kept:
        os2 = bytearray(out[b'OS/2'])
        struct.pack_into('>HH', os2, 64, min(min(kept), 0xFFFF), min(max(kept), 0xFFFF))
        out[b'OS/2'] = bytes(os2)
    out.update({b'cmap': _cmap(kept), b'glyf': bytes(glyf), b'loca': struct.pack(f'>{len(loca)}I', *loca),
                b'hmtx': hmtx, b'hhea': bytes(hhea), b'maxp': bytes(maxp), b'head': bytes(head), b'post': bytes(post)})
    return _assemble(out)
