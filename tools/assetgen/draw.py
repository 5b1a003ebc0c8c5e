"""Drawing helpers for the programmer art.

Pictures are drawn on a canvas several times larger than the result and
reduced with a box filter, which gives smooth edges from Pillow's plain
(aliased) primitives. Coordinates are those of the final picture, floats
allowed, origin top-left, y down. Every shape can carry a dark outline so
that figures read well on any background.
"""

import io
import math

from PIL import Image, ImageDraw, ImageFont

SS = 4  # supersampling factor

OUTLINE = (34, 26, 30, 255)

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
FONT_REGULAR = FONT_DIR + "DejaVuSans.ttf"
FONT_BOLD = FONT_DIR + "DejaVuSans-Bold.ttf"

_font_cache = {}


def font(size, bold=True):
    key = (size, bold)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(FONT_BOLD if bold else FONT_REGULAR, size)
    return _font_cache[key]


def rgba(c, alpha=None):
    """Colours as (r, g, b) or (r, g, b, a) tuples or "#rrggbb" text."""
    if isinstance(c, str):
        c = c.lstrip("#")
        c = tuple(int(c[i:i + 2], 16) for i in range(0, len(c), 2))
    if len(c) == 3:
        c = (*c, 255)
    if alpha is not None:
        c = (c[0], c[1], c[2], int(alpha))
    return tuple(int(v) for v in c)


def shade(c, f):
    """Lighter (f > 1) or darker (f < 1) version of a colour."""
    r, g, b, a = rgba(c)
    if f >= 1:
        k = f - 1
        return (int(r + (255 - r) * k), int(g + (255 - g) * k), int(b + (255 - b) * k), a)
    return (int(r * f), int(g * f), int(b * f), a)


def mix(c1, c2, t):
    a, b = rgba(c1), rgba(c2)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


class Canvas:
    """An RGBA picture of w x h drawn at self.ss times the size."""

    def __init__(self, w, h, bg=(0, 0, 0, 0), ss=SS):
        self.w, self.h = int(w), int(h)
        self.ss = ss
        self.img = Image.new("RGBA", (self.w * ss, self.h * ss), rgba(bg))
        self.d = ImageDraw.Draw(self.img)
        self.ow = 1.0  # outline width in final pixels

    # -- coordinates -------------------------------------------------------
    def _p(self, x, y):
        return (x * self.ss, y * self.ss)

    def _box(self, x0, y0, x1, y1):
        return [min(x0, x1) * self.ss, min(y0, y1) * self.ss, max(x0, x1) * self.ss, max(y0, y1) * self.ss]

    # -- primitives ----------------------------------------------------------
    def ellipse(self, cx, cy, rx, ry, fill, outline=OUTLINE, ow=None):
        ow = self.ow if ow is None else ow
        if outline is not None and ow > 0:
            self.d.ellipse(self._box(cx - rx - ow, cy - ry - ow, cx + rx + ow, cy + ry + ow), fill=rgba(outline))
        if fill is not None:
            self.d.ellipse(self._box(cx - rx, cy - ry, cx + rx, cy + ry), fill=rgba(fill))

    def circle(self, cx, cy, r, fill, outline=OUTLINE, ow=None):
        self.ellipse(cx, cy, r, r, fill, outline, ow)

    def rect(self, x0, y0, x1, y1, fill, outline=OUTLINE, ow=None, radius=0):
        ow = self.ow if ow is None else ow
        if outline is not None and ow > 0:
            self.d.rounded_rectangle(self._box(x0 - ow, y0 - ow, x1 + ow, y1 + ow),
                                     radius=(radius + ow) * self.ss, fill=rgba(outline))
        if fill is not None:
            self.d.rounded_rectangle(self._box(x0, y0, x1, y1), radius=radius * self.ss, fill=rgba(fill))

    def poly(self, pts, fill, outline=OUTLINE, ow=None):
        ow = self.ow if ow is None else ow
        sp = [self._p(x, y) for x, y in pts]
        if outline is not None and ow > 0:
            self.d.polygon(sp, fill=rgba(outline))
            self.d.line(sp + [sp[0]], fill=rgba(outline), width=int(round(2 * ow * self.ss)), joint="curve")
        if fill is not None:
            self.d.polygon(sp, fill=rgba(fill))

    def line(self, pts, color, width=1.0):
        sp = [self._p(x, y) for x, y in pts]
        self.d.line(sp, fill=rgba(color), width=max(1, int(round(width * self.ss))), joint="curve")

    def limb(self, pts, width, fill, outline=OUTLINE, ow=None):
        """A thick rounded stroke through the points (arms, legs, handles)."""
        ow = self.ow if ow is None else ow
        layers = []
        if outline is not None and ow > 0:
            layers.append((width + 2 * ow, outline))
        layers.append((width, fill))
        for wdt, col in layers:
            sp = [self._p(x, y) for x, y in pts]
            if len(sp) > 1:
                self.d.line(sp, fill=rgba(col), width=max(1, int(round(wdt * self.ss))), joint="curve")
            r = wdt / 2
            for x, y in (pts[0], pts[-1]):
                self.d.ellipse(self._box(x - r, y - r, x + r, y + r), fill=rgba(col))

    def arc(self, cx, cy, rx, ry, start, end, color, width=1.0):
        self.d.arc(self._box(cx - rx, cy - ry, cx + rx, cy + ry), start, end, fill=rgba(color),
                   width=max(1, int(round(width * self.ss))))

    def text(self, x, y, s, size, color, anchor="mm", bold=True, stroke=0, stroke_color=OUTLINE):
        self.d.text(self._p(x, y), s, font=font(int(round(size * self.ss)), bold), fill=rgba(color), anchor=anchor,
                    stroke_width=int(round(stroke * self.ss)), stroke_fill=rgba(stroke_color))

    def star(self, cx, cy, r_out, r_in, fill, points=5, rot=-90, outline=OUTLINE, ow=None):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rot + i * 180 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.poly(pts, fill, outline, ow)

    def glow(self, cx, cy, r, color, strength=1.0, steps=12):
        """A soft radial glow (concentric translucent discs)."""
        c = rgba(color)
        for i in range(steps, 0, -1):
            t = i / steps
            a = int(c[3] * strength * (1 - t) ** 1.5 * 0.9 / steps * 4)
            a = max(0, min(255, a))
            rr = r * t
            layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
            ImageDraw.Draw(layer).ellipse(self._box(cx - rr, cy - rr, cx + rr, cy + rr),
                                          fill=(c[0], c[1], c[2], a))
            self.img.alpha_composite(layer)

    def paste(self, other, x, y):
        """Composite another canvas (same supersampling) at (x, y)."""
        self.img.alpha_composite(other.img, (int(round(x * self.ss)), int(round(y * self.ss))))

    # -- transforms ----------------------------------------------------------
    def rotated(self, degrees, cx, cy):
        """A copy rotated counter-clockwise about (cx, cy), same size."""
        out = Canvas(self.w, self.h, ss=self.ss)
        out.img = self.img.rotate(degrees, resample=Image.BICUBIC, center=(cx * self.ss, cy * self.ss))
        out.d = ImageDraw.Draw(out.img)
        return out

    def scaled_x(self, fx, cx):
        """A copy squeezed horizontally about x = cx (negative mirrors)."""
        out = Canvas(self.w, self.h, ss=self.ss)
        src = self.img
        if fx < 0:
            src = src.transpose(Image.FLIP_LEFT_RIGHT)
            cx = self.w - cx
            fx = -fx
        nw = max(1, int(round(src.width * fx)))
        sq = src.resize((nw, src.height), Image.BICUBIC)
        out.img.alpha_composite(sq, (int(round(cx * self.ss - cx * self.ss * fx)), 0))
        out.d = ImageDraw.Draw(out.img)
        return out

    def faded(self, alpha):
        out = Canvas(self.w, self.h, ss=self.ss)
        r, g, b, a = self.img.split()
        a = a.point(lambda v: int(v * alpha))
        out.img = Image.merge("RGBA", (r, g, b, a))
        out.d = ImageDraw.Draw(out.img)
        return out

    def tinted(self, color, amount):
        """Mix every pixel toward a colour, alpha kept."""
        out = Canvas(self.w, self.h, ss=self.ss)
        solid = Image.new("RGBA", self.img.size, rgba(color))
        mixed = Image.blend(self.img, solid, amount)
        mixed.putalpha(self.img.getchannel("A"))
        out.img = mixed
        out.d = ImageDraw.Draw(out.img)
        return out

    def result(self):
        """The final picture."""
        return self.img.resize((self.w, self.h), Image.BOX)


def png_bytes(img):
    """PNG bytes without any time stamp or text chunk: the same picture gives
    the same bytes."""
    if img.mode != "RGBA":
        img = img.convert("RGBA")
    buf = io.BytesIO()
    img.save(buf, format="PNG", compress_level=9)
    return buf.getvalue()
