"""Sprite sheets (packed PNG + frame plist), animation plists, particle plists and bitmap fonts."""
from xml.sax.saxutils import escape

from . import font
from .canvas import Canvas
from .out import KIT


def pack(frames, max_width=1024, gap=2):
    """frames: [(name, canvas)] -> (sheet canvas, {name: (x, y, w, h)}); rows of frames, in order."""
    rects, x, y, row_h, width = {}, 0, 0, 0, 0
    for name, c in frames:
        if x and x + c.w > max_width:
            x, y, row_h = 0, y + row_h + gap, 0
        rects[name] = (x, y, c.w, c.h)
        x += c.w + gap
        row_h = max(row_h, c.h)
        width = max(width, x - gap)
    sheet = Canvas(max(1, width), max(1, y + row_h))
    for name, c in frames:
        sheet.paste(c, rects[name][0], rects[name][1])
    return sheet, rects


def _value(v, indent):
    pad = ' ' * indent
    if isinstance(v, bool):
        return pad + ('<true/>' if v else '<false/>')
    if isinstance(v, int):
        return pad + f'<integer>{v}</integer>'
    if isinstance(v, float):
        return pad + f'<real>{v:g}</real>'
    if isinstance(v, str):
        return pad + f'<string>{escape(v)}</string>'
    if isinstance(v, list):
        return '\n'.join([pad + '<array>'] + [_value(x, indent + 1) for x in v] + [pad + '</array>'])
    lines = [pad + '<dict>']
    for k, x in v.items():
        lines.append(pad + f' <key>{escape(k)}</key>')
        lines.append(_value(x, indent + 1))
    lines.append(pad + '</dict>')
    return '\n'.join(lines)


def plist(d):
    """An XML property list of a dict (keys in the given order)."""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + _value(d, 0) + '\n</plist>\n')


def frame_plist(rects, texture, size):
    frames = {}
    for name, (x, y, w, h) in rects.items():
        frames[name] = {'frame': f'{{{{{x},{y}}},{{{w},{h}}}}}', 'offset': '{0,0}', 'rotated': False,
                        'sourceColorRect': f'{{{{0,0}},{{{w},{h}}}}}', 'sourceSize': f'{{{w},{h}}}'}
    return plist({'frames': frames, 'metadata': {'format': 2, 'realTextureFileName': texture,
                                                 'size': f'{{{size[0]},{size[1]}}}', 'textureFileName': texture}})


def sheet(plist_path, frames, max_width=1024):
    """Writes <stem>.plist and <stem>.png from [(frame name, canvas)]; returns the frame rects."""
    stem = plist_path[:-len('.plist')]
    canvas, rects = pack(frames, max_width)
    KIT.image(stem + '.png', canvas)
    KIT.add(plist_path, frame_plist(rects, stem.rsplit('/', 1)[-1] + '.png', (canvas.w, canvas.h)))
    return rects


def animation_plist(path, name, sheet_file, frame_names, delay=0.1):
    anim = {'delayPerUnit': delay, 'frames': [{'spriteframe': f, 'delayUnits': 1} for f in frame_names],
            'loops': 1, 'restoreOriginalFrame': False}
    KIT.add(path, plist({'animations': {name: anim}, 'properties': {'format': 2, 'spritesheets': [sheet_file]}}))


def particles(path, texture, colour, end_colour=None, count=60, life=1.0, speed=120, angle=90, spread=360,
              size=24, gravity=(0, 0), duration=-1.0, radius=None):
    """A particle plist (gravity or radius mode) whose texture sits beside it."""
    end_colour = end_colour or (colour[0], colour[1], colour[2], 0)
    d = {'angle': float(angle), 'angleVariance': float(spread), 'blendFuncDestination': 1, 'blendFuncSource': 770,
         'duration': float(duration), 'emitterType': 0 if radius is None else 1,
         'finishColorAlpha': end_colour[3] / 255, 'finishColorBlue': end_colour[2] / 255,
         'finishColorGreen': end_colour[1] / 255, 'finishColorRed': end_colour[0] / 255,
         'finishColorVarianceAlpha': 0.0, 'finishColorVarianceBlue': 0.0, 'finishColorVarianceGreen': 0.0,
         'finishColorVarianceRed': 0.0, 'finishParticleSize': float(size // 3), 'finishParticleSizeVariance': 0.0,
         'gravityx': float(gravity[0]), 'gravityy': float(gravity[1]), 'maxParticles': count,
         'maxRadius': float(radius or 0), 'maxRadiusVariance': 0.0, 'minRadius': 0.0,
         'particleLifespan': float(life), 'particleLifespanVariance': round(life / 4, 3),
         'radialAccelVariance': 0.0, 'radialAcceleration': 0.0, 'rotatePerSecond': 180.0 if radius else 0.0,
         'rotatePerSecondVariance': 0.0, 'rotationEnd': 0.0, 'rotationEndVariance': 0.0, 'rotationStart': 0.0,
         'rotationStartVariance': 0.0, 'sourcePositionVariancex': 8.0, 'sourcePositionVariancey': 8.0,
         'sourcePositionx': 0.0, 'sourcePositiony': 0.0, 'speed': float(speed), 'speedVariance': float(speed // 4),
         'startColorAlpha': colour[3] / 255, 'startColorBlue': colour[2] / 255, 'startColorGreen': colour[1] / 255,
         'startColorRed': colour[0] / 255, 'startColorVarianceAlpha': 0.0, 'startColorVarianceBlue': 0.1,
         'startColorVarianceGreen': 0.1, 'startColorVarianceRed': 0.1, 'startParticleSize': float(size),
         'startParticleSizeVariance': float(size // 4), 'tangentialAccelVariance': 0.0,
         'tangentialAcceleration': 0.0, 'textureFileName': texture}
    KIT.add(path, plist({k: (round(v, 4) if isinstance(v, float) else v) for k, v in d.items()}))


def spark(size=32):
    """A soft round particle."""
    c = Canvas(size, size)
    r = size / 2
    for y in range(size):
        for x in range(size):
            d = ((x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2) ** 0.5 / r
            if d < 1:
                a = int(255 * (1 - d) ** 1.5)
                c.px[(y * size + x) * 4:(y * size + x) * 4 + 4] = bytes((255, 255, 255, a))
    return c


def bitmap_font(fnt_path, chars, colour, outline, scale=4, face='digits'):
    """A .fnt bitmap font (text format) with its page image beside it, drawn in the pixel font."""
    stem = fnt_path[:-len('.fnt')]
    page = stem.rsplit('/', 1)[-1] + '.png'
    cw, ch = font.WIDTH * scale + 4, font.HEIGHT * scale + 4
    frames = []
    for c in chars:
        g = Canvas(cw, ch)
        g.text(2, 2, c, colour, scale, outline)
        frames.append((c, g))
    canvas, rects = pack(frames, 16 * cw)
    KIT.image(stem + '.png', canvas)
    lines = [f'info face="{face}" size={ch} bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 '
             f'padding=0,0,0,0 spacing=1,1',
             f'common lineHeight={ch} base={ch - 2} scaleW={canvas.w} scaleH={canvas.h} pages=1 packed=0',
             f'page id=0 file="{page}"', f'chars count={len(chars)}']
    for c in chars:
        x, y, w, h = rects[c]
        lines.append(f'char id={ord(c)} x={x} y={y} width={w} height={h} xoffset=0 yoffset=0 '
                     f'xadvance={w - 2} page=0 chnl=0')
    KIT.add(fnt_path, '\n'.join(lines) + '\n')
    return cw, ch


def char_map(path, chars, colour, outline, scale=3):
    """A character map for atlas labels: one row of equal cells starting at chars[0]."""
    cw, ch = font.WIDTH * scale + 4, font.HEIGHT * scale + 4
    c = Canvas(cw * len(chars), ch)
    for i, k in enumerate(chars):
        c.text(i * cw + 2, 2, k, colour, scale, outline)
    KIT.image(path, c)
    return cw, ch
