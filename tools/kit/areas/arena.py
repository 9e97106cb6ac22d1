"""Arena, trial tower and the wild (random) challenge: the arena's info, score and ring panels
(with their row templates), the pre-challenge line-ups, the tower list and cells, the roulette
and its checkpoint panel."""
from kitlib import art
from kitlib import layout as L
from kitlib import palette as P
from kitlib import sound
from kitlib import style as S

from areas.heroes import rune_empty


def arena():
    """Three panels of 922 x 560; the screen puts the shown one at (51, 0) and the others out of
    sight, so each carries everything it shows."""
    doc = S.fullscreen('jingjichang_2.json', 'Arena', 'arena')
    panel_rect = (51, 54, 922, 560)
    info = L.layout('panel_info', panel_rect, image=art.inset())
    team = S.inset('deco_team', (10, 10, 420, 540))
    # the screen writes the team's number alone into lab_formation
    team.add(L.label('deco_formation', (20, 10, 80, 36), 'Team', 24, P.T_DIM, align='left'),
             L.label('lab_formation', (100, 10, 160, 36), '1', 24, P.T_GOLD, align='left'),
             L.button('btn_formation', (270, 8, 130, 44), 'Next', 'blue', size=18),
             L.label('deco_power', (20, 56, 160, 30), 'Power', 20, P.T_DIM, align='left'),
             L.label('lab_fight_power', (180, 56, 200, 30), '0', 24, P.T_GOLD, align='left'))
    for k in range(10):
        team.add(L.image(f'img_heads_show{k}', (20 + (k % 5) * 78, 100 + (k // 5) * 84, 72, 72),
                         art.Img('gameui/ui/head_empty.png', 56, 56, None), stretch=True))
    for k in range(4):
        team.add(L.image(f'img_skill_show{k}', (30 + k * 96, 280, 80, 80), rune_empty()))
    team.add(L.label('deco_times', (20, 380, 220, 36), 'Challenges left', 20, P.T_DIM, align='left'),
             L.label('lab_challenge_times', (240, 380, 80, 36), '5', 24, align='left'),
             L.button('btn_buy_challenge', (320, 376, 80, 44), 'Buy', 'green', size=18),
             L.button('btn_score_layer', (20, 440, 180, 56), 'Score shop', 'amber'),
             L.button('btn_quit', (220, 440, 180, 56), 'Leave', 'red'))
    info.add(team,
             L.label('lab_the_title', (450, 20, 462, 36), 'Arena champion', 26, P.T_GOLD),
             L.label('deco_wins', (460, 66, 120, 30), 'Wins', 20, P.T_DIM, align='left'),
             L.label('lab_record_defeat', (580, 66, 100, 30), '0', 22, align='left'),
             L.label('deco_losses', (690, 66, 120, 30), 'Losses', 20, P.T_DIM, align='left'),
             L.label('lab_record_lose', (810, 66, 100, 30), '0', 22, align='left'),
             L.label('deco_prestige', (460, 106, 120, 30), 'Prestige', 20, P.T_DIM, align='left'),
             L.label('lab_prestige', (580, 106, 100, 30), '0', 22, align='left'),
             L.label('deco_score', (690, 106, 120, 30), 'Score', 20, P.T_DIM, align='left'),
             L.label('lab_integral', (810, 106, 100, 30), '0', 22, align='left'),
             L.label('lab_owning', (460, 150, 250, 30), 'You hold a ring', 20, P.T_GREEN, align='left'),
             L.label('lab_no_own', (460, 150, 250, 30), 'You hold no ring', 20, P.T_DIM, align='left'),
             L.label('lab_own_time', (720, 150, 190, 30), '0:0', 22, align='left'),
             L.label('deco_boost', (450, 200, 462, 30), 'Boosts', 20, P.T_DIM),
             L.button('btn_ehance_life', (460, 236, 170, 50), 'Life +', 'green'),
             L.label('lab_ehance_life', (640, 236, 80, 50), '0%', 22, align='left'),
             L.button('btn_ehance_atk', (700, 236, 140, 50), 'Attack +', 'red'),
             L.label('lab_ehance_atk', (850, 236, 62, 50), '0%', 22, align='left'),
             L.label('deco_boost_time', (460, 296, 200, 30), 'Boost ends in', 18, P.T_DIM, align='left'),
             L.label('lab_ehance_time', (660, 296, 200, 30), '0 s', 20, align='left'),
             L.button('btn_challenge_weak', (460, 360, 216, 60), 'Challenge weaker', 'blue', size=19),
             L.button('btn_challenge_strong', (690, 360, 216, 60), 'Challenge stronger', 'red', size=19),
             L.button('btn_report_info', (568, 450, 230, 56), 'My ring', 'amber'))
    score = L.layout('panel_integration', panel_rect, image=art.inset())
    shop = L.scroll_view('Scr_integration', (200, 60, 524, 420), inner=(524, 420))
    row = L.layout('award_item', (0, 0, 524, 96), image=art.row(), visible=False)
    row.add(L.label('lab_des', (20, 10, 160, 36), '100', 24, P.T_GOLD, align='left'),
            L.label('lab_score', (20, 50, 300, 30), 'score needed', 18, P.T_DIM, align='left'),
            L.button('btn_prize', (360, 20, 140, 56), 'Claim', 'green'),
            L.image('img_Done', (380, 16, 100, 64), art.badge('gameui/ui/claimed.png', 100, 64, P.GREEN, 'CLAIMED')))
    shop.add(row)
    score.add(L.label('deco_score_title', (0, 14, 922, 36), 'Score rewards', 26, P.T_GOLD), shop,
              L.button('btn_return', (371, 492, 180, 56), 'Back', 'blue'))
    ring = L.layout('panel_ring', panel_rect, image=art.inset())
    reports = L.scroll_view('Scr_ring', (200, 200, 524, 270), inner=(524, 270))
    report = L.layout('pl_report', (0, 0, 524, 50), image=art.row(), visible=False)
    report.add(L.label('lab_report_opponent', (16, 6, 300, 38), 'Rival', 20, P.T_GOLD, align='left'),
               L.label('lab_report_time', (330, 6, 100, 38), '0', 20, align='right'),
               L.label('deco_minutes', (436, 6, 80, 38), 'min ago', 16, P.T_DIM, align='left'))
    reports.add(report)
    ring.add(L.label('deco_ring_title', (0, 14, 922, 36), 'My ring', 26, P.T_GOLD),
             L.label('deco_life', (200, 66, 200, 30), 'Life boost', 20, P.T_DIM, align='left'),
             L.label('lab_ehance_life_ring', (400, 66, 100, 30), '0%', 22, align='left'),
             L.label('deco_atk', (200, 100, 200, 30), 'Attack boost', 20, P.T_DIM, align='left'),
             L.label('lab_ehance_atk_ring', (400, 100, 100, 30), '0%', 22, align='left'),
             L.label('deco_earned', (200, 134, 200, 30), 'Coins earned', 20, P.T_DIM, align='left'),
             L.label('lab_coin_earn_ring', (400, 134, 120, 30), '0', 22, P.T_GOLD, align='left'),
             L.label('deco_left', (540, 66, 140, 30), 'Time left', 20, P.T_DIM, align='left'),
             L.label('lab_Left_time_ring', (680, 66, 90, 30), '0', 22, align='left'),
             reports,
             L.button('btn_back_ring', (250, 490, 180, 56), 'Back', 'blue'),
             L.button('btn_check_out_ring', (490, 490, 180, 56), 'Check out', 'green'))
    # the info panel is the one shown first: last, so on top
    doc.add(ring, score, info)
    L.write(doc)

    doc = S.fullscreen('jingjichang_1.json', 'Challenge', 'arena')
    doc.add(L.label('lab_l_name', (40, 70, 400, 40), 'You', 28, P.T_GOLD),
            L.label('lab_r_name', (584, 70, 400, 40), 'Rival', 28, P.T_RED),
            L.label('deco_vs', (462, 250, 100, 80), 'VS', 48, P.T_GOLD))
    for k in range(6):
        col, row = divmod(k, 3)     # 0..2 front, 3..5 back
        lx = 330 - col * 130
        rx = 694 - 90 + col * 130
        y = 130 + row * 130
        doc.add(L.image(f'img_00{k + 1}', (lx - 45, y, 90, 90), art.Img('gameui/bottom_7.png', 64, 64, None), stretch=True),
                L.image(f'img_00{k + 1}r', (rx, y, 90, 90), art.Img('gameui/bottom_7.png', 64, 64, None), stretch=True))
    card = L.image('pl_herro', (-200, -200, 90, 90), art.grade_frame('d', 2), stretch=True)
    card.add(L.image('img_hand', (5, 5, 80, 80), art.Img('gameui/ui/head_empty.png', 56, 56, None), stretch=True),
             L.image('img_lv_kuang', (0, 0, 90, 90), art.grade_frame('d', 1), stretch=True))
    doc.add(card, L.button('btn_begin', (412, 540, 200, 64), 'Fight!', 'red', size=28))
    L.write(doc)


def tower():
    doc = S.fullscreen('shilianta_1.json', 'Trial tower', 'arena')
    doc.add(S.inset('deco_list_back', (20, 66, 584, 540)),
            L.list_view('ListView_13', (27, 72, 570, 528), margin=6))
    side = S.inset('deco_side', (620, 66, 390, 540))
    side.add(L.image('Image_TrialBG', (45, 10, 300, 200), art.Img('gameui/ui/tower_empty.png', 300, 200, None),
                     stretch=True),
             L.label('Label_TrialLevel', (10, 214, 370, 36), 'Floor 1', 26, P.T_GOLD),
             L.label('deco_foes', (10, 252, 370, 28), 'Foes', 18, P.T_DIM))
    for k in range(1, 7):
        x = 10 + (k - 1) * 62
        # outer frame, head, inner frame on top
        side.add(L.image(f'img_opponent{k}', (x, 284, 58, 58), art.grade_frame('d', 2), stretch=True),
                 L.image(f'img_icon{k}', (x + 4, 288, 50, 50), art.Img('gameui/ui/head_empty.png', 56, 56, None),
                         stretch=True),
                 L.image(f'Image_kuang{k}', (x, 284, 58, 58), art.grade_frame('d', 1), stretch=True))
    side.add(L.label('deco_count', (10, 360, 200, 30), 'Resets left', 20, P.T_DIM, align='left'),
             L.label('lab_value_count', (210, 360, 160, 30), '1', 22, align='left'),
             L.label('deco_reward', (10, 396, 200, 30), 'Reward', 20, P.T_DIM, align='left'),
             L.label('lab_value_reward', (210, 396, 160, 30), '0', 22, P.T_GOLD, align='left'),
             L.button('btn_reset', (10, 460, 170, 60), 'Reset', 'amber'),
             L.button('btn_enter', (200, 460, 170, 60), 'Enter', 'green'))
    art.badge('gameui/ui/tower_empty.png', 300, 200, P.INSET, 'TOWER')
    doc.add(side, L.close('btn_close', 966, 8))
    L.write(doc)
    cell = L.Doc('shilianta_2.json', 280, 210)
    cell.add(L.image('img_bg', (0, 0, 280, 210), art.Img('gameui/ui/tower_cell.png', 280, 210, None), touch=True),
             L.image('icon_lock', (120, 70, 40, 48), art.lock()),
             L.label('lab_Trial', (0, 170, 280, 36), 'Tower', 22, P.T_GOLD))
    art.badge('gameui/ui/tower_cell.png', 280, 210, (80, 70, 120, 255), '')
    L.write(cell)


def wild():
    """The checkpoint panel opens on the right, beside the wheel, so the cooldown and purchase
    buttons on the left stay in reach while it is shown."""
    doc = S.fullscreen('suijiguanka_1.json', 'Wild battles', 'arena')
    # The lamps are named by their colour as a player calls it ("croci" is the widget's name).
    colours = [('img_green', P.GREEN, 'GREEN'), ('img_yellow', P.GOLD, 'YELLOW'), ('img_red', P.RED, 'RED'),
               ('img_violet', P.PURPLE, 'VIOLET'), ('img_croci', P.AMBER, 'ORANGE'), ('img_blue', P.BLUE, 'BLUE')]
    doc.add(L.image('deco_wheel', (270, 160, 340, 340), art.badge('gameui/ui/wheel.png', 340, 340, (40, 40, 60, 255), '',
                                                                 shape='disc')))
    import math
    for k, (name, colour, caption) in enumerate(colours):
        a = math.radians(-90 + k * 60)
        cx, cy = 440 + 125 * math.cos(a), 330 + 125 * math.sin(a)
        lamp = art.badge(f'gameui/ui/lamp_{name[4:]}.png', 80, 80, colour, caption, shape='disc')
        doc.add(L.image(name, (cx - 40, cy - 40, 80, 80), lamp))
    doc.add(L.button('btn_transfer', (365, 295, 150, 70), 'Spin', 'red', size=28),
            L.label('deco_time', (30, 90, 240, 30), 'Next challenge', 20, P.T_DIM, align='left'),
            L.label('Label_time', (30, 124, 240, 40), '00:00', 28, P.T_GOLD, align='left'),
            L.button('btn_cd', (30, 174, 200, 56), 'Clear wait', 'blue'),
            L.label('deco_left', (30, 270, 240, 30), 'Challenges left', 20, P.T_DIM, align='left'),
            L.label('Label_challenge_num', (30, 304, 200, 40), '5', 28, P.T_GOLD, align='left'),
            L.button('btn_buy', (30, 354, 200, 56), 'Buy more', 'green'),
            L.close('btn_close', 966, 8))
    doc.action('Animation0', 0.05, [('btn_close', [{'frameid': 0, 'opacity': 0}, {'frameid': 20, 'opacity': 255}])])
    L.write(doc)
    doc = L.Doc('suijiguanka_2.json')
    panel = L.image('deco_panel', (625, 70, 390, 530), art.panel())
    panel.add(L.image('Image_bg', (15, 15, 360, 180), art.Img('gameui/ui/wild_empty.png', 360, 180, None), stretch=True),
              L.label('Label_checkpoint_name', (15, 200, 360, 36), 'Wild battle', 26, P.T_GOLD),
              L.label('Label_checkpoint_descript', (15, 238, 360, 56), 'Beat the strong foes', 18, wrap=True),
              L.label('deco_cost', (15, 300, 120, 28), 'Stamina cost', 16, P.T_DIM, align='left'),
              L.label('Label_cost_phy_num', (135, 300, 50, 28), '6', 20, align='left'),
              L.label('deco_have', (195, 300, 110, 28), 'You have', 16, P.T_DIM, align='left'),
              L.label('Label_have_phy_num', (305, 300, 70, 28), '0', 20, align='left'),
              L.label('deco_foes', (15, 336, 360, 26), 'Foes', 18, P.T_DIM),
              L.label('deco_prizes', (15, 436, 360, 26), 'Prizes', 18, P.T_DIM))
    art.badge('gameui/ui/wild_empty.png', 360, 180, P.INSET, 'WILD')
    for k in range(1, 6):
        x = 15 + (k - 1) * 72
        panel.add(L.image(f'Image_hero_kuang_{k}', (x, 364, 64, 64), art.grade_frame('d', 1), stretch=True),
                  L.image(f'Image_hero_{k}', (x + 4, 368, 56, 56), art.Img('gameui/ui/head_empty.png', 56, 56, None),
                          stretch=True),
                  L.image(f'Image_prize_kuang_{k}', (x, 464, 64, 64), art.grade_frame('c', 1), stretch=True),
                  L.image(f'Image_prize_{k}', (x + 4, 468, 56, 56),
                          art.Img('gameui/ui/reward_empty.png', 80, 80, None), stretch=True))
    doc.add(panel)
    L.write(doc)
    sound.tune('sound/boss.mp3', 'EEDDCC', beat=0.25, octave=0.5, decay=1.0)


def build():
    arena()
    tower()
    wild()
