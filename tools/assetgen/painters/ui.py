"""Screens, overlays and HUD pictures: buttons, panels, icons, tip pages,
world doors, title and story pictures. Words on pictures are English and
drawn with the DejaVu fonts.
"""

import math
import random
import textwrap

from ..draw import OUTLINE, Canvas, mix, rgba, shade
from . import actors, items, scenery

TAU = 2 * math.pi

PAPER = (250, 238, 205)
WOOD = (150, 96, 52)
BLUE = (60, 130, 220)
GREEN = (70, 170, 80)
RED = (210, 70, 60)
GOLD = (246, 196, 46)
ORANGE = (232, 144, 42)


def _col(v, default):
    return rgba(v) if v is not None else rgba(default)


# -- building blocks ----------------------------------------------------------------

def button(w, h, label, colour, pressed=False, size=None):
    c = Canvas(w, h)
    col = shade(colour, 0.8) if pressed else colour
    c.rect(2, 3, w - 2, h - 2, shade(col, 0.65), radius=h * 0.3)
    c.rect(2, 2 if not pressed else 3, w - 2, h - 5 if not pressed else h - 3, col, radius=h * 0.3)
    c.rect(6, 5, w - 6, h * 0.42, shade(col, 1.25), outline=None, radius=h * 0.2)
    if label:
        c.text(w / 2, h / 2 - 1, label, size or h * 0.42, (255, 255, 255), stroke=1.4)
    return c


def round_button(w, h, symbol, colour, pressed=False):
    c = Canvas(w, h)
    r = min(w, h) / 2 - 2
    col = shade(colour, 0.8) if pressed else colour
    c.circle(w / 2, h / 2 + 1, r, shade(col, 0.65))
    c.circle(w / 2, h / 2, r - 1.5, col)
    c.ellipse(w / 2, h / 2 - r * 0.45, r * 0.6, r * 0.3, shade(col, 1.3), outline=None)
    symbol_on(c, w / 2, h / 2, r * 0.55, symbol)
    return c


def symbol_on(c, x, y, s, symbol):
    white = (255, 255, 255)
    if symbol in ("left", "right"):
        d = -1 if symbol == "left" else 1
        c.poly([(x - s * 0.7 * d, y - s * 0.45), (x + s * 0.1 * d, y - s * 0.45), (x + s * 0.1 * d, y - s),
                (x + s * d, y), (x + s * 0.1 * d, y + s), (x + s * 0.1 * d, y + s * 0.45),
                (x - s * 0.7 * d, y + s * 0.45)], white)
    elif symbol == "close":
        c.limb([(x - s * 0.7, y - s * 0.7), (x + s * 0.7, y + s * 0.7)], s * 0.45, white)
        c.limb([(x + s * 0.7, y - s * 0.7), (x - s * 0.7, y + s * 0.7)], s * 0.45, white)
    elif symbol == "pause":
        c.rect(x - s * 0.65, y - s * 0.75, x - s * 0.15, y + s * 0.75, white, radius=1)
        c.rect(x + s * 0.15, y - s * 0.75, x + s * 0.65, y + s * 0.75, white, radius=1)
    elif symbol == "cart":
        c.poly([(x - s, y - s * 0.6), (x + s, y - s * 0.6), (x + s * 0.7, y + s * 0.35), (x - s * 0.7, y + s * 0.35)],
               white)
        c.circle(x - s * 0.5, y + s * 0.7, s * 0.22, white)
        c.circle(x + s * 0.5, y + s * 0.7, s * 0.22, white)
    elif symbol in ("music", "musicoff"):
        c.limb([(x - s * 0.3, y + s * 0.55), (x - s * 0.3, y - s * 0.8), (x + s * 0.6, y - s)], s * 0.2, white)
        c.limb([(x + s * 0.6, y - s), (x + s * 0.6, y + s * 0.35)], s * 0.2, white)
        c.ellipse(x - s * 0.5, y + s * 0.6, s * 0.35, s * 0.25, white)
        c.ellipse(x + s * 0.4, y + s * 0.4, s * 0.35, s * 0.25, white)
    elif symbol in ("sound", "soundoff"):
        c.poly([(x - s, y - s * 0.35), (x - s * 0.4, y - s * 0.35), (x + s * 0.2, y - s), (x + s * 0.2, y + s),
                (x - s * 0.4, y + s * 0.35), (x - s, y + s * 0.35)], white)
        if symbol == "sound":
            c.arc(x + s * 0.2, y, s * 0.5, s * 0.5, -50, 50, white, s * 0.18)
            c.arc(x + s * 0.2, y, s * 0.9, s * 0.9, -50, 50, white, s * 0.18)
    elif symbol == "gear":
        for j in range(8):
            a = TAU * j / 8
            c.limb([(x, y), (x + s * math.cos(a), y + s * math.sin(a))], s * 0.35, white)
        c.circle(x, y, s * 0.7, white)
        c.circle(x, y, s * 0.28, (120, 120, 130), outline=None)
    elif symbol == "help":
        c.text(x, y + s * 0.05, "?", s * 2.0, white, stroke=1)
    elif symbol == "restart":
        c.arc(x, y, s * 0.8, s * 0.8, 40, 320, white, s * 0.3)
        c.poly([(x + s * 0.5, y - s * 0.9), (x + s, y - s * 0.2), (x + s * 0.2, y - s * 0.2)], white, outline=None)
    elif symbol == "play":
        c.poly([(x - s * 0.5, y - s * 0.8), (x + s * 0.8, y), (x - s * 0.5, y + s * 0.8)], white)
    elif symbol == "list":
        for j in range(3):
            c.rect(x - s * 0.8, y - s * 0.7 + j * s * 0.6, x + s * 0.8, y - s * 0.4 + j * s * 0.6, white, radius=1)
    elif symbol == "trophy":
        c.d.chord(c._box(x - s * 0.75, y - s * 1.1, x + s * 0.75, y + s * 0.5), 0, 180, fill=white)
        c.rect(x - s * 0.75, y - s * 0.8, x + s * 0.75, y - s * 0.3, white, outline=None)
        c.arc(x - s * 0.75, y - s * 0.45, s * 0.35, s * 0.3, 90, 270, white, s * 0.18)
        c.arc(x + s * 0.75, y - s * 0.45, s * 0.35, s * 0.3, 270, 90, white, s * 0.18)
        c.rect(x - s * 0.15, y + s * 0.4, x + s * 0.15, y + s * 0.75, white, outline=None)
        c.rect(x - s * 0.55, y + s * 0.72, x + s * 0.55, y + s * 0.95, white, outline=None)
    elif symbol == "home":
        c.poly([(x - s, y), (x, y - s), (x + s, y)], white)
        c.rect(x - s * 0.65, y, x + s * 0.65, y + s * 0.85, white)
    if symbol.endswith("off"):
        c.limb([(x - s, y + s), (x + s, y - s)], s * 0.22, (230, 50, 50))


def panel(w, h, colour=PAPER, border=WOOD, title=None, title_colour=WOOD, radius=18, ss=2):
    c = Canvas(w, h, ss=ss)
    c.ow = 2
    c.rect(4, 4, w - 4, h - 4, border, radius=radius)
    c.rect(12, 12, w - 12, h - 12, colour, radius=radius * 0.6, ow=1.2)
    if title:
        tw = min(w - 60, 40 + len(title) * 16)
        c.rect(w / 2 - tw / 2, 0 + 2, w / 2 + tw / 2, 46, title_colour, radius=12)
        c.text(w / 2, 24, title, 24, (255, 255, 255), stroke=1.5)
    return c


def text_block(c, x, y, w, lines_text, size, colour=(70, 50, 40), spacing=1.3, width_chars=None):
    width_chars = width_chars or max(10, int(w / (size * 0.55)))
    lines = []
    for para in lines_text.split("\n"):
        lines.extend(textwrap.wrap(para, width_chars) or [""])
    yy = y
    for ln in lines:
        c.text(x, yy, ln, size, colour, anchor="mt", bold=False)
        yy += size * spacing
    return yy


def coin(c, x, y, r):
    c.circle(x, y, r, GOLD)
    c.circle(x, y, r * 0.72, shade(GOLD, 1.15), outline=(200, 150, 30), ow=0.8)
    c.text(x, y, "$", r * 1.1, (200, 140, 20))


def heart(c, x, y, s, colour=(230, 60, 90)):
    c.circle(x - s * 0.45, y - s * 0.2, s * 0.5, colour)
    c.circle(x + s * 0.45, y - s * 0.2, s * 0.5, colour)
    c.poly([(x - s * 0.92, y), (x + s * 0.92, y), (x, y + s * 0.95)], colour)
    c.circle(x - s * 0.45, y - s * 0.2, s * 0.5, colour, outline=None)
    c.circle(x + s * 0.45, y - s * 0.2, s * 0.5, colour, outline=None)
    c.poly([(x - s * 0.9, y - 0.1 * s), (x + s * 0.9, y - 0.1 * s), (x, y + s * 0.9)], colour, outline=None)


def hand(c, x, y, s, flip=False):
    """The pointing hand of the tutorials, finger up-left."""
    d = -1 if flip else 1
    skin = (255, 220, 190)
    c.limb([(x + 6 * s * d, y + 6 * s), (x - 2 * s * d, y - 10 * s)], 5 * s, skin)
    c.rect(x - 2 * s, y, x + 16 * s, y + 16 * s, skin, radius=5 * s) if not flip else \
        c.rect(x - 16 * s, y, x + 2 * s, y + 16 * s, skin, radius=5 * s)
    c.rect(x + (2 if not flip else -12) * s, y + 15 * s, x + (14 if not flip else 0) * s, y + 22 * s, BLUE, radius=2)


# -- picture kinds --------------------------------------------------------------------

def hidden_thing(kind, world, w, h):
    c = Canvas(w, h)
    col = scenery.WORLD[world]["light"]
    col = mix(col, (200, 120, 60), 0.45)
    x, y = w / 2, h / 2
    if kind == "shoes":
        items._shoe(c, x, y, 1.2)
    elif kind == "glove":
        c.rect(x - 9, y - 4, x + 9, y + 14, col, radius=4)
        for j in range(4):
            c.limb([(x - 7 + j * 4.6, y - 4), (x - 7 + j * 4.6, y - 14 + abs(j - 1.5) * 2)], 4, col)
        c.limb([(x - 9, y + 2), (x - 15, y - 4)], 4.5, col)
    elif kind == "helmet":
        c.d.chord(c._box(x - 17, y - 15, x + 17, y + 15), 180, 360, fill=OUTLINE)
        c.d.chord(c._box(x - 16, y - 14, x + 16, y + 14), 180, 360, fill=col)
        c.rect(x - 18, y - 1, x + 18, y + 4, shade(col, 0.7))
        c.limb([(x, y - 14), (x, y - 20)], 3, (220, 60, 50))
    elif kind == "clothes":
        c.poly([(x - 8, y - 14), (x + 8, y - 14), (x + 18, y - 6), (x + 13, y), (x + 9, y - 4), (x + 9, y + 15),
                (x - 9, y + 15), (x - 9, y - 4), (x - 13, y), (x - 18, y - 6)], col)
        c.poly([(x - 4, y - 14), (x, y - 9), (x + 4, y - 14)], shade(col, 0.7), outline=None)
    elif kind == "pants":
        c.poly([(x - 12, y - 14), (x + 12, y - 14), (x + 14, y + 16), (x + 3, y + 16), (x, y - 2), (x - 3, y + 16),
                (x - 14, y + 16)], col)
        c.rect(x - 12, y - 14, x + 12, y - 10, shade(col, 0.7), ow=0.6)
    c.text(w - 7, h - 7, str(world), 9, (255, 255, 255), stroke=1)
    return c


def world_door(w, h, n, kind, wave=0):
    """World selection: the big door, its frame, the open view behind it and
    the dark cover of a world not open yet."""
    c = Canvas(w, h, ss=2)
    c.ow = 1.5
    theme = scenery.WORLD[min(6, n)]
    if kind == "opendoor":
        c.rect(30, 50, w - 30, h - 10, theme["sky"], radius=20)
        c.rect(30, h * 0.65, w - 30, h - 10, theme["grass"], outline=None)
        c.circle(w * 0.7, h * 0.3, 22, theme["light"], outline=None)
    elif kind == "doorside":
        stone = mix((150, 140, 130), theme["grass"], 0.25)
        c.rect(4, 20, 34, h - 2, stone)
        c.rect(w - 34, 20, w - 4, h - 2, stone)
        c.rect(4, 4, w - 4, 44, stone, radius=14)
        c.text(w / 2, 24, f"World {n}", 22, (255, 255, 255), stroke=1.6)
    elif kind == "blackworld":
        c.rect(30, 50, w - 30, h - 10, (20, 16, 28, 210), radius=20)
        c.rect(w / 2 - 22, h / 2 - 6, w / 2 + 22, h / 2 + 30, (120, 120, 130))
        c.arc(w / 2, h / 2 - 6, 15, 18, 180, 360, (120, 120, 130), 6)
    elif kind in ("worlddoor", "wave"):
        wood = (150, 92, 46)
        c.rect(40, 60, w - 40, h - 14, wood, radius=24)
        for j in range(1, 4):
            xx = 40 + j * (w - 80) / 4
            c.line([(xx, 70), (xx, h - 18)], shade(wood, 0.75), 2)
        c.circle(w - 62, h * 0.58, 6, GOLD)
        if kind == "wave":
            k = (wave - 1) / 8
            for j in range(3):
                r = 20 + ((k + j / 3) % 1.0) * (w / 2 - 40)
                c.arc(w / 2, h * 0.55, r, r * 1.2, 0, 360, (255, 240, 180, int(200 * (1 - (k + j / 3) % 1.0))), 3)
    return c


def lock(w, h, shine=None):
    c = Canvas(w, h)
    body = (150, 150, 160)
    c.arc(w / 2, h * 0.42, w * 0.22, h * 0.24, 180, 360, OUTLINE, 7)
    c.arc(w / 2, h * 0.42, w * 0.22, h * 0.24, 180, 360, (200, 200, 210), 5)
    c.rect(w * 0.2, h * 0.42, w * 0.8, h * 0.85, body, radius=4)
    c.circle(w / 2, h * 0.6, 3.5, OUTLINE, outline=None)
    c.rect(w / 2 - 1.5, h * 0.6, w / 2 + 1.5, h * 0.74, OUTLINE, outline=None)
    if shine is not None:
        x = w * (0.1 + 0.8 * shine)
        c.poly([(x - 4, h * 0.42), (x + 2, h * 0.42), (x - 6, h * 0.85), (x - 12, h * 0.85)], (255, 255, 255, 150),
               outline=None)
    return c


def butterfly(w, h, phase):
    """A butterfly seen from above; phase 0..3: wings open, half, nearly shut, half."""
    c = Canvas(w, h, ss=2)
    open_ = (1.0, 0.6, 0.2, 0.6)[phase % 4]
    cx, cy = w / 2, h / 2
    upper, lower = (236, 120, 190), (250, 190, 80)
    for side in (-1, 1):
        c.ellipse(cx + side * w * 0.22 * open_, cy - h * 0.12, w * 0.22 * open_ + 2, h * 0.26, upper)
        c.ellipse(cx + side * w * 0.16 * open_, cy + h * 0.18, w * 0.15 * open_ + 2, h * 0.18, lower)
        c.circle(cx + side * w * 0.24 * open_, cy - h * 0.16, max(1.5, w * 0.05 * open_), (255, 255, 255), outline=None)
    c.ellipse(cx, cy, w * 0.05, h * 0.32, (70, 50, 40))
    c.line([(cx - 2, cy - h * 0.3), (cx - w * 0.1, cy - h * 0.45)], (70, 50, 40), width=2)
    c.line([(cx + 2, cy - h * 0.3), (cx + w * 0.1, cy - h * 0.45)], (70, 50, 40), width=2)
    return c


def loading_bar(w, h):
    c = Canvas(w, h)
    c.rect(1, 1, w - 1, h - 1, (60, 170, 80), radius=h / 2)
    c.rect(4, 3, w - 4, h * 0.45, (150, 230, 150), outline=None, radius=h / 4)
    for j in range(0, w, 16):
        c.line([(j, h - 3), (j + 8, 3)], (90, 200, 100), 3)
    return c


def atlas_note(c, w, h):
    return c


def title_screen(w, h):
    c = Canvas(w, h, ss=1)
    c.rect(0, 0, w, h, (120, 180, 230), outline=None)
    for j in range(8):
        c.rect(0, h * j / 16, w, h * (j + 1) / 16, mix((90, 150, 220), (170, 210, 240), j / 8), outline=None)
    c.rect(0, h * 0.72, w, h, (96, 176, 70), outline=None)
    # a castle on a hill
    c.ellipse(w * 0.72, h * 0.78, 300, 90, (80, 150, 60), outline=None)
    c.rect(w * 0.6, h * 0.36, w * 0.84, h * 0.74, (170, 160, 150), outline=(90, 80, 80))
    for x in (w * 0.58, w * 0.82):
        c.rect(x, h * 0.26, x + 48, h * 0.74, (180, 170, 160), outline=(90, 80, 80))
        c.poly([(x - 6, h * 0.26), (x + 24, h * 0.14), (x + 54, h * 0.26)], (200, 70, 60), outline=(90, 40, 40))
    c.rect(w * 0.69, h * 0.58, w * 0.75, h * 0.74, (90, 60, 40), outline=None)
    for cx, cy in ((150, 90), (420, 60), (700, 110)):
        c.ellipse(cx, cy, 70, 24, (250, 250, 255), outline=None)
        c.ellipse(cx + 30, cy - 12, 40, 20, (250, 250, 255), outline=None)
    c.text(w * 0.3, h * 0.2, "TOVEL", 96, (255, 220, 80), stroke=5, stroke_color=(120, 60, 30))
    hero = actors.HERO.draw(actors.Pose(arm_front=-150, elbow_front=-10, arm_back=10, mouth="smile"))
    img = hero.result().resize((192, 192))
    c.img.alpha_composite(img, (int(w * 0.18), int(h * 0.72) - 190))
    return c


def world_backdrop(w, h):
    c = Canvas(w, h, ss=1)
    for j in range(16):
        c.rect(0, h * j / 16, w, h * (j + 1) / 16, mix((50, 40, 90), (120, 90, 160), j / 16), outline=None)
    rnd = random.Random("worldbk")
    for _ in range(60):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h * 0.7)
        c.circle(x, y, rnd.uniform(1, 2.5), (255, 250, 220), outline=None)
    c.ellipse(w / 2, h + 120, w * 0.8, 260, (60, 90, 60), outline=None)
    return c


def story_picture(w, h, which):
    c = Canvas(w, h, ss=1)
    c.rect(0, 0, w, h, (240, 226, 196), outline=(120, 80, 50))
    c.rect(10, 10, w - 10, h - 10, (255, 246, 222), outline=(180, 140, 100))
    if which == "grandpa":
        g = actors.grandpa(72, 96).result().resize((216, 288))
        c.img.alpha_composite(g, (w // 2 - 108, h - 300))
    else:
        pose = actors.Pose(arm_front=60, elbow_front=50, mouth="smile")
        prop = "book" if which == "rolewithbook" else None
        if which == "rolewithhand":
            pose = actors.Pose(arm_front=-150, elbow_front=-10, mouth="smile")
        pose.extra["open"] = 1.0
        pose.extra["glow"] = 0.6
        img = actors.HERO.draw(pose, prop).result().resize((256, 256))
        c.img.alpha_composite(img, (w // 2 - 128, h - 266))
    return c


def tip_page(w, h, title, body, illustration=None):
    c = panel(w, h, title=title)
    y = 80
    if illustration:
        ill = illustration_picture(illustration)
        c.img.alpha_composite(ill.result().resize((ill.w * c.ss, ill.h * c.ss)), (int((w / 2 - ill.w / 2) * c.ss),
                                                                                   int(y * c.ss)))
        y += ill.h + 16
    text_block(c, w / 2, y, w - 80, body, 22)
    return c


def illustration_picture(which):
    """Small scenes for the tip pages, made from the game's own figures."""
    c = Canvas(320, 130)
    ground = (150, 120, 90)
    c.rect(0, 112, 320, 130, ground, outline=None)

    def put(fig, x, y, scale=1.0, mirror=False):
        img = fig.result()
        if scale != 1.0:
            img = img.resize((int(img.width * scale), int(img.height * scale)))
        if mirror:
            from PIL import Image
            img = img.transpose(Image.FLIP_LEFT_RIGHT)
        big = img.resize((img.width * c.ss, img.height * c.ss))
        c.img.alpha_composite(big, (int(x * c.ss), int((y - img.height) * c.ss)))

    hero = actors.HERO.draw(actors.walk_pose(0.25))
    if which == "move":
        put(hero, 40, 112)
        hand(c, 220, 70, 1.2)
        c.circle(214, 104, 8, None, outline=(255, 255, 255), ow=2)
        c.line([(110, 96), (196, 96)], (255, 255, 255), 3)
    elif which == "ladder":
        # a floor above, the ladder up to it, the hero below and the tap up there
        c.rect(150, 62, 320, 72, ground, outline=None)
        wood = (140, 95, 55)
        for x in (178, 206):
            c.line([(x, 62), (x, 112)], wood, 4)
        for y in range(70, 112, 12):
            c.line([(178, y), (206, y)], wood, 3)
        put(hero, 60, 112)
        c.line([(110, 100), (170, 100)], (255, 255, 255), 3)
        c.line([(192, 96), (192, 60)], (255, 255, 255), 3)
        c.line([(200, 54), (256, 54)], (255, 255, 255), 3)
        hand(c, 276, 20, 1.0)
        c.circle(270, 54, 7, None, outline=(255, 255, 255), ow=2)
    elif which == "bed":
        put(items.bed(1, 112, 56), 100, 112)
        c.text(160, 30, "Zz", 22, BLUE, stroke=1.5)
    elif which == "tools":
        for j, k in enumerate(("hammer", "spellbook", "dizziness", "shoe")):
            put(items.tool_picture(k, 56, 56), 30 + j * 70, 100)
    elif which == "triangles":
        for j in (1, 2, 3):
            put(items.triangle_piece(j, 40, 40), 20 + j * 50, 90)
        put(items.inner_door(64, 96, 1), 230, 112, 0.9)
    elif which == "plates":
        put(items.tread("one", 64, 14), 40, 112)
        put(items.gate("one", 32, 96), 200, 112)
        put(hero, 40, 100)
    elif which == "book":
        put(actors.HERO.draw(actors.Pose(arm_front=60, elbow_front=50), "book"), 60, 112)
        put(actors.COOK.draw(actors.walk_pose(0.1), "ladle"), 150, 112)
    elif which == "charm":
        put(items.mine(40, 24, 0, 16), 140, 112)
        put(actors.COOK.draw(actors.walk_pose(0.1), "ladle"), 200, 112, mirror=True)
    elif which == "clock":
        c.circle(160, 60, 44, (250, 250, 250))
        c.line([(160, 60), (160, 28)], OUTLINE, 3)
        c.line([(160, 60), (184, 70)], OUTLINE, 3)
    return c


# -- painter entry point -----------------------------------------------------------------

def paint_ui(args, size, index, first, last):
    kind = args["kind"]
    w, h = size
    n = last - first + 1
    step = index - first
    if kind == "button":
        return button(w, h, args.get("label", ""), _col(args.get("colour"), BLUE), args.get("pressed", False),
                      args.get("text_size"))
    if kind == "round":
        return round_button(w, h, args["symbol"], _col(args.get("colour"), BLUE), args.get("pressed", False))
    if kind == "panel":
        c = panel(w, h, _col(args.get("colour"), PAPER), _col(args.get("border"), WOOD), args.get("title"),
                  radius=args.get("radius", 18))
        if args.get("text"):
            text_block(c, w / 2, args.get("text_y", 70), w - 60, args["text"], args.get("text_size", 22))
        return c
    if kind == "tip":
        return tip_page(w, h, args["title"], args["text"], args.get("picture"))
    if kind == "banner":
        c = Canvas(w, h, ss=2)
        c.rect(2, 2, w - 2, h - 2, (60, 50, 80, 230), radius=h / 3, outline=GOLD, ow=2)
        c.star(40, h / 2, 22, 9, GOLD)
        return c
    if kind == "ribbon":
        c = Canvas(w, h, ss=2)
        col = _col(args.get("colour"), RED)
        c.poly([(0, 8), (24, 8), (24, h - 4), (0, h - 4), (10, h / 2 + 2)], shade(col, 0.7))
        c.poly([(w, 8), (w - 24, 8), (w - 24, h - 4), (w, h - 4), (w - 10, h / 2 + 2)], shade(col, 0.7))
        c.rect(14, 2, w - 14, h - 10, col, radius=6)
        c.text(w / 2, (h - 8) / 2, args.get("label", ""), args.get("text_size", h * 0.4), (255, 255, 255), stroke=1.4)
        return c
    if kind == "frame":
        c = Canvas(w, h)
        c.rect(3, 3, w - 3, h - 3, (255, 250, 235), radius=10, outline=_col(args.get("colour"), WOOD), ow=3)
        return c
    if kind == "coin":
        c = Canvas(w, h)
        coin(c, w / 2, h / 2, min(w, h) / 2 - 2)
        return c
    if kind == "coinbadge":
        c = Canvas(w, h)
        coin(c, h / 2, h / 2, h / 2 - 3)
        c.text(h + (w - h) / 2, h / 2, args["label"], h * 0.45, (255, 255, 255), stroke=1.5)
        return c
    if kind == "stamina":
        c = Canvas(w, h)
        heart(c, w / 2, h / 2 - 1, min(w, h) / 2 - 3)
        c.poly([(w / 2 + 1, h * 0.2), (w / 2 - 5, h * 0.55), (w / 2, h * 0.55), (w / 2 - 2, h * 0.8),
                (w / 2 + 5, h * 0.42), (w / 2, h * 0.42)], (255, 240, 120), ow=0.6)
        return c
    if kind == "hand":
        c = Canvas(w, h)
        hand(c, w * 0.35, h * 0.45, min(w, h) / 48)
        return c
    if kind == "mask":
        c = Canvas(w, h)
        c.circle(w / 2, h / 2, min(w, h) / 2 - 1, (255, 255, 255, 255), outline=None)
        return c
    if kind == "ring":
        c = Canvas(w, h)
        c.circle(w / 2, h / 2, min(w, h) / 2 - 2, None, outline=(255, 255, 255, 255), ow=4)
        c.glow(w / 2, h / 2, min(w, h) / 2 - 2, (255, 255, 200, 255), strength=0.5)
        return c
    if kind == "cell":
        c = Canvas(w, h)
        c.rect(2, 2, w - 2, h - 2, (250, 240, 214, 230), radius=10, outline=(150, 96, 52), ow=2)
        return c
    if kind == "countbk":
        c = Canvas(w, h)
        c.circle(w / 2, h / 2, min(w, h) / 2 - 1.5, (220, 50, 50), outline=(255, 255, 255), ow=1.5)
        return c
    if kind == "held":
        c = Canvas(w, h)
        c.poly([(w / 2, h - 2), (2, h * 0.35), (w * 0.3, 2), (w * 0.7, 2), (w - 2, h * 0.35)], (90, 220, 90))
        c.text(w / 2, h * 0.4, "✓", h * 0.5, (255, 255, 255), stroke=0.8)
        return c
    if kind == "status":
        c = Canvas(w, h)
        c.rect(1, 1, w - 1, h - 1, (250, 246, 230), radius=5)
        inner = items.tool_picture(args["tool"], w - 4, h - 4)
        c.paste(inner, 2, 2)
        return c
    if kind == "statusmask":
        c = Canvas(w, h)
        c.rect(0, 0, w, h, (20, 20, 30, 150), outline=None, radius=5)
        return c
    if kind == "tool":
        return items.tool_picture(args["tool"], w, h)
    if kind == "lock":
        return lock(w, h, shine=(step / max(1, n - 1)) if args.get("shine") else None)
    if kind == "keyrow":
        c = Canvas(w, h)
        c.rect(1, 1, w - 1, h - 1, (40, 30, 40, 170), radius=h / 2, outline=(250, 200, 40), ow=1.5)
        # Three empty key slots where the grid puts the keys won (25 px apart
        # around the middle).
        for j in range(3):
            c.circle(w / 2 - 25 + j * 25, h / 2, 8, (20, 14, 22, 230), outline=(250, 200, 40, 140), ow=1.2)
        return c
    if kind == "key":
        return items.key_picture(w, h)
    if kind == "dot":
        c = Canvas(w, h)
        c.circle(w / 2, h / 2, min(w, h) / 2 - 2, GOLD if args.get("on") else (200, 200, 210))
        return c
    if kind == "worldicon":
        c = Canvas(w, h, ss=2)
        theme = scenery.WORLD[index]
        c.rect(2, 2, w - 2, h - 2, theme["grass"], radius=14)
        c.text(w / 2, h / 2, f"World {index}", h * 0.38, (255, 255, 255), stroke=2)
        return c
    if kind == "worlddoor":
        return world_door(w, h, index if args.get("numbered") else 1, args["part"], wave=index)
    if kind == "hidden":
        return hidden_thing(args["thing"], index, w, h)
    if kind == "bar":
        return loading_bar(w, h)
    if kind == "arrow":
        c = Canvas(w, h)
        shape = [(0.1, 0.35), (0.55, 0.35), (0.55, 0.1), (0.95, 0.5), (0.55, 0.9), (0.55, 0.65), (0.1, 0.65)]
        if args.get("points") == "down":  # a list's "more below" hint; flipped, it points up
            shape = [(b, a) for a, b in shape]
        c.poly([(w * a, h * b) for a, b in shape], (250, 90, 60))
        return c
    if kind == "reward":
        c = Canvas(w, h)
        state = args["state"]
        col = {"now": (255, 230, 120), "later": (120, 120, 130), "taken": (120, 200, 120)}[state]
        c.glow(w / 2, h / 2, min(w, h) / 2, (*col, 255), strength=1.0 if state == "now" else 0.6)
        if state == "taken":
            c.text(w / 2, h / 2, "✓", h * 0.5, (255, 255, 255), stroke=2)
        return c
    if kind == "paper":
        c = Canvas(w, h, ss=2)
        c.rect(0, 0, w, h, PAPER, outline=None)
        for j in range(0, h, 24):
            c.line([(8, j + 12), (w - 8, j + 12)], shade(PAPER, 0.95), 1)
        c.rect(0, 0, 6, h, shade(PAPER, 0.85), outline=None)
        c.rect(w - 6, 0, w, h, shade(PAPER, 0.85), outline=None)
        return c
    if kind == "roller":
        c = Canvas(w, h)
        c.rect(8, 3, w - 8, h - 3, (170, 110, 60), radius=h / 3)
        c.rect(12, 6, w - 12, h * 0.42, (210, 150, 90), outline=None, radius=h / 5)
        c.circle(8, h / 2, h / 2 - 2, (120, 76, 40))
        c.circle(w - 8, h / 2, h / 2 - 2, (120, 76, 40))
        return c
    if kind == "bigstar":
        c = Canvas(w, h)
        c.glow(w / 2, h / 2, w / 2, (255, 240, 150, 255), strength=0.5)
        c.star(w / 2, h / 2 + 3, w * 0.45, w * 0.2, GOLD, ow=2)
        c.star(w / 2, h / 2 + 1, w * 0.25, w * 0.11, shade(GOLD, 1.3), outline=None)
        return c
    if kind == "levelbutton":
        c = Canvas(w, h)
        c.rect(3, 5, w - 3, h - 2, (110, 100, 96), radius=14)
        c.rect(3, 3, w - 3, h - 6, (176, 166, 150), radius=14)
        c.rect(9, 8, w - 9, h * 0.4, (200, 192, 178), outline=None, radius=8)
        return c
    if kind == "badge":
        c = Canvas(w, h)
        c.star(w / 2, h / 2, w / 2 - 1, w / 2 - 7, _col(args.get("colour"), RED), points=12, ow=1)
        c.text(w / 2, h / 2, args.get("label", ""), h * 0.3, (255, 255, 255), stroke=1)
        return c
    if kind == "track":
        c = Canvas(w, h)
        c.rect(1, 1, w - 1, h - 1, (90, 70, 60), radius=min(w, h) / 2)
        c.rect(3, 3, w - 3, h - 3, (150, 130, 110), outline=None, radius=min(w, h) / 2)
        return c
    if kind == "stripe":
        c = Canvas(w, h)
        col = _col(args.get("colour"), ORANGE)
        c.rect(2, 2, w - 2, h - 2, col, radius=w / 3)
        for j in range(12, int(h), 24):
            c.star(w / 2, j, w * 0.25, w * 0.11, shade(col, 1.4), outline=None)
        return c
    if kind == "logotitle":
        c = Canvas(w, h, ss=2)
        c.rect(10, 10, w - 10, h - 10, (120, 60, 30, 200), radius=30, outline=None)
        c.text(w / 2, h / 2, "TOVEL", h * 0.55, (255, 220, 80), stroke=4, stroke_color=(120, 60, 30))
        return c
    if kind == "daycard":
        c = Canvas(w, h, ss=2)
        c.rect(2, 2, w - 2, h - 2, (250, 240, 214), radius=10, outline=WOOD, ow=2)
        c.text(w / 2, 16, f"Day {args['day']}", 15, WOOD)
        if args.get("tool"):
            icon = items.tool_picture(args["tool"], 44, 44)
            c.img.alpha_composite(icon.img.resize((44 * c.ss, 44 * c.ss)), (int((w / 2 - 22) * c.ss), int(30 * c.ss)))
        else:
            coin(c, w / 2, 52, 16)
        c.text(w / 2, h - 20, args.get("money", ""), 16, (200, 140, 20), stroke=0.8, stroke_color=(120, 80, 20))
        return c
    if kind == "logo":
        c = Canvas(w, h, ss=2)
        c.rect(0, 0, w, h, (255, 255, 255), outline=None)
        c.circle(w / 2, h * 0.4, h * 0.25, (240, 120, 40))
        c.star(w / 2, h * 0.4, h * 0.18, h * 0.08, (255, 255, 255), outline=None)
        c.text(w / 2, h * 0.82, args.get("label", "Tovel Games"), h * 0.12, (90, 70, 60))
        return c
    if kind == "butterfly":
        return butterfly(w, h, index - first)
    if kind == "title":
        return title_screen(w, h)
    if kind == "worldbk":
        return world_backdrop(w, h)
    if kind == "story":
        return story_picture(w, h, args["which"])
    if kind == "grandpa":
        return actors.grandpa(w, h)
    raise KeyError(kind)


PAINTERS = {"ui": paint_ui}
