"""Exploration maps: one TMX file per map.csv row (107-point cells, tile layer "map1" and a
decoration layer "map2", a tileset whose blocking tiles carry type=0, and the object group
"obj1" first, with its size in cells and objects of height 0 on the bottom-left corners of
their cells, so that what the map shows on a cell stands on its centre), the tileset
picture, the teleport gate, the walking figure and the tap marker."""
import base64
import struct
import xml.etree.ElementTree as ET
import zlib

import make_sample_tables as tables

from kitlib import armature as A
from kitlib import palette as P
from kitlib.canvas import Canvas, shade
from kitlib.out import KIT

TILE = tables.TILE
GRASS, PATH, ROCK, WATER, TREE, FLOWERS = 1, 2, 3, 4, 5, 6
BLOCKING = (ROCK, WATER, TREE)


def tileset():
    def build():
        c = Canvas(TILE * 6, TILE)
        colours = [(86, 150, 72), (190, 160, 110), (120, 118, 112), (60, 110, 190), (86, 150, 72), (0, 0, 0, 0)]
        for i, col in enumerate(colours):
            x = i * TILE
            if i == 5:
                for k, (fx, fy) in enumerate([(20, 30), (70, 24), (46, 64), (84, 80), (24, 86)]):
                    c.disc(x + fx, fy, 6, (236, 120 + 20 * k, 140, 255))
                    c.disc(x + fx, fy, 2, P.GOLD)
                continue
            c.rect(x, 0, TILE, TILE, col + (255,) if len(col) == 3 else col)
            c.frame(x, 0, TILE, TILE, 1, shade(col + (255,), 0.85))
            if i == 0:
                for k in range(6):
                    c.rect(x + 12 + k * 16, 20 + (k * 37) % 70, 3, 8, shade(col + (255,), 1.3))
            elif i == 2:
                c.round_rect(x + 10, 14, 88, 80, 20, (150, 148, 140, 255))
                c.round_rect(x + 22, 24, 40, 24, 10, (176, 174, 166, 255))
            elif i == 3:
                for k in range(4):
                    c.rect(x + 14 + (k % 2) * 30, 20 + k * 22, 40, 3, (120, 170, 230, 255))
            elif i == 4:
                c.disc(x + 53, 44, 36, (40, 110, 50, 255))
                c.disc(x + 40, 36, 16, (70, 150, 70, 255))
                c.rect(x + 47, 76, 12, 24, (110, 80, 50, 255))
        return c
    KIT.once('map/ground.png', build)


def _layer(name, w, h, gids):
    raw = b''.join(struct.pack('<I', g) for g in gids)
    data = base64.b64encode(zlib.compress(raw, 9)).decode()
    return (f' <layer name="{name}" width="{w}" height="{h}">\n'
            f'  <data encoding="base64" compression="zlib">{data}</data>\n </layer>')


def _terrain(mid, w, h, objects):
    """Grass with a path between the objects and a few blocking features away from them."""
    cells = [[GRASS] * w for _ in range(h)]
    keep = {(c, r) for _, c, r in objects}
    start = (1, 1)
    keep.add(start)
    points = [start] + [(c, r) for _, c, r in objects]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            cells[y0][x] = PATH
            keep.add((x, y0))
        for y in range(min(y0, y1), max(y0, y1) + 1):
            cells[y][x1] = PATH
            keep.add((x1, y))
    for k in range(w * h):
        x, y = (k * 7 + mid * 3) % w, (k * 5 + mid) % h
        if (x, y) in keep or k % 4:
            continue
        neighbours = [(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
        if any(n in keep and n != (x, y) for n in neighbours) and k % 8 == 0:
            continue
        cells[y][x] = BLOCKING[(k // 4) % 3]
    return [g for row in cells for g in row]


def tmx(mid, w, h, objects):
    ground = _terrain(mid, w, h, objects)
    decor = [FLOWERS if g == GRASS and (i * 13 + mid) % 9 == 0 else 0 for i, g in enumerate(ground)]
    tiles = ''.join(f'  <tile id="{g - 1}">\n   <properties>\n    <property name="type" value="{0 if g in BLOCKING else 1}"/>\n'
                    f'   </properties>\n  </tile>\n' for g in range(1, 7))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<map version="1.0" orientation="orthogonal" width="{w}" height="{h}" tilewidth="{TILE}" '
             f'tileheight="{TILE}">',
             f' <tileset firstgid="1" name="ground" tilewidth="{TILE}" tileheight="{TILE}">',
             f'  <image source="ground.png" width="{TILE * 6}" height="{TILE}"/>',
             tiles + ' </tileset>',
             _layer('map1', w, h, ground), _layer('map2', w, h, decor),
             f' <objectgroup name="obj1" width="{w}" height="{h}">']
    for oid, col, row in objects:
        lines.append(f'  <object name="{oid}" x="{col * TILE}" y="{(row + 1) * TILE}"/>')
    lines += [' </objectgroup>', '</map>', '']
    return '\n'.join(lines)


# The screen the map is shown on, in points: a map scrolls within it but a smaller one stays in
# its bottom-left corner.
SCREEN = (1024, 614)


def check_objects(path, text):
    """Refuses a map the game could not show whole or whose objects it could not place: the map
    covers the screen, and as the cell-map index numbers a monster by the cell of the point its
    object names and reads no height, every object of "obj1" is a monster group or a teleport,
    without a height, on the bottom-left corner of a cell of the map."""
    root = ET.fromstring(text)
    group = root.find('objectgroup')
    if group is None or group.get('name') != 'obj1':
        raise ValueError(f'{path}: the first object group must be "obj1"')
    w, h = int(root.get('width')), int(root.get('height'))
    if w * TILE < SCREEN[0] or h * TILE < SCREEN[1]:
        raise ValueError(f'{path}: {w} x {h} cells do not cover the {SCREEN[0]} x {SCREEN[1]} screen')
    for o in group.findall('object'):
        oid, x, y = int(o.get('name')), int(o.get('x', 0)), int(o.get('y', 0))
        where = f'{path}: object {oid}'
        if oid - oid % 100000 not in (500000, 800000):
            raise ValueError(f'{where} is neither a monster group nor a teleport')
        if int(o.get('height', 0)) != 0:
            raise ValueError(f'{where} has a height: an object names its cell by its point alone')
        if x % TILE or y % TILE or not (0 <= x // TILE < w and 1 <= y // TILE <= h):
            raise ValueError(f'{where} at {x}, {y} is not on the bottom-left corner of a cell of the map')


def gate():
    def build():
        c = Canvas(96, 96)
        c.ring(48, 48, 44, 8, (120, 90, 200, 255))
        c.disc(48, 48, 36, (150, 120, 240, 150))
        c.disc(48, 48, 20, (220, 200, 255, 200))
        c.label(48, 48, 'GATE', P.TEXT, largest=2, outline=P.INK)
        return c
    KIT.once('map/portal.png', build)


def walker():
    """The walking figure: boy_ and girl_ moves up, down and left, walking and standing. The map
    holds the figure at the point a fifth up its height and draws its shadow 80 points below
    the armature's origin: the figure's feet are there, and it stands within its cell."""
    bones, movements = [], []
    for sex, colour in (('boy', P.BLUE), ('girl', P.PINK)):
        body = Canvas(56, 66)
        body.round_rect(10, 26, 36, 38, 10, shade(colour, 0.5))
        body.round_rect(12, 28, 32, 34, 9, colour)
        body.disc(28, 15, 13, (250, 222, 190, 255))
        body.label(28, 46, sex[0].upper(), P.TEXT, largest=3)
        bones.append(A.Bone(sex, body, y=-80 + 33, z=len(bones)))
    for sex in ('boy', 'girl'):
        other = 'girl' if sex == 'boy' else 'boy'
        for way in ('up', 'down', 'left'):
            hidden = {other: [A.key(0, alpha=0)]}
            walk = A.bob(f'{sex}_{way}', sex, height=6, frames=20, loop=True)
            walk.tracks.update(hidden)
            stand = A.still(f'{sex}_{way}_stand', sex, 20, loop=True)
            stand.tracks.update(hidden)
            movements += [walk, stand]
    A.export('map/walk_in_grid/walk_in_grid.ExportJson', 'walk_in_grid', bones, movements)


def tap_marker():
    ring = Canvas(80, 40)
    ring.ring(40, 20, 19, 4, P.GOLD)
    ring.cut(0, 0, 80, 6)
    A.export('gameui/point/quanquan.ExportJson', 'quanquan', [A.Bone('ring', ring)],
             [A.pulse('tap', 'ring', 1.3, 24, loop=False)])


def build():
    tileset()
    gate()
    for mid, _, _, _, path in tables.MAPS:
        w, h, objects = tables.MAP_OBJECTS[mid]
        text = tmx(mid, w, h, objects)
        check_objects(path, text)
        KIT.add(path, text)
    walker()
    tap_marker()
