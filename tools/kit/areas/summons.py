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

from areas.heroes import pictures as hero_pictures, skill_empty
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
              L.label('Lab_mianfei', (60, 270, 220, 30), 'Free summon', 18, P.T_GREEN),
              L.label('Lab_time', (60, 20, 120, 30), '0:0:0', 20, P.T_GOLD, align='right'),
              L.label('Lab_hou', (184, 20, 150, 30), 'until free', 18, P.T_DIM, align='left'),
              L.label('Lab_xian', (60, 56, 220, 30), 'Free now!', 20, P.T_GREEN))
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
    stage = L.layout('pl_yingling', (362, 150, 300, 330), touch=True)
    stage.add(L.label('deco_tap', (0, 290, 300, 40), 'Tap to reveal', 20, P.T_GOLD))
    doc.add(stage, L.layout('Panel_Donghua', (212, 126, 600, 380)),
            L.label('lab_info', (212, 512, 600, 36), 'A hero answers your call', 22))
    fresh = L.image('bottom_fresh_des', (212, 556, 600, 50), art.inset())
    fresh.add(L.label('deco_fresh', (0, 0, 600, 50), 'Tap the figure to see who came', 18, P.T_DIM))
    doc.add(fresh)
    pool(doc, 850, 150, vertical=True)
    doc.add(L.close('btn_close', 966, 8))
    L.write(doc)


def ten():
    doc = S.fullscreen('zhaohuan_4.json', 'Summon ten', 'summons')
    tabs(doc)
    doc.add(L.image('img_yinglingbg', (12, 122, 1000, 290), art.badge('gameui/ui/summon_stage_wide.png', 1000, 290,
                                                                       (40, 30, 70, 255), '')))
    card = art.badge('gameui/ui/summon_card.png', 90, 120, P.PURPLE, 'HERO', letter='?')
    for n in range(2, 12):
        k = n - 2
        doc.add(L.image(f'img_yingling{n}', (42 + k * 96, 210, 90, 120), card, touch=True))
    details = S.inset('deco_details', (12, 420, 700, 186))
    details.add(L.image('img_tone', (14, 14, 40, 40), art.grade_icon('d')),
                L.image('img_jewer', (14, 64, 40, 40), art.Img('gameui/icon/jewel_1.png', 44, 44, None), stretch=True),
                L.label('lab_name', (64, 10, 220, 34), 'Hero', 24, P.T_GOLD, align='left'),
                L.label('lab_Job', (64, 48, 220, 30), 'Job', 20, align='left'),
                L.label('deco_atk', (64, 84, 80, 30), 'Attack', 18, P.T_DIM, align='left'),
                L.label('lab_atk', (144, 84, 100, 30), '0', 20, align='left'),
                L.label('deco_hp', (64, 120, 80, 30), 'Life', 18, P.T_DIM, align='left'),
                L.label('lab_hp', (144, 120, 100, 30), '0', 20, align='left'),
                L.image('img_skill', (300, 20, 64, 64), skill_empty(), stretch=True),
                L.label('lab_skill', (380, 14, 310, 70), 'Skill', 18, wrap=True, align='left'),
                L.label('lab_captain_skill', (300, 100, 390, 60), 'Captain skill', 18, P.T_GOLD, wrap=True, align='left'))
    fresh = L.image('bottom_fresh_des', (590, 66, 420, 50), art.inset())
    fresh.add(L.label('deco_fresh', (0, 0, 400, 50), 'Tap a card to see the hero', 18, P.T_DIM))
    doc.add(details, fresh, L.layout('Panel_Donghua', (12, 122, 1000, 290)),
            L.button('btn_finish', (870, 490, 140, 60), 'Done', 'green'))
    pool(doc, 730, 424, vertical=True)
    doc.add(L.close('btn_close', 966, 8))
    for n in range(2, 12):
        k = n - 2
        x, y = 42 + k * 96 + 45, 614 - 270
        doc.action(f'click_{n}_on', 0.05, [(f'img_yingling{n}', [
            {'frameid': 0, 'positionx': x, 'positiony': y, 'scalex': 1, 'scaley': 1},
            {'frameid': 8, 'positionx': 512, 'positiony': 307, 'scalex': 1.8, 'scaley': 1.8}])])
        doc.action(f'click_{n}_off', 0.05, [(f'img_yingling{n}', [
            {'frameid': 0, 'positionx': 512, 'positiony': 307, 'scalex': 1.8, 'scaley': 1.8},
            {'frameid': 8, 'positionx': x, 'positiony': y, 'scalex': 1, 'scaley': 1}])])
    L.write(doc)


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
    flash = Canvas(400, 400)
    flash.ring(200, 200, 190, 10, (200, 160, 255, 255))
    flash.ring(200, 200, 140, 6, (255, 230, 160, 255))
    flash.disc(200, 200, 80, (255, 255, 230, 180))
    A.export('gameui/zhdt1/zhdt1.ExportJson', 'zhdt1', [A.Bone('portal', flash)],
             [A.Movement('open', 60, False, {'portal': [A.key(0, sx=0.2, sy=0.2, alpha=0), A.key(20, sx=1.0, sy=1.0, alpha=255),
                                                        A.key(45, rot=90), A.key(59, sx=1.6, sy=1.6, rot=180, alpha=0)]})])
    KIT.once('gameui/zhaohuan.png', lambda: sheets.spark(32))
    sheets.particles('gameui/zhaohuan1.plist', 'zhaohuan.png', (220, 180, 255, 255), count=80, life=1.0, speed=160,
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
