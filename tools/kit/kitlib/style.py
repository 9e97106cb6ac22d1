"""The look shared by every screen: full screens on an area backdrop with a title banner, and
pop-ups as a titled panel over a dimmed screen."""
from . import art
from . import layout as L
from . import palette as P

AREA_TINTS = {'common': (60, 80, 120), 'login': (90, 60, 140), 'home': (70, 110, 90), 'social': (140, 80, 110),
              'battle': (140, 70, 50), 'maps': (70, 120, 70), 'heroes': (60, 90, 150), 'summons': (120, 60, 150),
              'training': (150, 110, 50), 'campaign': (90, 110, 60), 'arena': (150, 60, 60)}


def title(text, rect, size=None):
    left, top, w, h = rect
    if size is None:
        size = 24 if len(text) <= 14 else 20 if len(text) <= 18 else 17
    plate = L.image('deco_title', rect, art.title_plate())
    return plate.add(L.label('deco_title_text', (0, 0, w, h), text, size, P.T_INK))


def fullscreen(file, caption, area, root_name=None, **kw):
    """A 1024 x 614 screen: backdrop, title banner top left. The strip from x 250 to 810 at the
    top is the money bar's (the game adds it at (250, 557)); children are placed in screen
    coordinates."""
    doc = L.Doc(file, image=art.backdrop(area, AREA_TINTS[area]), **kw)
    if root_name:
        doc.root.name = root_name
    if caption:
        doc.add(title(caption, (12, 8, 228, 46)))
    return doc


def popup(file, caption, w, h, modal=True, top=None, dim=True, **kw):
    """A panel of w x h centred on a dimmed screen; returns (doc, panel). Children of the panel
    are placed in the panel's own box."""
    doc = L.Doc(file, colour=(8, 10, 18) if dim else None, opacity=160 if dim else 255, touch=modal, **kw)
    left = (1024 - w) // 2
    top = (614 - h) // 2 if top is None else top
    panel = L.image('deco_panel', (left, top, w, h), art.panel())
    doc.add(panel)
    if caption:
        panel.add(title(caption, ((w - 280) // 2, -18, 280, 44), 24))
    return doc, panel


def item_slot(name, rect, grade='d', picture=None, **kw):
    """A framed slot: a grade plate with an optional picture inside."""
    slot = L.image(name, rect, art.grade_frame(grade, 2), **kw)
    if picture is not None:
        slot.add(L.image('deco_' + name + '_pic', (6, 6, rect[2] - 12, rect[3] - 12), picture))
    return slot


def row_back(name, rect, **kw):
    return L.image(name, rect, art.row(), **kw)


def inset(name, rect, **kw):
    return L.image(name, rect, art.inset(), **kw)
