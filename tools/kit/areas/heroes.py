"""Teams, hero cells and tips, and runes: the formation screen and its starter, alternate and
rune pickers, the hero bag cell, the hero tip, the rune forge and rune upgrade screens."""
from kitlib import armature as A
from kitlib import art
from kitlib import layout as L
from kitlib import palette as P
from kitlib import sound
from kitlib import style as S
from kitlib.canvas import Canvas, shade
from kitlib.out import KIT


# The ten summon's cards: small enough that the ellipse they land on keeps them inside the stage.
TEN_CARD = (80, 104)


def empty_slot(word='HERO'):
    return art.badge(f'gameui/ui/slot_{word.lower()}.png', 90, 90, (60, 70, 96, 255), word, letter='+')


def plain_slot():
    """An empty hero slot whose mark stays inside the head portrait a picker puts on it."""
    return art.badge('gameui/ui/slot_plain.png', 90, 90, (60, 70, 96, 255), '', letter='+')


def selection_mark():
    c = Canvas(250, 110)
    c.round_rect(0, 0, 250, 110, 12, P.GREEN)
    c.cut(4, 4, 242, 102, 9)
    c.disc(228, 22, 16, shade(P.GREEN, 0.5))
    c.disc(228, 21, 15, P.GREEN)
    c.label(228, 21, 'v', P.TEXT, largest=3, width=24, height=24, outline=shade(P.GREEN, 0.5))
    return c


def skill_empty():
    return art.badge('gameui/ui/skill_empty.png', 40, 40, (70, 70, 90, 255), '', letter='?')


def skill_frame():
    """A plain ring around a skill's picture."""
    def build():
        c = Canvas(80, 80)
        c.round_rect(0, 0, 80, 80, 12, shade(P.BLUE, 0.5))
        c.round_rect(2, 2, 76, 76, 10, P.BLUE)
        return c.cut(6, 6, 68, 68, 8)
    return art._img('gameui/ui/skill_frame.png', 80, 80, build)


def rune_empty():
    return art.badge('gameui/ui/rune_empty.png', 80, 80, P.INSET, 'RUNE', shape='disc')


def rune_slot():
    """An empty rune slot: a plain disc whose mark stays inside the rune placed on it (shown at
    three quarters of the slot or more), so nothing of it shows around a placed rune."""
    return art.badge('gameui/ui/rune_slot.png', 80, 80, P.INSET, '', shape='disc', letter='+')


def box_header(name, width, caption):
    """A box's heading that is also a button: it reads like the box's title and opens what the
    box's own Edit button opens."""
    def face(alpha):
        return art._img(f'gameui/ui/header_{alpha}.png', 16, 16, lambda: Canvas(16, 16, (255, 255, 255, alpha)),
                        (4, 4, 8, 8))
    return L.button(name, (0, 2, width, 30), caption, size=20, text_colour=P.T_DIM, faces=(face(0), face(40), face(0)))


def pictures():
    art.badge('teamsrc/captain.png', 36, 36, P.GOLD, 'C', shape='disc')
    for g in P.GRADES:
        art.grade_icon(g)
        # the ten summon's card frames (the card takes its frame's size)
        art.badge(f'gameui/bottom_role_{g}.png', *TEN_CARD, shade(P.GRADE[g], 0.8), '')
    for n, stone in ((5, 2), (6, 1), (7, 3)):
        art.badge(f'gameui/icon/jewel_{n}.png', 44, 44, P.STONE[stone], 'SHARD', shape='gem')
    for n, stone in ((1, 2), (2, 1), (3, 3), (4, 4)):
        art.badge(f'gameui/icon/jewel_{n}.png', 44, 44, P.STONE[stone], '', shape='gem')
    # The selection mark of a list cell: the screens put it on the cell's centre, so it outlines
    # the whole 250 x 110 cell and its tick sits in a corner, clear of the cell's texts.
    KIT.once('gameui/selectedbag.png', selection_mark)
    art.badge('gameui/tiptrans.png', 250, 110, (0, 0, 0, 1), '')
    art.badge('gameui/kuang.png', 96, 96, (0, 0, 0, 0), '')
    # summon button faces by egg: green (coin), purple (diamond), blue (friend points)
    for side in ('l', 'r'):
        for stem, colour in (('lv', P.GREEN), ('zi', P.PURPLE), ('lan', P.BLUE)):
            art.badge(f'gameui/{stem}_{side}.png', 220, 90, colour, '')
    for k in (4, 5, 6):
        art.badge(f'gameui/bottom_list_{k}.png', 250, 110, shade(P.PANEL, 0.8 + k * 0.05), '')
    art.badge('gameui/bottom_7.png', 64, 64, P.PANEL, '')
    # the summon screen shows icon_money_2 for the coin egg and icon_money_1 for the diamond egg
    art.badge('gameui/icon_money_2.png', 40, 40, (236, 184, 52, 255), 'COIN', shape='disc', letter='$')
    art.badge('gameui/icon_money_1.png', 40, 40, (86, 170, 240, 255), 'GEM', shape='gem')
    art.badge('gameui/icon_friendship.png', 40, 40, P.PINK, 'FRIEND', letter='<3')


def team():
    doc = S.fullscreen('bianduifirst_1.json', 'Team', 'heroes')
    doc.add(L.label('Label_53', (40, 64, 260, 40), 'Team 1', 28, P.T_GOLD, align='left'),
            L.label('Label_54', (40, 104, 260, 30), 'Default team', 20, P.T_DIM, align='left'),
            L.button('change_btn', (300, 66, 150, 52), 'Next team', 'blue'))
    front = L.image('starterimage', (40, 150, 520, 250), art.inset(), touch=True)
    front.add(L.label('deco_front', (0, 4, 520, 28), 'Starters', 20, P.T_DIM))
    for k in range(6):
        row, col = divmod(k, 3)
        front.add(L.button(f'starter{k + 1}', (40 + col * 160, 40 + row * 104, 90, 90), '',
                           faces=(empty_slot(), empty_slot(), empty_slot())))
    # Each box opens its own picker: the slots, the box itself, its heading and its Edit button
    # (the starters' box has no button of its own: its slots fill it edge to edge).
    back = L.image('alterimage', (40, 410, 520, 140), art.inset(), touch=True)
    back.add(box_header('Button_43', 520, 'Reserves'))
    for k in range(4):
        back.add(L.button(f'alter{k + 1}', (20 + k * 100, 36, 90, 90), '', faces=(empty_slot(), empty_slot(), empty_slot())))
    back.add(L.button('Button_42', (430, 50, 80, 60), 'Edit', 'teal', size=18))
    runes = L.image('skillimage', (580, 150, 410, 250), art.inset(), touch=True)
    runes.add(box_header('Button_44', 410, 'Runes'))
    for k in range(4):
        runes.add(L.button(f'skill{k + 1}', (20 + k * 96, 60, 80, 80), '', faces=(rune_slot(), rune_slot(), rune_slot())))
    runes.add(L.button('Button_45', (140, 170, 130, 56), 'Edit', 'teal'))
    doc.add(front, back, runes)
    for k, (name, caption, colour) in enumerate((('autobtn', 'Auto', 'teal'), ('morenbiandui_btn', 'Make default', 'amber'),
                                                 ('qingchu_btn', 'Clear', 'red'), ('save_btn', 'Save', 'green'))):
        doc.add(L.button(name, (580 + (k % 2) * 210, 412 + (k // 2) * 70, 200, 60), caption, colour))
    doc.add(L.button('quit_btn', (580, 552, 410, 56), 'Back', 'blue'))
    L.write(doc)


def hero_cell():
    """One cell of the hero bag: 250 x 110, every widget a direct child of the root; the tip
    button Image_4 covers the cell. The cell raises the portrait's back to z-order 1 and the
    frame to 3, and the portrait takes touches without acting on them, so Image_4 stands above
    both: a tap anywhere on the card, portrait included, reaches it first."""
    doc = L.Doc('herobagelement_1.json', 250, 110)
    doc.add(L.image('diban', (6, 10, 90, 90), art.grade_frame('d', 2), stretch=True),
            L.image('herokuang', (6, 10, 90, 90), art.grade_frame('d', 1), stretch=True),
            L.image('Image_5', (100, 4, 146, 64), art.Img('gameui/bottom_list_5.png', 250, 110, None), stretch=True),
            L.image('jewerkuang', (70, 70, 34, 34), art.Img('gameui/bottom_7.png', 64, 64, None), stretch=True),
            L.image('jewerimage', (73, 73, 28, 28), art.Img('gameui/icon/jewel_1.png', 44, 44, None), stretch=True),
            L.label('Label_8', (104, 8, 140, 28), 'Hero', 20, P.T_GOLD, align='left'),
            L.label('Label_9', (104, 38, 30, 24), 'Lv', 16, P.T_DIM, align='left'),
            L.label('levelnum', (134, 38, 28, 24), '1', 18, align='left'),
            # the longest job names ("Swordsman", "Berserker") end inside the plate
            L.label('job', (162, 38, 82, 24), 'Job', 14, align='left'))
    for k in range(5):
        # skill pictures are shown at a quarter scale: a box four times the shown size
        doc.add(L.image(f'skill{k + 1}', (65 + k * 28, 31, 104, 104), skill_empty(), stretch=True, scaleX=0.25,
                        scaleY=0.25))
    doc.add(L.image('Image_4', (0, 0, 250, 110), art.Img('gameui/tiptrans.png', 250, 110, None), touch=True, z=10))
    L.write(doc)


def picker_screen(file, title, count_caption):
    """The pickers' screens: their touch group stands 30 points right of the screen's left edge,
    so everything is placed 30 points left of where it shows, and a strip of backdrop fills the
    edge."""
    doc = S.fullscreen(file, None, 'heroes')
    # The title is placed 30 points left too, so that it shows where every screen's does, clear
    # of the money bar.
    doc.add(L.image('deco_edge', (-30, 0, 30, 614), art.backdrop('heroes', S.AREA_TINTS['heroes']), stretch=True),
            S.title(title, (-18, 8, 228, 46)))
    doc.add(L.label('deco_num', (0, 540, 200, 40), count_caption, 22, P.T_DIM, align='right'),
            S.inset('deco_list_back', (400, 70, 584, 470)),
            L.list_view('mylistview', (408, 78, 567, 454), bounce=True, margin=4),
            L.button('clearbtn', (400, 550, 180, 56), 'Clear', 'red'),
            L.button('surebtn', (600, 550, 180, 56), 'Confirm', 'green'),
            L.close('closebtn', 936, 8))
    return doc


def pickers():
    for file, title, prefix, count in (('teamstarter_1.json', 'Starters', 'starter', 6),
                                       ('teamalter_1.json', 'Reserves', 'alter', 4)):
        doc = picker_screen(file, title, 'Heroes allowed')
        slots = S.inset('deco_slots', (0, 70, 380, 460))
        for k in range(count):
            row, col = divmod(k, 2)
            slots.add(L.button(f'{prefix}{k + 1}', (60 + col * 160, 30 + row * 140, 100, 100), '',
                               faces=(plain_slot(), plain_slot(), plain_slot())))
        doc.add(slots, L.label('numlabel', (210, 540, 100, 40), str(count), 24, P.T_GOLD, align='left'))
        L.write(doc)
    doc = picker_screen('teamstone_1.json', 'Runes', 'Runes allowed')
    slots = S.inset('deco_slots', (0, 70, 380, 460))
    for k in range(4):
        row, col = divmod(k, 2)
        slots.add(L.button(f'stone{k + 1}', (60 + col * 160, 60 + row * 180, 100, 100), '',
                           faces=(rune_slot(), rune_slot(), rune_slot())))
    doc.add(slots, L.label('numlabel', (210, 540, 100, 40), '4', 24, P.T_GOLD, align='left'))
    L.write(doc)
    cell = L.Doc('stonebagelement_1.json', 250, 110)
    cell.add(L.image('Image_11', (0, 0, 250, 110), art.row(), touch=True),
             L.image('stoneimage', (10, 15, 80, 80), rune_empty()),
             L.label('numberlabel', (60, 70, 40, 26), 'x1', 18, P.T_GOLD),
             L.label('levellabel', (100, 10, 140, 28), 'Level 1', 20, P.T_GOLD, align='left'),
             L.label('discriplabel', (100, 40, 140, 60), 'Rune', 16, wrap=True, align='left'),
             L.image('skillimage', (200, 60, 44, 44), rune_empty(), stretch=True))
    L.write(cell)


def hero_tip():
    """The hero tip: the game stands the hero's model at (361, 237) on the screen, feet down, so
    the panel keeps that place (panel x 150 to 270, y 215 to 320) free: texts to its right and
    above, skills below. The panel starts below the money bar (y 5 to 57); the tip's veil dims
    the bar."""
    doc, panel = S.popup('herotips.json', None, 720, 540, top=64)
    # the stone's jewel and the grade's icon side by side before the name
    panel.add(L.image('Image_tone', (20, 24, 44, 44), art.Img('gameui/icon/jewel_1.png', 44, 44, None)),
              L.image('Image_class', (72, 26, 40, 40), art.grade_icon('d')),
              L.label('Label_name', (130, 20, 300, 40), 'Hero', 30, P.T_GOLD, align='left'),
              L.label('Label_chenghao', (130, 62, 300, 30), 'Title', 20, P.T_DIM, align='left'),
              L.label('Label_job', (460, 20, 240, 36), 'Job', 22, align='right'),
              L.label('deco_lv', (130, 96, 40, 30), 'Lv', 20, P.T_DIM, align='left'),
              L.label('Label_level', (170, 96, 60, 30), '1', 22, align='left'),
              L.framed_bar('ProgressBar_Exp', (240, 100, 300, 24), 'blue', 25),
              L.image('deco_stage', (110, 283, 200, 40), art.badge('gameui/ui/stage.png', 200, 40, (40, 50, 80, 200), '',
                                                                   )),
              L.label('deco_atk', (340, 146, 100, 30), 'Attack', 20, P.T_DIM, align='left'),
              L.label('Label_atk', (440, 146, 120, 30), '100', 22, align='left'),
              L.label('deco_life', (340, 178, 100, 30), 'Life', 20, P.T_DIM, align='left'),
              L.label('Label_life', (440, 178, 120, 30), '500', 22, align='left'),
              L.label('Label_hero_descript', (340, 214, 360, 106), 'The hero\'s story', 18, wrap=True, align='left'))
    # The skill places: a plain frame each (a grade letter on it would read as the skill's), the
    # level under it blank until a skill fills the place.
    frame = skill_frame()
    for k in range(5):
        x = 40 + k * 130
        panel.add(L.image(f'skillkuang_{k + 1}', (x, 334, 80, 80), frame, stretch=True, touch=True),
                  L.image(f'Image_skill{k + 1}', (x + 8, 342, 64, 64), art.Img('gameui/ui/skill_empty.png', 40, 40, None),
                          stretch=True),
                  L.label(f'skill_level_{k + 1}', (x, 416, 80, 22), '', 16))
    panel.add(L.image('Image_74', (36, 330, 88, 88), art.highlight(), stretch=True),
              L.label('Label_skill_name', (30, 440, 660, 30), 'Skill', 22, P.T_GOLD, align='left'),
              L.label('Label_skill_descript', (30, 470, 660, 56), 'What the skill does', 18, wrap=True, align='left'))
    L.write(doc)


def rune_row():
    doc = L.Doc('runelistitem.json', 500, 129)
    back = L.image('Image_bg', (4, 2, 492, 125), art.row())
    back.add(L.image('runeimage', (14, 22, 80, 80), rune_empty()),
             L.label('namelabel', (110, 12, 240, 34), 'Rune', 24, P.T_GOLD, align='left'),
             L.label('levelnum', (360, 12, 60, 34), '1', 22, align='left'),
             L.label('xiaoguolabel', (110, 50, 360, 60), 'What it does', 18, wrap=True, align='left'),
             L.image('Image_15', (70, 82, 40, 30), art.badge('gameui/ui/count.png', 40, 30, P.RED, '')),
             L.label('Label_num', (70, 82, 40, 30), 'x1', 16),
             L.image('Image_selected', (0, 0, 492, 125), art.highlight(), visible=False))
    doc.add(back)
    L.write(doc)


def rune_screens():
    tabs = (art.tab(True), art.tab(False), art.tab(False))
    doc = S.fullscreen('lingzhou_1.json', 'Rune forge', 'heroes')
    doc.add(S.inset('deco_list_back', (20, 70, 520, 530)),
            L.list_view('ListView_15', (30, 78, 500, 514), margin=4),
            L.image('shengjiimage', (560, 66, 200, 50), art.badge('gameui/ui/tab_upgrade.png', 200, 50, P.PURPLE, 'UPGRADE'),
                    touch=True))
    box = S.inset('deco_forge', (560, 120, 440, 480))
    box.add(L.image('createrune', (180, 20, 80, 80), rune_empty()),
            L.label('runename', (20, 108, 400, 36), 'Rune', 28, P.T_GOLD),
            L.label('deslabel', (20, 148, 400, 70), 'What the rune does', 18, wrap=True),
            # each count and its caption stand in their picture, so they hide with it while no
            # rune is chosen
            L.image('jewer', (40, 240, 44, 44), art.Img('gameui/icon/jewel_5.png', 44, 44, None)).add(
                L.label('jewernum', (50, 0, 100, 44), '0', 22, align='left')),
            L.image('needjewer', (290, 240, 44, 44), art.Img('gameui/icon/jewel_5.png', 44, 44, None)).add(
                L.label('deco_need', (-90, 0, 80, 44), 'Needs', 20, P.T_DIM),
                L.label('neednum', (50, 0, 80, 44), '5', 22, align='left')))
    for k, (name, caption, colour) in enumerate((('redlabel', 'Red', P.T_RED), ('bluelabel', 'Blue', (120, 170, 255)),
                                                 ('yellowlabel', 'Yellow', P.T_GOLD))):
        box.add(L.label(f'deco_{name}', (20 + k * 140, 300, 70, 36), caption, 18, P.T_DIM, align='right'),
                L.label(name, (94 + k * 140, 300, 60, 36), '0', 22, colour, align='left'))
    box.add(L.button('createbtn', (130, 390, 180, 60), 'Craft', 'green', size=26))
    doc.add(box, L.close('closebtn', 966, 8))
    L.write(doc)

    doc = S.fullscreen('lingzhou_1_1.json', 'Rune upgrade', 'heroes')
    doc.add(S.inset('deco_list_back', (20, 70, 520, 530)),
            L.list_view('ListView_13', (30, 78, 500, 514), margin=4),
            L.image('hechengimage', (560, 66, 200, 50), art.badge('gameui/ui/tab_forge.png', 200, 50, P.TEAL, 'FORGE'),
                    touch=True))
    box = S.inset('deco_upgrade', (560, 120, 440, 480))
    box.add(L.image('toprune', (180, 14, 80, 80), rune_empty()),
            L.label('runename', (20, 96, 400, 34), 'Rune', 26, P.T_GOLD),
            L.label('deslabel', (20, 130, 400, 56), 'Next level', 18, wrap=True),
            # each count and caption stands in the picture it counts, so they hide with it while
            # no rune is chosen
            L.image('leftrune', (60, 196, 80, 80), rune_empty()).add(
                L.label('Label_num_1', (0, 82, 80, 30), '0/2', 20)),
            L.image('rightrune', (300, 196, 80, 80), art.Img('gameui/ui/reward_empty.png', 80, 80, None)).add(
                L.label('Label_num_2', (0, 82, 80, 30), '0/1', 20)),
            # (the chance's caption with the costs' first picture)
            L.image('jewer', (40, 320, 44, 44), art.Img('gameui/icon/jewel_6.png', 44, 44, None)).add(
                L.label('jewernum', (50, 0, 100, 44), '0', 22, align='left'),
                L.label('deco_chance', (0, 52, 160, 30), 'Success', 18, P.T_DIM, align='left')),
            L.image('Image_106', (220, 320, 44, 44), art.icon('coin'), stretch=True).add(
                L.label('coinnum', (50, 0, 120, 44), '100', 22, align='left')),
            L.label('jilv', (200, 372, 120, 30), '85%', 22, P.T_GREEN, align='left'),
            L.button('promotebtn', (130, 410, 180, 60), 'Upgrade', 'purple', size=26))
    doc.add(box, L.close('closebtn', 966, 8))
    L.write(doc)

    flash = Canvas(300, 300)
    flash.ring(150, 150, 140, 14, P.GOLD)
    flash.disc(150, 150, 90, (255, 240, 180, 160))
    flash.label(150, 150, 'DONE!', P.INK, largest=6)
    A.export('gameui/lztx/lztx.ExportJson', 'lztx', [A.Bone('flash', flash)],
             [A.burst('play', 'flash', 48, loop=False, event='end')])
    sound.effect('sound/enchant.mp3', 660, 0.5, sweep=0.8)


def build():
    pictures()
    team()
    hero_cell()
    pickers()
    hero_tip()
    rune_row()
    rune_screens()
