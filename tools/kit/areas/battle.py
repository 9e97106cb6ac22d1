"""The battle display: the HUD layout, blood bars, stone jewels, backup frames, digit fonts,
effects named by the buff table (frame, armature and animation-plist effects, projectiles),
state marks, the entrance burst, gems, rune animations and hints, the trail particle, the
default backgrounds; and the main-task settlement panel with its victory armature."""
import math

import make_sample_tables as tables

from kitlib import armature as A
from kitlib import art
from kitlib import layout as L
from kitlib import palette as P
from kitlib import sheets
from kitlib import style as S
from kitlib.canvas import Canvas, shade
from kitlib.out import KIT

from areas import pictures


# -- effects named by the buff table -------------------------------------------------------------
def flame_frame(k, n, size=96):
    c = Canvas(size, size)
    t = k / max(1, n - 1)
    for i in range(6):
        a = i * math.pi / 3 + t * 2
        r = size * (0.18 + 0.22 * t)
        c.disc(size / 2 + math.cos(a) * r * 0.6, size / 2 + math.sin(a) * r * 0.6, size * (0.22 - 0.12 * t),
               (255, int(200 - 120 * t), 40, int(230 - 150 * t)))
    c.disc(size / 2, size / 2, size * (0.2 - 0.1 * t), (255, 245, 180, 230))
    return c


def frame_effect(name, frames=6):
    sheets.sheet(f'frameeffect/{name}.plist', [(f'{name}_{k + 1:02d}.png', flame_frame(k, frames)) for k in range(frames)])


def slash_picture():
    c = Canvas(140, 140)
    for i in range(40):
        a = math.radians(200 + i * 3.5)
        r = 60
        c.disc(70 + math.cos(a) * r, 70 + math.sin(a) * r, 3 + i * 0.2, (255, 255, 255, 40 + i * 5))
    return c


def armature_effect(name, picture, frames=24):
    A.export(f'effect/{name}.ExportJson', name, [A.Bone('fx', picture)],
             [A.Movement('play', frames, False, {'fx': [A.key(0, sx=0.4, sy=0.4, rot=-40),
                                                        A.key(frames // 2, sx=1.1, sy=1.1),
                                                        A.key(frames - 1, sx=1.3, sy=1.3, rot=30, alpha=0)]})])


def animate_effect(name, frames=6):
    """name.plist (sprite frames) and name.animate.plist (the animation called name)."""
    pics = []
    for k in range(frames):
        c = Canvas(80, 80)
        t = k / (frames - 1)
        for i in range(8):
            a = i * math.pi / 4
            r = 10 + 28 * t
            c.disc(40 + math.cos(a) * r, 40 + math.sin(a) * r, 6 - 4 * t, (255, 240, 150, int(255 - 180 * t)))
        c.disc(40, 40, 12 * (1 - t) + 2, (255, 255, 220, 220))
        pics.append((f'{name}_{k + 1:02d}.png', c))
    sheets.sheet(f'{name}.plist', pics)
    sheets.animation_plist(f'{name}.animate.plist', name, f'{name}.plist', [n for n, _ in pics])


def projectiles():
    def arrow():
        c = Canvas(72, 16)
        c.rect(8, 7, 52, 3, (150, 110, 70, 255))
        c.polygon([(58, 2), (72, 8), (58, 14)], (220, 220, 230, 255))
        c.polygon([(0, 3), (12, 8), (0, 13)], (230, 80, 70, 255))
        return c

    def fireball():
        c = Canvas(56, 40)
        for i in range(6):
            c.disc(14 + i * 5, 20, 6 + i * 2, (255, 120 + i * 20, 40, 60 + i * 30))
        c.disc(42, 20, 10, (255, 240, 170, 255))
        return c
    KIT.once('battle/arrow.png', arrow)
    KIT.once('battle/fireball.png', fireball)


def buff_effects():
    cols, _ = tables.header_of('buff')
    for r in (dict(zip(cols, row)) for row in tables.TABLES['buff']()):
        for name, kind in ((r['SPECIAL'], r['SPECIALTYPE']), (r['BLOW'], r['BLOWTYPE'])):
            if name == 'nil':
                continue
            if kind == 1:
                KIT.memo(('frame', name), lambda n=name: frame_effect(n))
            elif kind == 2:
                KIT.memo(('armature', name), lambda n=name: armature_effect(n, slash_picture()))
            elif kind == 3:
                KIT.memo(('animate', name), lambda n=name: animate_effect(n))
    projectiles()


def state_marks():
    for name, colour, word in (('tongyongxuanyun', P.GOLD, 'STUN'), ('tongyongjinmo', P.PURPLE, 'MUTE')):
        c = Canvas(220, 120)
        c.round_rect(0, 0, 220, 120, 40, shade(colour, 0.4))
        c.round_rect(6, 6, 208, 108, 36, colour)
        c.label(110, 60, word, P.TEXT, largest=7, outline=P.INK)
        A.export(f'effect/{name}.ExportJson', name, [A.Bone('mark', c)], [A.bob('loop', 'mark', 12, 30, loop=True)])


def entrance_burst():
    pics = []
    for k in range(10):
        c = Canvas(160, 160)
        t = k / 9
        c.ring(80, 80, 20 + 58 * t, 6 + 8 * (1 - t), (180, 220, 255, int(255 - 200 * t)))
        c.disc(80, 80, 30 * (1 - t) + 4, (255, 255, 255, int(220 * (1 - t))))
        pics.append((f'charout{k + 1}.png', c))
    sheets.sheet('battle/outani/outani.plist', pics)


def gems():
    pics = []
    for prefix, stone in (('hongbaoshi', 1), ('lanbaoshi', 2), ('huangbaoshi', 3)):
        for k in range(1, 11):
            c = Canvas(64, 64)
            colour = P.STONE[stone]
            grow = min(1.0, k / 6)
            glint = (k % 5) / 4
            s = 10 + 18 * grow
            pts = [(32 - s, 28), (32 - s * 0.55, 28 - s * 0.7), (32 + s * 0.55, 28 - s * 0.7), (32 + s, 28),
                   (32, 28 + s * 1.1)]
            c.polygon(pts, colour)
            c.polygon([(32 - s * 0.5, 28 - s * 0.6), (32 + s * 0.5, 28 - s * 0.6), (32, 28)], shade(colour, 1.4))
            c.disc(32 - s * 0.3, 28 - s * 0.3, 3 + 3 * glint, (255, 255, 255, 200))
            pics.append((f'{prefix}{k}.png', c))
    sheets.sheet('battle/baoshidonghua.plist', pics)


def digit_fonts():
    sheets.bitmap_font('fonts/reddigit.fnt', '0123456789-+', (255, 90, 70, 255), (90, 0, 0, 255), 4, 'reddigit')
    sheets.bitmap_font('fonts/greendigit.fnt', '0123456789-+', (110, 240, 110, 255), (0, 70, 0, 255), 4, 'greendigit')
    sheets.bitmap_font('fonts/digitround.fnt', '0123456789', (255, 230, 140, 255), (80, 50, 0, 255), 5, 'digitround')


def rune_animations():
    """lingzhouxiaoy: one movement per rune SIGN (named by its number), played once over the
    field; shoushitishi: a looping hint "lzts" + SIGN over the rune bar."""
    signs = sorted({r[7] for r in tables.TABLES['magic']()} | set(range(1, 31)))
    cast, hint = [], []
    for sign in signs:
        cast.append(A.Movement(str(sign), 50, False, {'rune': [A.key(0, display=0, sx=0.2, sy=0.2, alpha=0),
                                                                A.key(12, sx=1.2, sy=1.2, alpha=255),
                                                                A.key(36, sx=1.0, sy=1.0, rot=20),
                                                                A.key(49, sx=1.6, sy=1.6, alpha=0)]}))
        hint.append(A.pulse('lzts' + str(sign), 'glow', 1.25, 30, loop=True))
    circle = Canvas(300, 300)
    circle.ring(150, 150, 146, 8, P.GOLD)
    circle.ring(150, 150, 120, 3, shade(P.GOLD, 1.3))
    for i in range(6):
        a = i * math.pi / 3
        circle.disc(150 + 133 * math.cos(a), 150 + 133 * math.sin(a), 10, P.TEXT)
    circle.label(150, 150, 'RUNE', (255, 240, 200, 220), largest=8, outline=P.INK)
    A.export('runeani/lingzhouxiaoy.ExportJson', 'lingzhouxiaoy', [A.Bone('rune', circle)], cast)
    glow = Canvas(96, 96)
    glow.ring(48, 48, 46, 6, (255, 240, 140, 200))
    A.export('runeani/shoushitishi.ExportJson', 'shoushitishi', [A.Bone('glow', glow)], hint)


def trail():
    KIT.once('effect/fire.png', lambda: sheets.spark(32))
    sheets.particles('effect/sslz.plist', 'fire.png', (255, 160, 60, 255), count=80, life=0.5, speed=40, size=28)


def field_pictures():
    pictures.backdrop('battle/bg01.png', 1024, 614, (120, 150, 200, 255), (110, 140, 80, 255), '')
    pictures.backdrop('mapbg/wuxianjianzhi.jpg', 1024, 614, (160, 90, 70, 255), (120, 80, 60, 255), '')

    def shadow():
        c = Canvas(120, 40)
        for k in range(8):
            c.disc(60, 20, 58 - k * 6, (0, 0, 0, 26 + k * 4))
        return c
    KIT.once('battle/shader.png', shadow)
    KIT.once('battle/ui/bloodbg.png', lambda: Canvas(82, 12).panel(0, 0, 82, 12, 5, (30, 20, 20, 255), P.INK, 1))

    def blood():
        c = Canvas(78, 8)
        c.gradient(0, 0, 78, 8, (250, 90, 80, 255), (180, 30, 30, 255))
        return c
    KIT.once('battle/ui/blood.png', blood)
    for n, stone in ((1, 2), (2, 1), (3, 3), (4, 4)):
        art.badge(f'gameui/jewel_{n}.png', 44, 44, P.STONE[stone], '', shape='gem')
    # The backup slots' grade frames: the HUD shows them mirrored, so they are drawn mirrored
    # and their grade letter reads as it should.
    for k, g in enumerate(P.GRADES):
        def frame(g=g):
            c = Canvas(72, 72)
            c.round_rect(0, 0, 72, 72, 10, P.GRADE[g])
            c.cut(5, 5, 62, 62, 7)
            c.disc(62, 62, 9, shade(P.GRADE[g], 0.5))
            c.label(62, 62, g.upper(), P.TEXT, largest=1)
            return mirrored(c)
        KIT.once(f'gameui/battlefield_{16 + k}.png', frame)


def mirrored(c):
    """A copy of a picture turned left to right."""
    out = Canvas(c.w, c.h)
    row = c.w * 4
    for y in range(c.h):
        for x in range(c.w):
            src, dst = y * row + x * 4, y * row + (c.w - 1 - x) * 4
            out.px[dst:dst + 4] = c.px[src:src + 4]
    return out


# -- the HUD ---------------------------------------------------------------------------------------
PLACES_LEFT = [(350, 200), (350, 330), (350, 460), (200, 200), (200, 330), (200, 460)]   # index 0..5, y down
PLACES_RIGHT = [(674, 200), (674, 330), (674, 460), (824, 200), (824, 330), (824, 460)]


def hud():
    doc = L.Doc('battlefield_1.json')
    place = art.badge('gameui/ui/place.png', 60, 30, (255, 255, 255, 60), '')
    left_names = ['Image_75_2', 'Image_75_3', 'Image_75_4', 'Image_75', 'Image_75_0', 'Image_75_1']
    right_names = ['Image_83', 'Image_83_1', 'Image_83_3', 'Image_83_0', 'Image_83_2', 'Image_83_4']
    for names, places in ((left_names, PLACES_LEFT), (right_names, PLACES_RIGHT)):
        for name, (x, y) in zip(names, places):
            doc.add(L.image(name, (x - 30, y - 15, 60, 30), place))
    # life bars with the side names, and the rounds counter between them; each caption on a dark
    # plate, which keeps it readable on every battle ground
    plate = art.badge('gameui/ui/caption_plate.png', 96, 24, (12, 14, 22, 215), '')

    def caption(name, rect, text, size, align):
        x, y, w, h = rect
        return L.image(name + '_back', rect, plate, stretch=True).add(
            L.label(name, (6, 1, w - 12, h - 2), text, size, P.T_TEXT, align=align))
    doc.add(L.framed_bar('ProgressBar_64', (20, 12, 400, 26), 'green', 100),
            L.framed_bar('ProgressBar_65', (604, 12, 400, 26), 'red', 100),
            caption('deco_side_left', (20, 40, 116, 24), 'YOUR TEAM', 16, 'left'),
            caption('deco_side_right', (888, 40, 116, 24), 'ENEMY', 16, 'right'),
            # low enough that the number, doubled by its pulse each round, stays below the top;
            # its caption below the reach of that pulse (the number's 39 points doubled about the
            # plate's middle), so the number never covers it
            L.image('Image_round', (482, 20, 60, 44), art.badge('gameui/ui/round.png', 60, 44, P.PANEL, '')),
            caption('deco_round', (470, 84, 84, 20), 'ROUNDS', 14, 'center'))
    # stone counters: left 3, 1, 2, 4 then right 3, 1, 2, 4
    order = [3, 1, 2, 4]
    for side, x0, names in (('l', 24, ['Label_47', 'Label_47_0', 'Label_47_1', 'Label_47_2']),
                            ('r', 776, ['Label_47_3', 'Label_47_4', 'Label_47_5', 'Label_47_6'])):
        for k, (stone, name) in enumerate(zip(order, names)):
            jewel = {1: 2, 2: 1, 3: 3, 4: 4}[stone]
            doc.add(L.image(f'deco_stone_{side}{k}', (x0 + k * 56, 66, 28, 28),
                            art.Img(f'gameui/jewel_{jewel}.png', 44, 44, None), stretch=True),
                    L.label(name, (x0 + k * 56 + 28, 66, 26, 28), '0', 18, align='left'))
    # backups: BL1..BL4 on the left edge, BR1..BR4 on the right edge; the head is the last child
    for side, x in (('L', 6), ('R', 946)):
        for k in range(4):
            slot = L.image(f'img_substitution_B{side}{k + 1}', (x, 150 + k * 80, 72, 72),
                           art.Img('gameui/battlefield_16.png', 72, 72, None))
            slot.add(L.image(f'deco_sub_{side}{k}_head', (8, 8, 56, 56), art.badge('gameui/ui/head_empty.png', 56, 56, P.DIM, 'HERO', letter='?')))
            doc.add(slot)
    # skip and the dummy button
    doc.add(L.button('Button_39', (900, 548, 110, 50), 'Skip', 'blue'),
            L.button('Button_40', (780, 548, 110, 50), 'Auto', 'teal'))
    # the rune bar: four panels along the bottom
    for n in range(1, 5):
        panel = L.layout(f'Panel_fuwen{n}', (250 + (n - 1) * 134, 506, 124, 104), image=art.inset())
        panel.add(L.image(f'Image_fuwen{n}', (22, 4, 80, 80), art.badge('gameui/ui/rune_empty.png', 80, 80, P.INSET, 'RUNE', shape='disc')),
                  L.image(f'Image_fuwenType{n}', (4, 64, 36, 36), art.Img('gameui/jewel_1.png', 44, 44, None),
                          stretch=True),
                  L.label(f'Label_fuwenNum{n}', (70, 78, 50, 24), '3', 20, P.T_GOLD))
        doc.add(panel)
    doc.add(L.image('new_guide', (392, 206, 240, 56), art.badge('gameui/ui/guide_hint.png', 240, 56, P.TEAL,
                                                                'DRAW THE RUNE')))
    L.write(doc)


def settlement():
    """jiesuan_1.json: the result panel of the campaign, sweep, tower and ladder battles."""
    # The panel sits low: the victory or defeat banner and its rays take the band above it.
    doc, panel = S.popup('jiesuan_1.json', None, 760, 366, top=240)
    prizes = L.layout('Panel_42', (20, 16, 720, 110), image=art.inset())
    for k in range(1, 5):
        x = 30 + (k - 1) * 175
        # A slot's picture and count sit in its frame: hiding the frame hides the slot.
        slot = L.image(f'icon_{k}', (x, 15, 80, 80), art.grade_frame('c', 1), stretch=True)
        slot.add(L.image(f'prize_{k}', (6, 6, 68, 68), art.Img('gameui/ui/reward_empty.png', 80, 80, None), stretch=True),
                 L.label(f'Label_num_{k}', (86, 25, 80, 30), '1', 22, align='left'))
        prizes.add(slot)
    me = S.inset('deco_me', (20, 136, 350, 150))
    me.add(L.image('Image_player_icon', (10, 10, 80, 80), art.Img('gameui/icon_male.png', 88, 88, None), stretch=True),
           L.label('Label_player_name', (100, 10, 240, 30), 'Player', 24, P.T_GOLD, align='left'),
           L.image('deco_coin', (100, 48, 30, 30), art.icon('coin'), stretch=True),
           L.label('Label_player_coin_num', (136, 48, 200, 30), 'x0', 22, align='left'),
           L.label('deco_exp', (100, 86, 60, 24), 'Exp', 18, P.T_DIM, align='left'),
           L.label('Label_player_exp_num', (160, 86, 120, 24), '+0', 20, P.T_GREEN, align='left'),
           L.framed_bar('ProgressBar_exp', (100, 116, 240, 22), 'blue', 50))
    friend = L.layout('friendkuang', (390, 136, 350, 150), image=art.inset())
    friend.add(L.image('Image_friend_icon', (10, 10, 80, 80), art.Img('gameui/ui/head_empty.png', 56, 56, None),
                       stretch=True),
               L.label('Label_friend_name', (100, 10, 240, 30), 'Friend', 24, P.T_GOLD, align='left'),
               L.image('deco_friend_points', (100, 48, 30, 30), art.icon('friend'), stretch=True),
               L.label('Label_fiend_du_num', (136, 48, 200, 30), '+0', 22, align='left'),
               L.label('Label_friend_ask_tip', (10, 98, 200, 44), 'Add them as a friend?', 18, wrap=True),
               L.label('friendtip', (10, 98, 200, 44), 'Friend request sent', 18, P.T_GREEN, wrap=True),
               L.button('Button_addfriend', (216, 96, 124, 48), 'Add friend', 'teal', size=20))
    panel.add(prizes, me, friend,
              L.label('Label_tip', (20, 56, 720, 30), 'Grow stronger and try again', 22, P.T_RED, visible=False),
              L.button('Button_servant', (40, 300, 210, 52), 'Level heroes', 'blue', visible=False),
              L.button('Button_lingzhou', (270, 300, 210, 52), 'Upgrade runes', 'purple', visible=False),
              L.button('Button_40', (500, 300, 220, 52), 'Continue', 'green'))
    L.write(doc)

    def banner(word, colour):
        def build():
            c = Canvas(420, 140)
            c.polygon([(0, 30), (420, 30), (390, 70), (420, 110), (0, 110), (30, 70)], shade(colour, 0.6))
            c.round_rect(40, 10, 340, 120, 24, colour)
            c.label(210, 70, word, P.TEXT, largest=8, outline=P.INK)
            return c
        return build
    KIT.once('gameui/vectory.png', banner('VICTORY', P.GOLD))
    KIT.once('gameui/lose.png', banner('DEFEAT', (120, 120, 140, 255)))
    rays = Canvas(300, 300)
    for i in range(12):
        a = math.radians(i * 30)
        rays.polygon([(150, 150), (150 + 150 * math.cos(a - 0.1), 150 + 150 * math.sin(a - 0.1)),
                      (150 + 150 * math.cos(a + 0.1), 150 + 150 * math.sin(a + 0.1))], (255, 230, 140, 120))
    A.export('gameui/battle_victor.ExportJson', 'battle_victor', [A.Bone('rays', rays)],
             [A.Movement('shine', 60, True, {'rays': [A.key(0), A.key(30, rot=15, sx=1.1, sy=1.1), A.key(59, rot=30)]})])
    from kitlib import sound
    sound.tune('sound/battle.mp3', 'AACCEEDD', beat=0.2, octave=0.5, decay=1.5)
    sound.tune('sound/win.mp3', 'CEGC', beat=0.18, octave=2.0)
    sound.tune('sound/lose.mp3', 'GEC.', beat=0.3, octave=0.5)
    sound.effect('sound/fire.mp3', 300, 0.35, sweep=-0.5, wave='square')
    sound.effect('sound/hit.mp3', 200, 0.15, sweep=-0.7, wave='square')
    for mid in range(1, 15):
        sound.effect(f'sound/voice_{mid}.mp3', 300 + mid * 20, 0.2, sweep=0.3)


def build():
    pictures.runes()
    buff_effects()
    state_marks()
    entrance_burst()
    gems()
    digit_fonts()
    rune_animations()
    trail()
    field_pictures()
    hud()
    settlement()
