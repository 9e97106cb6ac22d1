#!/usr/bin/env python3
"""The sample kit's pictures say what the game's texts and tables say (a hero's head and figure
carry the hero's name, an item its whole name, a tower its name, the diamond icon "diamond"), a
star is drawn as a star, and the fonts cut from a Debian font keep the outlines and widths of
the characters they hold."""
import math
import os
import struct
import sys
import unittest
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, 'tools', 'kit'))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'tablecodec'))

from areas import arena, common, pictures  # noqa: E402
from kitlib import art, ttf  # noqa: E402
from kitlib import palette as P  # noqa: E402
from kitlib.out import KIT  # noqa: E402


def says(path):
    """The texts written on a generated picture, as one line."""
    return ' '.join(KIT.words[path]).replace('\n', ' ')


def pixels(png):
    """Width, height and the RGBA of each pixel (rows of tuples) of a PNG the kit wrote (8-bit
    RGB or RGBA, no filters)."""
    at, idat, w, h, kind = 8, b'', 0, 0, 0
    while at < len(png):
        length, tag = struct.unpack_from('>I4s', png, at)
        body = png[at + 8:at + 8 + length]
        if tag == b'IHDR':
            w, h, _, kind = struct.unpack_from('>IIBB', body)
        elif tag == b'IDAT':
            idat += body
        at += 12 + length
    raw, channels = zlib.decompress(idat), 4 if kind == 6 else 3
    stride = w * channels + 1
    rows = []
    for y in range(h):
        row = raw[y * stride + 1:(y + 1) * stride]
        rows.append([tuple(row[x * channels:(x + 1) * channels]) + ((255,) if channels == 3 else ()) for x in range(w)])
    return w, h, rows


def outline(glyphs, g):
    """A glyph's outline whatever the numbering: its bytes (padded as a font file pads them) with
    the part numbers of a composite blanked, and the outlines of those parts."""
    data = bytearray(glyphs[g])
    parts = ttf._components(data)
    for at, _ in parts:
        struct.pack_into('>H', data, at, 0)
    return bytes(data) + b'\0' * (-len(data) % 4), tuple(outline(glyphs, p) for _, p in parts)


class PicturesSayWhatTheTablesSay(unittest.TestCase):
    def test_heads_and_figures_carry_the_name_a_player_knows(self):
        pictures.heads()
        pictures.battle_figures()
        models = {r['ID']: r for r in pictures._rows('servantmodel')}
        cases = [(r['NAME'], r['MODEL']) for r in pictures._rows('hero')]
        cases += [(r['NAME'], r['MODEL']) for r in pictures._rows('singlemonster')]
        self.assertTrue(cases)
        for name, model in cases:
            m = models[model]
            for path in ('headshow/' + m['HEAD'], 'headshow/s_' + m['HEAD'], f"char/{m['MODEL']}_0.png"):
                with self.subTest(path=path):
                    self.assertIn(name.upper(), says(path))

    def test_items_show_their_whole_name(self):
        pictures.items()
        for r in pictures._rows('item'):
            with self.subTest(item=r['NAME']):
                self.assertIn(r['NAME'].upper(), says(r['RESOURCES']))

    def test_towers_are_named_as_the_tower_screen_names_them(self):
        pictures.towers()
        maps = {r['ID']: r['TEXT'] for r in pictures._rows('map')}
        for r in pictures._rows('towerdisplay'):
            name = maps[r['MAPID']]
            self.assertNotRegex(name, r'^Map \d+$', 'a tower is named, not numbered')
            for path in (r['LONGSCENCE'], r['LITTLESCENCE']):
                with self.subTest(path=path):
                    self.assertEqual(says(path), name.upper())

    def test_store_offers_show_what_their_list_names_say(self):
        pictures.shop()
        for r in pictures._rows('charge'):
            with self.subTest(offer=r['LISTNAME']):
                if r['LISTNAME'].endswith('diamonds'):
                    self.assertEqual(says(r['ICON']), str(r['DIAMOND']))
                else:
                    self.assertEqual(says(r['ICON']), r['LISTNAME'].upper())

    def test_the_wild_battles_lamps_are_named_by_their_colours(self):
        arena.wild()
        words = {says(f'gameui/ui/lamp_{lamp}.png') for lamp in ('green', 'yellow', 'red', 'violet', 'croci', 'blue')}
        self.assertEqual(words, {'GREEN', 'YELLOW', 'RED', 'VIOLET', 'ORANGE', 'BLUE'})

    def test_icons_say_what_the_texts_call_them(self):
        for size in (48, 64):
            path = art.icon('diamond', size).path
            with self.subTest(path=path):
                self.assertEqual(says(path), 'DIAMOND')


class Shapes(unittest.TestCase):
    def test_a_star_has_five_points_with_gaps_between_them(self):
        img = art.star()
        w, h, px = pixels(KIT.files[img.path])
        cx, cy, r = w / 2, h / 2 + 1, w / 2 - 1

        def at(angle, radius):
            return px[int(cy + radius * math.sin(angle))][int(cx + radius * math.cos(angle))][3]
        self.assertEqual(at(0, 0), 255)
        for k in range(5):
            tip = math.pi * 2 * k / 5 - math.pi / 2
            with self.subTest(tip=k):
                self.assertEqual(at(tip, 0.8 * r), 255, 'a point')
                self.assertEqual(at(tip + math.pi / 5, 0.8 * r), 0, 'the gap between two points')

    def test_a_rune_sign_shows_its_stroke(self):
        pictures.runes()
        # Signs and their strokes: 1 right, 11 down-left, 21 down, 2 right then up, 16 a zigzag.
        cases = [(1, 'across'), (11, 'slanted'), (21, 'down'), (2, 'both'), (16, 'both')]
        for sign, shape in cases:
            path = f'battle/ui/{sign}.png'
            with self.subTest(sign=sign):
                self.assertEqual(says(path), '', 'a stroke, not a number')
                w, h, px = pixels(KIT.files[path])
                light = [(x, y) for y in range(h) for x in range(w) if min(px[y][x][:3]) > 190]
                xs, ys = [x for x, _ in light], [y for _, y in light]
                across, down = max(xs) - min(xs), max(ys) - min(ys)
                if shape == 'across':
                    self.assertGreater(across, 2 * down)
                elif shape == 'down':
                    self.assertGreater(down, 2 * across)
                else:
                    self.assertGreater(min(across, down), 24)

    def test_battle_grounds_keep_the_bars_text_readable(self):
        # The battle writes its side names and counts in light text across the top 110 points.
        def luminance(rgb):
            lin = [(v / 255) / 12.92 if v <= 10 else ((v / 255 + 0.055) / 1.055) ** 2.4 for v in rgb]
            return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
        text = luminance(P.T_DIM)
        pictures.scenes()
        for k in pictures.SCENE_COLOURS:
            path = f'scene/battle_{k}.png'
            w, h, px = pixels(KIT.files[path])
            for y in (20, 45, 80):
                with self.subTest(path=path, row=y):
                    ground = max(luminance(px[y][x][:3]) for x in range(0, w, 8))
                    self.assertGreaterEqual((text + 0.05) / (ground + 0.05), 3.0)

    def test_words_stay_inside_a_round_badge(self):
        for word, letter in (('RUNE', None), ('CROCI', None), ('COIN', '$')):
            img = art.badge(f'gameui/ui/test_{word.lower()}.png', 80, 80, P.BLUE, word, shape='disc', letter=letter)
            w, h, px = pixels(KIT.files[img.path])
            inner = w / 2 - 5
            with self.subTest(word=word):
                outside = [(x, y) for y in range(h) for x in range(w)
                           if px[y][x][:3] == P.TEXT[:3] and math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2) > inner]
                self.assertEqual(outside, [])

    def test_a_frame_keeps_the_bottom_of_what_it_frames_clear(self):
        # Heads carry their name and items their name along the bottom.
        for grade in 'dcbas':
            art.grade_frame(grade, 1)
            w, h, px = pixels(KIT.files[f'gameui/icon/bottom_{grade}_1.png'])
            with self.subTest(grade=grade):
                self.assertTrue(all(px[y][x][3] == 0 for y in range(60, 86) for x in range(16, 80)))


class FontCut(unittest.TestCase):
    """The kit's fonts against the Debian font they are cut from."""

    def setUp(self):
        if not os.path.isfile(common.FONT_SOURCE):
            self.skipTest(f'{common.FONT_SOURCE} is not installed (tools/deps/install-deps.sh)')
        with open(common.FONT_SOURCE, 'rb') as f:
            self.source = ttf.read_face(f.read(), 0)

    def test_kept_characters_keep_outlines_and_widths_the_rest_are_gone(self):
        keep = {ord(c) for c in 'Aa1 ,\u4e16\u754c\u804a\u5929\u3002\uff01'}
        cut = ttf.read_face(ttf.subset(self.source, keep))
        old_map, new_map = ttf.character_map(self.source), ttf.character_map(cut)
        self.assertEqual(set(new_map), keep)
        old_glyphs, new_glyphs = ttf._glyph_bytes(self.source), ttf._glyph_bytes(cut)
        old_metrics = ttf._horizontal_metrics(self.source, len(old_glyphs))
        new_metrics = ttf._horizontal_metrics(cut, len(new_glyphs))
        self.assertLess(len(new_glyphs), 100)
        for cp in sorted(keep):
            old, new = old_map[cp], new_map[cp]
            with self.subTest(char=chr(cp)):
                self.assertEqual(new_metrics[new], old_metrics[old])
                self.assertEqual(outline(new_glyphs, new), outline(old_glyphs, old))

    def test_file_is_whole(self):
        font = ttf.subset(self.source, {ord('A'), 0x4E16})
        # The whole file sums to the font format's magic number once the head table is adjusted.
        self.assertEqual(ttf._checksum(font), 0xB1B0AFBA)
        tables = ttf.read_face(font)
        self.assertNotIn(b'GSUB', tables)
        self.assertEqual(struct.unpack_from('>H', tables[b'maxp'], 4)[0], len(ttf._glyph_bytes(tables)))

    def test_the_screens_fonts_hold_the_common_chinese_characters(self):
        chars = common.font_characters()
        for text in ('\u4e16\u754c\u9891\u9053', 'Hello, world!', '\uff0c\u3002'):
            for ch in text:
                self.assertIn(ord(ch), chars)


if __name__ == '__main__':
    unittest.main()
