"""Map mechanisms and items: tools, keys, triangle pieces, doors, plates,
gates, rifts, boxes, beds, trampolines, mines, the growing ladder.

Plates and gates of one family share a colour: one-step yellow, two-step
orange, three-step violet; wall plates and wall gates are grey stone with a
red button. The number of studs on a plate or gate tells its family too.
"""

import math

from ..draw import OUTLINE, Canvas, mix, shade
from .figure import book, hammer

TAU = 2 * math.pi

FAMILY = {"one": (236, 196, 40), "two": (236, 128, 36), "three": (150, 80, 200), "wall": (150, 150, 156)}
STUDS = {"one": 1, "two": 2, "three": 3, "wall": 0}


# -- tool pictures ------------------------------------------------------------------

def _shoe(c, x, y, s):
    c.poly([(x - 10 * s, y + 6 * s), (x - 10 * s, y - 6 * s), (x - 3 * s, y - 6 * s), (x - 2 * s, y),
            (x + 10 * s, y + 2 * s), (x + 11 * s, y + 6 * s)], (220, 60, 50))
    c.line([(x - 10 * s, y + 6 * s), (x + 11 * s, y + 6 * s)], (250, 250, 250), 2 * s)
    for j in range(3):
        c.poly([(x - 12 * s - j * 2 * s, y - 4 * s + j * 4 * s), (x - 18 * s - j * 2 * s, y - 5 * s + j * 4 * s),
                (x - 12 * s - j * 2 * s, y - 2 * s + j * 4 * s)], (250, 250, 250), ow=0.5)
    c.poly([(x - 10 * s, y - 6 * s), (x - 15 * s, y - 11 * s), (x - 8 * s, y - 8 * s)], (250, 250, 250), ow=0.6)


def _charm(c, x, y, s, spin=0.0):
    c.circle(x, y, 12 * s, (200, 90, 220))
    for j in range(3):
        r = (10 - j * 3) * s
        c.arc(x, y, r, r, spin + j * 60, spin + j * 60 + 270, (255, 230, 255), 1.6 * s)
    c.circle(x, y, 2 * s, (255, 240, 120), outline=None)


def _snowflake(c, x, y, r, col=(210, 245, 255), width=2.0):
    for j in range(6):
        a = TAU * j / 6
        ex, ey = x + r * math.cos(a), y + r * math.sin(a)
        c.line([(x, y), (ex, ey)], col, width)
        for side in (-1, 1):
            b = a + side * 0.6
            mx, my = x + r * 0.6 * math.cos(a), y + r * 0.6 * math.sin(a)
            c.line([(mx, my), (mx + r * 0.3 * math.cos(b), my + r * 0.3 * math.sin(b))], col, width * 0.8)


def tool_picture(kind, w, h, for_map=False):
    c = Canvas(w, h)
    x, y = w / 2, h / 2
    s = min(w, h) / 56
    if kind == "hammer":
        hammer(c, (x + 12 * s, y + 17 * s), 30, size=2.3 * s)
    elif kind == "spellbook":
        book(c, x, y, open_=0.0, glow=0.0, size=2.2 * s)
    elif kind == "removemagic":
        book(c, x, y, open_=0.0, size=2.2 * s)
        c.circle(x + 10 * s, y + 10 * s, 9 * s, (230, 60, 50))
        c.line([(x + 5 * s, y + 5 * s), (x + 15 * s, y + 15 * s)], (255, 255, 255), 2.6 * s)
        c.line([(x + 15 * s, y + 5 * s), (x + 5 * s, y + 15 * s)], (255, 255, 255), 2.6 * s)
    elif kind == "dizziness":
        _charm(c, x, y, 1.6 * s)
    elif kind == "frozen":
        c.circle(x, y, 20 * s, (120, 200, 240))
        _snowflake(c, x, y, 15 * s, (255, 255, 255), 2.6 * s)
    elif kind == "ruin":
        c.poly([(x - 4 * s, y - 22 * s), (x + 12 * s, y - 4 * s), (x + 3 * s, y - 2 * s), (x + 10 * s, y + 20 * s),
                (x - 10 * s, y - 2 * s), (x - 1 * s, y - 4 * s)], (250, 120, 30))
        c.poly([(x - 2 * s, y - 14 * s), (x + 6 * s, y - 4 * s), (x, y - 3 * s), (x + 4 * s, y + 9 * s),
                (x - 5 * s, y - 2 * s), (x, y - 4 * s)], (255, 230, 90), outline=None)
    elif kind == "eye":
        c.ellipse(x, y, 22 * s, 13 * s, (250, 250, 250))
        c.circle(x, y, 9 * s, (60, 140, 220))
        c.circle(x, y, 4 * s, OUTLINE, outline=None)
        c.circle(x + 3 * s, y - 3 * s, 2 * s, (255, 255, 255), outline=None)
    elif kind == "shoe":
        _shoe(c, x + 2 * s, y, 1.5 * s)
    elif kind == "hide":
        c.poly([(x - 14 * s, y - 14 * s), (x + 14 * s, y - 14 * s), (x + 20 * s, y + 20 * s), (x, y + 14 * s),
                (x - 20 * s, y + 20 * s)], (90, 100, 180, 200))
        c.circle(x, y - 16 * s, 6 * s, (90, 100, 180, 200))
        c.star(x + 9 * s, y + 2 * s, 5 * s, 2 * s, (240, 240, 255), outline=None)
    elif kind == "adsorb":
        c.limb([(x - 12 * s, y - 14 * s), (x - 12 * s, y + 4 * s)], 9 * s, (220, 50, 50))
        c.limb([(x + 12 * s, y - 14 * s), (x + 12 * s, y + 4 * s)], 9 * s, (220, 50, 50))
        c.arc(x, y + 4 * s, 12 * s, 12 * s, 0, 180, OUTLINE, 11 * s)
        c.arc(x, y + 4 * s, 12 * s, 12 * s, 0, 180, (220, 50, 50), 9 * s)
        for dx in (-12, 12):
            c.rect(x + dx * s - 4.5 * s, y - 18 * s, x + dx * s + 4.5 * s, y - 12 * s, (220, 220, 230))
    elif kind == "revive":
        c.circle(x - 8 * s, y - 6 * s, 10 * s, (230, 60, 90))
        c.circle(x + 8 * s, y - 6 * s, 10 * s, (230, 60, 90))
        c.poly([(x - 17 * s, y - 1 * s), (x + 17 * s, y - 1 * s), (x, y + 19 * s)], (230, 60, 90))
        c.circle(x - 8 * s, y - 6 * s, 10 * s, (230, 60, 90), outline=None)
        c.circle(x + 8 * s, y - 6 * s, 10 * s, (230, 60, 90), outline=None)
        c.limb([(x, y - 8 * s), (x, y + 8 * s)], 4 * s, (255, 255, 255), outline=None)
        c.limb([(x - 8 * s, y), (x + 8 * s, y)], 4 * s, (255, 255, 255), outline=None)
    else:
        raise KeyError(kind)
    return c


def key_picture(w, h):
    c = Canvas(w, h)
    s = min(w, h) / 32
    gold = (250, 200, 40)
    c.circle(9 * s, h / 2, 6.5 * s, gold)
    c.circle(9 * s, h / 2, 2.6 * s, (0, 0, 0, 0), outline=None)
    c.d.ellipse(c._box(9 * s - 2.4 * s, h / 2 - 2.4 * s, 9 * s + 2.4 * s, h / 2 + 2.4 * s), fill=(0, 0, 0, 0))
    c.limb([(15 * s, h / 2), (28 * s, h / 2)], 3.4 * s, gold)
    c.rect(22 * s, h / 2, 24.5 * s, h / 2 + 5 * s, gold, ow=0.8)
    c.rect(26 * s, h / 2, 28.5 * s, h / 2 + 6 * s, gold, ow=0.8)
    c.line([(16 * s, h / 2 - 0.8 * s), (27 * s, h / 2 - 0.8 * s)], (255, 240, 160), 0.8 * s)
    return c


# -- triangle pieces and doors -----------------------------------------------------------

TRI_COLOURS = {1: (230, 70, 60), 2: (60, 180, 80), 3: (60, 120, 230)}


def _piece_points(n, x, y, s):
    """Piece one is the top of a big triangle, two its lower left, three its
    lower right; each is itself a small triangle."""
    if n == 1:
        return [(x, y - 10 * s), (x + 10 * s, y + 8 * s), (x - 10 * s, y + 8 * s)]
    if n == 2:
        return [(x + 2 * s, y - 10 * s), (x + 11 * s, y + 8 * s), (x - 11 * s, y + 8 * s)]
    return [(x - 2 * s, y - 10 * s), (x + 11 * s, y + 8 * s), (x - 11 * s, y + 8 * s)]


def triangle_piece(n, w, h, small=False):
    c = Canvas(w, h)
    s = min(w, h) / 24
    col = TRI_COLOURS[n]
    c.poly(_piece_points(n, w / 2, h / 2 + 1 * s, s), col, ow=0.8 if small else 1.2)
    if not small:
        p = _piece_points(n, w / 2, h / 2 + 1 * s, s * 0.5)
        c.poly(p, shade(col, 1.4), outline=None)
        c.text(w / 2, h / 2 + 3 * s, str(n), 9 * s, (255, 255, 255), stroke=0.8)
    return c


def triangle_frame(w, h):
    c = Canvas(w, h)
    c.poly([(w / 2, 3), (w - 3, h - 3), (3, h - 3)], None, outline=(250, 240, 200), ow=1.5)
    return c


def inner_door(w, h, style):
    c = Canvas(w, h)
    wood = (150, 92, 46) if style == 1 else (110, 116, 130)
    c.rect(4, 10, w - 4, h - 1, wood, radius=4)
    c.d.pieslice(c._box(4, 2, w - 4, 26), 180, 360, fill=OUTLINE)
    c.d.pieslice(c._box(5, 3, w - 5, 25), 180, 360, fill=wood)
    for j in range(1, 4):
        xx = 4 + j * (w - 8) / 4
        c.line([(xx, 14), (xx, h - 3)], shade(wood, 0.75), 1.2)
    for yy in (24, h - 16):
        c.rect(6, yy, w - 6, yy + 4, shade(wood, 0.6) if style == 1 else (70, 74, 84), ow=0.6)
    cx, cy = w / 2, h * 0.45
    # the emblem where the three pieces go
    c.poly([(cx, cy - 16), (cx + 16, cy + 12), (cx - 16, cy + 12)], (40, 30, 40), ow=1.2)
    c.poly([(cx, cy - 12), (cx + 12, cy + 9), (cx - 12, cy + 9)], None, outline=(250, 220, 120), ow=0.8)
    c.circle(w - 12, h * 0.62, 3, (250, 210, 60))
    return c


def door_opening(w, h, style, step, n):
    """The inner door swinging open in light."""
    c = Canvas(w, h)
    k = (step + 1) / n
    c.rect(4, 10, w - 4, h - 1, (255, 244, 190), radius=4, ow=0)
    c.glow(w / 2, h / 2, w * 0.7, (255, 250, 210, 255), strength=k)
    leaf = inner_door(w, h, style).scaled_x(max(0.08, 1 - k * 0.92), 4)
    c.img.alpha_composite(leaf.img)
    return c


def door_open(w, h, step, n):
    """The open door's loop: the doorway full of light, a star twinkling in
    it (the picture takes the inner door's place once it has swung open)."""
    c = Canvas(w, h)
    t = step / n
    k = math.sin(math.pi * t)
    c.rect(4, 10, w - 4, h - 1, (255, 244, 190), radius=4, ow=0)
    c.glow(w / 2, h / 2, w * 0.7, (255, 250, 210, 255), strength=0.8 + 0.2 * k)
    r = min(w, h) / 4
    c.glow(w / 2, h / 2, r * (0.6 + 0.4 * k), (255, 240, 150, 255), strength=0.7)
    c.star(w / 2, h / 2, 3 + (r - 3) * k, 1 + 3 * k, (250, 200, 70), points=4, rot=-90 + 45 * t, outline=None)
    return c


def door_arch(w, h, style):
    """The arch around the level's exit: a stone frame only, open in the
    middle, so that the inner door (drawn under it) and its opening light
    show through.

    The opening is fitted to where the game puts the inner door (64 x 96)
    against this picture's bottom-left corner: its centre 14 + 32 px right and
    48 px up. On the first world (style 2) the game stretches this picture
    1.2 x 1.1 and the inner door 1.2 x 1, so the opening is drawn at the
    matching place of the unstretched picture. The frame overlaps the inner
    door's wood by a pixel all round.
    """
    c = Canvas(w, h)
    stone = (150, 146, 140) if style == 2 else (130, 84, 48)
    sx, sy = (1.2, 1.1) if style == 2 else (1.0, 1.0)
    door_sx = 1.2 if style == 2 else 1.0
    cx = (14 + 32) / sx                # the inner door's centre, picture x
    hw = 28 * door_sx / sx - 1         # half the opening (the wood is 56 wide)
    arch_top = h - 94 / sy + 1         # the top of the wood's arch, less a pixel
    arch_bot = h - 70 / sy             # the wood's arch is a half ellipse to here
    band = 9                           # the frame's thickness
    ox0, ox1 = max(1.0, cx - hw - band), min(w - 1.0, cx + hw + band)
    # the whole arch in stone ...
    c.d.pieslice(c._box(ox0 - 1, arch_top - band - 1, ox1 + 1, arch_bot + band + 1), 180, 360, fill=OUTLINE)
    c.rect(ox0, (arch_top + arch_bot) / 2, ox1, h - 1, stone)
    c.d.pieslice(c._box(ox0, arch_top - band, ox1, arch_bot + band), 180, 360, fill=stone)
    for j in range(6):
        yy = arch_bot + j * (h - arch_bot) / 6
        c.line([(ox0, yy), (cx - hw, yy)], shade(stone, 0.7), 1)
        c.line([(cx + hw, yy), (ox1, yy)], shade(stone, 0.7), 1)
    # ... then the doorway cut out of it, with an outline round its edge
    mid = (arch_top + arch_bot) / 2
    c.d.pieslice(c._box(cx - hw - 1, arch_top - 1, cx + hw + 1, arch_bot + 1), 180, 360, fill=OUTLINE)
    c.d.rectangle(c._box(cx - hw - 1, mid, cx + hw + 1, h), fill=OUTLINE)
    c.d.pieslice(c._box(cx - hw, arch_top, cx + hw, arch_bot), 180, 360, fill=(0, 0, 0, 0))
    c.d.rectangle(c._box(cx - hw, mid, cx + hw, h), fill=(0, 0, 0, 0))
    c.star(cx, arch_top - band / 2, 4, 1.8, (250, 220, 90), ow=0.6)
    return c


# -- plates and gates ------------------------------------------------------------------

def tread(family, w, h, later=False):
    c = Canvas(w, h)
    col = FAMILY[family]
    if later:
        col = mix(col, (120, 130, 150), 0.35)
    c.rect(1, 2, w - 1, h - 1, shade(col, 0.7), radius=2)
    c.rect(4, 0.8, w - 4, h - 4, col, radius=2)
    n = STUDS[family]
    for j in range(n):
        xx = w / 2 + (j - (n - 1) / 2) * 12
        c.circle(xx, (h - 3) / 2, 2.4, shade(col, 1.5), ow=0.6)
    return c


def gate(family, w, h, later=False):
    c = Canvas(w, h)
    col = FAMILY[family]
    if later:
        col = mix(col, (120, 130, 150), 0.35)
    if family == "wall":
        c.rect(1, 1, w - 1, h - 1, (128, 128, 134))
        for row in range(int(h / 12)):
            yy = 1 + row * 12
            c.line([(1, yy), (w - 1, yy)], (90, 90, 96), 1)
            off = 0 if row % 2 else w / 2
            c.line([(off, yy), (off, yy + 12)], (90, 90, 96), 1)
        return c
    c.rect(1, 1, w - 1, 7, shade(col, 0.6))
    c.rect(1, h - 7, w - 1, h - 1, shade(col, 0.6))
    bars = 3
    for j in range(bars):
        xx = 5 + j * (w - 10) / (bars - 1)
        c.limb([(xx, 6), (xx, h - 6)], 4.5, col)
    n = STUDS[family]
    for j in range(n):
        yy = h / 2 + (j - (n - 1) / 2) * 12
        c.circle(w / 2, yy, 3.4, shade(col, 1.5))
    return c


def wall_tread(w, h):
    c = Canvas(w, h)
    c.rect(w * 0.45, 1, w - 1, h - 1, (128, 128, 134))
    c.rect(2, h * 0.2, w * 0.55, h * 0.8, (220, 50, 50), radius=2)
    c.line([(4, h * 0.3), (4, h * 0.7)], (255, 160, 150), 1.2)
    return c


def wall_rift(w, h, crack=0.0):
    c = Canvas(w, h)
    c.rect(1, 1, w - 1, h - 1, (150, 128, 104))
    for row in range(int(h / 12)):
        yy = 1 + row * 12
        c.line([(1, yy), (w - 1, yy)], (110, 92, 74), 1)
    pts = [(w * 0.5, 2), (w * 0.35, h * 0.25), (w * 0.62, h * 0.45), (w * 0.4, h * 0.7), (w * 0.58, h - 2)]
    c.line(pts, OUTLINE, 2.0 + 3 * crack)
    c.line([(w * 0.35, h * 0.25), (w * 0.12, h * 0.33)], OUTLINE, 1.4)
    c.line([(w * 0.62, h * 0.45), (w * 0.88, h * 0.4)], OUTLINE, 1.4)
    return c


def breaking(base, step, n, seed):
    """Pieces of a picture flying apart, for the rift animations."""
    import random
    rnd = random.Random(seed)
    src = base.result()
    out = Canvas(base.w, base.h)
    k = (step + 1) / n
    cols, rows = 4, 4
    cw, ch = base.w / cols, base.h / rows
    from PIL import Image
    for r in range(rows):
        for q in range(cols):
            piece = src.crop((int(q * cw), int(r * ch), int((q + 1) * cw), int((r + 1) * ch)))
            dx = (q - cols / 2 + 0.5) * 6 * k + rnd.uniform(-3, 3) * k
            dy = 10 * k * k * base.h / 20 + rnd.uniform(0, 4) * k
            a = piece.getchannel("A").point(lambda v: int(v * (1 - k * 0.85)))
            piece.putalpha(a)
            big = piece.resize((piece.width * out.ss, piece.height * out.ss), Image.NEAREST)
            out.img.alpha_composite(big, (max(0, int((q * cw + dx) * out.ss)), max(0, int((r * ch + dy) * out.ss))))
    for j in range(5):
        x, y = rnd.uniform(0, base.w), rnd.uniform(0, base.h)
        out.circle(x, y, 2 + 4 * k, (200, 190, 170, int(180 * (1 - k))), outline=None)
    return out


def floor_rift(w, h):
    c = Canvas(w, h)
    c.rect(0, 2, w, h - 1, (120, 100, 80), ow=0)
    pts = [(2, h * 0.5)]
    for j in range(1, 12):
        pts.append((j * w / 12, h * (0.3 if j % 2 else 0.7)))
    pts.append((w - 2, h * 0.5))
    c.line(pts, OUTLINE, 2.4)
    for j in range(3, 12, 4):
        c.line([(j * w / 12, h * 0.5), (j * w / 12 + 4, 2)], OUTLINE, 1.2)
    c.line([(0, 2), (w, 2)], (160, 140, 110), 1.5)
    return c


def trampoline(w, h):
    c = Canvas(w, h)
    c.limb([(8, h - 2), (14, h * 0.45)], 3, (90, 90, 100))
    c.limb([(w - 8, h - 2), (w - 14, h * 0.45)], 3, (90, 90, 100))
    c.ellipse(w / 2, h * 0.42, w / 2 - 3, h * 0.22, (40, 140, 220))
    c.ellipse(w / 2, h * 0.38, w / 2 - 8, h * 0.12, (120, 200, 250), outline=None)
    for j in range(5):
        xx = 12 + j * (w - 24) / 4
        c.line([(xx, h * 0.55), (xx + 2, h * 0.7)], (200, 200, 210), 1.2)
    return c


def wood_box(w, h, later=False):
    c = Canvas(w, h)
    wood = (176, 118, 60)
    c.rect(1, 1, w - 1, h - 1, wood, radius=2)
    for j in range(1, 4):
        yy = 1 + j * (h - 2) / 4
        c.line([(2, yy), (w - 2, yy)], shade(wood, 0.75), 1)
    c.line([(4, 4), (w - 4, h - 4)], shade(wood, 0.65), 4)
    c.line([(4, 4), (w - 4, h - 4)], shade(wood, 1.15), 2.5)
    band = (120, 124, 134) if later else shade(wood, 0.6)
    c.rect(1, 1, w - 1, 6, band, ow=0.8)
    c.rect(1, h - 6, w - 1, h - 1, band, ow=0.8)
    if later:
        for xx in (6, w - 6):
            for yy in (3.5, h - 3.5):
                c.circle(xx, yy, 1.4, (230, 230, 240), outline=None)
    return c


BED_COLOURS = {1: (70, 130, 210), 2: (200, 70, 80), 3: (80, 170, 90), 4: (230, 170, 50), 5: (150, 90, 190),
               6: (90, 170, 170)}


def bed(n, w, h):
    c = Canvas(w, h)
    col = BED_COLOURS.get(n, (120, 120, 120))
    wood = (140, 88, 46)
    c.rect(2, h * 0.25, 10, h - 1, wood)                    # head board
    c.rect(w - 10, h * 0.5, w - 2, h - 1, wood)              # foot board
    c.rect(6, h * 0.55, w - 6, h * 0.8, wood)               # frame
    c.rect(8, h * 0.42, w - 8, h * 0.62, (250, 248, 240), radius=3)  # mattress
    c.ellipse(22, h * 0.42, 12, 6, (255, 255, 255))         # pillow
    c.rect(34, h * 0.34, w - 9, h * 0.66, col, radius=5)     # blanket
    for j in range(3):
        xx = 44 + j * (w - 56) / 3
        c.line([(xx, h * 0.38), (xx + 6, h * 0.6)], shade(col, 1.3), 1.4)
    c.rect(8, h * 0.8, 14, h - 1, shade(wood, 0.7), ow=0.6)
    c.rect(w - 14, h * 0.8, w - 8, h - 1, shade(wood, 0.7), ow=0.6)
    return c


def mine(w, h, step, n):
    c = Canvas(w, h)
    c.ellipse(w / 2, h * 0.62, w / 2 - 2, h * 0.3, (120, 60, 150))
    spin = 360.0 * step / n
    for j in range(3):
        r = (w / 2 - 5) * (1 - j * 0.3)
        c.arc(w / 2, h * 0.62, r, r * 0.55, spin + j * 70, spin + j * 70 + 220, (240, 190, 255), 1.4)
    glow = 0.5 + 0.5 * math.sin(TAU * step / n)
    c.circle(w / 2, h * 0.62, 2.2, (255, 240, int(100 + 120 * glow)), outline=None)
    return c


def growing_ladder(w, h):
    c = Canvas(w, h)
    wood = (190, 140, 70)
    c.limb([(5, 1), (5, h - 1)], 4, wood)
    c.limb([(w - 5, 1), (w - 5, h - 1)], 4, wood)
    y = 8.0
    while y < h - 2:
        c.limb([(6, y), (w - 6, y)], 3, shade(wood, 1.1))
        y += 14
    for yy in range(10, h, 32):
        c.arc(w / 2, yy, 9, 5, 200, 340, (90, 170, 60), 1.6)   # leaves of the growing vine
    return c


# -- painter entry points -------------------------------------------------------------

def paint_item(args, size, index, first, last):
    kind = args["kind"]
    w, h = size
    n = last - first + 1
    step = index - first
    if kind == "tool":
        return tool_picture(args["tool"], w, h)
    if kind == "key":
        return key_picture(w, h)
    if kind == "triangle":
        return triangle_piece(args["n"], w, h, small=args.get("small", False))
    if kind == "triangleframe":
        return triangle_frame(w, h)
    if kind == "innerdoor":
        return inner_door(w, h, args.get("style", 1))
    if kind == "dooreffect":
        return door_opening(w, h, args.get("style", 1), step, n)
    if kind == "dooropen":
        return door_open(w, h, step, n)
    if kind == "doorarch":
        return door_arch(w, h, args.get("style", 1))
    if kind == "tread":
        return tread(args["family"], w, h, args.get("later", False))
    if kind == "gate":
        return gate(args["family"], w, h, args.get("later", False))
    if kind == "walltread":
        return wall_tread(w, h)
    if kind == "wallrift":
        return wall_rift(w, h)
    if kind == "wallriftdied":
        return breaking(wall_rift(w, h, crack=1.0), step, n, "wallrift")
    if kind == "rift":
        return floor_rift(w, h)
    if kind == "riftdied":
        return breaking(floor_rift(w, h), step, n, "rift")
    if kind == "trampoline":
        return trampoline(w, h)
    if kind == "woodbox":
        return wood_box(w, h, args.get("later", False))
    if kind == "bed":
        return bed(index if args.get("numbered") else args.get("n", 1), w, h)
    if kind == "mine":
        return mine(w, h, step, n)
    if kind == "ladder":
        return growing_ladder(w, h)
    raise KeyError(kind)


PAINTERS = {"item": paint_item}
