"""Shared pictures of the sample game: panels, buttons, bars, boxes, icons, grade frames and
portraits. Each function makes its file once and returns an `Img` (path below the resource
root, pixel size, nine-slice insets)."""
import math
from collections import namedtuple

from . import palette as P
from .canvas import Canvas, mix, shade
from .out import KIT

Img = namedtuple('Img', 'path w h caps')


_SIZES = {}


def _img(path, w, h, build, caps=None):
    """Makes the picture once; asking for one path at two sizes is a mistake in the kit."""
    if _SIZES.setdefault(path, (w, h)) != (w, h):
        raise ValueError(f'{path}: asked for at {w} x {h} and at {_SIZES[path][0]} x {_SIZES[path][1]}')
    KIT.once(path, build)
    return Img(path, w, h, caps)


# -- frames and boxes --------------------------------------------------------------------------
def panel():
    def build():
        c = Canvas(64, 64)
        c.round_rect(0, 0, 64, 64, 14, shade(P.NIGHT, 0.8))
        c.panel(1, 1, 62, 62, 13, P.PANEL, P.BORDER, 2, top=P.PANEL_TOP)
        c.rect(10, 4, 44, 1, shade(P.BORDER, 1.3))
        return c
    return _img('gameui/ui/panel.png', 64, 64, build, (20, 20, 24, 24))


def inset():
    def build():
        return Canvas(32, 32).panel(0, 0, 32, 32, 8, P.INSET, shade(P.BORDER, 0.6), 1)
    return _img('gameui/ui/inset.png', 32, 32, build, (10, 10, 12, 12))


def row():
    def build():
        c = Canvas(64, 64)
        c.panel(0, 0, 64, 64, 10, shade(P.PANEL, 0.85), shade(P.BORDER, 0.8), 2, top=shade(P.PANEL_TOP, 0.9))
        return c
    return _img('gameui/ui/row.png', 64, 64, build, (16, 16, 32, 32))


def title_plate():
    def build():
        c = Canvas(96, 40)
        c.panel(0, 0, 96, 40, 12, P.GOLD_DARK, shade(P.GOLD, 1.2), 2, top=P.GOLD)
        return c
    return _img('gameui/ui/title.png', 96, 40, build, (24, 14, 48, 12))


BUTTON_COLOURS = {'amber': P.AMBER, 'green': P.GREEN, 'red': P.RED, 'blue': P.BLUE, 'purple': P.PURPLE,
                  'teal': P.TEAL}


def button(colour='amber', state='normal'):
    """A rounded button face; the caption is the layout's title text."""
    def build():
        base = BUTTON_COLOURS[colour]
        if state == 'disabled':
            base = (120, 124, 132, 255)
        c = Canvas(96, 40)
        c.round_rect(0, 2, 96, 38, 12, shade(base, 0.45))
        top, bottom = (shade(base, 1.35), base) if state != 'pressed' else (shade(base, 0.8), shade(base, 0.7))
        c.gradient(0, 0, 96, 37, top, bottom, 12)
        c.rect(14, 3, 68, 2, shade(top, 1.25) if state != 'pressed' else top)
        return c
    return _img(f'gameui/ui/btn_{colour}_{state}.png', 96, 40, build, (18, 14, 60, 12))


def tab_button(colour, on):
    """A button face for a row of tabs: the chosen tab bright, raised and ringed in white, the
    others sunk and dimmed towards grey, so the chosen one tells itself from the rest."""
    def build():
        base = BUTTON_COLOURS[colour]
        c = Canvas(96, 40)
        if on:
            c.round_rect(0, 0, 96, 40, 13, P.TEXT)
            c.gradient(3, 3, 90, 34, shade(base, 1.4), shade(base, 1.05), 10)
            c.rect(16, 5, 64, 2, shade(base, 1.7))
        else:
            dim = tuple(int(v * 0.4 + 72 * 0.6) for v in base[:3]) + (255,)
            c.round_rect(0, 6, 96, 34, 12, shade(dim, 0.55))
            c.gradient(0, 6, 96, 31, shade(dim, 0.95), shade(dim, 0.8), 12)
        return c
    return _img(f'gameui/ui/tab_{colour}_{"on" if on else "off"}.png', 96, 40, build, (18, 14, 60, 12))


def tab(on):
    def build():
        c = Canvas(96, 40)
        if on:
            c.panel(0, 0, 96, 44, 12, P.PANEL, P.GOLD, 2, top=P.PANEL_TOP)
        else:
            c.panel(0, 4, 96, 40, 12, shade(P.PANEL, 0.7), shade(P.BORDER, 0.6), 2)
        return c
    return _img(f'gameui/ui/tab_{"on" if on else "off"}.png', 96, 40, build, (18, 14, 60, 12))


def close_button(state='normal'):
    def build():
        c = Canvas(48, 48)
        base = P.RED if state != 'pressed' else shade(P.RED, 0.75)
        c.disc(24, 25, 22, shade(base, 0.45))
        c.disc(24, 23, 21, shade(P.TEXT, 0.9))
        c.disc(24, 23, 18, base)
        for d in range(-9, 10):
            for k in (-2, -1, 0, 1, 2):
                c.put(24 + d + k, 23 + d, P.TEXT)
                c.put(24 + d + k, 23 - d, P.TEXT)
        return c
    return _img(f'gameui/ui/close_{state}.png', 48, 48, build)


def bar_back():
    def build():
        return Canvas(64, 18).panel(0, 0, 64, 18, 8, P.INSET, shade(P.BORDER, 0.5), 2)
    return _img('gameui/ui/bar_back.png', 64, 18, build, (10, 6, 44, 6))


def bar_fill(colour):
    def build():
        base = {'green': P.GREEN, 'red': P.RED, 'blue': P.BLUE, 'gold': P.GOLD, 'purple': P.PURPLE}[colour]
        c = Canvas(64, 14)
        c.gradient(0, 0, 64, 14, shade(base, 1.4), shade(base, 0.8), 6)
        return c
    return _img(f'gameui/ui/bar_{colour}.png', 64, 14, build, (8, 4, 48, 6))


def check_box(part):
    """Parts: back, back_on, cross, back_off (disabled), cross_off."""
    def build():
        c = Canvas(36, 36)
        if part.startswith('back'):
            border = P.GOLD if part == 'back_on' else (P.BORDER if part == 'back' else (110, 110, 120, 255))
            c.panel(0, 0, 36, 36, 8, P.INSET, border, 3)
        else:
            colour = P.GREEN if part == 'cross' else (120, 120, 128, 255)
            pts = [(7, 18), (12, 13), (16, 18), (27, 6), (31, 11), (16, 28)]
            c.polygon(pts, colour)
        return c
    return _img(f'gameui/ui/check_{part}.png', 36, 36, build)


def field():
    def build():
        return Canvas(64, 36).panel(0, 0, 64, 36, 8, (246, 240, 226, 255), P.GOLD_DARK, 2)
    return _img('gameui/ui/field.png', 64, 36, build, (12, 12, 40, 12))


def highlight():
    def build():
        c = Canvas(64, 64)
        c.round_rect(0, 0, 64, 64, 12, P.GOLD)
        return c.cut(4, 4, 56, 56, 9)
    return _img('gameui/ui/select.png', 64, 64, build, (16, 16, 32, 32))


def lock():
    def build():
        c = Canvas(40, 48)
        c.ring(20, 18, 12, 4, P.DIM)
        c.rect(6, 20, 28, 26, shade(P.DIM, 0.8))
        c.round_rect(6, 20, 28, 26, 4, P.DIM)
        c.disc(20, 31, 4, P.INK)
        c.rect(19, 31, 3, 8, P.INK)
        return c
    return _img('gameui/ui/lock.png', 40, 48, build)


def arrow(direction='down', colour=P.GOLD, size=40):
    def build():
        c = Canvas(size, size)
        s = size
        pts = {'down': [(s * .2, s * .15), (s * .8, s * .15), (s * .5, s * .85)],
               'up': [(s * .2, s * .85), (s * .8, s * .85), (s * .5, s * .15)],
               'left': [(s * .85, s * .2), (s * .85, s * .8), (s * .15, s * .5)],
               'right': [(s * .15, s * .2), (s * .15, s * .8), (s * .85, s * .5)]}[direction]
        c.polygon(pts, shade(colour, 0.5))
        c.polygon([(x, y - 2) for x, y in pts], colour)
        return c
    return _img(f'gameui/ui/arrow_{direction}.png', size, size, build)


def backdrop(area, tint):
    """A full-screen backdrop for one area of the game: a dusk gradient with faint stripes."""
    def build():
        c = Canvas(1024, 614)
        top, bottom = mix(P.DUSK, tint, 0.35), mix(P.NIGHT, tint, 0.15)
        for y in range(0, 614, 2):
            col = mix(top, bottom, y / 613)
            c.rect(0, y, 1024, 2, col)
        for x in range(-614, 1024, 64):
            for y in range(614):
                if y % 2 == 0:
                    c.span(y, x + y, x + y + 20, (255, 255, 255, 6))
        return c
    return _img(f'gameui/ui/backdrop_{area}.png', 1024, 614, build)


def dim():
    return _img('gameui/ui/dim.png', 8, 8, lambda: Canvas(8, 8, (8, 10, 18, 170)))


def blank(path, w, h, colour=P.CLEAR):
    return _img(path, w, h, lambda: Canvas(w, h, colour))


# -- badges and icons --------------------------------------------------------------------------
def badge(path, w, h, colour, word, shape='round', letter=None, ink=P.TEXT):
    """A coloured badge with its meaning written on it."""
    def build():
        c = Canvas(w, h)
        dark = shade(colour, 0.45)
        if shape == 'disc':
            r = min(w, h) / 2 - 1
            c.disc(w / 2, h / 2 + 1, r, dark)
            c.disc(w / 2, h / 2, r - 1, shade(colour, 1.25))
            c.disc(w / 2, h / 2 + 1, r - 4, colour)
        elif shape == 'gem':
            cx = w / 2
            pts = [(cx - w * .42, h * .38), (cx - w * .22, h * .12), (cx + w * .22, h * .12), (cx + w * .42, h * .38),
                   (cx, h * .92)]
            c.polygon([(x, y + 1) for x, y in pts], dark)
            c.polygon(pts, colour)
            c.polygon([(cx - w * .22, h * .14), (cx + w * .22, h * .14), (cx, h * .38)], shade(colour, 1.4))
        else:
            c.panel(0, 0, w, h, max(4, min(w, h) // 5), colour, dark, 2, top=shade(colour, 1.3))
        # Words stay inside the shape: a disc is narrower than its box away from the middle.
        room, low_room = (w * 0.72, w * 0.5) if shape == 'disc' else (w, w)
        if letter:
            c.label(w / 2, h * 0.40, letter, ink, largest=4, width=room - 8, height=h * 0.55, outline=dark)
            c.label(w / 2, h * 0.80, word, ink, largest=2, width=low_room - 4, height=h * 0.3, outline=dark)
        else:
            c.label(w / 2, h / 2, word, ink, largest=3, width=room - 6, height=h - 6, outline=dark)
        return c
    return _img(path, w, h, build)


ICONS = {  # name: (colour, word, shape, letter)
    'coin': ((236, 184, 52, 255), 'COIN', 'disc', '$'),
    'diamond': ((86, 170, 240, 255), 'DIAMOND', 'gem', None),
    'stamina': ((98, 196, 96, 255), 'STAMINA', 'round', 'ST'),
    'exp': ((150, 110, 230, 255), 'EXP', 'round', 'XP'),
    'friend': ((230, 110, 160, 255), 'FRIEND', 'round', '<3'),
    'contribution': ((200, 150, 80, 255), 'CONTRIB', 'round', 'C'),
    'score': ((90, 190, 200, 255), 'SCORE', 'round', 'PT'),
    'prestige': ((220, 90, 80, 255), 'FAME', 'round', 'F'),
    'chest': ((176, 120, 60, 255), 'CHEST', 'round', '[]'),
    'mail': ((120, 160, 220, 255), 'MAIL', 'round', '@'),
    'task': ((220, 180, 80, 255), 'TASK', 'round', '!'),
    'time': ((110, 130, 170, 255), 'TIME', 'disc', ':'),
}


def icon(name, size=48):
    colour, word, shape, letter = ICONS[name]
    return badge(f'gameui/icon/{name}.png' if size == 48 else f'gameui/icon/{name}_{size}.png', size, size, colour,
                 word, shape, letter)


def star_points(cx, cy, outer, inner=None, tips=5):
    """The outline of a star with its first tip straight up."""
    inner = outer * 0.42 if inner is None else inner
    pts = []
    for k in range(2 * tips):
        r = outer if k % 2 == 0 else inner
        a = math.pi * k / tips - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(size=44):
    """A gold five-pointed star: what a checkpoint's stars and the star prizes count."""
    def build():
        c = Canvas(size, size)
        outer = size / 2 - 1
        c.polygon(star_points(size / 2, size / 2 + 2, outer), shade(P.GOLD, 0.45))
        c.polygon(star_points(size / 2, size / 2 + 1, outer), P.GOLD)
        c.polygon(star_points(size / 2, size / 2 + 1, outer * 0.55), shade(P.GOLD, 1.3))
        return c
    return _img('gameui/ui/star.png', size, size, build)


def grade_frame(grade, style):
    """Quality frames: style 1 is the ring drawn over a portrait, style 2 the plate behind it."""
    def build():
        colour = P.GRADE[grade]
        c = Canvas(96, 96)
        if style == 2:
            c.round_rect(0, 0, 96, 96, 14, shade(colour, 0.35))
            c.gradient(3, 3, 90, 90, shade(colour, 0.75), shade(colour, 0.4), 12)
        else:
            c.round_rect(0, 0, 96, 96, 14, shade(colour, 0.5))
            c.round_rect(2, 2, 92, 92, 12, colour)
            c.cut(7, 7, 82, 82, 9)
            # The grade sits top right: names and amounts run along the bottom of what it frames.
            c.disc(80, 16, 13, shade(colour, 0.45))
            c.disc(80, 16, 11, colour)
            c.label(80, 16, grade.upper(), P.TEXT, largest=2, width=16, height=16, outline=shade(colour, 0.4))
        return c
    return _img(f'gameui/icon/bottom_{grade}_{style}.png', 96, 96, build)


def grade_icon(grade):
    def build():
        colour = P.GRADE[grade]
        c = Canvas(40, 40)
        c.disc(20, 21, 19, shade(colour, 0.4))
        c.disc(20, 20, 17, colour)
        c.label(20, 20, grade.upper(), P.TEXT, largest=3, outline=shade(colour, 0.4))
        return c
    return _img(f'gameui/icon/icon_{grade}.png', 40, 40, build)
