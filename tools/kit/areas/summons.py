"""Summons: the egg choice screen (with its "moren" summon timeline), the single and ten
summon screens (cards with click_n_on / click_n_off timelines), the summoned hero's page,
the intro armature and the two sparkle particles."""
from kitlib import armature as A
from kitlib import art
from kitlib import layout as L
from kitlib import palette as P
from kitlib import sheets
from kitlib import style as S
from kitlib.canvas import Canvas, shade
from kitlib.out import KIT

from areas.heroes import TEN_CARD, pictures as hero_pictures, skill_empty
from areas.home import tab


def tabs(doc):
    for k, (name, caption) in enumerate((('tab_coin', 'Coin egg'), ('tab_diamond', 'Diamond egg'),
                                         ('tab_friend', 'Friend egg'))):
        doc.add(tab(name, (40 + k * 180, 66, 170, 52), caption, k == 0, touch=True))


def pool(parent, x, y, vertical=False):
    """The five remaining counts of the egg's pool, by grade: a row, or a column of 36-point steps."""
    for k in range(5):
        g = 'sabcd'[k]
        px, py = (x, y + k * 36) if vertical else (x + k * 100, y)
        parent.add(L.image(f'deco_pool_{g}', (px, py, 34, 34), art.grade_icon(g), stretch=True),
                   L.label(f'lab_servant{k + 1}', (px + 40, py, 50, 34), '0', 20, align='left'))


def egg_picture():
    def build():
        c = Canvas(220, 260)
        c.disc(110, 150, 100, shade(P.PURPLE, 0.5))
        c.disc(110, 146, 96, P.PURPLE)
        c.disc(80, 110, 26, shade(P.PURPLE, 1.5))
        c.label(110, 200, 'EGG', P.TEXT, largest=5, outline=P.INK)
        return c
    return art._img('gameui/ui/egg.png', 220, 260, build)


def entry():
    doc = S.fullscreen('zhaohuan_moren.json', 'Summon', 'summons')
    tabs(doc)
    stage = S.inset('deco_stage', (40, 126, 944, 330))
    stage.add(L.image('deco_egg', (362, 30, 220, 260), egg_picture()),
              L.image('img_one', (60, 120, 220, 90), art.Img('gameui/lv_l.png', 220, 90, None), touch=True),
              L.label('deco_one', (60, 120, 220, 90), 'Summon 1', 26),
              L.image('img_ten', (664, 120, 220, 90), art.Img('gameui/lv_r.png', 220, 90, None), touch=True),
              L.label('deco_ten', (664, 120, 220, 90), 'Summon 10', 26),
              L.image('img_consume_one', (110, 220, 40, 40), art.Img('gameui/icon_money_2.png', 40, 40, None)),
              L.label('lab_consume_one', (156, 220, 100, 40), '10', 22, align='left'),
              L.image('img_consume_ten', (714, 220, 40, 40), art.Img('gameui/icon_money_2.png', 40, 40, None)),
              L.label('lab_consume_ten', (760, 220, 100, 40), '90', 22, align='left'),
              # One line that reads whole either way: "Free summon in 1:2:5" while the countdown
              # runs, "Free summon ready now!" once it is due (the screen shows the caption on
              # both and swaps "in" and the time for "ready now!").
              L.label('Lab_mianfei', (20, 20, 150, 30), 'Free summon', 18, P.T_GREEN, align='right'),
              L.label('Lab_hou', (176, 20, 26, 30), 'in', 18, P.T_DIM, align='left'),
              L.label('Lab_time', (204, 20, 120, 30), '0:0:0', 20, P.T_GOLD, align='left'),
              L.label('Lab_xian', (176, 20, 150, 30), 'ready now!', 20, P.T_GREEN, align='left'))
    friend = L.layout('Panel_friend', (664, 20, 260, 44))
    friend.add(L.image('deco_friend_icon', (0, 2, 40, 40), art.Img('gameui/icon_friendship.png', 40, 40, None)),
               L.label_atlas('AtlasLabel_friend', (50, 2, 200, 40), '0', *digits()))
    stage.add(friend)
    fresh = L.image('bottom_fresh_des', (40, 464, 944, 60), art.inset())
    fresh.add(L.label('deco_fresh', (0, 0, 944, 60), 'Rarer heroes appear in the diamond and friend eggs', 20, P.T_DIM))
    doc.add(stage, fresh)
    pool(doc, 120, 540)
    doc.add(L.close('btn_close', 966, 8))
    doc.action('moren', 0.05, [('deco_egg', [{'frameid': 0, 'scalex': 1, 'scaley': 1, 'rotation': 0},
                                             {'frameid': 6, 'scalex': 1.15, 'scaley': 0.9, 'rotation': -8},
                                             {'frameid': 12, 'scalex': 0.9, 'scaley': 1.15, 'rotation': 8},
                                             {'frameid': 20, 'scalex': 1.3, 'scaley': 1.3, 'rotation': 0}])])
    L.write(doc)


def digits():
    """The friend-point digits: a character map of ten equal cells starting at "0"."""
    w, h = KIT.memo('digits_friend', lambda: sheets.char_map('gameui/ui/digits_friend.png', '0123456789', P.PINK,
                                                             P.INK, 3))
    return art.Img('gameui/ui/digits_friend.png', w * 10, h, None), w, h


def single():
    doc = S.fullscreen('zhaohuan_3.json', 'Summon', 'summons')
    tabs(doc)
    doc.add(L.image('img_yinglingbg', (212, 126, 600, 380), art.badge('gameui/ui/summon_stage.png', 600, 380,
                                                                      (40, 30, 70, 255), '')))
    doc.add(L.label('deco_tap', (362, 134, 300, 36), 'Tap the figure to reveal it', 20, P.T_GOLD))
    stage = L.layout('pl_yingling', (362, 176, 300, 310), touch=True)
    doc.add(stage, L.layout('Panel_Donghua', (212, 126, 600, 380)),
            L.label('lab_info', (212, 512, 600, 36), 'A hero answers your call', 22))
    fresh = L.image('bottom_fresh_des', (212, 556, 600, 50), art.inset())
    fresh.add(L.label('deco_fresh', (0, 0, 600, 50), 'Tap the figure to see who came', 18, P.T_DIM))
    doc.add(fresh)
    pool(doc, 850, 150, vertical=True)
    doc.add(L.close('btn_close', 966, 8))
    L.write(doc)


# The ten summon's ellipse: the cards fly around the finish button (its centre, in layout
# points from the top) on semi-axes of 300 and about 130.8, to these angles in half-turns.
# The stage spans 120 to 494 from the top: the top and bottom rows of cards (about 128 above
# and below the centre, half a card more to their edges) land inside it.
TEN_CENTRE = (512, 307)
TEN_STAGE = (12, 120, 1000, 374)
TEN_ANGLES = (0.27, 0.43, 0.57, 0.71, 1.0, 1.27, 1.43, 1.57, 1.71, 2.0)


def ten_landing(k):
    """Where card k (0..9) lands, as a timeline position (y from the bottom)."""
    import math
    b = math.sqrt(300.0 ** 2 - 270.0 ** 2)
    angle = TEN_ANGLES[k] * math.pi
    return round(TEN_CENTRE[0] + 300 * math.cos(angle), 1), round(614 - TEN_CENTRE[1] + b * math.sin(angle), 1)


def ten():
    doc = S.fullscreen('zhaohuan_4.json', 'Summon ten', 'summons')
    tabs(doc)
    doc.add(L.image('img_yinglingbg', TEN_STAGE, art.badge('gameui/ui/summon_stage_wide.png', *TEN_STAGE[2:],
                                                           (40, 30, 70, 255), ''), touch=True))
    card = art.badge('gameui/ui/summon_card.png', *TEN_CARD, P.PURPLE, 'HERO', letter='?')
    for n in range(2, 12):
        k = n - 2
        doc.add(L.image(f'img_yingling{n}', (42 + k * 96, 180, *TEN_CARD), card, touch=True))
    details = S.inset('deco_details', (12, 498, 700, 112))
    details.add(L.image('img_tone', (10, 8, 40, 40), art.grade_icon('d')),
                L.image('img_jewer', (10, 60, 40, 40), art.Img('gameui/icon/jewel_1.png', 44, 44, None), stretch=True),
                L.label('lab_name', (58, 4, 190, 32), 'Hero', 24, P.T_GOLD, align='left'),
                L.label('lab_Job', (58, 38, 190, 26), 'Job', 18, align='left'),
                L.label('deco_atk', (58, 64, 60, 24), 'Attack', 16, P.T_DIM, align='left'),
                L.label('lab_atk', (120, 64, 100, 24), '0', 18, align='left'),
                L.label('deco_hp', (58, 88, 60, 24), 'Life', 16, P.T_DIM, align='left'),
                L.label('lab_hp', (120, 88, 100, 24), '0', 18, align='left'),
                L.image('img_skill', (250, 8, 56, 56), skill_empty(), stretch=True),
                L.label('lab_skill', (314, 4, 380, 56), 'Tap a card', 16, wrap=True, align='left'),
                L.label('lab_captain_skill', (250, 66, 444, 46), '', 16, P.T_GOLD, wrap=True, align='left'))
    fresh = L.image('bottom_fresh_des', (720, 498, 292, 112), art.inset())
    fresh.add(L.label('deco_fresh', (10, 0, 272, 112), 'Tap a card to see the hero; tap outside to put it back', 18,
                      P.T_DIM, wrap=True))
    x, y = TEN_CENTRE
    doc.add(details, fresh, L.layout('Panel_Donghua', TEN_STAGE),
            L.button('btn_finish', (x - 70, y - 30, 140, 60), 'Done', 'green'))
    pool_row(doc, 592, 72)
    doc.add(L.close('btn_close', 966, 8))
    for n in range(2, 12):
        px, py = ten_landing(n - 2)
        doc.action(f'click_{n}_on', 0.05, [(f'img_yingling{n}', [
            {'frameid': 0, 'positionx': px, 'positiony': py, 'scalex': 1, 'scaley': 1},
            {'frameid': 8, 'positionx': x, 'positiony': 614 - y, 'scalex': 1.8, 'scaley': 1.8}])])
        doc.action(f'click_{n}_off', 0.05, [(f'img_yingling{n}', [
            {'frameid': 0, 'positionx': x, 'positiony': 614 - y, 'scalex': 1.8, 'scaley': 1.8},
            {'frameid': 8, 'positionx': px, 'positiony': py, 'scalex': 1, 'scaley': 1}])])
    L.write(doc)


def pool_row(parent, x, y):
    """The five pool counts in a compact row of 80-point steps."""
    for k in range(5):
        g = 'sabcd'[k]
        px = x + k * 80
        parent.add(L.image(f'deco_pool_{g}', (px, y, 30, 30), art.grade_icon(g), stretch=True),
                   L.label(f'lab_servant{k + 1}', (px + 34, y, 42, 30), '0', 18, align='left'))


def info():
    doc = S.fullscreen('zhaohuan_2.json', 'New hero', 'summons')
    tabs(doc)
    doc.add(L.image('img_yinglingButBg', (40, 126, 420, 420), art.badge('gameui/ui/summon_plinth.png', 420, 420,
                                                                         (40, 30, 70, 255), '')))
    box = S.inset('deco_info', (480, 126, 510, 420))
    box.add(L.image('img_tone', (20, 20, 40, 40), art.grade_icon('d')),
            L.image('img_jewer', (20, 70, 40, 40), art.Img('gameui/icon/jewel_1.png', 44, 44, None), stretch=True),
            L.label('lab_name', (70, 16, 420, 40), 'Hero', 30, P.T_GOLD, align='left'),
            L.label('lab_Job', (70, 64, 200, 34), 'Job', 22, align='left'),
            L.label('deco_atk', (20, 120, 100, 34), 'Attack', 20, P.T_DIM, align='left'),
            L.label('lab_atk', (120, 120, 120, 34), '0', 22, align='left'),
            L.label('deco_hp', (260, 120, 100, 34), 'Life', 20, P.T_DIM, align='left'),
            L.label('lab_hp', (360, 120, 120, 34), '0', 22, align='left'),
            L.image('img_skill', (20, 170, 64, 64), skill_empty(), stretch=True),
            L.label('lab_skill', (100, 166, 390, 80), 'Skill', 18, wrap=True, align='left'),
            L.label('lab_captain_skill', (20, 254, 470, 80), 'Captain skill', 18, P.T_GOLD, wrap=True, align='left'))
    fresh = L.image('bottom_fresh_des', (590, 66, 420, 50), art.inset())
    fresh.add(L.label('deco_fresh', (0, 0, 420, 50), 'Welcome to the team!', 18, P.T_DIM))
    doc.add(box, fresh)
    pool(doc, 40, 558)
    doc.add(L.button('btn_summon_continue', (800, 552, 100, 54), 'Again', 'purple'),
            L.button('btn_summon_close', (906, 552, 100, 54), 'Back', 'blue'),
            L.close('btn_close', 966, 8))
    L.write(doc)


def effects():
    # The portal grows to 1.6 times its size: at that size its outer ring (176 points) still
    # stays inside the lower of the two stages it opens on (374 points).
    flash = Canvas(240, 240)
    flash.ring(120, 120, 110, 8, (200, 160, 255, 255))
    flash.ring(120, 120, 80, 5, (255, 230, 160, 255))
    flash.disc(120, 120, 46, (255, 255, 230, 180))
    A.export('gameui/zhdt1/zhdt1.ExportJson', 'zhdt1', [A.Bone('portal', flash)],
             [A.Movement('open', 60, False, {'portal': [A.key(0, sx=0.2, sy=0.2, alpha=0), A.key(20, sx=1.0, sy=1.0, alpha=255),
                                                        A.key(45, rot=90), A.key(59, sx=1.6, sy=1.6, rot=180, alpha=0)]})])
    KIT.once('gameui/zhaohuan.png', lambda: sheets.spark(32))
    # The figure's sparkles fly at most about 95 points (speed and life at their upper
    # variance), so they stay on the stage around a figure standing on it.
    sheets.particles('gameui/zhaohuan1.plist', 'zhaohuan.png', (220, 180, 255, 255), count=80, life=1.0, speed=60,
                     size=26)
    sheets.particles('gameui/zhaohuan2.plist', 'zhaohuan.png', (255, 220, 120, 255), count=50, life=1.6, speed=40,
                     size=30, gravity=(0, 60))


def build():
    hero_pictures()
    entry()
    single()
    ten()
    info()
    effects()
