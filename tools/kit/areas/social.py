"""Chat pictures, friends and the corps screens (creation, members, applications, science, shop)."""
from kitlib import art
from kitlib import layout as L
from kitlib import palette as P
from kitlib import sheets
from kitlib import style as S
from kitlib.canvas import Canvas, shade
from kitlib.out import KIT


def _plate(path, w, h, colour, word='', r=10, border=None):
    def build():
        c = Canvas(w, h)
        c.panel(0, 0, w, h, r, colour, border or shade(colour, 0.5), 2, top=shade(colour, 1.25))
        if word:
            c.label(w / 2, h / 2, word, P.TEXT, largest=3, width=w - 8, height=h - 6, outline=shade(colour, 0.4))
        return c
    KIT.once(path, build)


def chat_pictures():
    """Sizes follow the chat panel's code geometry: a 440 x 300 panel centred at (224, 192)."""
    for channel, word, colour in (('world', 'WORLD', P.BLUE), ('private', 'PRIVATE', P.PINK), ('team', 'CORPS', P.PURPLE)):
        _plate(f'chat/{channel}chat1.png', 100, 36, shade(colour, 0.6), word)
        _plate(f'chat/{channel}chat2.png', 100, 36, colour, word, border=P.GOLD)
    KIT.once('chat/transbtn.png', lambda: Canvas(100, 36))
    KIT.once('chat/largechatbg.png', lambda: Canvas(440, 300).panel(0, 0, 440, 300, 14, (16, 20, 32, 220), P.BORDER, 2))
    _plate('chat/inputchat.png', 440, 46, P.INSET)
    KIT.once('chat/inputpos.png', lambda: Canvas(3, 26, P.GOLD))
    _plate('chat/inputbtn.png', 80, 40, P.GREEN, 'SEND')
    _plate('chat/inputbtn1.png', 80, 40, shade(P.GREEN, 0.75), 'SEND')
    _plate('chat/menutosmall.png', 40, 40, P.RED, 'X')
    _plate('chat/friendbk.png', 180, 170, P.PANEL, border=P.BORDER)
    KIT.once('chat/jiantou.png', lambda: Canvas(20, 20).polygon([(0, 10), (20, 0), (20, 20)], P.PANEL))
    _plate('chat/privatetalk.png', 140, 50, P.PINK, 'WHISPER')
    _plate('chat/privatetalk1.png', 140, 50, shade(P.PINK, 0.75), 'WHISPER')
    _plate('chat/addfriend.png', 140, 50, P.TEAL, 'ADD FRIEND')
    _plate('chat/addfriend1.png', 140, 50, shade(P.TEAL, 0.75), 'ADD FRIEND')
    KIT.once('mainmenu/ui/chatsmall.png', lambda: Canvas(420, 40).panel(0, 0, 420, 40, 12, (16, 20, 32, 200),
                                                                           shade(P.BORDER, 0.6), 1))
    # The minimised chat layer's own button lies over the main menu's chat button ("Btn_chat",
    # home.py), which shows through it: one button, its label in the menu's font, before the
    # panel first opens and after it is minimised.
    KIT.once('mainmenu/ui/chatbtn.png', lambda: Canvas(100, 60))
    # 128 x 128 like common/black.png: the chat's input hotspot scales it to 225 x 45.
    KIT.once('common/alpha.png', lambda: Canvas(128, 128))


def friends():
    # The screen shows the money bar along the top (down to y 57): the panel and its title start
    # below it.
    doc, panel = S.popup('friendlist.json', 'Friends', 900, 530, top=80)
    tabs = (art.tab(True), art.tab(False), art.tab(False))
    panel.add(L.button('Button_friendlist', (30, 30, 160, 48), 'Friends', faces=tabs),
              L.button('Button_applylist', (194, 30, 160, 48), 'Requests', faces=tabs),
              L.button('Button_cancellist', (358, 30, 160, 48), 'Remove', faces=tabs),
              L.label('deco_count', (540, 34, 150, 40), 'Friends', 20, P.T_DIM, align='right'),
              L.label('Label_27_1_2_0', (694, 34, 74, 40), '0', 22, P.T_GOLD, align='right'),
              L.label('deco_slash', (768, 34, 20, 40), '/', 22),
              L.label('Label_27_1_1_0', (790, 34, 80, 40), '50', 22, align='left'))
    for name, buttons in (('friendlist', [('Button_bumo', 'Give', 'green'), ('Button_cancel', 'Remove', 'red')]),
                          ('applylist', [('Button_tongguo', 'Accept', 'green'), ('Button_hulue', 'Ignore', 'red')])):
        box = L.layout(name, (20, 84, 860, 436))
        box.add(S.inset(f'deco_{name}_back', (0, 0, 860, 370)),
                L.list_view('ListView_friend' if name == 'friendlist' else 'ListView_apply', (10, 8, 840, 354),
                            margin=6))
        for k, (b, caption, colour) in enumerate(buttons):
            box.add(L.button(b, (120 + k * 230, 378, 190, 56), caption, colour))
        panel.add(box)
    # The way back stands beside every tab's own buttons, outside the tabs' panels.
    panel.add(L.button('Button_52', (600, 462, 190, 56), 'Back', 'blue'))
    L.write(doc)
    row = L.Doc('friendwidget.json', 820, 160)
    back = L.image('Image_bg', (0, 4, 820, 152), art.row())
    back.add(L.image('Image_12', (16, 16, 120, 120), art.grade_frame('d', 2), stretch=True),
             L.image('Image_13', (24, 24, 104, 104), art.Img('gameui/ui/head_empty.png', 56, 56, None), stretch=True),
             L.image('Image_15', (100, 100, 40, 40), art.Img('gameui/icon/jewel_1.png', 40, 40, None), stretch=True),
             L.label('Label_17', (150, 16, 260, 36), 'Friend', 24, P.T_GOLD, align='left'),
             L.label('deco_lv', (150, 58, 50, 30), 'Lv', 20, P.T_DIM, align='left'),
             L.label('Label_17_0', (200, 58, 80, 30), '1', 22, align='left'),
             L.label('Label_17_1', (150, 96, 260, 30), 'Hero', 20, align='left'),
             L.label('deco_attack', (420, 16, 120, 30), 'Attack', 18, P.T_DIM, align='left'),
             L.label('Label_17_2', (420, 50, 200, 30), '0', 20, align='left'),
             # The gift's label stands while the friend's gift is there, collected or not; once
             # collected, the stamp takes the place of the collect button, which is then gone.
             # A flat plate in the row's own colours, so it reads as a state and not as a button.
             L.image('Image_fetch', (650, 48, 140, 40),
                     art.badge('gameui/ui/gift_collected.png', 140, 40, P.INSET, 'COLLECTED', ink=P.DIM)),
             L.label('Label_fetch', (520, 108, 130, 30), 'Stamina gift', 18, P.T_GREEN),
             L.label('Label_no_give', (640, 108, 150, 30), 'Not given yet', 18, P.T_GREEN),
             L.label('Label_yes_give', (640, 108, 150, 30), 'Gift sent', 18, P.T_DIM),
             L.button('Button_26', (650, 40, 140, 56), 'Collect', 'green'),
             L.check_box('CheckBox_33', (760, 8, 44, 44)))
    row.add(back)
    L.write(row)


def corps_tabs(doc, names):
    for k, (name, caption) in enumerate(names):
        doc.add(L.image(name, (30 + k * 170, 70, 160, 48),
                        art.badge(f'gameui/ui/corps_tab_{caption.lower()}.png', 160, 48, P.PURPLE, caption.upper()),
                        touch=True))


def corps():
    sheets.particles('gameui/yingling.plist', 'yingling.png', (255, 220, 120, 255), count=40, life=1.2, speed=30,
                     size=20, gravity=(0, 40))
    KIT.once('gameui/yingling.png', lambda: sheets.spark(32))
    for k in range(1, 11):
        art.badge(f'corpsystem/ic{k}.png', 96, 96, shade(P.PURPLE, 0.6 + k * 0.06), 'CORPS', shape='round', letter=str(k))

    def spinner():
        c = Canvas(80, 80)
        c.ring(40, 40, 36, 8, P.GOLD)
        c.cut(0, 0, 40, 40)
        return c
    KIT.once('corpsystem/load.png', spinner)

    def select():
        c = Canvas(512, 154)
        c.round_rect(0, 0, 512, 154, 14, P.GOLD)
        return c.cut(5, 5, 502, 144, 10)
    KIT.once('gameui/corpselect.png', select)

    # creation and joining
    doc = S.fullscreen('juntuan_chuangjian.json', 'Corps', 'social')
    doc.add(S.inset('deco_list_back', (30, 70, 880, 460)),
            L.scroll_view('myscrollview', (40, 78, 860, 444), inner=(840, 770)),
            L.image('deco_diamond', (40, 548, 44, 44), art.icon('diamond'), stretch=True),
            L.label('diamondnum', (90, 548, 120, 44), '500', 22, P.T_GOLD, align='left'),
            L.label('deco_level_need', (220, 548, 160, 44), 'Your level', 20, P.T_DIM, align='right'),
            L.label('levelnum', (390, 548, 80, 44), '10', 22, align='left'),
            L.button('joinbtn', (560, 542, 180, 56), 'Join', 'blue'),
            L.button('createbtn', (760, 542, 180, 56), 'Create', 'green'),
            L.close('closebtn', 966, 8))
    L.write(doc)
    # A row of the list (the screen places it at x 30, rows 154 apart).
    row = L.Doc('juntuan_chuangjian_liebiao.json', 780, 146)
    back = L.layout('backimage', (0, 0, 780, 140), image=art.row())
    back.add(L.image('deco_corps_icon', (16, 30, 80, 80),
                     art.badge('gameui/ui/corps_icon.png', 80, 80, P.PURPLE, 'CORPS')),
             L.label('namelabel', (112, 20, 290, 40), 'Corps', 24, P.T_GOLD, align='left'),
             L.label('deco_level', (112, 80, 50, 30), 'Lv', 20, P.T_DIM, align='left'),
             L.label('levellabel', (162, 80, 100, 30), '1', 22, align='left'),
             L.label('deco_members', (420, 24, 160, 30), 'Members', 18, P.T_DIM),
             L.label('memberlabel', (420, 64, 160, 40), '0', 22),
             L.label('deco_rank', (600, 24, 160, 30), 'Rank', 18, P.T_DIM),
             L.label('ranklabel', (600, 64, 160, 40), '0', 22))
    row.add(back)
    L.write(row)
    # A tap on the dimmed screen beside the panel closes it, so the panel itself takes its taps.
    doc, panel = S.popup('juntuan_shurukuang.json', 'Name your corps', 520, 240)
    panel.touch = True
    panel.add(L.text_field('mytextfield', (40, 60, 440, 52), 'corps name', max_length=12),
              L.button('surebtn', (60, 150, 180, 56), 'Create', 'green'),
              L.button('cancelbtn', (280, 150, 180, 56), 'Cancel', 'red'))
    L.write(doc)

    # members
    doc = S.fullscreen('juntuan_chengyuan.json', 'Corps members', 'social')
    corps_tabs(doc, [('sciencebtn', 'Science'), ('shopbtn', 'Shop'), ('applybtn', 'Requests')])
    art.badge('gameui/ui/corps_icon.png', 80, 80, P.PURPLE, 'CORPS')
    head = S.inset('deco_header', (30, 128, 964, 100))
    head.add(L.image('corpicon', (10, 10, 80, 80), art.Img('gameui/ui/corps_icon.png', 80, 80, None)),
             L.label('namelabel', (100, 8, 260, 36), 'Corps', 26, P.T_GOLD, align='left'),
             L.label('deco_level', (100, 54, 60, 30), 'Lv', 20, P.T_DIM, align='left'),
             L.label('levellabel', (150, 54, 60, 30), '1', 22, align='left'),
             L.framed_bar('myprogress', (220, 58, 260, 24), 'purple', 40),
             L.label('deco_money', (500, 10, 140, 30), 'Funds', 20, P.T_DIM, align='left'),
             L.label('moneylabel', (640, 10, 120, 30), '0', 22, align='left'),
             L.label('deco_count', (500, 54, 140, 30), 'Members', 20, P.T_DIM, align='left'),
             L.label('countlabel', (640, 54, 120, 30), '0/20', 22, align='left'),
             L.label('deco_rank', (780, 10, 80, 30), 'Rank', 20, P.T_DIM, align='left'),
             L.label('ranklabel', (860, 10, 90, 30), '1', 22, align='left'))
    art.badge('gameui/ui/corps_icon.png', 80, 80, P.PURPLE, 'CORPS')
    doc.add(head, S.inset('deco_list_back', (30, 236, 964, 300)),
            L.scroll_view('myscrollview', (40, 242, 944, 288), inner=(840, 770)))
    for k, (name, caption, colour) in enumerate((('kickoutbtn', 'Expel', 'red'), ('setsecbtn', 'Make deputy', 'blue'),
                                                 ('removesecbtn', 'Demote', 'amber'),
                                                 ('addfriendbtn', 'Add friend', 'teal'))):
        doc.add(L.button(name, (60 + k * 230, 548, 200, 56), caption, colour))
    doc.add(L.close('closebtn', 966, 8))
    L.write(doc)
    row = L.Doc('juntuan_chengyuan_liebiao.json', 840, 150)
    back = L.layout('backimage', (0, 0, 840, 146), image=art.row())
    for k, (name, caption, text) in enumerate((('namelabel', 'Name', 'Member'), ('levellabel', 'Lv', '1'),
                                               ('joblabel', 'Role', 'Member'), ('contributelabel', 'Given', '0'),
                                               ('dayslabel', 'Days', '0'), ('lastdaylabel', 'Seen', 'today'))):
        x = 62 + k * 118
        back.add(L.label(f'deco_{name}', (x, 20, 120, 30), caption, 18, P.T_DIM),
                 L.label(name, (x, 60, 120, 40), text, 20, P.T_GOLD if k == 0 else P.T_TEXT))
    back.add(L.check_box('mycheckbox', (14, 51, 44, 44)),
             L.image('Image_31', (790, 50, 40, 40), art.badge('gameui/ui/info.png', 40, 40, P.BLUE, 'i', shape='disc'),
                     touch=True))
    row.add(back)
    L.write(row)

    # applications
    doc = S.fullscreen('juntuan_shenqing.json', 'Join requests', 'social')
    corps_tabs(doc, [('memberbtn', 'Members'), ('sciencebtn', 'Science'), ('shopbtn', 'Shop')])
    doc.add(S.inset('deco_list_back', (30, 128, 964, 408)),
            L.scroll_view('myscrollview', (40, 136, 944, 392), inner=(840, 770)),
            L.button('surebtn', (300, 548, 200, 56), 'Accept', 'green'),
            L.button('rejectbtn', (524, 548, 200, 56), 'Reject', 'red'),
            L.close('deco_close', 966, 8, touch=False))
    L.write(doc)
    row = L.Doc('juntuan_shenqing_liebiao.json', 840, 150)
    back = L.image('backimage', (0, 0, 840, 146), art.row(), touch=True)
    row.add(back)
    for k, (name, caption, text) in enumerate((('namelabel', 'Name', 'Player'), ('levellabel', 'Lv', '1'),
                                               ('jointime', 'Asked', 'today'), ('joblabel', 'Role', 'Member'))):
        x = 90 + k * 180
        row.add(L.label(f'deco_{name}', (x, 20, 170, 30), caption, 18, P.T_DIM),
                L.label(name, (x, 62, 170, 40), text, 22, P.T_GOLD if k == 0 else P.T_TEXT))
    row.add(L.check_box('mycheckbox', (20, 51, 44, 44)))
    L.write(row)

    # science
    doc = S.fullscreen('juntuan_keji .json', 'Corps science', 'social')
    corps_tabs(doc, [('memberbtn', 'Members'), ('shopbtn', 'Shop'), ('applybtn', 'Requests')])
    doc.add(S.inset('deco_list_back', (30, 128, 532, 470)),
            L.scroll_view('myscrollview', (40, 136, 512, 454), inner=(512, 1540)))
    info = S.inset('deco_info', (580, 128, 414, 470))
    info.add(L.label('skillname', (20, 14, 374, 40), 'Branch', 28, P.T_GOLD),
             L.label('deco_level', (20, 64, 100, 30), 'Level', 20, P.T_DIM, align='left'),
             L.label('levelnum', (120, 64, 80, 30), '0', 22, align='left'),
             L.framed_bar('myprogressbar', (20, 104, 374, 26), 'purple', 30),
             L.label('deco_now', (20, 146, 374, 26), 'Now', 18, P.T_DIM, align='left'),
             L.label('currentstate', (20, 176, 374, 34), 'Effect', 22, align='left'),
             L.label('deco_next', (20, 220, 374, 26), 'Next level', 18, P.T_DIM, align='left'),
             L.label('nextstate', (20, 250, 374, 34), 'Effect', 22, P.T_GREEN, align='left'),
             L.label('deco_today', (20, 300, 250, 30), 'Donations left today', 18, P.T_DIM, align='left'),
             L.label('todaytimes', (270, 300, 100, 30), '10', 22, align='left'),
             L.button('moneybtn', (20, 350, 180, 56), '10 coins', 'amber'),
             L.button('diamondbtn', (214, 350, 180, 56), '20 diamonds', 'blue'))
    doc.add(info, L.close('closebtn', 966, 8))
    L.write(doc)
    row = L.Doc('juntuan_keji _liebiao.json', 512, 154)
    back = L.image('backimage', (4, 4, 504, 146), art.row(), touch=True)
    back.add(L.label('namelabel', (20, 14, 300, 36), 'Branch', 24, P.T_GOLD, align='left'),
             L.label('deco_level', (340, 14, 60, 36), 'Lv', 20, P.T_DIM, align='right'),
             L.label('levellabel', (410, 14, 70, 36), '0', 22, align='left'),
             L.label('deslabel', (20, 58, 464, 76), 'What it does', 18, wrap=True, align='left'))
    row.add(back)
    L.write(row)

    # shop
    doc = S.fullscreen('juntuan_shangdian .json', 'Corps shop', 'social')
    corps_tabs(doc, [('memberbtn', 'Members'), ('sciencebtn', 'Science'), ('applybtn', 'Requests')])
    # The offers stand on the container's floor, 471 points high: the view shows it whole.
    doc.add(S.inset('deco_list_back', (4, 124, 1016, 479)),
            L.scroll_view('myscrollview', (12, 128, 1000, 471), inner=(1000, 471), direction='h'),
            L.label('deco_contribute', (580, 74, 240, 40), 'My contribution', 20, P.T_DIM, align='right'),
            L.label('contributelabel', (830, 74, 140, 40), '0', 24, P.T_GOLD, align='left'),
            L.close('closebtn', 966, 8))
    L.write(doc)
    item = L.Doc('juntuan_shangdian _liebiao.json', 300, 440)
    back = L.image('deco_item_back', (0, 0, 300, 440), art.row())
    back.add(L.label('namelabel', (10, 14, 280, 36), 'Hero', 24, P.T_GOLD),
             L.image('deco_cost', (40, 320, 40, 40), art.icon('contribution'), stretch=True),
             L.label('contributenum', (90, 320, 170, 40), '500', 22, align='left'),
             L.button('getbtn', (60, 370, 180, 56), 'Get', 'green'))
    item.add(back)
    L.write(item)


def build():
    chat_pictures()
    friends()
    corps()
