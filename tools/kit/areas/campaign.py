"""The campaign: the chapter map with its twelve chapter buttons, the checkpoint list and its
rows, and the friend assistance screen."""
from kitlib import art
from kitlib import layout as L
from kitlib import palette as P
from kitlib import style as S
from kitlib.canvas import Canvas, mix

# chapter button positions in the map's own coordinates (relative to its centre)
CHAPTERS = [(-657, -44), (-648, 137), (-486, 47), (-166, -44), (-303, 123), (-83, 122), (159, 82), (155, -81),
            (373, 55), (569, 129), (537, -50), (748, 6)]
MAP_W, MAP_H = 1700, 420


def map_picture():
    def build():
        c = Canvas(MAP_W, MAP_H)
        for y in range(0, MAP_H, 2):
            c.rect(0, y, MAP_W, 2, mix((120, 170, 100, 255), (80, 130, 70, 255), y / MAP_H))
        for k in range(14):
            x, y = (k * 331) % MAP_W, 40 + (k * 97) % (MAP_H - 80)
            c.disc(x, y, 40 + k % 3 * 12, (70, 120, 60, 255))
        for k in range(3):
            c.rect(0, 150 + k * 90, MAP_W, 18, (90, 150, 210, 120))
        pts = [(MAP_W / 2 + x, MAP_H / 2 - y) for x, y in CHAPTERS]
        pts.sort()
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            for t in range(0, 21):
                c.disc(x0 + (x1 - x0) * t / 20, y0 + (y1 - y0) * t / 20, 5, (220, 190, 130, 255))
        c.label(MAP_W / 2, 24, 'THE REALM', P.TEXT, largest=3, outline=P.INK)
        return c
    return art._img('gameui/ui/campaign_map.png', MAP_W, MAP_H, build)


def chapter_map():
    doc = S.fullscreen('jiaowai_daditu.json', 'Campaign', 'campaign')
    view = L.scroll_view('ScrollView_18', (0, 64, 1024, MAP_H), inner=(MAP_W, MAP_H), direction='h')
    view.add(L.image('map', (0, 0, MAP_W, MAP_H), map_picture()))
    doc.add(view,
            L.image('deco_star', (30, 548, 44, 44), art.star()),
            L.label('Label_1', (80, 548, 120, 44), 'x0', 24, P.T_GOLD, align='left'),
            L.label('deco_prize', (240, 548, 200, 44), 'Daily star prize', 20, P.T_DIM, align='right'),
            L.image('deco_coin', (450, 548, 44, 44), art.icon('coin'), stretch=True),
            L.label('Label_2', (500, 548, 140, 44), 'x0', 24, P.T_GOLD, align='left'),
            L.button('Button_fetch', (680, 544, 180, 56), 'Collect', 'green'),
            L.close('Button_close', 966, 8))
    L.write(doc)
    # the plate under a chapter button (its root goes to (-50, -100) from the button's centre)
    plate = L.Doc('jiaowai_4.json', 100, 56)
    back = L.image('bottom_1_0', (0, 0, 100, 56), art.inset())
    back.add(L.label('label_1', (4, 2, 92, 26), 'Chapter', 16, P.T_GOLD),
             L.label('label_2', (30, 28, 66, 24), '0/0', 16, align='left'),
             L.image('icon_1', (4, 28, 24, 24), art.star(), stretch=True),
             L.image('Image_21', (60, -10, 40, 40), art.badge('gameui/ui/done.png', 40, 40, P.GREEN, 'DONE', shape='disc',
                                                              letter='v')))
    plate.add(back)
    L.write(plate)


def checkpoint_list():
    doc = S.fullscreen('jiaowai_xiaoditu.json', 'Chapter', 'campaign')
    # The difficulty tabs: the screen highlights the chosen one, which shows its pressed face.
    def tab(name, rect, caption, colour):
        faces = (art.tab_button(colour, False), art.tab_button(colour, True), art.button(colour, 'disabled'))
        return L.button(name, rect, caption, faces=faces)
    doc.add(tab('Button_jiandan', (30, 66, 160, 50), 'Easy', 'green'),
            tab('Button_putong', (196, 66, 160, 50), 'Normal', 'amber'),
            tab('Button_jingying', (362, 66, 160, 50), 'Elite', 'red'))
    frame = L.image('frame_2', (20, 122, 600, 484), art.inset())
    frame.add(L.list_view('ListView_8', (10, 8, 580, 468), margin=6))
    doc.add(frame)
    side = L.image('bottom_6', (640, 122, 370, 484), art.panel())
    side.add(L.label('label_guanka_name', (10, 14, 350, 40), 'Stage', 28, P.T_GOLD),
             L.label('Label_no_tongguo', (10, 56, 350, 30), 'Not cleared yet', 20, P.T_RED),
             L.label('Label_tongguo', (10, 56, 350, 30), 'Cleared', 20, P.T_GREEN),
             L.label('deco_rewards', (10, 100, 350, 30), 'Rewards', 20, P.T_DIM))
    for k in range(1, 5):
        x = 20 + (k - 1) * 84
        side.add(L.image(f'reward_kuang_{k}', (x, 136, 76, 76), art.grade_frame('c', 1), stretch=True),
                 L.image(f'reward{k}', (x + 6, 142, 64, 64), art.Img('gameui/ui/reward_empty.png', 80, 80, None),
                         stretch=True))
    side.add(L.image('deco_coin', (20, 236, 40, 40), art.icon('coin'), stretch=True),
             L.label('Label_coin_num', (66, 236, 110, 40), '0', 22, align='left'),
             L.image('deco_exp', (190, 236, 40, 40), art.icon('exp'), stretch=True),
             L.label('Label_exp_name', (236, 236, 110, 40), '0', 22, align='left'),
             L.image('deco_stamina', (20, 296, 40, 40), art.icon('stamina'), stretch=True),
             L.label('physical', (66, 296, 110, 40), '6', 22, align='left'),
             L.label('deco_fights', (150, 296, 90, 40), 'Fights', 18, P.T_DIM, align='right'),
             L.label('fight_num_current', (246, 296, 116, 40), '3/5', 22, align='left'),
             L.label('deco_hint', (10, 352, 350, 56), 'Choose a stage on the left and press Fight', 18, P.T_DIM,
                     wrap=True),
             L.label('Label_lock_reason', (10, 412, 350, 60), 'Clear the stage before it first.', 20, P.T_GOLD,
                     wrap=True, visible=False))
    doc.add(side, L.image('effect_1', (640, 122, 370, 484), art.highlight()),
            L.close('Button_close', 966, 8))
    L.write(doc)
    row = L.Doc('jiaowai_5.json', 580, 135)
    row.add(L.image('deco_row', (0, 0, 580, 135), art.row()),
            L.image('Image_icon', (12, 12, 200, 110), art.Img('gameui/ui/stage_empty.png', 200, 110, None)),
            # nine-sliced: a thin frame round the row that leaves its buttons whole
            L.image('Image_selected', (0, 0, 580, 135), art.highlight()),
            L.image('sence_name_bottom_0', (12, 92, 200, 30), art.badge('gameui/ui/name_plate.png', 200, 30,
                                                                        (20, 20, 30, 200), ''), z=100),
            L.label('sence_name', (12, 92, 200, 30), 'Stage', 18, P.T_GOLD, z=101),
            L.button('Button_tiaozhan', (250, 40, 150, 56), 'Fight', 'red'),
            L.button('Button_saodang', (414, 40, 150, 56), 'Sweep', 'blue'))
    art.badge('gameui/ui/stage_empty.png', 200, 110, P.INSET, 'STAGE')
    L.write(row)


def assist():
    doc = S.fullscreen('jiaowai_zhuzhen.json', 'Prepare for battle', 'campaign')
    doc.add(L.image('deco_field', (400, 200, 240, 300), art.badge('gameui/ui/battle_field.png', 240, 300, (60, 90, 60, 200), '')),
            L.label('deco_front', (520, 510, 120, 30), 'Front', 18, P.T_DIM),
            L.label('deco_back', (400, 510, 120, 30), 'Back', 18, P.T_DIM),
            L.label('deco_power', (40, 80, 200, 40), 'Team power', 22, P.T_DIM, align='left'),
            L.label('Label_variable_1', (40, 120, 300, 50), '0', 36, P.T_GOLD, align='left'),
            L.label('deco_hint', (40, 200, 320, 120), 'Pick a friend on the right: their captain joins your team. '
                                                    'Drag heroes to swap places.', 20, P.T_DIM, wrap=True, align='left'),
            L.image('frame_1', (660, 70, 344, 460), art.highlight(), stretch=True),
            S.inset('deco_list_back', (660, 70, 344, 460)),
            L.list_view('ListView_3', (670, 80, 324, 440), margin=10),
            L.button('Button_783', (720, 544, 220, 60), 'Fight!', 'red', size=28),
            L.button('Button_528', (966, 8, 48, 48), '', faces=(art.close_button(), art.close_button('pressed'),
                                                               art.close_button())))
    L.write(doc)
    art.badge('gameui/bottom_7.png', 64, 64, P.PANEL, '')


def build():
    chapter_map()
    checkpoint_list()
    assist()
