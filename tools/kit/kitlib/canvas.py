"""An RGBA drawing surface for the sample images: rectangles, rounded panels, gradients, discs,
rings and pixel-font text. Coordinates are image pixels, y down. Colours are (r, g, b, a)."""
from . import font
from .jpeg import encode_jpeg
from .png import encode_png


def rgba(c):
    return tuple(c) if len(c) == 4 else (c[0], c[1], c[2], 255)


def mix(a, b, t):
    a, b = rgba(a), rgba(b)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def shade(c, f):
    """Darker (f < 1) or lighter (f > 1) version of a colour."""
    c = rgba(c)
    if f <= 1:
        return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3])
    t = f - 1
    return (int(c[0] + (255 - c[0]) * t), int(c[1] + (255 - c[1]) * t), int(c[2] + (255 - c[2]) * t), c[3])


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.w, self.h = int(width), int(height)
        self.px = bytearray(bytes(rgba(fill)) * (self.w * self.h))
        # Every text written on the picture (or on a picture composed into it), in order: what
        # the picture says, for the kit's checks.
        self.words = []

    # -- spans: the one place pixels are written ---------------------------------------------
    def span(self, y, x0, x1, color):
        if y < 0 or y >= self.h:
            return
        x0, x1 = max(0, int(x0)), min(self.w, int(x1))
        if x1 <= x0:
            return
        c = rgba(color)
        start, end = (y * self.w + x0) * 4, (y * self.w + x1) * 4
        if c[3] == 255:
            self.px[start:end] = bytes(c) * (x1 - x0)
            return
        if c[3] == 0:
            return
        a = c[3] / 255.0
        for i in range(start, end, 4):
            da = self.px[i + 3] / 255.0
            oa = a + da * (1 - a)
            for k in range(3):
                self.px[i + k] = int(round((c[k] * a + self.px[i + k] * da * (1 - a)) / oa))
            self.px[i + 3] = int(round(oa * 255))

    def put(self, x, y, color):
        self.span(y, x, x + 1, color)

    # -- shapes ----------------------------------------------------------------------------------
    def rect(self, x, y, w, h, color):
        for row in range(int(y), int(y + h)):
            self.span(row, x, x + w, color)
        return self

    def _inset(self, row, h, r):
        """Horizontal inset of a rounded rectangle's row (0-based within its height)."""
        if r <= 0:
            return 0
        d = min(row, h - 1 - row)
        if d >= r:
            return 0
        dy = r - d - 0.5
        return int(round(r - (r * r - dy * dy) ** 0.5)) if dy < r else r

    def round_rect(self, x, y, w, h, r, color):
        r = min(r, w // 2, h // 2)
        for row in range(int(h)):
            inset = self._inset(row, h, r)
            self.span(int(y) + row, x + inset, x + w - inset, color)
        return self

    def cut(self, x, y, w, h, r=0):
        """Makes a rounded rectangle fully transparent."""
        r = min(r, w // 2, h // 2)
        for row in range(int(h)):
            yy = int(y) + row
            inset = self._inset(row, h, r)
            x0, x1 = max(0, int(x + inset)), min(self.w, int(x + w - inset))
            if 0 <= yy < self.h and x1 > x0:
                self.px[(yy * self.w + x0) * 4:(yy * self.w + x1) * 4] = bytes(4 * (x1 - x0))
        return self

    def gradient(self, x, y, w, h, top, bottom, r=0):
        r = min(r, w // 2, h // 2)
        for row in range(int(h)):
            inset = self._inset(row, h, r)
            t = row / max(1, h - 1)
            self.span(int(y) + row, x + inset, x + w - inset, mix(top, bottom, t))
        return self

    def panel(self, x, y, w, h, r, fill, border, thickness=2, top=None):
        """A rounded panel: border ring, then a body (a gradient from `top` when given)."""
        self.round_rect(x, y, w, h, r, border)
        t = thickness
        if top is None:
            self.round_rect(x + t, y + t, w - 2 * t, h - 2 * t, max(0, r - t), fill)
        else:
            self.gradient(x + t, y + t, w - 2 * t, h - 2 * t, top, fill, max(0, r - t))
        return self

    def disc(self, cx, cy, radius, color):
        for row in range(int(cy - radius), int(cy + radius) + 1):
            dy = row + 0.5 - cy
            if abs(dy) > radius:
                continue
            dx = (radius * radius - dy * dy) ** 0.5
            self.span(row, int(round(cx - dx)), int(round(cx + dx)), color)
        return self

    def ring(self, cx, cy, radius, thickness, color):
        inner = radius - thickness
        for row in range(int(cy - radius), int(cy + radius) + 1):
            dy = row + 0.5 - cy
            if abs(dy) > radius:
                continue
            outer = (radius * radius - dy * dy) ** 0.5
            if abs(dy) >= inner:
                self.span(row, int(round(cx - outer)), int(round(cx + outer)), color)
            else:
                hole = (inner * inner - dy * dy) ** 0.5
                self.span(row, int(round(cx - outer)), int(round(cx - hole)), color)
                self.span(row, int(round(cx + hole)), int(round(cx + outer)), color)
        return self

    def frame(self, x, y, w, h, thickness, color):
        self.rect(x, y, w, thickness, color)
        self.rect(x, y + h - thickness, w, thickness, color)
        self.rect(x, y, thickness, h, color)
        self.rect(x + w - thickness, y, thickness, h, color)
        return self

    def polygon(self, points, color):
        ys = [p[1] for p in points]
        for row in range(int(min(ys)), int(max(ys)) + 1):
            yc = row + 0.5
            xs = []
            for i in range(len(points)):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                self.span(row, int(round(a)), int(round(b)), color)
        return self

    # -- text ------------------------------------------------------------------------------------
    def text(self, x, y, text, color, scale=1, outline=None, tall=None):
        """Pixel text with its top-left corner at (x, y); an outline colour draws a 1-pixel edge.
        `tall` draws the letters that many times as high as `scale` makes them wide."""
        self.words.append(text)
        tall = scale if tall is None else tall
        if outline is not None:
            for ox, oy in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, 1), (-1, 1), (1, -1)):
                self._glyphs(x + ox, y + oy, text, outline, scale, tall)
        self._glyphs(x, y, text, color, scale, tall)
        return self

    def _glyphs(self, x, y, text, color, scale, tall):
        for n, ch in enumerate(text):
            rows = font.glyph(ch)
            gx = x + n * font.ADVANCE * scale
            for r, line in enumerate(rows):
                run = None
                for c in range(font.WIDTH + 1):
                    on = c < font.WIDTH and line[c] == '#'
                    if on and run is None:
                        run = c
                    elif not on and run is not None:
                        for k in range(tall):
                            self.span(y + r * tall + k, gx + run * scale, gx + c * scale, color)
                        run = None

    def fit_scale(self, text, width, height, largest=4):
        for scale in range(largest, 0, -1):
            if font.text_width(text, scale) <= width and font.HEIGHT * scale <= height:
                return scale
        return 1

    def label(self, cx, cy, text, color, largest=4, width=None, height=None, outline=None, condense=False):
        """Text centred on (cx, cy) at the largest scale that fits the given box. With `condense`
        every line keeps the height of that scale and only a line too long for the width is
        drawn narrower, so a long word stays as tall as the short words beside it."""
        width = self.w - 4 if width is None else width
        height = self.h - 4 if height is None else height
        lines = text.split('\n')
        if condense:
            scale = self.fit_scale('', width, height / len(lines), largest)
            widths = [self.fit_scale(line, width, height / len(lines), scale) for line in lines]
        else:
            scale = min(self.fit_scale(line, width, height / len(lines), largest) for line in lines)
            widths = [scale] * len(lines)
        line_h = (font.HEIGHT + 2) * scale
        top = cy - (line_h * len(lines) - 2 * scale) / 2
        for i, line in enumerate(lines):
            tw = font.text_width(line, widths[i])
            self.text(int(round(cx - tw / 2)), int(round(top + i * line_h)), line, color, widths[i], outline, scale)
        return self

    # -- composition and output ------------------------------------------------------------------
    def blit(self, other, x, y):
        self.words += other.words
        for row in range(other.h):
            ty = y + row
            if ty < 0 or ty >= self.h:
                continue
            for col in range(other.w):
                i = (row * other.w + col) * 4
                a = other.px[i + 3]
                if a:
                    self.put(x + col, ty, tuple(other.px[i:i + 4]))
        return self

    def paste(self, other, x, y):
        """Copies pixels as they are (alpha included) without blending."""
        self.words += other.words
        for row in range(other.h):
            ty = y + row
            if 0 <= ty < self.h:
                src = other.px[row * other.w * 4:(row + 1) * other.w * 4]
                x0 = max(0, x)
                x1 = min(self.w, x + other.w)
                if x1 > x0:
                    self.px[(ty * self.w + x0) * 4:(ty * self.w + x1) * 4] = src[(x0 - x) * 4:(x1 - x) * 4]
        return self

    def png(self):
        return encode_png(self.w, self.h, self.px)

    def jpeg(self):
        return encode_jpeg(self.w, self.h, self.px)
