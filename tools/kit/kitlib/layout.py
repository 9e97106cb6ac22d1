"""Layout files (the layout editor's JSON, format 1.2.0.1) from compact widget descriptions.

Rectangles are (left, top, width, height) in the parent's box, top-down as on a drawing; the
writer turns them into the engine's bottom-up positions. Containers (Layout, ScrollView,
ListView) are placed by their lower-left corner, other widgets by their centre (or the edge
named by `align` for labels). Image paths are below the resource root; the file stores them
relative to the layout's folder, gameui/."""
from . import art
from . import palette as P
from .out import KIT

CONTAINERS = {'Layout', 'ScrollView', 'ListView', 'PageView'}
ROOT = 'gameui/'


def rel(img_or_path):
    path = img_or_path.path if hasattr(img_or_path, 'path') else img_or_path
    if not path.startswith(ROOT):
        raise ValueError(f'{path}: layout images live below {ROOT}')
    return path[len(ROOT):]


def _res(img):
    return {'resourceType': 0, 'path': rel(img)}


class W:
    """One widget: class, name, rectangle, options, children."""

    def __init__(self, cls, name, rect, touch=False, tag=None, visible=True, align='center', z=None, **options):
        self.cls, self.name, self.rect = cls, name, tuple(rect)
        self.touch, self.tag, self.visible, self.align, self.z = touch, tag, visible, align, z
        self.options = options
        self.children = []
        self.actiontag = None

    def add(self, *kids):
        for k in kids:
            if k is None:
                continue
            if isinstance(k, (list, tuple)):
                self.add(*k)
            else:
                self.children.append(k)
        return self

    def walk(self, parent=None):
        yield self, parent
        for k in self.children:
            yield from k.walk(self)

    def anchor(self):
        if self.cls in CONTAINERS:
            return 0.0, 0.0
        return {'left': 0.0, 'center': 0.5, 'right': 1.0}[self.align], 0.5

    def to_json(self, parent_w, parent_h, parent_anchor=(0.0, 0.0)):
        """Positions are relative to the parent's anchor point: its lower-left corner for a
        container, its centre for other widgets."""
        left, top, w, h = self.rect
        o = {'name': self.name}
        ax, ay = self.anchor()
        o['x'] = left + w * ax - parent_w * parent_anchor[0]
        o['y'] = parent_h - top - h * (1 - ay) - parent_h * parent_anchor[1]
        if self.cls not in CONTAINERS and ax != 0.5:
            o['anchorPointX'] = ax
        o['x'], o['y'] = _num(o['x']), _num(o['y'])
        o['width'], o['height'] = w, h
        if self.tag is not None:
            o['tag'] = self.tag
        if self.actiontag is not None:
            o['actiontag'] = self.actiontag
        if self.touch:
            o['touchAble'] = True
        if not self.visible:
            o['visible'] = False
        if self.z is not None:
            o['ZOrder'] = self.z
        o.update(self.options)
        inner_w, inner_h = (self.options.get('innerWidth', w), self.options.get('innerHeight', h)) \
            if self.cls == 'ScrollView' else (w, h)
        return {'classname': self.cls, 'options': o,
                'children': [k.to_json(inner_w, inner_h, self.anchor()) for k in self.children]}


def _num(v):
    return int(v) if float(v).is_integer() else round(v, 2)


def _colour(o, rgb, prefix='color'):
    o[prefix + 'R'], o[prefix + 'G'], o[prefix + 'B'] = rgb[0], rgb[1], rgb[2]


def _caps(o, img):
    x, y, w, h = img.caps
    o.update(capInsetsX=x, capInsetsY=y, capInsetsWidth=w, capInsetsHeight=h)


# -- widget kinds --------------------------------------------------------------------------------
def layout(name, rect, colour=None, opacity=255, image=None, clip=False, touch=False, **kw):
    o = {'clipAble': clip, 'layoutType': 0}
    if colour is not None:
        o['colorType'] = 1
        _colour(o, colour, 'bgColor')
        o['bgColorOpacity'] = opacity
    if image is not None:
        o['backGroundImageData'] = _res(image)
        if image.caps:
            o['backGroundScale9Enable'] = True
            _caps(o, image)
    return W('Layout', name, rect, touch=touch, **kw, **o)


def image(name, rect, img, touch=False, stretch=None, **kw):
    """An image view; nine-slice when the picture has insets and the box is not its size."""
    o = {'fileNameData': _res(img)}
    w, h = rect[2], rect[3]
    if (w, h) == (img.w, img.h) and stretch is not True:
        o['ignoreSize'] = True
    elif img.caps and stretch is not True:
        o.update(ignoreSize=False, scale9Enable=True, scale9Width=w, scale9Height=h)
        _caps(o, img)
    else:
        o['ignoreSize'] = False
    return W('ImageView', name, rect, touch=touch, **kw, **o)


def button(name, rect, text='', colour='amber', touch=True, size=22, text_colour=P.T_TEXT, faces=None, **kw):
    if faces is None:
        faces = (art.button(colour), art.button(colour, 'pressed'), art.button(colour, 'disabled'))
    normal, pressed, disabled = faces
    o = {'normalData': _res(normal), 'pressedData': _res(pressed), 'disabledData': _res(disabled)}
    if normal.caps and (rect[2], rect[3]) != (normal.w, normal.h):
        o.update(ignoreSize=False, scale9Enable=True, scale9Width=rect[2], scale9Height=rect[3])
        _caps(o, normal)
    else:
        o['ignoreSize'] = True
    if text:
        o.update(text=text, fontSize=size)
        _colour(o, text_colour, 'textColor')
    return W('Button', name, rect, touch=touch, **kw, **o)


def close(name, left, top, **kw):
    faces = (art.close_button(), art.close_button('pressed'), art.close_button())
    return button(name, (left, top, 48, 48), faces=faces, **kw)


def label(name, rect, text, size=20, colour=P.T_TEXT, align='center', wrap=False, **kw):
    o = {'text': text, 'fontSize': size}
    _colour(o, colour)
    if wrap:
        o.update(ignoreSize=False, areaWidth=rect[2], areaHeight=rect[3],
                 hAlignment={'left': 0, 'center': 1, 'right': 2}[align], vAlignment=1)
    return W('Label', name, rect, align=align, **kw, **o)


def bar(name, rect, colour='green', percent=100, **kw):
    fill = art.bar_fill(colour)
    o = {'textureData': _res(fill), 'scale9Enable': True, 'ignoreSize': False, 'percent': percent, 'direction': 0}
    _caps(o, fill)
    return W('LoadingBar', name, rect, **kw, **o)


def framed_bar(name, rect, colour='green', percent=100, back_name=None, **kw):
    """A loading bar inside its trough; the trough is named `back_name` (or after the bar)."""
    left, top, w, h = rect
    back = image(back_name or 'deco_' + name + '_back', rect, art.bar_back(), **kw)
    return back.add(bar(name, (3, 3, w - 6, h - 6), colour, percent))


def slider(name, rect, percent=0, touch=False, **kw):
    back, fill = art.bar_back(), art.bar_fill('gold')
    knob = art.badge('gameui/ui/knob.png', 28, 28, P.GOLD, '', shape='disc')
    o = {'barFileName': '', 'barFileNameData': _res(back), 'scale9Enable': True, 'length': rect[2],
         'ballNormalData': _res(knob), 'ballPressedData': _res(knob), 'ballDisabledData': _res(knob),
         'progressBarData': _res(fill), 'percent': percent, 'ignoreSize': False}
    _caps(o, back)
    return W('Slider', name, rect, touch=touch, **kw, **o)


def text_field(name, rect, placeholder='', text='', size=22, max_length=0, password=False, touch=True,
               back=True, **kw):
    """A text field over a light box (the box is a sibling drawn first)."""
    o = {'placeHolder': placeholder, 'text': text, 'fontSize': size, 'touchSizeWidth': rect[2],
         'touchSizeHeight': rect[3], 'areaWidth': rect[2] - 16, 'areaHeight': rect[3], 'hAlignment': 0,
         'vAlignment': 1, 'ignoreSize': False}
    _colour(o, P.T_INK)
    if max_length:
        o.update(maxLengthEnable=True, maxLength=max_length)
    if password:
        o.update(passwordEnable=True, passwordStyleText='*')
    field = W('TextField', name, (rect[0] + 8, rect[1], rect[2] - 16, rect[3]), touch=touch, **kw, **o)
    if not back:
        return field
    return [image('deco_' + name + '_box', rect, art.field()), field]


def check_box(name, rect, touch=True, selected=False, **kw):
    o = {'backGroundBoxData': _res(art.check_box('back')), 'backGroundBoxSelectedData': _res(art.check_box('back_on')),
         'frontCrossData': _res(art.check_box('cross')),
         'backGroundBoxDisabledData': _res(art.check_box('back_off')),
         'frontCrossDisabledData': _res(art.check_box('cross_off'))}
    if selected:
        o['selectedState'] = True
    return W('CheckBox', name, rect, touch=touch, **kw, **o)


def scroll_view(name, rect, inner=None, direction='v', bounce=False, touch=True, **kw):
    inner = inner or (rect[2], rect[3])
    o = {'innerWidth': inner[0], 'innerHeight': inner[1], 'direction': 1 if direction == 'v' else 2,
         'bounceEnable': bounce, 'clipAble': True, 'layoutType': 0}
    return W('ScrollView', name, rect, touch=touch, **kw, **o)


def list_view(name, rect, direction='v', bounce=False, margin=6, touch=True, gravity=None, **kw):
    o = {'innerWidth': rect[2], 'innerHeight': rect[3], 'direction': 1 if direction == 'v' else 2,
         'bounceEnable': bounce, 'clipAble': True, 'itemMargin': margin, 'layoutType': 0}
    if gravity is not None:
        o['gravity'] = gravity
    return W('ListView', name, rect, touch=touch, **kw, **o)


def label_atlas(name, rect, text, charmap, item_w, item_h, start='0', **kw):
    o = {'stringValue': text, 'charMapFile': '', 'itemWidth': item_w, 'itemHeight': item_h, 'startCharMap': start,
         'charMapFileData': _res(charmap)}
    return W('LabelAtlas', name, rect, **kw, **o)


def label_bmfont(name, rect, fnt_path, text, **kw):
    o = {'fileNameData': {'resourceType': 0, 'path': rel(fnt_path)}, 'text': text}
    return W('LabelBMFont', name, rect, **kw, **o)


# -- documents -----------------------------------------------------------------------------------
class Doc:
    """One layout file: a root Layout of the given size, its sheets and its action timelines."""

    def __init__(self, file, w=1024, h=614, root=None, **root_options):
        self.file = file
        self.w, self.h = w, h
        self.root = root if root is not None else layout('Panel', (0, 0, w, h), **root_options)
        self.actions = []
        self.textures = []

    def add(self, *kids):
        self.root.add(*kids)
        return self

    def find(self, name):
        for w, _ in self.root.walk():
            if w.name == name:
                return w
        raise KeyError(f'{self.file}: no widget {name}')

    def action(self, name, unit, tracks, loop=False):
        """tracks: [(widget name, [frame dicts with 'frameid' and properties])]."""
        nodes = []
        for widget_name, frames in tracks:
            w = self.find(widget_name)
            if w.actiontag is None:
                w.actiontag = 1000 + sum(1 for x, _ in self.root.walk() if x.actiontag is not None)
            nodes.append({'ActionTag': w.actiontag, 'actionframelist': frames})
        self.actions.append({'name': name, 'loop': loop, 'unittime': unit, 'actionnodelist': nodes})
        return self

    def build(self):
        names = [w.name for w, _ in self.root.walk() if not w.name.startswith('deco_')]
        doc = {'version': '1.2.0.1', 'designWidth': self.w, 'designHeight': self.h, 'textures': self.textures,
               'widgetTree': self.root.to_json(self.w, self.h), 'animation': {'actionlist': self.actions}}
        doc['widgetTree']['options']['x'] = doc['widgetTree']['options']['y'] = 0
        self.names = names
        return doc


def write(doc):
    return KIT.json(ROOT + doc.file, doc.build())
