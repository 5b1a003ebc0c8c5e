"""Glows, sparkles, smoke and the other effect animations.

Every effect is a loop over its frames; random details come from a
generator seeded with the effect's name, so a build repeats exactly.
"""

import math
import random

from ..draw import OUTLINE, Canvas, mix, shade

TAU = 2 * math.pi


def _rng(name):
    return random.Random(name)


def glow_ring(w, h, step, n, colour, sparkle, seed, rays=0, radius=None):
    """A pulsing glow with sparkles orbiting it (item glows), in the middle
    of the picture; `radius` (default: filling the picture) leaves a margin
    round it when the picture must be larger than the glow."""
    c = Canvas(w, h)
    t = step / n
    pulse = 0.75 + 0.25 * math.sin(TAU * t)
    r = min(w, h) / 2 - 2 if radius is None else radius
    c.glow(w / 2, h / 2, r * pulse, colour, strength=0.9)
    if rays:
        for j in range(rays):
            a = TAU * (j / rays + t / rays)
            x0, y0 = w / 2 + r * 0.3 * math.cos(a), h / 2 + r * 0.3 * math.sin(a)
            x1, y1 = w / 2 + r * math.cos(a), h / 2 + r * math.sin(a)
            c.line([(x0, y0), (x1, y1)], (*colour[:3], 90), 2.2)
    rnd = _rng(seed)
    for j in range(4):
        a0 = rnd.uniform(0, TAU)
        a = a0 + TAU * t * (1 if j % 2 else -1)
        rr = r * rnd.uniform(0.45, 0.85)
        tw = 0.5 + 0.5 * math.sin(TAU * (t * 2 + j / 4))
        c.star(w / 2 + rr * math.cos(a), h / 2 + rr * math.sin(a), 2 + 2.5 * tw, 0.9 + tw, sparkle, points=4,
               outline=None)
    return c


def twinkle(w, h, step, n, colour):
    c = Canvas(w, h)
    t = step / n
    k = math.sin(math.pi * t)
    c.glow(w / 2, h / 2, min(w, h) / 2 * (0.4 + 0.6 * k), colour, strength=0.7)
    c.star(w / 2, h / 2, 2 + (min(w, h) / 2 - 3) * k, 1 + 3 * k, (255, 255, 230), points=4, rot=-90 + 45 * t,
           outline=None)
    return c


def fireworks(w, h, step, n, seed):
    """Bursts of coloured sparks (the spell book's glow)."""
    c = Canvas(w, h)
    rnd = _rng(seed)
    c.glow(w / 2, h / 2, w / 2 - 4, (180, 110, 255, 255), strength=0.6)
    for burst in range(3):
        start = burst * n / 3
        age = ((step - start) % n) / n
        cx, cy = rnd.uniform(w * 0.3, w * 0.7), rnd.uniform(h * 0.3, h * 0.7)
        col = [(255, 120, 200), (255, 230, 90), (140, 220, 255)][burst]
        for j in range(8):
            a = TAU * j / 8
            rr = 4 + age * (w * 0.35)
            c.circle(cx + rr * math.cos(a), cy + rr * math.sin(a), 1.8 * (1 - age) + 0.4,
                     (*col, int(255 * (1 - age))), outline=None)
    return c


def smoke(w, h, step, n, seed, grow=True, colour=(236, 236, 236)):
    """A puff of smoke: balls that swell and fade."""
    c = Canvas(w, h)
    rnd = _rng(seed)
    k = (step + 1) / n if grow else 1 - step / n
    balls = [(rnd.uniform(-0.3, 0.3), rnd.uniform(-0.25, 0.25), rnd.uniform(0.5, 1.0)) for _ in range(7)]
    for bx, by, br in balls:
        r = min(w, h) / 2 * (0.25 + 0.55 * k) * br
        x = w / 2 + bx * w * (0.4 + k * 0.6)
        y = h / 2 + by * h * (0.4 + k * 0.6) - 4 * k
        a = int(255 * (1 - max(0.0, k - 0.55) / 0.45 * 0.95))
        c.circle(x, y, r, (*colour, a), outline=(*shade(colour, 0.7)[:3], a), ow=0.8)
    return c


def dizzy_stars(w, h, step, n):
    c = Canvas(w, h)
    t = step / n
    for j in range(3):
        a = TAU * (t + j / 3)
        x = w / 2 + (w / 2 - 6) * math.cos(a)
        y = h / 2 + (h / 2 - 5) * math.sin(a) * 0.6
        c.star(x, y, 4.5, 2, (255, 220, 60), ow=0.7)
    return c


def indicator(w, h, step, n):
    c = Canvas(w, h)
    bob = 3 * math.sin(TAU * step / n)
    x, y = w / 2, h / 2 + bob - 2
    c.poly([(x - 9, y - 8), (x + 9, y - 8), (x + 9, y), (x + 15, y), (x, y + 12), (x - 15, y), (x - 9, y)],
           (80, 220, 90))
    c.poly([(x - 5, y - 5), (x + 5, y - 5), (x + 5, y + 2), (x, y + 6), (x - 5, y + 2)], (170, 255, 170),
           outline=None)
    return c


def shadow_patch(w, h, step, n):
    c = Canvas(w, h)
    t = step / n
    c.ellipse(w / 2, h * 0.6, w / 2 - 2, h * 0.38, (30, 20, 50, 130), outline=None)
    c.ellipse(w / 2, h * 0.62, w / 2 - 10, h * 0.26, (20, 10, 40, 110), outline=None)
    for j in range(5):
        a = TAU * (t + j / 5)
        x = w / 2 + (w / 2 - 14) * math.cos(a)
        y = h * 0.6 + (h * 0.25) * math.sin(a)
        c.circle(x, y, 1.6, (160, 130, 220, int(120 + 100 * math.sin(TAU * (t * 2 + j / 5)) ** 2)), outline=None)
    return c


def ice_block(w, h, step, n):
    """Frost creeping over a guard: crystals rising from the ground."""
    c = Canvas(w, h)
    k = (step + 1) / n
    top = h - (h - 6) * k
    c.rect(4, top, w - 4, h - 1, (170, 225, 255, 120), outline=(120, 190, 240, 200), ow=1.2, radius=6)
    rnd = _rng("frozeneffect")
    for j in range(7):
        x = 8 + j * (w - 16) / 6
        hh = rnd.uniform(10, 22)
        y0 = max(top, h - 1 - hh * (0.5 + k))
        c.poly([(x - 5, h - 1), (x, y0), (x + 5, h - 1)], (200, 240, 255, 170), outline=(120, 190, 240, 220), ow=0.8)
    c.line([(10, top + 6), (18, top + 16)], (255, 255, 255, 200), 2)
    return c


def cloud(w, h):
    c = Canvas(w, h)
    for x, y, r in ((0.3, 0.6, 0.22), (0.5, 0.45, 0.3), (0.7, 0.6, 0.22), (0.5, 0.7, 0.22)):
        c.circle(w * x, h * y, min(w, h) * r * 1.2, (250, 250, 255), outline=(200, 205, 220), ow=1)
    for x, y, r in ((0.3, 0.6, 0.22), (0.5, 0.45, 0.3), (0.7, 0.6, 0.22), (0.5, 0.7, 0.22)):
        c.circle(w * x, h * y, min(w, h) * r * 1.2, (250, 250, 255), outline=None)
    return c


def paint_effect(args, size, index, first, last):
    kind = args["kind"]
    w, h = size
    n = last - first + 1
    step = index - first
    seed = args.get("seed", kind)
    if kind == "glow":
        return glow_ring(w, h, step, n, tuple(args["colour"]) + (255,), tuple(args.get("sparkle", (255, 255, 255))),
                         seed, rays=args.get("rays", 0), radius=args.get("radius"))
    if kind == "twinkle":
        return twinkle(w, h, step, n, tuple(args.get("colour", (255, 240, 150))) + (255,))
    if kind == "fireworks":
        return fireworks(w, h, step, n, seed)
    if kind == "smoke":
        return smoke(w, h, step, n, seed, grow=args.get("grow", True),
                     colour=tuple(args.get("colour", (236, 236, 236))))
    if kind == "dizzystars":
        return dizzy_stars(w, h, step, n)
    if kind == "indicate":
        return indicator(w, h, step, n)
    if kind == "shadowpatch":
        return shadow_patch(w, h, step, n)
    if kind == "ice":
        return ice_block(w, h, step, n)
    if kind == "cloud":
        return cloud(w, h)
    raise KeyError(kind)


PAINTERS = {"effect": paint_effect}
