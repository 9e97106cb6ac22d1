"""The training hall: skill training slots (four panel kinds), the hero picker, the new-skill tip,
forgetting skills, hero cards, and hero level-up with its two pickers and result tip."""
from kitlib import art
from kitlib import layout as L
from kitlib import palette as P
from kitlib import sound
from kitlib import style as S

from areas.heroes import skill_empty


def skill_slot(name, cx, cy, size):
    """A skill icon shown `size` points wide: the screens scale skill pictures to a quarter, so
    the box is four times that size at a quarter scale."""
    return L.image(name, (cx - 2 * size, cy - 2 * size, 4 * size, 4 * size), skill_empty(), stretch=True,
                   scaleX=0.25, scaleY=0.25)


def hall_tabs(doc, first, second, x=560, y=64):
    for k, (name, word, colour) in enumerate((first, second)):
        doc.add(L.image(name, (x + k * 210, y, 200, 50),
                        art.badge(f'gameui/ui/tab_{word.lower().replace(" ", "_")}.png', 200, 50, colour, word.upper()),
                        touch=True))


def slots():
    doc = S.fullscreen('xunlianjineng_1.json', 'Skill training', 'training')
    doc.add(S.inset('deco_back', (10, 116, 1004, 496)),
            L.scroll_view('myscrollview', (20, 120, 984, 488), inner=(1640, 485), direction='h'),
            L.close('closebtn', 966, 8))
    hall_tabs(doc, ('shengji', 'Level up', P.GREEN), ('yiwang', 'Forget', P.PURPLE), x=40)
    L.write(doc)
    # a training slot: the hero's figure stands in the upper half, feet about 215 from the top
    doc = L.Doc('xunlianjineng_4.json', 300, 465)
    panel = L.image('Image_10_0', (0, 0, 300, 465), art.panel())
    panel.add(L.label('namelabel', (10, 10, 280, 34), 'Hero', 24, P.T_GOLD),
              L.image('toneimage', (20, 50, 40, 40), art.grade_icon('d')),
              L.image('stoneimage', (240, 50, 40, 40), art.Img('gameui/icon/jewel_1.png', 44, 44, None), stretch=True),
              L.label('deco_lv', (90, 54, 50, 30), 'Lv', 20, P.T_DIM, align='right'),
              L.label('levelnum', (146, 54, 60, 30), '1', 22, align='left'),
              L.label('deco_time', (20, 298, 260, 22), 'Time left', 16, P.T_DIM),
              L.label('time', (20, 318, 260, 32), '00:00:00', 26, P.T_GOLD),
              L.label('deco_chance', (20, 352, 150, 24), 'Skill chance', 18, P.T_DIM, align='left'),
              L.label('gailv', (170, 352, 110, 24), '10%', 20, align='right'),
              L.label('deco_exp', (20, 378, 150, 24), 'Experience', 18, P.T_DIM, align='left'),
              L.label('exp', (170, 378, 110, 24), '50', 20, align='right'),
              L.button('surebtn', (60, 406, 180, 52), 'Finish now', 'green'))
    for k in range(5):
        panel.add(skill_slot(f'skill{k + 1}', 46 + k * 52, 244, 40))
    progress = L.image('progressimage', (20, 270, 260, 22), art.bar_back())
    progress.add(L.bar('progressbar', (3, 3, 254, 16), 'gold', 30))
    doc.add(panel, progress)
    L.write(doc)
    # an idle slot: the whole panel takes the touch
    doc = L.Doc('xunlianjineng_5.json', 300, 465, image=art.panel(), touch=True)
    doc.add(L.image('deco_plus', (90, 150, 120, 120), art.badge('gameui/ui/train_plus.png', 120, 120, P.GREEN, 'TRAIN',
                                                                letter='+')),
            L.label('deco_idle', (10, 300, 280, 60), 'Tap to train a hero', 22, wrap=True))
    L.write(doc)
    for file, name, with_button in (('xunlianjineng_6.json', 'Image_8_1', False),
                                    ('xunlianjineng_7.json', 'Image_8_1_0', True)):
        doc = L.Doc(file, 300, 465)
        panel = L.image(name, (0, 0, 300, 465), art.panel())
        panel.add(L.image('deco_lock', (130, 120, 40, 48), art.lock()),
                  L.label('Label_30_0_2_0', (10, 190, 280, 36), 'Unlocks at Lv 20', 22, P.T_GOLD),
                  L.label('Label_30_0_2', (10, 236, 280, 36), '30% skill chance', 20))
        if with_button:
            panel.add(L.button('openbtn', (60, 380, 180, 56), 'Unlock', 'blue'))
        doc.add(panel)
        L.write(doc)
    doc = L.Doc('purchasewait_1.json', colour=(8, 10, 18), opacity=120, touch=True)
    L.write(doc)


def hero_picker():
    doc = S.fullscreen('xunlianjineng_2.json', 'Choose a hero to train', 'training')
    # the chosen hero's figure stands low in the panel, above the start button
    info = S.inset('deco_info', (20, 70, 400, 536))
    # "Lv" and the arrow belong to the two numbers: hidden with them while no hero is chosen
    info.add(L.label('namelabel', (10, 16, 380, 36), 'Hero', 26, P.T_GOLD),
             L.label('levelnum', (130, 60, 60, 30), '1', 22, align='left').add(
                 L.label('deco_lv', (-90, 0, 80, 30), 'Lv', 20, P.T_DIM, align='right')),
             L.label('nextnum', (230, 60, 60, 30), '2', 22, P.T_GREEN, align='left').add(
                 L.label('deco_arrow', (-40, 0, 40, 30), '>', 22, P.T_DIM)),
             L.framed_bar('ProgressBar_11', (40, 100, 320, 24), 'blue', 40))
    for k in range(4):
        info.add(skill_slot(f'skill{k + 1}', 80 + k * 80, 170, 60))
    info.add(L.image('trains', (100, 460, 200, 60), art.badge('gameui/ui/start_training.png', 200, 60, P.GREEN,
                                                             'START TRAINING')))
    doc.add(info, S.inset('deco_list_back', (430, 120, 584, 486)),
            L.list_view('mylistview', (438, 128, 567, 470), bounce=True, margin=4),
            L.close('closebtn', 966, 8))
    for k, (name, word, colour) in enumerate((('shengjibtn', 'Level up', P.GREEN), ('yiwangbtn', 'Forget', P.PURPLE))):
        doc.add(L.image(name, (430 + k * 210, 64, 200, 50),
                        art.badge(f'gameui/ui/tab_{word.lower().replace(" ", "_")}.png', 200, 50, colour, word.upper()),
                        touch=True))
    L.write(doc)
    # modal: the panels beneath take no touch while the result is shown; the new skills' icons
    # are centred 281 points up, from x 341 on, so the lines above them start where they do
    doc = L.Doc('jinengtip.json', colour=(8, 10, 18), opacity=120, touch=True)
    doc.add(L.image('deco_panel', (262, 170, 500, 270), art.panel()),
            L.label('deco_title', (262, 186, 500, 40), 'Training complete', 28, P.T_GOLD),
            L.label('deco_exp', (318, 230, 150, 34), 'Experience +', 22, P.T_DIM, align='left'),
            L.label('explabel', (470, 230, 140, 34), '50', 24, P.T_GREEN, align='left'),
            L.label('deco_new', (318, 272, 300, 24), 'New skills', 18, P.T_DIM, align='left'),
            L.button('surebtn', (422, 374, 180, 56), 'OK', 'green'))
    L.write(doc)


def cards():
    # The card is 255 x 112 with its tree 10 points in and 5 down: the tree fits inside it, so
    # the list never cuts a card's edge.
    doc = L.Doc('FriendAssistWidget.json', 240, 116)
    doc.add(L.image('Image_bg', (0, 0, 240, 116), art.row()),
            L.image('deco_head_back', (8, 14, 84, 84), art.grade_frame('d', 2), stretch=True),
            L.image('herokuang_0', (13, 19, 74, 74), art.Img('gameui/ui/head_empty.png', 56, 56, None), stretch=True),
            L.image('herokuang_0_0', (8, 14, 84, 84), art.grade_frame('d', 1), stretch=True),
            L.image('jewerimage_0', (64, 70, 28, 28), art.Img('gameui/icon/jewel_1.png', 44, 44, None), stretch=True),
            L.label('Label_8_0', (100, 6, 136, 26), 'Hero', 20, P.T_GOLD, align='left'),
            L.label('Label_25', (100, 32, 50, 22), '1', 18, align='left'),
            # the longest job name ("Swordsman") stays on the card
            L.label('job_0', (150, 32, 86, 22), 'Job', 15, align='left'),
            L.image('bottom_friend', (150, 84, 84, 26), art.badge('gameui/ui/friend_tag.png', 84, 28, P.PINK, '')),
            L.label('Label_24', (150, 84, 84, 26), 'Friend', 16),
            # The selection mark: the card's chosen look, off until a card is chosen.
            L.image('Image_26', (0, 0, 240, 116), art.highlight(), stretch=True, visible=False))
    for k in range(5):
        doc.add(skill_slot(f'skill{k + 1}_0', 112 + k * 26, 68, 24))
    L.write(doc)
    doc = L.Doc('selectmaterialforuplevelwidget.json', 260, 130)
    doc.add(L.image('Image_bg', (0, 0, 260, 130), art.row()),
            L.image('herokuang_0_1', (10, 20, 90, 90), art.grade_frame('d', 2), stretch=True),
            L.image('herokuang_0_0_0', (10, 20, 90, 90), art.grade_frame('d', 1), stretch=True),
            L.image('jewerimage_0_0', (72, 82, 30, 30), art.Img('gameui/icon/jewel_1.png', 44, 44, None), stretch=True),
            L.label('Label_8_0_0', (108, 10, 100, 28), 'Hero', 20, P.T_GOLD, align='left'),
            L.label('Label_25_0', (108, 40, 60, 24), '1', 18, align='left'),
            L.label('job_0_0', (170, 40, 80, 24), 'Job', 16, align='left'),
            L.check_box('CheckBox_49', (206, 76, 44, 44)))
    for k in range(5):
        doc.add(skill_slot(f'skill{k + 1}', 117 + k * 19, 109, 18))
    L.write(doc)


def forget():
    doc = S.fullscreen('xunlianjineng_3.json', 'Forget a skill', 'training')
    # the chosen hero's figure stands in the glow, feet about 370 from the stage's top
    stage = S.inset('deco_stage', (20, 120, 400, 486))
    stage.add(L.image('Image_27', (50, 130, 300, 260), art.badge('gameui/ui/glow.png', 300, 260, (255, 230, 140, 60), '')),
              L.label('Label_name', (10, 14, 380, 40), 'Hero', 26, P.T_GOLD),
              L.label('Label_warn', (10, 60, 380, 44), 'This hero has no skill to forget', 20, P.T_RED, wrap=True),
              L.button('Button_random', (20, 420, 170, 56), 'Random', 'amber'),
              L.button('Button_fix', (210, 420, 170, 56), 'Choose', 'blue'))
    doc.add(stage, S.inset('deco_list_back', (430, 120, 584, 486)),
            L.list_view('ListView_55', (450, 128, 540, 470), bounce=True, margin=6),
            L.button('Button_28', (966, 8, 48, 48), '', faces=(art.close_button(), art.close_button('pressed'),
                                                              art.close_button())))
    hall_tabs(doc, ('train_0', 'Train', P.AMBER), ('shengji_0', 'Level up', P.GREEN), x=40)
    L.write(doc)
    doc, panel = S.popup('xunlianjineng_8.json', 'Forget a skill', 600, 420)
    ask = L.layout('Panel_24', (0, 30, 600, 390))
    ask.add(L.label('Label_random_theme', (30, 10, 540, 36), 'Forget a random skill for', 22),
            L.label('Label_fix_theme', (30, 10, 540, 36), 'Forget the chosen skill for', 22),
            L.image('Image_coin', (230, 54, 48, 48), art.icon('coin')),
            L.image('Image_diamond', (230, 54, 48, 48), art.icon('diamond')),
            L.label('Label_num', (284, 54, 120, 48), '100', 26, P.T_GOLD, align='left'))
    for k in range(4):
        ask.add(L.image(f'skill_{k + 1}', (120 + k * 96, 130, 72, 72), skill_empty(), stretch=True, touch=True))
    ask.add(L.image('Image_selected', (116, 126, 80, 80), art.highlight(), stretch=True),
            L.label('Label_warn', (30, 220, 540, 36), 'Choose the skill to forget', 20, P.T_RED),
            L.button('Button_queding', (110, 290, 170, 56), 'Forget', 'purple'),
            L.button('Button_cancel', (320, 290, 170, 56), 'Cancel', 'red'))
    done = L.layout('Panel_25', (0, 30, 600, 390))
    done.add(L.label('Label_26', (30, 100, 540, 80), 'The skill was forgotten.', 26, P.T_GOLD, wrap=True),
             L.button('Button_27', (215, 290, 170, 56), 'OK', 'green'))
    panel.add(ask, done)
    L.write(doc)


def level_up():
    doc = S.fullscreen('heroservasntupLevel.json', 'Level up', 'training')
    hall_tabs(doc, ('Image_xunlian', 'Train', P.AMBER), ('Image_forget', 'Forget', P.PURPLE), x=230)
    doc.add(L.image('Image_shengji', (20, 64, 200, 50), art.badge('gameui/ui/tab_level_up.png', 200, 50, P.GREEN,
                                                                  'LEVEL UP')))
    # the chosen hero's figure stands about 350 from the panel's top, on the plinth the screen
    # hides while a picker is open; the name label asks for a hero while none is chosen
    left = S.inset('deco_left', (20, 120, 400, 486))
    left.add(L.image('Image_23_0_1', (80, 330, 180, 44), art.badge('gameui/ui/levelup_plinth.png', 180, 44, (40, 50, 80, 200),
                                                                    ''), touch=True),
             L.button('Button_86', (110, 20, 180, 48), 'Choose hero', 'blue'),
             L.label('Label_servant_name', (10, 78, 380, 36), 'Hero', 26, P.T_GOLD))
    info = L.layout('Panel_136', (440, 120, 560, 210), image=art.inset())
    info.add(L.framed_bar('ProgressBar_exp', (20, 14, 520, 24), 'blue', 30))
    levels = L.layout('Panel_20', (0, 44, 560, 166))
    for k, (caption, a, b) in enumerate((('Level', 'ig_level1', 'ig_level2'), ('Attack', 'ig_attack1', 'ig_attack2'),
                                         ('Life', 'ig_life1', 'ig_life2'))):
        levels.add(L.label(f'deco_{a}', (20, 4 + k * 52, 140, 44), caption, 20, P.T_DIM, align='left'),
                   L.label(a, (170, 4 + k * 52, 120, 44), '1', 24, align='left'),
                   L.label(f'deco_{a}_arrow', (290, 4 + k * 52, 60, 44), '>', 24, P.T_DIM),
                   L.label(b, (360, 4 + k * 52, 140, 44), '2', 24, P.T_GREEN, align='left'))
    gain = L.layout('Panel_25', (0, 44, 560, 166))
    gain.add(L.label('deco_gain', (20, 60, 260, 44), 'Experience gained', 22, P.T_DIM, align='left'),
             L.label('labelexp', (300, 60, 200, 44), '0', 26, P.T_GREEN, align='left'))
    info.add(levels, gain)
    # the eight materials in one row, below them a row for the items the level-up takes (the
    # screen places a copy of the item frame beside the first for each further item), then the
    # coins, the buttons and, beside the level-up button, its warnings
    mats = S.inset('deco_mats', (440, 338, 560, 268))
    for k in range(8):
        mats.add(L.image(f'icon_{k + 1}', (14 + k * 67, 12, 62, 62),
                         art.Img('gameui/ui/head_empty.png', 56, 56, None), stretch=True))
    frame = L.image('Image_material_kuang', (20, 86, 64, 64), art.grade_frame('c', 1), stretch=True)
    # the band item's count goes with its frame: both are hidden when no item is needed
    frame.add(L.image('Image_material_icon', (5, 5, 54, 54), art.Img('gameui/ui/reward_empty.png', 80, 80, None), stretch=True),
              L.label('Label_material_num', (70, 12, 60, 40), '0/1', 20, align='left'))
    mats.add(frame,
             L.image('bottom_gold', (20, 176, 150, 40), art.inset()).add(
                 L.label('gold_num', (10, 0, 130, 40), 'X0', 20, P.T_GOLD)),
             L.button('Button_87', (330, 176, 100, 40), 'Auto', 'teal', size=18),
             L.button('Button_88', (440, 176, 110, 40), 'Materials', 'blue', size=18),
             L.button('Button_90', (330, 220, 220, 44), 'Level up', 'green'),
             L.label('Label_noservant', (10, 218, 314, 48), 'Choose a hero first', 18, P.T_RED, wrap=True),
             L.label('Label_nomaterial', (10, 218, 314, 48), 'Choose materials', 18, P.T_RED, wrap=True),
             L.label('Label_nobeyond', (10, 218, 314, 48), 'Above your own level', 18, P.T_RED, wrap=True))
    doc.add(left, info, mats, L.close('bt_close', 966, 8))
    L.write(doc)
    doc, panel = S.popup('servantupleveltiplayer.json', 'Level up', 520, 340)
    panel.add(L.label('deco_exp', (30, 50, 220, 40), 'Experience', 22, P.T_DIM, align='left'),
              L.label('Label_3_0', (260, 50, 200, 40), '+0', 24, P.T_GREEN, align='left'),
              L.framed_bar('ProgressBar_24', (30, 100, 460, 26), 'blue', 50))
    gains = L.layout('Panel_27', (30, 140, 460, 110))
    gains.add(L.label('deco_life', (0, 6, 200, 40), 'Life', 22, P.T_DIM, align='left'),
              L.label('Label_3_2_3', (220, 6, 200, 40), '+0', 24, P.T_GREEN, align='left'),
              L.label('deco_atk', (0, 58, 200, 40), 'Attack', 22, P.T_DIM, align='left'),
              L.label('Label_3_2_3_4', (220, 58, 200, 40), '+0', 24, P.T_GREEN, align='left'))
    panel.add(gains, L.button('Button_25', (170, 266, 180, 56), 'OK', 'green'))
    L.write(doc)
    # The pickers' panels, titles and close image stand below the money bar (y 5 to 57).
    doc, panel = S.popup('selectservantuplevel.json', 'Choose a hero', 620, 520, top=84)
    panel.add(S.inset('deco_list_back', (25, 40, 570, 400)),
              L.list_view('ListView_171', (35, 50, 550, 380), bounce=True, margin=4),
              L.button('Button_172', (220, 452, 180, 56), 'Choose', 'green'))
    doc.add(L.image('Image_6_0', (798, 62, 48, 48), art.close_button(), touch=True))
    L.write(doc)
    doc, panel = S.popup('selectservantforuplevellayer.json', 'Choose materials', 620, 520, top=84)
    panel.add(S.inset('deco_list_back', (25, 40, 570, 400)),
              L.list_view('ListView_18', (35, 50, 550, 380), bounce=True, margin=4),
              L.label('deco_count', (30, 452, 120, 56), 'Chosen', 20, P.T_DIM, align='right'),
              L.label('Label_11_0_2_3_4_5_0_2_1_2', (156, 452, 60, 56), '0', 24, P.T_GOLD, align='left'),
              L.button('Button_19', (240, 452, 160, 56), 'Cancel', 'red'),
              L.button('Button_20', (420, 452, 160, 56), 'Confirm', 'green'))
    L.write(doc)
    sound.effect('sound/levelup00.mp3', 520, 0.6, sweep=1.0)


def build():
    slots()
    hero_picker()
    cards()
    forget()
    level_up()
