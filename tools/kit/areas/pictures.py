"""Pictures named by the sample tables: hero heads (big and small), item pictures, skill icons,
rune signs, checkpoint scenes and stage pictures, chapter (town) buttons, tower pictures, rank
badges, wild-battle backgrounds, shop offers and task icons; plus every hero and monster figure."""
import math
import os
import re

import make_sample_tables as tables

from kitlib import figures
from kitlib import palette as P
from kitlib.art import badge
from kitlib.canvas import Canvas, mix, shade
from kitlib.out import KIT

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..'))
MODELS = {}  # model id -> (MODEL, NAME, JOB, TONE, DIRECTION, HEAD)


def _rows(name):
    cols, _ = tables.header_of(name)
    return [dict(zip(cols, r)) for r in tables.TABLES[name]()]


def models():
    """Each figure model with the name a player knows it by: the hero's name from the hero
    table, else the monster's, else the model's own."""
    if not MODELS:
        names = {r['MODEL']: r['NAME'] for r in _rows('singlemonster')}
        names.update({r['MODEL']: r['NAME'] for r in _rows('hero')})
        for r in _rows('servantmodel'):
            MODELS[r['ID']] = (r['MODEL'], names.get(r['ID'], r['NAME']), r['JOB'], r['TONE'], r['DIRECTION'],
                               r['HEAD'])
    return MODELS


def heads():
    for mid, (model, name, job, tone, direction, head) in models().items():
        KIT.once('headshow/' + head, lambda n=name, j=job, t=tone: figures.portrait(n, j, t, 80))
        KIT.once('headshow/s_' + head, lambda n=name, j=job, t=tone: figures.portrait(n, j, t, 56))


def battle_figures():
    for mid, (model, name, job, tone, direction, head) in models().items():
        figures.figure(f'char/{model}.ExportJson', model, name, job, tone, facing_left=direction != 0)


ITEM_COLOURS = [(236, 184, 52), (86, 170, 240), (220, 200, 150), (150, 150, 160), (214, 64, 60), (64, 112, 226),
                (232, 198, 56), (120, 200, 120), (170, 120, 220), (160, 110, 70)]
WORD_COLOURS = {'red': (214, 64, 60), 'blue': (64, 112, 226), 'gold': (232, 198, 56), 'gem': (86, 170, 240),
                'iron': (150, 150, 160)}


def _pouch(c, col):
    c.disc(40, 36, 19, shade(col, 0.5))
    c.disc(40, 35, 17, col)
    c.polygon([(31, 14), (49, 14), (44, 22), (36, 22)], col)
    c.rect(33, 20, 14, 4, shade(col, 0.45))
    c.label(40, 37, '$', shade(col, 0.4), largest=3, width=20, height=22)


def _shard(c, col):
    pts = [(40, 8), (54, 24), (48, 48), (32, 48), (26, 22)]
    c.polygon([(x + 1, y + 2) for x, y in pts], shade(col, 0.4))
    c.polygon(pts, col)
    c.polygon([(40, 8), (54, 24), (40, 30)], shade(col, 1.4))


def _scroll(c, col):
    c.rect(22, 14, 36, 32, (238, 226, 196, 255))
    for y in (22, 28, 34):
        c.rect(28, y, 24, 2, (150, 130, 100, 255))
    for y in (10, 42):
        c.round_rect(16, y, 48, 8, 4, shade(col, 0.7))


def _ore(c, col):
    pts = [(18, 44), (22, 24), (36, 12), (54, 18), (62, 40), (50, 50), (28, 50)]
    c.polygon([(x + 1, y + 2) for x, y in pts], shade(col, 0.4))
    c.polygon(pts, shade(col, 0.8))
    for x, y in ((32, 26), (46, 34), (38, 42), (50, 22)):
        c.disc(x, y, 3, shade(col, 1.5))


def _elixir(c, col):
    c.rect(35, 8, 10, 6, (150, 100, 60, 255))
    c.rect(36, 14, 8, 10, (210, 230, 240, 255))
    c.disc(40, 37, 15, (210, 230, 240, 255))
    c.disc(40, 39, 12, col)
    c.disc(35, 33, 3, shade(col, 1.6))


def _dust(c, col):
    c.polygon([(14, 50), (40, 26), (66, 50)], shade(col, 0.7))
    c.polygon([(22, 50), (40, 32), (58, 50)], col)
    for x, y in ((26, 16), (52, 14), (40, 8), (60, 28)):
        c.rect(x - 1, y - 4, 2, 8, P.TEXT)
        c.rect(x - 4, y - 1, 8, 2, P.TEXT)


def _tome(c, col):
    c.round_rect(20, 8, 42, 44, 4, shade(col, 0.5))
    c.rect(24, 10, 36, 38, (240, 232, 210, 255))
    c.round_rect(20, 8, 36, 42, 4, col)
    c.rect(20, 8, 5, 42, shade(col, 0.6))
    c.frame(30, 16, 20, 14, 2, shade(col, 1.5))


ITEM_SHAPES = {'pouch': _pouch, 'shard': _shard, 'scroll': _scroll, 'ore': _ore, 'elixir': _elixir, 'dust': _dust,
               'tome': _tome}


def item_picture(name, colour):
    """An item: its thing drawn above its whole name (the last word tells what to draw)."""
    words = name.split(' ')
    col = WORD_COLOURS.get(words[0].lower(), colour) + (255,)
    c = Canvas(80, 80)
    c.panel(0, 0, 80, 80, 14, shade(col, 0.3), shade(col, 0.75), 2, top=shade(col, 0.45))
    thing = Canvas(80, 80)
    draw = ITEM_SHAPES.get(words[-1].lower())
    if draw:
        draw(thing, col)
    else:
        thing.disc(40, 30, 20, col)
        thing.label(40, 30, words[0][:1].upper(), P.TEXT, largest=4, outline=P.INK)
    c.blit(thing, 0, -7)
    c.label(40, 61, '\n'.join(words).upper(), P.TEXT, largest=2, width=76, height=32, outline=P.INK, condense=True)
    return c


def items():
    for n, r in enumerate(_rows('item')):
        KIT.once(r['RESOURCES'], lambda r=r, n=n: item_picture(r['NAME'], ITEM_COLOURS[n % len(ITEM_COLOURS)]))


def skill_icons():
    for r in _rows('skill'):
        word = r['NAME'].split(' ')[0].upper()
        colour = mix(P.PURPLE, P.BLUE, (r['ID'] % 7) / 7)
        badge(r['ICON'], 64, 64, colour, word, letter=str(r['ID'] - 1000))


def gesture_catalogue():
    """{rune SIGN: its stroke as direction codes} from the recogniser's own catalogue (0 right,
    counter-clockwise in 45-degree steps), so a sign's picture shows the stroke it matches."""
    path = os.path.join(ROOT, 'Classes', 'gesture', 'GSMouseGesture.cpp')
    with open(path, encoding='utf-8') as f:
        text = f.read()
    found = re.search(r'kCatalogue\[\] = \{(.*?)\};', text, re.S)
    rows = re.findall(r'\{(\d+), "([0-7]+)"\}', found.group(1) if found else '')
    if not rows:
        raise SystemExit(f'{path}: no gesture catalogue found')
    return {int(sign): moves for sign, moves in rows}


def stroke_points(moves, box):
    """The stroke's corners, scaled to fit a box of that size centred on (0, 0) (y down)."""
    pts = [(0.0, 0.0)]
    for m in moves:
        a = math.radians(45 * int(m))
        pts.append((pts[-1][0] + math.cos(a), pts[-1][1] - math.sin(a)))
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    scale = box / max(max(xs) - min(xs), max(ys) - min(ys), 1)
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    return [((x - cx) * scale, (y - cy) * scale) for x, y in pts]


def _stroke(c, pts, radius, colour):
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        steps = int(math.hypot(x1 - x0, y1 - y0)) + 1
        for t in range(steps + 1):
            c.disc(x0 + (x1 - x0) * t / steps, y0 + (y1 - y0) * t / steps, radius, colour)


def rune_sign(sign, moves=None):
    """battle/ui/<SIGN>.png: the stroke to draw on a round plate, from a dot to an arrowhead (a
    sign without a stroke shows its number)."""
    def build():
        c = Canvas(80, 80)
        colour = P.STONE[1 + sign % 3]
        c.disc(40, 41, 38, shade(colour, 0.4))
        c.disc(40, 40, 36, colour)
        c.disc(40, 40, 28, shade(colour, 0.7))
        if not moves:
            c.label(40, 40, str(sign), P.TEXT, largest=4, width=52, height=40, outline=P.INK)
            return c
        pts = [(40 + x, 40 + y) for x, y in stroke_points(moves, 34)]
        (ex, ey), (px, py) = pts[-1], pts[-2]
        d = math.hypot(ex - px, ey - py)
        ux, uy = (ex - px) / d, (ey - py) / d
        head = [(ex + ux * 8, ey + uy * 8), (ex - uy * 8, ey + ux * 8), (ex + uy * 8, ey - ux * 8)]
        for colour_, grow in ((P.INK, 2), (P.TEXT, 0)):
            _stroke(c, pts, 3 + grow, colour_)
            c.disc(pts[0][0], pts[0][1], 6 + grow, colour_)
            c.polygon([(x + ux * grow, y + uy * grow) for x, y in head], colour_)
        return c
    return KIT.once(f'battle/ui/{sign}.png', build)


def runes():
    strokes = gesture_catalogue()
    for sign in sorted({r['SIGN'] for r in _rows('magic')} | set(range(1, 31))):
        rune_sign(sign, strokes.get(sign))


def backdrop(path, w, h, sky, ground, caption):
    """A landscape; a full-screen one (a battle's) darkens its top, where the battle's bars and
    counts are written, so that light text stays readable on a pale sky."""
    def build():
        c = Canvas(w, h)
        horizon = int(h * 0.45)
        for y in range(0, horizon, 2):
            c.rect(0, y, w, 2, mix(shade(sky, 1.3), sky, y / horizon))
        for y in range(horizon, h, 2):
            c.rect(0, y, w, 2, mix(ground, shade(ground, 0.6), (y - horizon) / (h - horizon)))
        for k in range(5):
            x = (k * 233 + 57) % w
            c.polygon([(x - w * 0.12, horizon), (x, horizon - h * 0.18), (x + w * 0.12, horizon)], shade(sky, 0.75))
        if w >= 1024:
            for y in range(0, 140, 2):
                c.rect(0, y, w, 2, (12, 16, 30, 190 if y < 100 else int(190 * (140 - y) / 40)))
        if caption:
            c.label(w / 2, h * 0.08, caption, P.TEXT, largest=3, height=h * 0.1, outline=shade(sky, 0.4))
        return c
    return KIT.once(path, build)


SCENE_COLOURS = {1: ((110, 160, 220, 255), (96, 150, 80, 255)), 2: ((220, 150, 110, 255), (150, 110, 70, 255)),
                 3: ((150, 170, 210, 255), (200, 210, 220, 255))}


def scenes():
    for k, (sky, ground) in SCENE_COLOURS.items():
        backdrop(f'scene/battle_{k}.png', 1024, 614, sky, ground, '')
    for r in _rows('checkpoint'):
        sky, ground = SCENE_COLOURS[1 + (r['CHAPTER'] - 1) % 3]
        backdrop(r['LITTLESCENCE'], 200, 110, sky, ground, r['NAME'].upper())
    for r in _rows('ramdonbattlec'):
        backdrop(r['BG'], 400, 240, (140, 110, 90, 255), (110, 90, 60, 255), r['NAME'].upper())


TOWER_COLOURS = [((230, 120, 70, 255), (120, 60, 50, 255)), ((110, 170, 230, 255), (60, 80, 130, 255)),
                 ((150, 110, 220, 255), (80, 60, 120, 255))]


def tower_picture(w, h, name, sky, stone):
    """A tower of floors with lit windows against its sky, named at the top."""
    c = Canvas(w, h)
    for y in range(0, h, 2):
        c.rect(0, y, w, 2, mix(shade(sky, 1.2), shade(sky, 0.55), y / h))
    c.rect(0, h - h // 8, w, h // 8, shade(stone, 0.6))
    top, floors = h * 0.3, 5
    tw = w * 0.34
    x0 = (w - tw) / 2
    c.rect(x0 - 2, top, tw + 4, h - h // 8 - top, shade(stone, 0.55))
    c.rect(x0, top, tw, h - h // 8 - top, stone)
    for k in range(5):
        c.rect(x0 - 4 + k * (tw + 8) / 4.5, top - h * 0.05, (tw + 8) / 9, h * 0.05, stone)
    floor_h = (h - h // 8 - top) / floors
    for f in range(floors):
        y = top + f * floor_h
        c.rect(x0, y, tw, max(1, h // 140), shade(stone, 0.6))
        c.round_rect(w / 2 - tw * 0.12, y + floor_h * 0.3, tw * 0.24, floor_h * 0.45, 3, (255, 214, 120, 255))
    c.label(w / 2, h * 0.12, name.upper(), P.TEXT, largest=3, width=w - 8, height=h * 0.16, outline=P.INK)
    return c


def towers():
    """Each tower's tall and small picture, named as its first map is."""
    maps = {r['ID']: r['TEXT'] for r in _rows('map')}
    for n, r in enumerate(_rows('towerdisplay')):
        sky, stone = TOWER_COLOURS[n % len(TOWER_COLOURS)]
        name = maps.get(r['MAPID'], 'Tower')
        KIT.once(r['LONGSCENCE'], lambda n=name, s=sky, t=stone: tower_picture(300, 420, n, s, t))
        KIT.once(r['LITTLESCENCE'], lambda n=name, s=sky, t=stone: tower_picture(160, 110, n, s, t))


def towns():
    for n, r in enumerate(_rows('town')):
        for state in ('open', 'closed'):
            colour = figures.JOB_COLOURS[1 + n % 7] if state == 'open' else (110, 110, 118, 255)
            word = r['TEXT'].upper() if state == 'open' else 'LOCKED'
            badge(r['PICTURE' + state.upper()], 150, 110, colour, word, letter=str(r['ID']))


def ranks():
    for r in _rows('dan'):
        badge(r['PICTURE'], 80, 80, mix(P.GOLD, P.RED, r['ID'] / 12), 'RANK', shape='disc', letter=str(r['ID']))


def pass_card(name):
    """A gold-edged card with a diamond, reading its name: an offer that is not a heap of diamonds."""
    c = Canvas(96, 96)
    c.panel(6, 14, 84, 68, 10, (58, 70, 110, 255), P.GOLD, 3, top=(88, 104, 156, 255))
    gem = [(48, 20), (60, 29), (48, 40), (36, 29)]
    c.polygon([(x, y + 2) for x, y in gem], shade(P.BLUE, 0.5))
    c.polygon(gem, (86, 170, 240, 255))
    c.label(48, 62, name.upper().replace(' ', '\n'), P.TEXT, largest=2, width=76, height=32, outline=P.INK,
            condense=True)
    return c


def shop():
    """Each store offer: a diamond with its count, or a card for an offer named otherwise (the
    month card)."""
    for r in _rows('charge'):
        if r['LISTNAME'].endswith('diamonds'):
            badge(r['ICON'], 96, 96, (86, 170, 240, 255), f"{r['DIAMOND']}", shape='gem')
        else:
            KIT.once(r['ICON'], lambda n=r['LISTNAME']: pass_card(n))


def task_icons():
    for r in _rows('task'):
        if r['ICON'] != 'nil':
            # Main tasks in gold, daily tasks in blue.
            colour = (220, 180, 80, 255) if str(r['TASKTPYE']) == '1' else (86, 150, 230, 255)
            badge(r['ICON'], 64, 64, colour, 'TASK', letter='!')


def build():
    heads()
    battle_figures()
    items()
    skill_icons()
    runes()
    scenes()
    towers()
    towns()
    ranks()
    shop()
    task_icons()
