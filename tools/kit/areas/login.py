"""The way in: logo, update progress, login panel, login and registration forms, server list,
the opening interlude (three scenes with figures, dialogues and voices) and character creation."""
from kitlib import armature as A
from kitlib import art, figures
from kitlib import layout as L
from kitlib import palette as P
from kitlib import scene as Sc
from kitlib import sound
from kitlib import style as S
from kitlib.canvas import Canvas, mix, shade
from kitlib.out import KIT

from areas import pictures


# The login screen keeps the logo under everything it shows: its art stays in the upper part
# (y 40..350), the login panel sits below it (y 362..508) and the update bar and its text, or
# why the update failed, at the bottom (y 520..608).
def logo():
    def build():
        c = Canvas(1024, 614)
        for y in range(0, 614, 2):
            c.rect(0, y, 1024, 2, mix((40, 30, 70, 255), (12, 10, 24, 255), y / 613))
        c.disc(512, 150, 108, (70, 50, 120, 255))
        c.disc(512, 150, 86, (110, 80, 170, 255))
        c.polygon([(468, 210), (512, 80), (556, 210)], P.GOLD)
        c.label(512, 286, 'KORVANE STUDIO', P.GOLD, largest=6, outline=P.INK)
        c.label(512, 338, 'SAMPLE GAME', P.DIM, largest=3)
        return c
    KIT.once('logo/korvane.jpg', build)


def update_pictures():
    def bar():
        c = Canvas(500, 15)
        c.gradient(0, 0, 500, 15, shade(P.GOLD, 1.3), P.AMBER, 6)
        return c
    KIT.once('gameui/update_progress.png', bar)
    # "dly" stays on the login screen after the update has ended: sparkles twinkling around
    # the logo's emblem, not a busy sign. It stands at the screen's centre, below the emblem.
    star = Canvas(24, 24)
    star.polygon([(12, 0), (15, 9), (24, 12), (15, 15), (12, 24), (9, 15), (0, 12), (9, 9)],
                 shade(P.GOLD, 1.2))
    places = [(-150, 190), (150, 190), (-118, 262), (118, 262), (-170, 120), (170, 120)]
    frames = 90
    bones, tracks = [], {}
    for i, (x, y) in enumerate(places):
        bone = f'spark{i}'
        bones.append(A.Bone(bone, star, x=x, y=y, z=i))
        start = (i * frames // len(places)) % frames
        lit = [A.key(0, alpha=40), A.key(start, alpha=40), A.key(min(start + 15, frames - 1), alpha=255, sx=1.2, sy=1.2),
               A.key(min(start + 30, frames - 1), alpha=40), A.key(frames - 1, alpha=40)]
        # One key per frame index: a sparkle late in the loop keeps its last keys apart.
        seen, keys = set(), []
        for k in lit:
            if k['fi'] not in seen:
                seen.add(k['fi'])
                keys.append(k)
        tracks[bone] = keys
    A.export('gameui/dly/dly.ExportJson', 'dly', bones, [A.Movement('twinkle', frames, True, tracks)])


def login_panel():
    doc = L.Doc('loading_1.json')
    servers = L.layout('server_discricts', (262, 362, 500, 80), image=art.inset())
    servers.add(L.label('deco_server_caption', (20, 4, 200, 28), 'Server', 18, P.T_DIM, align='left'),
                L.label('lab_current_server', (20, 32, 280, 42), 'S1', 28, P.T_GOLD, align='left'),
                L.button('btn_changeServer', (320, 12, 160, 56), 'Change', 'blue'))
    progress = L.layout('progress_bottom', (262, 377, 500, 50), image=art.inset())
    progress.add(L.label('deco_progress_caption', (10, 0, 140, 50), 'Logging in', 18, P.T_DIM, align='left'),
                 L.slider('progress', (150, 12, 330, 26), 0))
    doc.add(servers, progress, L.button('btn_enter', (412, 452, 200, 56), 'Enter', 'green', size=28))
    L.write(doc)


def landing():
    doc, panel = S.popup('landing.json', 'Login', 520, 340, dim=False)
    panel.add(L.label('deco_name', (30, 50, 110, 48), 'Name', 22, align='left'),
              L.text_field('tex_name', (140, 50, 340, 48), 'account name', max_length=14),
              L.label('deco_pw', (30, 118, 110, 48), 'Password', 22, align='left'),
              L.text_field('tex_pw', (140, 118, 340, 48), 'password', max_length=14, password=True),
              L.button('btn_play', (30, 200, 140, 56), 'Login', 'green'),
              L.button('btn_anony', (190, 200, 140, 56), 'Guest', 'teal'),
              L.button('btn_register', (350, 200, 140, 56), 'Register', 'blue'),
              L.label('deco_hint', (20, 280, 480, 40), 'Guests can bind an account later in Settings', 16,
                      P.T_DIM))
    L.write(doc)


def register():
    doc, panel = S.popup('register.json', 'New account', 560, 440)
    panel.add(L.label('deco_name', (30, 50, 150, 48), 'Name', 22, align='left'),
              L.text_field('tex_name', (180, 50, 340, 48), '6 to 14 letters', max_length=14),
              L.label('deco_pw', (30, 112, 150, 48), 'Password', 22, align='left'),
              L.text_field('tex_pw', (180, 112, 340, 48), '6 to 14 characters', max_length=14, password=True),
              L.label('deco_pw2', (30, 174, 150, 48), 'Again', 22, align='left'),
              L.text_field('tex_pwConform', (180, 174, 340, 48), 'repeat the password', max_length=14, password=True),
              L.label('lab_returninfo', (30, 236, 500, 36), '', 18, P.T_RED),
              L.label('lab_protocol', (30, 280, 500, 36), 'Read the user agreement', 18, P.T_GOLD, touch=True),
              L.button('btn_confirm', (100, 336, 160, 56), 'Confirm', 'green'),
              L.button('btn_close', (300, 336, 160, 56), 'Close', 'red'))
    agreement = L.image('img_protocol', (232, 60, 560, 480), art.panel())
    agreement.add(S.title('User agreement', (140, -18, 280, 44)),
                  L.label('deco_protocol_text', (30, 50, 500, 330),
                          'This is sample data for a sample game. Play fair, be kind to other players and keep '
                          'your password to yourself.', 20, wrap=True, align='left'),
                  L.button('btn_close_protocol', (200, 400, 160, 56), 'Close', 'blue'))
    doc.add(agreement)
    L.write(doc)


def server_list_pictures():
    # The screen draws it at (512, 307) over the whole login screen, so nothing of the screen
    # beneath (the update's text) shows beside it. On the panel (x 192..832, y 7..607) the
    # current server's row sits at y 88..140 and the list window (rows of 480 x 52) spans x 276..788,
    # y 199..554; the title and its captions keep clear of the rows.
    def back():
        c = Canvas(1024, 614)
        c.rect(0, 0, 1024, 614, shade(P.NIGHT, 0.45))
        c.round_rect(192, 7, 640, 600, 22, shade(P.NIGHT, 0.6))
        c.panel(194, 9, 636, 596, 20, P.PANEL, P.BORDER, 3, top=P.PANEL_TOP)
        c.label(512, 33, 'CHOOSE A SERVER', P.GOLD, largest=3, outline=P.INK)
        # The row above the list is the server the login goes to: chosen by the player, or the
        # list's last one on a first start, when nothing has been played yet.
        c.label(512, 71, 'CURRENT SERVER', P.DIM, largest=2)
        c.label(512, 173, 'ALL SERVERS', P.DIM, largest=2)
        c.panel(272, 191, 520, 370, 12, P.INSET, shade(P.BORDER, 0.5), 2)
        return c
    KIT.once('login/serverlistbg.png', back)

    def item():
        c = Canvas(480, 52)
        return c.panel(0, 0, 480, 52, 12, shade(P.PANEL, 1.1), P.BORDER, 2, top=P.PANEL_TOP)
    KIT.once('login/serveritembg.png', item)


# -- the interlude ---------------------------------------------------------------------------------
STORY_LINES = [('ARDEN', 'The Golem woke at dawn and marched on the vale.'),
               ('BRYNN', 'Then we meet it here. Shields up!'),
               ('DARA', 'Its goblin shakes the ground. Stay behind me.'),
               ('ARDEN', 'Brynn, strike first!'),
               ('BRYNN', 'It barely felt that. Again!'),
               ('DARA', 'My turn. Stand back!'),
               ('ARDEN', 'It is weakening - but it is angry now.'),
               ('GOLEM', 'You will all fall!')]


def story_card(name, title, lines, frames):
    card = Canvas(900, 380)
    card.round_rect(0, 0, 900, 380, 30, (10, 8, 20, 230))
    card.ring(450, 160, 120, 6, P.GOLD)
    for i, line in enumerate(lines):
        card.label(450, 300 + i * 34, line, P.TEXT, largest=3, height=30, outline=P.INK)
    card.label(450, 160, title, P.GOLD, largest=4, width=220, outline=P.INK)
    return A.export(f'story/{name.lower()}.ExportJson', name.lower(), [A.Bone('card', card)],
                    [A.Movement(name.lower(), frames, False,
                                {'card': [A.key(0, alpha=0, sx=0.9, sy=0.9), A.key(frames // 4, alpha=255, sx=1.0, sy=1.0),
                                          A.key(frames * 3 // 4), A.key(frames - 1, alpha=0, sx=1.05, sy=1.05)]})])


def story_effect(path, name, movement, colour, frames=40):
    c = Canvas(200, 200)
    c.ring(100, 100, 96, 12, colour)
    c.disc(100, 100, 60, (colour[0], colour[1], colour[2], 120))
    A.export(path, name, [A.Bone('fx', c)], [A.burst(movement, 'fx', frames, loop=False, event=None)])


def dialogue(n, speaker, text):
    doc = L.Doc(f'story_talk_{n}.json')
    bar = L.image('dialogue_ui_bottom1', (12, 440, 1000, 164), art.panel(), touch=True)
    bar.add(L.image('deco_speaker', (20, 20, 120, 120),
                    art.badge(f'gameui/ui/speaker_{speaker.lower()}.png', 120, 120,
                              figures.JOB_COLOURS[1 + len(speaker) % 7], speaker, letter=speaker[0])),
            L.label('deco_line', (160, 20, 800, 100), text, 26, wrap=True, align='left'),
            L.label('deco_next', (700, 124, 280, 30), 'Tap to go on', 16, P.T_DIM, align='right'))
    doc.add(bar)
    L.write(doc)
    return f'gameui/story_talk_{n}.json'


def interlude():
    story_card('STORY1', 'PROLOGUE', ['LONG AGO IN THE GREEN VALE', 'A STONE GIANT AWOKE'], 180)
    story_card('STORY2', 'AFTERMATH', ['THE VALE WAS SAVED', 'BUT THE WAR HAD ONLY BEGUN'], 180)
    Sc.write('publish/story1.json', [Sc.node(10027, 512, 330, [Sc.armature('story/story1.ExportJson')])])
    Sc.write('publish/story2.json', [Sc.node(10005, 512, 330, [Sc.armature('story/story2.ExportJson')])])
    story_effect('story/slash.ExportJson', 'slash', 'Action11', (255, 240, 160, 255))
    story_effect('story/burst.ExportJson', 'burst', 'Action0', (140, 200, 255, 255))
    story_effect('story/blast.ExportJson', 'blast', 'Action6', (255, 120, 80, 255), 50)
    pictures.battle_figures()
    fighters = [Sc.node(10016, 300, 280, [Sc.armature('char/char_2.ExportJson', 'stand')]),
                Sc.node(10017, 220, 180, [Sc.armature('char/char_4.ExportJson', 'stand')]),
                Sc.node(10014, 724, 280, [Sc.armature('char/char_13.ExportJson', 'stand')]),
                Sc.node(10015, 820, 180, [Sc.armature('char/char_7.ExportJson', 'stand')]),
                Sc.node(10020, 724, 300, [Sc.armature('story/slash.ExportJson')]),
                Sc.node(10023, 820, 200, [Sc.armature('story/slash.ExportJson')]),
                Sc.node(10021, 760, 240, [Sc.armature('story/burst.ExportJson')]),
                Sc.node(10019, 260, 230, [Sc.armature('story/burst.ExportJson')]),
                Sc.node(10022, 300, 300, [Sc.armature('story/blast.ExportJson')]),
                Sc.node(10024, 220, 200, [Sc.armature('story/blast.ExportJson')])]
    talks = [Sc.node(111111 + i, 0, 0, [Sc.gui(dialogue(i + 1, who, line))]) for i, (who, line) in enumerate(STORY_LINES)]
    voices = []
    for i in range(8):
        sound.tune(f'sound/story_{i + 1}.mp3', 'CEG'[i % 3] + 'DF'[i % 2], beat=0.15)
        voices.append(Sc.node(1111 + i, 0, 0, [Sc.audio(f'sound/story_{i + 1}.mp3')]))
    for k, tag in enumerate((10049, 10050, 10051)):
        sound.effect(f'sound/story_hit_{k + 1}.mp3', 180 + 60 * k, 0.3, sweep=-0.6, wave='square')
        voices.append(Sc.node(tag, 0, 0, [Sc.audio(f'sound/story_hit_{k + 1}.mp3')]))
    ground = Sc.node(1, 512, 307, [Sc.sprite('scene/battle_1.png')], z=-1)
    Sc.write('publish/battlefield.json', [ground] + fighters + talks + voices)


def create_char():
    doc = L.Doc('createchar_1.json')
    doc.add(S.title('Choose your hero', (362, 12, 300, 46)),
            L.check_box('CheckBox__man', (300, 420, 44, 44)),
            L.label('deco_man', (350, 420, 120, 44), 'Mage', 24, align='left'),
            L.check_box('CheckBox_woman', (560, 420, 44, 44)),
            L.label('deco_woman', (610, 420, 140, 44), 'Sorceress', 24, align='left'),
            L.text_field('tex_name', (312, 480, 320, 52), 'your name', max_length=0),
            L.button('btn_auto', (644, 478, 120, 56), 'Random', 'blue'),
            L.button('btn_confirm', (437, 548, 150, 56), 'Start', 'green', size=26))
    L.write(doc)
    for name, colour in (('mage_man', P.BLUE), ('mage_woman', P.PINK)):
        figures.figure(f'story/{name}.ExportJson', name, 'MAGE' if name == 'mage_man' else 'SORCERESS', 6, 4)
        aura = Canvas(260, 80)
        aura.round_rect(0, 0, 260, 80, 30, shade(colour, 0.6))
        aura.label(130, 40, 'MAGE' if name.endswith('man') and not name.endswith('woman') else 'SORCERESS', P.TEXT,
                   largest=4, outline=P.INK)
        A.export(f'story/{name}_plate.ExportJson', f'{name}_plate', [A.Bone('plate', aura)],
                 [A.pulse('glow', 'plate', 1.05, 40, loop=True)])
    Sc.write('publish/createchar.json', [
        Sc.node(10005, 512, 200, [Sc.armature('story/mage_man.ExportJson', 'stand')], scale=1.2),
        Sc.node(10006, 512, 200, [Sc.armature('story/mage_woman.ExportJson', 'stand')], scale=1.2),
        # The plates name the chosen figure above its head, clear of the form below it.
        Sc.node(10007, 512, 470, [Sc.armature('story/mage_man_plate.ExportJson', 'glow')]),
        Sc.node(10008, 512, 470, [Sc.armature('story/mage_woman_plate.ExportJson', 'glow')]),
        Sc.node(10004, 0, 0, [Sc.gui('gameui/createchar_1.json')], z=10)])


def sounds():
    sound.tune('sound/title.mp3', 'CEGCEGAG', beat=0.25, decay=1.5)
    sound.tune('sound/bgmusic1.mp3', 'AECEAFDE', beat=0.3, octave=0.5, decay=1.2)


def build():
    logo()
    update_pictures()
    login_panel()
    landing()
    register()
    server_list_pictures()
    interlude()
    create_char()
    sounds()
