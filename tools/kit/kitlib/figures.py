"""Hero and monster pictures: portraits (coloured badges with the name written on them) and the
battle figures (armatures "char/<MODEL>" with stand, attack, attack2 and hit)."""
from . import armature as A
from . import palette as P
from .canvas import Canvas, mix, shade

JOB_COLOURS = {1: (200, 70, 60, 255), 2: (70, 120, 210, 255), 3: (80, 160, 80, 255), 4: (200, 150, 50, 255),
               5: (120, 70, 150, 255), 6: (60, 160, 190, 255), 7: (180, 90, 40, 255)}
JOB_SIGNS = {1: 'SW', 2: 'LA', 3: 'AR', 4: 'CA', 5: 'AS', 6: 'MA', 7: 'BE'}


def portrait(name, job, grade, size=80):
    """A head badge: job colour, the name across it, the grade colour as its rim."""
    c = Canvas(size, size)
    colour = JOB_COLOURS.get(job, P.DIM)
    rim = P.GRADE[P.GRADES[grade]] if 0 <= grade < 5 else P.DIM
    c.round_rect(0, 0, size, size, size // 6, shade(rim, 0.5))
    c.round_rect(2, 2, size - 4, size - 4, size // 6 - 2, rim)
    c.gradient(5, 5, size - 10, size - 10, shade(colour, 1.35), shade(colour, 0.8), size // 8)
    c.disc(size / 2, size * 0.36, size * 0.2, (250, 222, 190, 255))
    c.disc(size * 0.42, size * 0.34, max(1, size * 0.03), P.INK)
    c.disc(size * 0.58, size * 0.34, max(1, size * 0.03), P.INK)
    c.label(size / 2, size * 0.76, name.upper(), P.TEXT, largest=2, width=size - 10, height=size * 0.3,
            outline=shade(colour, 0.35), condense=True)
    return c


def figure_parts(name, job, grade, facing_left=False):
    colour = JOB_COLOURS.get(job, P.DIM)
    rim = P.GRADE[P.GRADES[grade]] if 0 <= grade < 5 else P.DIM
    body = Canvas(110, 150)
    body.disc(55, 146, 40, (0, 0, 0, 0))
    body.round_rect(18, 50, 74, 96, 18, shade(colour, 0.45))
    body.gradient(21, 53, 68, 90, shade(colour, 1.3), colour, 16)
    body.disc(55, 30, 26, shade(rim, 0.6))
    body.disc(55, 30, 23, (250, 222, 190, 255))
    eye = 42 if facing_left else 62
    body.disc(eye, 28, 4, P.INK)
    body.rect(18, 84, 74, 24, shade(colour, 0.6))
    # The name is a picture of its own (bone "name" on the body), so a figure turned round can
    # turn its name back and keep it readable.
    label = Canvas(74, 24)
    label.label(37, 12, name.upper(), P.TEXT, largest=2, width=72, height=20, outline=P.INK, condense=True)
    weapon = Canvas(80, 24)
    blade = mix(P.TEXT, rim, 0.3)
    if facing_left:
        weapon.polygon([(0, 12), (14, 4), (62, 6), (62, 18), (14, 20)], blade)
        weapon.rect(62, 4, 18, 16, (110, 80, 50, 255))
    else:
        weapon.polygon([(80, 12), (66, 4), (18, 6), (18, 18), (66, 20)], blade)
        weapon.rect(0, 4, 18, 16, (110, 80, 50, 255))
    return body, weapon, label


def figure(path, model, name, job, grade, facing_left=False):
    """A battle figure facing +x (or -x): stand loops; attack, attack2 and hit play once."""
    body, weapon, label = figure_parts(name, job, grade, facing_left)
    d = -1 if facing_left else 1
    # The name's band sits 21 points below the body picture's centre.
    bones = [A.Bone('body', body, y=75), A.Bone('weapon', weapon, x=d * 58, y=70, z=1),
             A.Bone('name', label, y=-21, z=2, parent='body')]
    stand = A.Movement('stand', 40, True, {'body': [A.key(0), A.key(20, y=3), A.key(39)],
                                           'weapon': [A.key(0), A.key(20, y=3, rot=-d * 6), A.key(39)]})
    attack = A.Movement('attack', 30, False, {
        'body': [A.key(0), A.key(10, x=d * 30), A.key(29)],
        'weapon': [A.key(0, rot=-d * 40), A.key(10, x=d * 40, rot=d * 50), A.key(29)]})
    attack2 = A.Movement('attack2', 36, False, {
        'body': [A.key(0), A.key(8, y=30), A.key(16, x=d * 40, y=0), A.key(35)],
        'weapon': [A.key(0), A.key(8, y=40, rot=-d * 90), A.key(16, x=d * 50, rot=d * 180), A.key(35, rot=d * 359)]})
    hit = A.Movement('hit', 18, False, {'body': [A.key(0), A.key(5, x=-d * 16, alpha=150), A.key(17)],
                                        'weapon': [A.key(0), A.key(5, x=-d * 16, alpha=150), A.key(17)]})
    return A.export(path, model, bones, [stand, attack, attack2, hit])
