"""What every screen uses: the tip dialogs, the wait overlay, the tutorial dialog and finger,
the quality frames, the older code-drawn tip's pictures and the two font files the screens name."""
import os

from kitlib import armature as A
from kitlib import art
from kitlib import ttf
from kitlib import layout as L
from kitlib import palette as P
from kitlib import style as S
from kitlib.canvas import Canvas, shade
from kitlib.out import KIT


def tip_layer():
    doc, panel = S.popup('tiplayer.json', None, 540, 290)
    panel.add(
        L.label('Label_theme', (20, 24, 500, 40), 'Notice', 26, P.T_GOLD),
        L.label('label_center', (20, 90, 500, 44), 'Message', 22, wrap=True),
        L.label('Label_end', (20, 140, 500, 40), 'Second line', 22),
        L.button('Button_queding', (70, 212, 170, 54), 'OK', 'green'),
        L.button('Button_cancel', (300, 212, 170, 54), 'Cancel', 'red'),
        L.button('Button_queding_1', (185, 212, 170, 54), 'OK', 'green'))
    L.write(doc)


def buy_tip_layer():
    doc, panel = S.popup('buytiplayer.json', None, 540, 300)
    panel.add(
        L.label('Label_theme', (20, 24, 500, 40), 'Purchase', 26, P.T_GOLD),
        L.image('Image_coin', (200, 78, 48, 48), art.icon('coin')),
        L.image('Image_diamond', (200, 78, 48, 48), art.icon('diamond')),
        L.label('label_num', (256, 80, 160, 44), 'x100', 28, P.T_GOLD, align='left'),
        L.label('Label_end', (20, 140, 500, 36), 'Buy it?', 22),
        L.label('Label_tip2', (20, 178, 500, 36), 'Second line', 20, P.T_DIM),
        L.button('Button_queding', (70, 228, 170, 54), 'Buy', 'green'),
        L.button('Button_cancel', (300, 228, 170, 54), 'Cancel', 'red'))
    L.write(doc)


def reward_tip_layer():
    """The icons are children of the root, each holding its amount (so that a hidden icon hides
    its amount): the dialog moves the shown one to x = 500. The name wraps to three lines."""
    doc, panel = S.popup('chengzhu_2.json', 'Reward', 520, 300)
    panel.add(
        L.label('label_name', (20, 30, 480, 74), 'Lord of the city', 20, P.T_GOLD, wrap=True),
        L.button('Button_fetch', (175, 222, 170, 54), 'Collect', 'green'))
    coin = L.image('Image_coin', (406, 266, 48, 48), art.icon('coin'))
    coin.add(L.label('label_coin_num', (56, 0, 160, 48), '1000', 26, align='left'))
    diamond = L.image('Image_diamond', (406, 316, 48, 48), art.icon('diamond'))
    diamond.add(L.label('label_diamond_num', (56, 0, 160, 48), '10', 26, align='left'))
    doc.add(coin, diamond)
    L.write(doc)


def wait_request_layer():
    L.write(L.Doc('waitrequest_1.json'))


def guide_dialog():
    doc = L.Doc('guidedialog_1.json')
    mentor = art.badge('gameui/ui/mentor.png', 120, 140, P.TEAL, 'GUIDE', letter='?')
    back = L.image('backimage', (150, 60, 720, 180), art.panel(), touch=True)
    back.add(L.image('deco_mentor', (20, 20, 120, 140), mentor),
             L.label('textlabel', (160, 20, 540, 110), 'Welcome, commander!', 24, wrap=True, align='left'),
             L.label('deco_hint', (160, 136, 540, 30), 'Tap to continue', 18, P.T_DIM, align='right'))
    doc.add(back)
    L.write(doc)


def code_pictures():
    """Pictures the screen code loads by path."""
    def tip_back():
        # Drawn centred on the screen (screen y 157 to 457), buttons at y 365 to 421: the text
        # box (y 195 to 357) holds three lines of text about the text's point (y 284) with a
        # margin all round; the text wraps 20 points inside its sides.
        c = Canvas(540, 300)
        c.round_rect(0, 0, 540, 300, 20, shade(P.NIGHT, 0.7))
        c.panel(2, 2, 536, 294, 18, P.PANEL, P.BORDER, 3, top=P.PANEL_TOP)
        c.panel(30, 38, 480, 162, 12, P.INSET, shade(P.BORDER, 0.5), 1)
        return c
    KIT.once('common/tipbg.png', tip_back)
    # Scaled 35 times about the screen centre: a dimming veil over the whole screen. It dims
    # the top a little less than the bottom, so that a dark gradient beneath stays a gradient
    # on a screen of few colour levels instead of collapsing into two bands and a seam.
    KIT.once('gameui/bottom_list_1.png', lambda: Canvas(32, 20).gradient(0, 0, 32, 20, (30, 34, 56, 150), (2, 3, 8, 170)))

    def menu_button():
        c = Canvas(170, 56)
        c.round_rect(0, 3, 170, 53, 16, shade(P.AMBER, 0.45))
        c.gradient(0, 0, 170, 50, shade(P.AMBER, 1.35), P.AMBER, 16)
        c.rect(20, 4, 130, 2, shade(P.AMBER, 1.6))
        return c
    KIT.once('gameui/button.png', menu_button)
    KIT.once('gameui/down.png', _down_arrow)
    # 128 x 128: the server list scales it into its 512 x 355 list window.
    KIT.once('common/black.png', lambda: Canvas(128, 128, (0, 0, 0, 255)))
    KIT.once('common/btnback.png', _back_button)
    for g in P.GRADES:
        art.grade_frame(g, 1)
        art.grade_frame(g, 2)
        art.grade_icon(g)


def _down_arrow():
    c = Canvas(48, 56)
    pts = [(8, 6), (40, 6), (40, 24), (46, 24), (24, 52), (2, 24), (8, 24)]
    c.polygon([(x, y + 2) for x, y in pts], shade(P.GOLD, 0.4))
    c.polygon(pts, P.GOLD)
    return c


def _back_button():
    c = Canvas(96, 56)
    c.round_rect(0, 3, 96, 53, 14, shade(P.BLUE, 0.45))
    c.gradient(0, 0, 96, 50, shade(P.BLUE, 1.35), P.BLUE, 14)
    c.polygon([(14, 25), (34, 10), (34, 40)], P.TEXT)
    c.label(62, 25, 'BACK', P.TEXT, largest=2, width=50, height=20, outline=shade(P.BLUE, 0.4))
    return c


def loading_armature():
    spinner = Canvas(96, 96)
    for i in range(12):
        import math
        a = math.radians(i * 30)
        alpha = 60 + i * 16
        spinner.disc(48 + 36 * math.cos(a), 48 + 36 * math.sin(a), 7, (P.GOLD[0], P.GOLD[1], P.GOLD[2], alpha))
    text = Canvas(120, 24)
    text.label(60, 12, 'LOADING', P.TEXT, largest=2, outline=P.INK)
    A.export('gameui/loading.ExportJson', 'loading',
             [A.Bone('ring', spinner), A.Bone('text', text, y=-66, z=1)],
             [A.spin('loading', 'ring', 36, loop=True)])


def finger_armature():
    """The tutorial pointer: a gold arrow bobbing over a pulsing ring."""
    pointer = Canvas(56, 72)
    pts = [(16, 0), (40, 0), (40, 34), (54, 34), (28, 70), (2, 34), (16, 34)]
    pointer.polygon([(x, y + 2) for x, y in pts], shade(P.GOLD, 0.4))
    pointer.polygon(pts, P.GOLD)
    pointer.rect(22, 4, 4, 28, shade(P.GOLD, 1.5))
    ring = Canvas(64, 32)
    ring.ring(32, 16, 15, 3, P.GOLD)
    ring.cut(0, 0, 64, 4)
    A.export('gameui/finger/shouzhi.ExportJson', 'shouzhi',
             [A.Bone('ring', ring, y=-6), A.Bone('hand', pointer, y=40, z=1)],
             [A.Movement('tap', 30, True, {'hand': [A.key(0), A.key(15, y=-12), A.key(29)],
                                           'ring': [A.key(0, sx=0.6, sy=0.6), A.key(15, sx=1.1, sy=1.1, alpha=120),
                                                    A.key(29, sx=0.6, sy=0.6)]})])


# The font files the layouts and the screen code name, both cut from one Debian font with CJK
# coverage (tools/deps/packages.txt installs it). Characters a text needs beyond the cut are
# drawn from the installed fonts.
FONT_SOURCE = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc'
FONT_PACKAGE = 'fonts-wqy-microhei'
FONT_FILES = ('fonts/stxihei.ttf', 'gameui/huakangyuanti.ttf')
FONT_NOTICE = 'fonts/wqy-microhei-LICENSE.txt'
APACHE_LICENSE = '/usr/share/common-licenses/Apache-2.0'


def font_characters():
    """Latin text and its punctuation, the fullwidth and CJK punctuation, and every character of
    the GB2312 set (the simplified Chinese of everyday text, with Greek, Cyrillic and kana)."""
    chars = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | set(range(0x2000, 0x2070))
    chars |= set(range(0x3000, 0x3040)) | set(range(0xFF00, 0xFFF0)) | {0xFFFD}
    for lead in range(0xA1, 0xF8):
        for trail in range(0xA1, 0xFF):
            try:
                chars.add(ord(bytes((lead, trail)).decode('gb2312')))
            except UnicodeDecodeError:
                pass
    return chars


def fonts():
    for path in (FONT_SOURCE, APACHE_LICENSE):
        if not os.path.isfile(path):
            raise SystemExit(f'{path} is missing: run tools/deps/install-deps.sh (it installs {FONT_PACKAGE})')
    with open(FONT_SOURCE, 'rb') as f:
        face = ttf.subset(ttf.read_face(f.read(), 0), font_characters())
    for path in FONT_FILES:
        KIT.add(path, face)
    with open(APACHE_LICENSE, encoding='utf-8') as f:
        licence = f.read()
    KIT.add(FONT_NOTICE, f"""{' and '.join(FONT_FILES)} are WenQuanYi Micro Hei (version 0.2.0-beta, the Debian
package {FONT_PACKAGE}) cut down by tools/kit/make_kit.py to the characters the sample game
needs: the outlines, metrics and hinting of those characters are unchanged; the glyph layout
tables, vertical metrics, glyph names and the other characters were removed.

Copyright 2008-2009 The WenQuanYi Project Board of Trustees
Copyright 2008-2009 Qianqian Fang
Copyright 2008-2009 mozbug
Based on the Droid font family (Droid Sans Fallback, Droid Sans and Droid Sans Mono):
Copyright 2006-2008 Google Corporation; 2006-2008 Steve Matteson, Ascender Corp.
Some CJK punctuation from Ume-Font: Copyright 2003-2004 Electronic Font Open Laboratory
(/efont/); 1990-2003 Wada Laboratory, the University of Tokyo.

WenQuanYi Micro Hei is licensed under the Apache License, Version 2.0, or the GNU General
Public License version 3 or later with the font embedding exception. These files are
distributed under the Apache License, Version 2.0, whose text follows.

{licence}""")


def build():
    fonts()
    code_pictures()
    tip_layer()
    buy_tip_layer()
    reward_tip_layer()
    wait_request_layer()
    guide_dialog()
    loading_armature()
    finger_armature()
