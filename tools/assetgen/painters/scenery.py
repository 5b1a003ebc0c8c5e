"""Level decorations and the big background pictures.

World colours (index 1..6): meadow green, deep forest, golden field,
frosty blue, autumn red, violet night. Besides its colours each world has
its own touch, so that its grass, branches and lights tell it at a glance:
flowers in the meadow, hanging moss in the forest, ripe ears in the field,
snow and icicles in the frost, falling leaves in autumn, glowing buds at
night; the lights are a sunny haze, a firefly, pollen, a frost star, an
ember and the moon.
"""

import math
import random

from ..draw import OUTLINE, Canvas, mix, shade

TAU = 2 * math.pi

WORLD = {
    1: {"grass": (96, 176, 70), "sky": (150, 200, 240), "ground": (120, 96, 70), "light": (255, 230, 150)},
    2: {"grass": (50, 120, 60), "sky": (110, 160, 150), "ground": (90, 76, 60), "light": (200, 255, 170)},
    3: {"grass": (190, 180, 60), "sky": (240, 210, 150), "ground": (150, 110, 70), "light": (255, 210, 120)},
    4: {"grass": (120, 180, 200), "sky": (200, 225, 245), "ground": (120, 130, 150), "light": (200, 235, 255)},
    5: {"grass": (200, 100, 50), "sky": (230, 170, 130), "ground": (120, 80, 60), "light": (255, 170, 110)},
    6: {"grass": (130, 80, 170), "sky": (60, 50, 100), "ground": (70, 60, 90), "light": (220, 170, 255)},
}


def grass(w, h, world):
    c = Canvas(w, h)
    col = WORLD[world]["grass"]
    rnd = random.Random(f"grass{world}")
    blades = []
    x = 2.0
    while x < w - 2:
        blades.append((x, rnd.uniform(h * 0.35, h - 2), rnd.uniform(-4, 4)))
        x += rnd.uniform(2.5, 4.5)
    for x, top, lean in blades:
        c.poly([(x - 2, h - 1), (x + lean, h - 1 - top), (x + 2, h - 1)], col, ow=0.6)
    for x, top, lean in blades[::3]:
        c.poly([(x - 1.2, h - 1), (x + lean * 0.8, h - 1 - top * 0.7), (x + 1.2, h - 1)], shade(col, 1.3),
               outline=None)
    _grass_touch(c, blades, h, world, rnd)
    return c


def _grass_touch(c, blades, h, world, rnd):
    """The world's own touch on a strip of grass."""
    tips = [(x + lean, h - 1 - top) for x, top, lean in blades]
    if world == 1:  # meadow flowers
        for x, y in tips[2::7]:
            c.circle(x, y + 1, 2.2, (250, 240, 120), ow=0.5)
    elif world == 3:  # ripe ears of corn
        for x, y in tips[1::4]:
            c.ellipse(x, y + 2.5, 1.6, 3.2, (240, 200, 90), ow=0.5)
    elif world == 4:  # snow on the tips
        for x, y in tips[::2]:
            c.circle(x, y + 1, 1.8, (255, 255, 255), outline=None)
    elif world == 5:  # a fallen leaf or two
        for x, y in tips[3::9]:
            c.ellipse(x, h - 3, 3, 1.8, (230, 150, 40), ow=0.5)
    elif world == 6:  # glowing buds
        for x, y in tips[1::5]:
            c.glow(x, y + 1, 4, (255, 220, 255, 255), strength=1.0, steps=4)
            c.circle(x, y + 1, 1.2, (255, 240, 255), outline=None)


def stone(w, h, kind):
    c = Canvas(w, h)
    col = (150, 150, 156) if kind == "stone" else (140, 104, 72)
    c.poly([(3, h - 1), (6, h * 0.45), (w * 0.3, h * 0.12), (w * 0.7, h * 0.1), (w - 5, h * 0.4), (w - 2, h - 1)],
           col)
    c.poly([(w * 0.32, h * 0.2), (w * 0.62, h * 0.18), (w * 0.5, h * 0.45)], shade(col, 1.25), outline=None)
    c.line([(w * 0.6, h * 0.55), (w * 0.75, h * 0.8)], shade(col, 0.7), 1.2)
    return c


def tuft(w, h, n):
    c = Canvas(w, h)
    rnd = random.Random(f"tuft{n}")
    col = mix((96, 176, 70), (60, 130, 50), (n % 3) / 2)
    count = 5 + n
    for j in range(count):
        x = w * (0.15 + 0.7 * j / max(1, count - 1))
        top = rnd.uniform(h * 0.4, h - 1)
        lean = rnd.uniform(-5, 5)
        c.poly([(x - 2.2, h - 1), (x + lean, h - 1 - top), (x + 2.2, h - 1)], col, ow=0.6)
    if n in (3, 6, 7):
        for j in range(2 + n // 3):
            x = rnd.uniform(w * 0.2, w * 0.8)
            c.circle(x, rnd.uniform(h * 0.2, h * 0.5), 2.2, [(250, 90, 90), (250, 230, 90), (250, 250, 250)][j % 3],
                     ow=0.5)
    return c


def branch(w, h, world):
    """A branch hanging from its top edge. The first world's levels show
    only the lower half of the picture, so there the whole branch is drawn
    into that half (a shorter sprig)."""
    c = Canvas(w, h)
    wood = (110, 76, 46)
    leaf = WORLD[world]["grass"]
    rnd = random.Random(f"branch{world}")
    top, k = (h / 2, 0.5) if world == 1 else (0, 1.0)

    def at(fx, fy):
        return (w * fx, top + h * fy * k)

    c.limb([(0, top + 6 * k), at(0.4, 0.25), at(0.8, 0.4), (w - 4, top + h * 0.7 * k)], 5 if k == 1 else 4, wood)
    c.limb([at(0.4, 0.25), at(0.5, 0.7)], 3, wood)
    for j in range(14):
        t = j / 13
        x = w * (0.1 + 0.85 * t) + rnd.uniform(-6, 6)
        y = top + (h * (0.15 + 0.6 * t) + rnd.uniform(-4, 14)) * k
        c.ellipse(x, y, 7, 4.5 if k == 1 else 3.6, mix(leaf, (255, 255, 255), rnd.uniform(0, 0.25)), ow=0.8)
    _branch_touch(c, w, h, world, rnd)
    return c


def _branch_touch(c, w, h, world, rnd):
    """The world's own touch on a hanging branch."""
    if world == 2:  # strands of moss
        for j in range(4):
            x = w * (0.25 + 0.18 * j)
            top = h * (0.3 + 0.12 * j)
            c.line([(x, top), (x + rnd.uniform(-3, 3), min(h - 2, top + rnd.uniform(14, 26)))], (70, 110, 60), 1.6)
    elif world == 3:  # blossoms
        for j in range(4):
            c.star(w * (0.2 + 0.2 * j), h * (0.2 + 0.14 * j), 4, 2, (255, 250, 230), ow=0.5)
    elif world == 4:  # snow on the limb, icicles below
        c.limb([(2, 4), (w * 0.4, h * 0.22), (w * 0.8, h * 0.37)], 2.5, (255, 255, 255), outline=None)
        for j in range(5):
            x = w * (0.15 + 0.16 * j)
            y = h * (0.2 + 0.15 * j)
            c.poly([(x - 2, y), (x + 2, y), (x, min(h - 1, y + rnd.uniform(8, 14)))], (220, 240, 255), ow=0.5)
    elif world == 5:  # leaves falling away
        for j in range(3):
            c.ellipse(w * (0.3 + 0.25 * j), h - 8 - 6 * j, 4, 2.5, (230, 150, 40), ow=0.6)
    elif world == 6:  # glowing berries
        for j in range(5):
            x, y = w * (0.2 + 0.15 * j), h * (0.35 + 0.1 * j)
            c.glow(x, y, 6, (255, 230, 130, 255), strength=1.0, steps=4)
            c.circle(x, y, 2, (255, 240, 170), ow=0.5)


def forelight(w, h, world):
    c = Canvas(w, h, ss=2)
    col = WORLD[world]["light"]
    r = min(w, h) / 2 - 1
    cx, cy = w / 2, h / 2
    c.glow(cx, cy, r, (*col, 255), strength=1.0, steps=16)
    core = shade(col, 1.5)
    if world == 1:  # a sunny haze with soft rays
        for k in range(8):
            a = k * TAU / 8
            c.line([(cx + math.cos(a) * r * 0.2, cy + math.sin(a) * r * 0.2),
                    (cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55)], (255, 248, 215, 120), 3)
    elif world == 2:  # a firefly
        c.glow(cx, cy, r * 0.3, (*core[:3], 255), strength=1.0, steps=6)
        c.circle(cx, cy, r * 0.06, (250, 255, 200), outline=None)
    elif world == 3:  # a drifting puff of pollen
        rnd = random.Random("pollen")
        for _ in range(9):
            c.circle(cx + rnd.uniform(-r, r) * 0.4, cy + rnd.uniform(-r, r) * 0.4, 2.4, (*core[:3], 200),
                     outline=None)
    elif world == 4:  # a frost star
        c.star(cx, cy, r * 0.45, r * 0.1, (*core[:3], 170), points=6, rot=-90, outline=None)
    elif world == 5:  # a drifting ember
        c.glow(cx, cy, r * 0.35, (255, 200, 120, 255), strength=1.0, steps=6)
        c.circle(cx, cy, r * 0.08, (255, 235, 180), outline=None)
    elif world == 6:  # the moon
        c.circle(cx, cy, r * 0.32, (240, 230, 255, 230), outline=None)
        c.circle(cx + r * 0.14, cy - r * 0.08, r * 0.28, (*shade(col, 0.7)[:3], 150), outline=None)
    return c


def ellipse_shadow(w, h):
    c = Canvas(w, h)
    for j in range(6):
        k = 1 - j / 6
        c.ellipse(w / 2, h / 2, (w / 2 - 1) * k, (h / 2 - 1) * k, (10, 5, 20, 40), outline=None)
    return c


def background(w, h, theme):
    """A level backdrop: a wall of big blocks, a window and a few shapes."""
    c = Canvas(w, h, ss=1)
    themes = {
        1: ((96, 84, 78), (150, 200, 240)),     # castle hall
        2: ((90, 70, 56), (110, 160, 150)),     # kitchen
        3: ((70, 96, 70), (240, 210, 150)),     # garden wall
        4: ((70, 84, 110), (200, 225, 245)),    # winter room
        5: ((60, 50, 70), (60, 50, 100)),       # night cellar
    }
    wall, sky = themes.get(theme, themes[1])
    c.rect(0, 0, w, h, wall, outline=None)
    rnd = random.Random(f"background{theme}")
    bw, bh = 96, 48
    for row in range(h // bh + 1):
        off = (row % 2) * bw / 2
        for q in range(-1, w // bw + 2):
            x = q * bw + off
            y = row * bh
            c.rect(x + 2, y + 2, x + bw - 2, y + bh - 2, shade(wall, rnd.uniform(0.92, 1.06)), outline=None)
    for q in range(3):
        x = 140 + q * 300
        c.rect(x, 110, x + 120, 280, shade(wall, 0.6), outline=None)
        c.rect(x + 10, 120, x + 110, 270, sky, outline=None)
        c.d.pieslice(c._box(x, 50, x + 120, 170), 180, 360, fill=shade(wall, 0.6))
        c.d.pieslice(c._box(x + 10, 60, x + 110, 180), 180, 360, fill=sky)
        c.line([(x + 60, 60), (x + 60, 270)], shade(wall, 0.6), 6)
        c.line([(x + 10, 190), (x + 110, 190)], shade(wall, 0.6), 6)
    return c


def paint_scenery(args, size, index, first, last):
    kind = args["kind"]
    w, h = size
    world = index if args.get("numbered") else args.get("world", 1)
    if kind == "grass":
        return grass(w, h, world)
    if kind in ("stone", "chunk"):
        return stone(w, h, kind)
    if kind == "tuft":
        return tuft(w, h, args.get("n", index))
    if kind == "branch":
        return branch(w, h, world)
    if kind == "forelight":
        return forelight(w, h, world)
    if kind == "ellipseshadow":
        return ellipse_shadow(w, h)
    if kind == "background":
        return background(w, h, index if args.get("numbered") else args.get("theme", 1))
    raise KeyError(kind)


PAINTERS = {"scenery": paint_scenery}
