"""The home screens: the city panorama (scene with seven building armatures), the main menu and
money bar, the city lord, the daily sign-in, settings, tasks and mail."""
from kitlib import armature as A
from kitlib import art, figures
from kitlib import layout as L
from kitlib import palette as P
from kitlib import scene as Sc
from kitlib import sound
from kitlib import style as S
from kitlib.canvas import Canvas, shade
from kitlib.out import KIT

# name, tag, caption, colour, base x, base y: the centre of the building (the map draws it at
# 1 + 200 / depth times this, and takes taps on the box of that size around it)
BUILDINGS = [('jiaowai', 10012, 'CAMPAIGN', (90, 150, 80, 255), 90, 250),
             ('jingji', 10014, 'ARENA', (200, 80, 70, 255), 230, 300),
             ('zhaohuan', 10019, 'SUMMON', (150, 90, 210, 255), 370, 240),
             ('shilian', 10016, 'TOWER', (110, 110, 170, 255), 500, 310),
             ('xunlian', 10018, 'TRAINING', (210, 150, 60, 255), 630, 240),
             ('lingzhou', 10015, 'RUNES', (60, 150, 190, 255), 760, 300),
             ('suijiguanka', 10017, 'WILD', (170, 110, 70, 255), 880, 240)]


def building_picture(caption, colour):
    c = Canvas(170, 190)
    c.round_rect(10, 70, 150, 110, 8, shade(colour, 0.5))
    c.gradient(14, 74, 142, 102, shade(colour, 1.3), colour, 6)
    c.polygon([(0, 80), (85, 8), (170, 80)], shade(colour, 0.7))
    c.polygon([(12, 76), (85, 18), (158, 76)], shade(colour, 1.1))
    c.round_rect(68, 120, 34, 60, 14, shade(colour, 0.35))
    c.round_rect(18, 96, 134, 22, 6, (20, 20, 30, 200))
    c.label(85, 107, caption, P.TEXT, largest=2, width=128, height=18)
    return c


def city():
    nodes = []
    for name, tag, caption, colour, x, y in BUILDINGS:
        path = f'MainScene/city_{name}.ExportJson'
        A.export(path, f'city_{name}', [A.Bone('house', building_picture(caption, colour))],
                 [A.bob('idle', 'house', 3, 60, loop=True)])
        # The map reads this scene with the search paths narrowed to "MainScene".
        nodes.append(Sc.node(tag, x, y, [Sc.armature(f'city_{name}.ExportJson', 'idle')]))
    Sc.write('publish/MainScene.json', [Sc.node(10029, 0, 0, children=nodes)])


def main_menu():
    pictures()
    doc = L.Doc('mainscene_1.json')
    info = L.layout('Left_info', (8, 8, 236, 104), image=art.inset())
    info.add(L.image('Image_man', (8, 8, 88, 88), art.Img('gameui/icon_male.png', 88, 88, None)),
             L.label('deco_lv', (104, 12, 40, 30), 'Lv', 20, P.T_DIM, align='left'),
             L.label('Label_LV', (144, 12, 80, 30), '1', 22, P.T_GOLD, align='left'),
             L.label('lab_name', (104, 54, 126, 36), 'Player', 22, align='left'))
    buttons = [('Btn_team', 'Team', 'blue'), ('Btn_friend', 'Friends', 'teal'), ('Btn_legion', 'Corps', 'purple'),
               ('Btn_Mail', 'Mail', 'blue'), ('Btn_chests', 'Chests', 'amber'), ('Btn_gift', 'Gifts', 'amber'),
               ('Btn_message', 'News', 'teal'), ('Btn_set', 'Settings', 'blue'), ('Btn_task', 'Tasks', 'green')]
    # The menu unfolds flush with the right edge of the screen, so its plate stops 12 points short
    # of the panel's own right edge.
    panel = L.layout('Image_Button_Bg', (1024 - 768, 528, 768, 80))
    panel.add(S.inset('deco_button_plate', (0, 0, 756, 80)))
    for k, (name, caption, colour) in enumerate(buttons):
        panel.add(L.button(name, (6 + k * 83, 6, 78, 68), caption, colour, size=17))
    panel.add(L.image('pTaskPoint', (6 + 8 * 83 + 56, 0, 24, 24), mark()))
    rotate = L.button('Btn_rotate', (960, 462, 52, 52), '', 'amber',
                      faces=(arrows(), arrows('pressed'), arrows()))
    # The chat button sits where the chat layer draws its own, which covers it once it is open.
    doc.add(info, panel, rotate, L.image('pTaskPoint_Rotate', (992, 456, 24, 24), mark()),
            L.button('Btn_chat', (20, 537, 100, 60), 'Chat', 'teal'))
    L.write(doc)


def tab(name, rect, caption, on=False, touch=False):
    """A tab whose face the screen swaps (gameui/label_1_1.png off, label_1_2.png on)."""
    face = art.Img('gameui/label_1_2.png' if on else 'gameui/label_1_1.png', 170, 52, None)
    t = L.image(name, rect, face, stretch=True, touch=touch)
    return t.add(L.label(f'deco_{name}_caption', (0, 0, rect[2], rect[3]), caption, 22))


def mark():
    return art.badge('gameui/ui/mark.png', 24, 24, P.RED, '!', shape='disc')


def arrows(state='normal'):
    def build():
        c = Canvas(52, 52)
        c.disc(26, 27, 25, shade(P.AMBER, 0.45))
        c.disc(26, 26, 24, P.AMBER if state == 'normal' else shade(P.AMBER, 0.8))
        c.polygon([(16, 14), (38, 26), (16, 38)], P.TEXT)
        return c
    return art._img(f'gameui/ui/fold_{state}.png', 52, 52, build)


def money_bar():
    """Placed by the game at (250, 557): a strip of 560 x 52 with a buy button per amount. Each
    figure's box takes seven digits at full size; longer ones are shrunk into it."""
    doc = L.Doc('mainscene_2.json', 560, 52)
    for k, (icon, label, button) in enumerate((('stamina', 'lab_Physical', 'btn_buyPhysical'),
                                               ('coin', 'lab_MoneyCoin', 'btn_buyCoin'),
                                               ('diamond', 'lab_MoneyDiamond', 'btn_buyDiamond'))):
        x = k * 190
        box = L.image(f'deco_money_{k}', (x, 4, 180, 44), art.inset())
        box.add(L.image(f'deco_money_icon_{k}', (2, 4, 36, 36), art.icon(icon), stretch=True),
                L.label(label, (40, 4, 104, 36), '0', 20, P.T_GOLD, align='left'),
                L.button(button, (146, 4, 32, 36), '+', 'green', size=24))
        doc.add(box)
    L.write(doc)


def city_lord():
    art.badge('gameui/ui/rank_empty.png', 80, 80, P.DIM, 'RANK', shape='disc', letter='?')
    doc = S.fullscreen('chengzhu_1.json', 'City lord', 'home')
    me = S.inset('deco_me', (30, 70, 300, 470))
    me.add(L.image('role', (90, 20, 120, 120), art.Img('gameui/icon_male.png', 88, 88, None), stretch=True),
           L.label('label_player_name', (20, 150, 260, 36), 'Player', 26, P.T_GOLD),
           L.label('deco_level', (20, 196, 120, 30), 'Level', 20, P.T_DIM, align='left'),
           L.label('Label_player_level', (150, 196, 130, 30), '1', 22, align='right'),
           L.label('deco_account', (20, 236, 120, 30), 'Account', 20, P.T_DIM, align='left'),
           L.label('Label_player_account', (120, 236, 160, 30), 'guest', 20, align='right'),
           L.label('deco_rank', (20, 286, 150, 30), 'Level needed', 20, P.T_DIM, align='left'),
           L.label('Label_level_num', (170, 286, 110, 30), '1', 22, P.T_GOLD, align='right'),
           L.label('deco_fame', (20, 326, 150, 30), 'Prestige needed', 20, P.T_DIM, align='left'),
           L.label('Label_pop_num', (170, 326, 110, 30), '0', 22, align='right'),
           L.framed_bar('ProgressBar_exp', (20, 372, 260, 24), 'blue', 50),
           L.label('Label_condition', (20, 404, 260, 56), 'Beat 5 rank challenges', 18, P.T_DIM, wrap=True))
    doc.add(me)
    for k, caption in ((1, 'Current rank'), (2, 'Next rank')):
        x = 350 + (k - 1) * 330
        box = S.inset(f'deco_rank_{k}', (x, 70, 310, 380))
        box.add(L.label(f'deco_rank_caption_{k}', (10, 10, 290, 30), caption, 22, P.T_DIM),
                L.image(f'icon_{k}', (115, 48, 80, 80), art.Img('gameui/ui/rank_empty.png', 80, 80, None), stretch=True),
                L.label(f'label_zhijie_{k}', (10, 134, 290, 34), 'Rank 1', 24, P.T_GOLD),
                L.label(f'Label_point_{k}', (10, 172, 290, 30), 'Rank 1', 20))
        for j, (key, caption2) in enumerate((('Label_challenge_num', 'Challenges'), ('Label_atk_num', 'Attack'),
                                             ('Label_life_num', 'Life'))):
            box.add(L.label(f'deco_{key}_{k}', (20, 216 + j * 46, 160, 36), caption2, 20, P.T_DIM, align='left'),
                    L.label(f'{key}_{k}', (180, 216 + j * 46, 110, 36), '0', 22, align='right'))
        doc.add(box)
    art.badge('gameui/ui/rank_empty.png', 80, 80, P.DIM, 'RANK', shape='disc', letter='?')
    doc.add(L.image('deco_coin', (380, 470, 48, 48), art.icon('coin')),
            L.label('Label_coin_num', (434, 470, 160, 48), '1000', 24, P.T_GOLD, align='left'),
            L.button('button_upgrade', (620, 466, 170, 56), 'Rank up', 'green'),
            L.button('Button_reward', (810, 466, 170, 56), 'Daily pay', 'amber'),
            L.close('Button_close', 966, 8))
    L.write(doc)


def sign_in():
    """Each day: a card with its amount; the gold frame marks today, a veil the days to come and a
    stamp the days signed."""
    doc, panel = S.popup('qiandao_1.json', 'Daily sign-in', 760, 380)
    veil = art.blank('gameui/ui/day_later.png', 8, 8, (8, 10, 18, 150))
    for d in range(1, 6):
        x = 20 + (d - 1) * 146
        day = L.image(f'deco_day_{d}', (x, 50, 136, 220), art.inset())
        # the stamp of a signed day goes under the day's amount, which stays readable
        day.add(L.image(f'bottom_select_{d}', (-4, -4, 144, 228), art.highlight()),
                L.label(f'deco_day_caption_{d}', (0, 10, 136, 30), f'Day {d}', 22, P.T_GOLD),
                L.image(f'deco_day_icon_{d}', (36, 44, 64, 64), art.icon('coin' if d < 4 else 'diamond', 64)),
                L.label(f'text_variable_count_{d}', (0, 110, 136, 32), 'x100', 22),
                L.image(f'bottom_finish_{d}', (0, 0, 136, 220), veil, stretch=True),
                L.image(f'icon_seal_{d}', (28, 150, 80, 60), art.badge('gameui/ui/seal.png', 80, 60, P.RED, 'SIGNED')))
        panel.add(day)
    panel.add(L.button('button_qiandao', (290, 296, 180, 60), 'Sign in', 'green', size=26))
    L.write(doc)


def settings():
    doc, panel = S.popup('Seting_1.json', 'Settings', 560, 400)
    panel.add(L.label('deco_music', (40, 60, 300, 50), 'Sound and music', 24, align='left'),
              L.button('btn_music', (360, 60, 160, 54), faces=switch_faces()),
              L.label('lab_save', (40, 130, 300, 50), 'Remember my account', 22, align='left'),
              L.button('btn_save', (360, 130, 160, 54), faces=switch_faces()),
              L.label('Lab_blnding', (40, 200, 480, 50), 'Your account has a name and password', 22, align='left'),
              L.button('btn_binding', (120, 200, 320, 54), 'Bind this guest account', 'teal', size=20),
              L.label('lab_tip', (30, 270, 500, 50), 'A remembered account logs in without typing', 18, P.T_DIM,
                      wrap=True),
              L.button('btn_close', (200, 330, 160, 54), 'Close', 'red'))
    L.write(doc)


def switch_faces():
    """The faces of an on/off switch button: the screen shows "on" bright and "off" dark, and
    the dark face is the button's disabled one, so each state carries its own word."""
    def face(state):
        def build():
            base = P.GREEN if state != 'off' else (112, 116, 124, 255)
            c = Canvas(160, 54)
            c.round_rect(0, 3, 160, 51, 16, shade(base, 0.45))
            top, bottom = (shade(base, 0.8), shade(base, 0.7)) if state == 'pressed' else (shade(base, 1.3), base)
            c.gradient(0, 0, 160, 50, top, bottom, 16)
            c.label(80, 25, 'ON' if state != 'off' else 'OFF', P.TEXT, largest=3, width=120, height=34,
                    outline=shade(base, 0.4))
            return c
        return art._img(f'gameui/ui/switch_{state}.png', 160, 54, build)
    return face('on'), face('pressed'), face('off')


def tasks():
    pictures()
    art.badge('gameui/ui/reward_empty.png', 80, 80, P.DIM, 'ITEM', letter='?')
    doc = S.fullscreen('task_1.json', 'Tasks', 'home')
    doc.add(tab('Tab_main', (40, 70, 170, 52), 'Main', True), tab('Tab_daily', (214, 70, 170, 52), 'Daily'),
            S.inset('deco_list_back', (30, 120, 964, 480)),
            L.list_view('SV_task_1', (42, 128, 940, 464), margin=8),
            L.close('Btn_close', 966, 8))
    L.write(doc)
    # The reward panel dims the list behind it and takes its touches: only Collect acts.
    panel_doc = L.Doc('task_2.json', 1024, 614, colour=(8, 10, 18), opacity=160, touch=True)
    panel = L.image('deco_panel', (312, 180, 400, 260), art.panel())
    panel.add(S.title('Reward', (60, -18, 280, 44)),
              L.image('complete_reward1_icon', (60, 60, 80, 80), art.Img('gameui/ui/reward_empty.png', 80, 80, None), stretch=True),
              L.label('lab_complete_reward1_num', (40, 146, 120, 30), 'x1', 22),
              L.image('complete_reward2_icon', (260, 60, 80, 80), art.Img('gameui/ui/reward_empty.png', 80, 80, None), stretch=True),
              L.label('lab_complete_reward2_num', (240, 146, 120, 30), 'x1', 22),
              L.button('complete_botton', (120, 190, 160, 54), 'Collect', 'green'))
    art.badge('gameui/ui/reward_empty.png', 80, 80, P.DIM, 'ITEM', letter='?')
    panel_doc.add(panel)
    L.write(panel_doc)
    # one row of the list
    row = L.Doc('task_3.json', 940, 110)
    back = S.row_back('deco_row', (0, 0, 940, 110))
    icon = L.layout('task_icon', (10, 15, 80, 80))
    icon.add(L.image('task_icon0', (0, 0, 80, 80), art.icon('task', 80), stretch=True))
    back.add(icon,
             L.label('lab_name', (100, 10, 300, 34), 'Task', 24, P.T_GOLD, align='left'),
             L.label('lab_task_discribe', (100, 46, 340, 54), 'What to do', 18, wrap=True, align='left'),
             L.label('lab_current', (440, 12, 60, 34), '0', 22, align='right'),
             L.label('deco_of', (500, 12, 20, 34), '/', 22),
             L.label('lab_total', (520, 12, 60, 34), '1', 22, align='left'),
             L.image('reward1_icon', (440, 52, 48, 48), art.icon('coin'), stretch=True),
             L.label('lab_reward1_num', (490, 52, 80, 48), 'x100', 18, align='left'),
             L.image('reward2_icon', (580, 52, 48, 48), art.icon('exp'), stretch=True),
             L.label('lab_reward2_num', (630, 52, 80, 48), 'x10', 18, align='left'),
             L.button('btn_task_go', (740, 28, 180, 54), 'Go', 'blue'),
             L.button('btn_task_complete', (740, 28, 180, 54), 'Collect', 'green'))
    row.add(back)
    L.write(row)


def mail():
    doc, panel = S.popup('mail_1.json', 'Mail', 760, 480)
    panel.add(S.inset('deco_list_back', (20, 40, 720, 420)),
              L.list_view('deco_mail_list', (30, 48, 700, 404), bounce=True, margin=6, tag=8),
              L.close('deco_mail_close', 722, -14, tag=11))
    L.write(doc)
    row = L.Doc('nailItem_2.json', 700, 86)
    back = L.image('Image_1_0', (0, 0, 700, 86), art.row())
    back.add(L.image('Image_3', (10, 11, 64, 64), art.badge('gameui/ui/mail_new.png', 64, 64, P.AMBER, 'NEW', letter='@')),
             L.image('Image_4', (10, 11, 64, 64), art.badge('gameui/ui/mail_read.png', 64, 64, P.DIM, 'READ', letter='@')),
             L.label('Label_9', (90, 8, 300, 32), 'Sender', 22, P.T_GOLD, align='left'),
             L.label('Label_7', (480, 8, 200, 32), '1/1/1970', 18, P.T_DIM, align='right'),
             L.label('Label_8', (90, 44, 590, 32), 'Subject', 20, align='left'))
    row.add(back)
    L.write(row)
    doc, panel = S.popup('mail2_1.json', 'Letter', 640, 460)
    panel.add(L.label('deco_subject', (30, 40, 80, 34), 'Subject', 20, P.T_DIM, align='left'),
              L.label('Label_name', (110, 40, 460, 34), 'Sender', 22, P.T_GOLD, align='left'),
              S.inset('deco_text_back', (30, 84, 580, 170)),
              L.label('Label_14', (44, 92, 552, 154), 'The letter text', 20, wrap=True, align='left'))
    att = L.layout('Panel_fujian', (30, 264, 580, 80), image=art.inset())
    # Each amount sits on its picture, so an amount of none goes with its hidden picture.
    att.add(L.label('deco_attachment', (10, 0, 140, 80), 'Attached', 20, P.T_DIM, align='left'),
            L.image('Image_coin', (150, 16, 48, 48), art.icon('coin')).add(
                L.label('Label_coin_num', (54, 0, 120, 48), '0', 22, align='left')),
            L.image('Image_diamond', (340, 16, 48, 48), art.icon('diamond')).add(
                L.label('Label_diamond_num', (54, 0, 120, 48), '0', 22, align='left')))
    panel.add(att,
              L.button('Button_lingqu', (90, 372, 180, 56), 'Take all', 'green'),
              L.button('Button_shanchu', (370, 372, 180, 56), 'Delete', 'red'))
    doc.add(L.image('Image_return', (770, 95, 48, 48), art.close_button(), touch=True))
    L.write(doc)


def pictures():
    KIT.once('gameui/icon_male.png', lambda: figures.portrait('MAGE', 2, 3, 88))
    KIT.once('gameui/icon_female.png', lambda: figures.portrait('SORCERESS', 6, 3, 88))
    # The city lord's own figure, by the class the player chose at creation.
    for sex, title in (('boy', 'MAGE'), ('girl', 'SORCERESS')):
        KIT.once(f'guide/{sex}.png', lambda s=sex, t=title: figures.portrait(t, 2 if s == 'boy' else 6, 2, 120))
    KIT.once('gameui/bottom_info_24.png', lambda: Canvas(48, 32).panel(0, 0, 48, 32, 10, (20, 24, 36, 230), P.GOLD, 2))
    # tab faces (off, on); the tabs' captions are labels above them
    art._img('gameui/label_1_1.png', 170, 52, lambda: Canvas(170, 52).panel(0, 4, 170, 48, 12, shade(P.PANEL, 0.7),
                                                                          shade(P.BORDER, 0.6), 2))
    art._img('gameui/label_1_2.png', 170, 52, lambda: Canvas(170, 52).panel(0, 0, 170, 52, 12, P.PANEL_TOP, P.GOLD, 2))


def shops():
    # The panel and its title stand below the money bar (y 5 to 57), which the shop's veil dims.
    doc, panel = S.popup('buy_diamond_1.json', 'Diamond shop', 960, 520, top=84)
    panel.add(S.inset('deco_list_back', (15, 40, 930, 464)),
              L.list_view('ListView_buy', (22, 48, 915, 448), margin=8))
    doc.add(L.close('btn_cls', 968, 62))
    L.write(doc)
    item = L.Doc('buy_diamond_item.json', 450, 110)
    back = L.image('bottom_bg', (0, 0, 440, 106), art.row())
    back.add(L.image('icon', (10, 5, 96, 96), art.Img('gameui/ui/offer_empty.png', 96, 96, None)),
             L.label('lab_listname', (116, 8, 200, 36), 'Diamonds', 24, P.T_GOLD, align='left'),
             L.label('lab_des', (116, 48, 310, 50), 'Offer', 18, wrap=True, align='left'),
             L.label('deco_price', (320, 8, 40, 36), '$', 22, P.T_GREEN, align='right'),
             L.label('lab_rmb_num', (364, 8, 70, 36), '6', 24, P.T_GREEN, align='left'))
    art.badge('gameui/ui/offer_empty.png', 96, 96, (86, 170, 240, 255), 'GEMS', shape='gem')
    item.add(back)
    L.write(item)
    doc, panel = S.popup('buycoinlayer.json', 'Buy coins', 520, 320)
    panel.add(L.label('deco_pay', (30, 50, 120, 48), 'Pay', 22, P.T_DIM, align='left'),
              L.image('deco_diamond', (150, 50, 48, 48), art.icon('diamond')),
              L.label('label_num_diamond', (206, 50, 120, 48), '10', 26, P.T_GOLD, align='left'),
              L.label('deco_get', (30, 110, 120, 48), 'Get', 22, P.T_DIM, align='left'),
              L.image('deco_coin', (150, 110, 48, 48), art.icon('coin')),
              L.label('label_num_coin', (206, 110, 160, 48), '1000', 26, P.T_GOLD, align='left'),
              L.label('deco_times', (30, 170, 240, 36), 'Bought today', 20, P.T_DIM, align='left'),
              L.label('Label_times', (280, 170, 200, 36), '0/10', 22, align='left'),
              L.button('Button_queding', (70, 238, 170, 56), 'Buy', 'green'),
              L.button('Button_cancel', (280, 238, 170, 56), 'Cancel', 'red'))
    L.write(doc)


def sounds():
    sound.tune('sound/main.mp3', 'CEGEFADF', beat=0.3, decay=1.2)


def build():
    city()
    main_menu()
    money_bar()
    city_lord()
    sign_in()
    settings()
    tasks()
    mail()
    shops()
    pictures()
    sounds()
