"""Pictures named by the sample tables: hero heads (big and small), item pictures, skill icons,
rune signs, checkpoint scenes and stage pictures, chapter (town) buttons, tower pictures, rank
badges, wild-battle backgrounds, shop offers and task icons; plus every hero and monster figure."""
import make_sample_tables as tables

from kitlib import figures
from kitlib import palette as P
from kitlib.art import badge
from kitlib.canvas import Canvas, mix, shade
from kitlib.out import KIT

MODELS = {}  # model id -> (MODEL, NAME, JOB, TONE, DIRECTION)


def _rows(name):
    cols, _ = tables.header_of(name)
    return [dict(zip(cols, r)) for r in tables.TABLES[name]()]


def models():
    if not MODELS:
        for r in _rows('servantmodel'):
            MODELS[r['ID']] = (r['MODEL'], r['NAME'], r['JOB'], r['TONE'], r['DIRECTION'], r['HEAD'])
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


def items():
    for n, r in enumerate(_rows('item')):
        colour = ITEM_COLOURS[n % len(ITEM_COLOURS)] + (255,)
        words = r['NAME'].split(' ')
        badge(r['RESOURCES'], 80, 80, colour, words[-1].upper(), letter=words[0][:4].upper())


def skill_icons():
    for r in _rows('skill'):
        word = r['NAME'].split(' ')[0].upper()
        colour = mix(P.PURPLE, P.BLUE, (r['ID'] % 7) / 7)
        badge(r['ICON'], 64, 64, colour, word, letter=str(r['ID'] - 1000))


def rune_sign(sign):
    """battle/ui/<SIGN>.png: the stroke to draw, on a round plate."""
    def build():
        c = Canvas(80, 80)
        colour = P.STONE[1 + sign % 3]
        c.disc(40, 41, 38, shade(colour, 0.4))
        c.disc(40, 40, 36, colour)
        c.disc(40, 40, 28, shade(colour, 0.7))
        c.label(40, 40, str(sign), P.TEXT, largest=4, width=52, height=40, outline=P.INK)
        return c
    return KIT.once(f'battle/ui/{sign}.png', build)


def runes():
    for r in _rows('magic'):
        rune_sign(r['SIGN'])
    for sign in range(1, 31):
        rune_sign(sign)


def backdrop(path, w, h, sky, ground, caption):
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
        if caption:
            c.label(w / 2, h * 0.08, caption, (255, 255, 255, 140), largest=3, height=h * 0.1)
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
    for r in _rows('towerdisplay'):
        backdrop(r['LONGSCENCE'], 300, 420, (90, 80, 140, 255), (70, 60, 90, 255), 'TOWER')
        backdrop(r['LITTLESCENCE'], 160, 110, (90, 80, 140, 255), (70, 60, 90, 255), 'TOWER')
    for r in _rows('ramdonbattlec'):
        backdrop(r['BG'], 400, 240, (140, 110, 90, 255), (110, 90, 60, 255), r['NAME'].upper())


def towns():
    for n, r in enumerate(_rows('town')):
        for state in ('open', 'closed'):
            colour = figures.JOB_COLOURS[1 + n % 7] if state == 'open' else (110, 110, 118, 255)
            word = r['TEXT'].upper() if state == 'open' else 'LOCKED'
            badge(r['PICTURE' + state.upper()], 150, 110, colour, word, letter=str(r['ID']))


def ranks():
    for r in _rows('dan'):
        badge(r['PICTURE'], 80, 80, mix(P.GOLD, P.RED, r['ID'] / 12), 'RANK', shape='disc', letter=str(r['ID']))


def shop():
    for r in _rows('charge'):
        badge(r['ICON'], 96, 96, (86, 170, 240, 255), f"{r['DIAMOND']}", shape='gem')


def task_icons():
    for r in _rows('task'):
        if r['ICON'] != 'nil':
            badge(r['ICON'], 64, 64, (220, 180, 80, 255), 'TASK', letter='!')


def build():
    heads()
    battle_figures()
    items()
    skill_icons()
    runes()
    scenes()
    towns()
    ranks()
    shop()
    task_icons()
