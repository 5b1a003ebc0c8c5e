"""The level tile sets: the terrain tiles and the hint-sign tiles.

Terrain (tiles.png, 32 x 32 tiles, 8 columns x 3 rows, local ids row by row):
  0 grass top      1 stone top       2 stone fill      3 wood planks
  4 edge left      5 edge right      6 dark fill       7 brick wall (back)
  8 ladder         9 ladder left    10 ladder right   11 ladder top
 12 door glow     13 door top       14 back wall dark 15 back window
 16..23 back-wall variants for the drawn-only layer "back"
Floors are warm grey stone with a green or light top, ladders are yellow
wooden rails, the door area glows violet: the three read apart at a glance.

Hint signs (maptip/maptip1.png and its swap picture maptip/maptip1_4_2.png,
same size and grid): a board of 4 x 2 tiles showing a hint; the game swaps
the layer's picture to show the second hint.
"""

from ..draw import OUTLINE, Canvas, mix, shade

T = 32
STONE = (150, 136, 120)
GRASS = (96, 176, 70)
WOOD = (190, 140, 70)
DOOR = (160, 90, 230)
BACK = (88, 78, 76)


def _stone_block(c, x, y, col, top=None):
    c.rect(x, y, x + T, y + T, col, outline=None)
    c.line([(x, y + T / 2), (x + T, y + T / 2)], shade(col, 0.78), 1.2)
    c.line([(x + T / 2, y), (x + T / 2, y + T / 2)], shade(col, 0.78), 1.2)
    c.line([(x + T / 4, y + T / 2), (x + T / 4, y + T)], shade(col, 0.78), 1.2)
    c.line([(x, y + T - 0.6), (x + T, y + T - 0.6)], shade(col, 0.7), 1.2)
    c.line([(x + 1, y + 1), (x + T - 1, y + 1)], shade(col, 1.2), 1.0)
    if top:
        c.rect(x, y, x + T, y + 7, top, outline=None)
        for j in range(6):
            c.poly([(x + j * 5.5, y + 7), (x + j * 5.5 + 2.5, y + 10), (x + j * 5.5 + 5, y + 7)], top, outline=None)
        c.line([(x, y + 0.8), (x + T, y + 0.8)], shade(top, 1.3), 1.4)


def _ladder(c, x, y, rails="both", top=False):
    if rails in ("both", "left"):
        c.limb([(x + 5, y - 1), (x + 5, y + T + 1)], 4, WOOD, ow=0.8)
    if rails in ("both", "right"):
        c.limb([(x + T - 5, y - 1), (x + T - 5, y + T + 1)], 4, WOOD, ow=0.8)
    x0 = x + (5 if rails in ("both", "left") else 0)
    x1 = x + (T - 5 if rails in ("both", "right") else T)
    for yy in (y + 8, y + 24):
        c.limb([(x0, yy), (x1, yy)], 3, shade(WOOD, 1.12), ow=0.8)
    if top:
        for xx in (x + 5, x + T - 5):
            c.arc(xx, y + 4, 4, 4, 180, 360, shade(WOOD, 0.6), 2)


def terrain():
    cols, rows = 8, 3
    c = Canvas(cols * T, rows * T, ss=2)
    c.ow = 0.8

    def cell(i):
        return (i % cols) * T, (i // cols) * T

    x, y = cell(0); _stone_block(c, x, y, STONE, top=GRASS)
    x, y = cell(1); _stone_block(c, x, y, STONE, top=(200, 190, 170))
    x, y = cell(2); _stone_block(c, x, y, shade(STONE, 0.9))
    x, y = cell(3)
    c.rect(x, y, x + T, y + T, (170, 112, 60), outline=None)
    for j in range(4):
        c.line([(x, y + j * 8), (x + T, y + j * 8)], (120, 76, 40), 1.2)
        c.circle(x + (6 if j % 2 else 24), y + j * 8 + 4, 1, (100, 60, 30), outline=None)
    x, y = cell(4); _stone_block(c, x, y, STONE, top=GRASS)
    c.rect(x, y, x + 3, y + T, shade(STONE, 0.6), outline=None)
    x, y = cell(5); _stone_block(c, x, y, STONE, top=GRASS)
    c.rect(x + T - 3, y, x + T, y + T, shade(STONE, 0.6), outline=None)
    x, y = cell(6); c.rect(x, y, x + T, y + T, shade(STONE, 0.55), outline=None)
    x, y = cell(7)
    c.rect(x, y, x + T, y + T, (140, 70, 56), outline=None)
    for j in range(4):
        c.line([(x, y + j * 8), (x + T, y + j * 8)], (100, 50, 40), 1.2)
        off = 8 if j % 2 else 0
        c.line([(x + off + 8, y + j * 8), (x + off + 8, y + j * 8 + 8)], (100, 50, 40), 1.2)
    x, y = cell(8); _ladder(c, x, y, "both")
    x, y = cell(9); _ladder(c, x, y, "left")
    x, y = cell(10); _ladder(c, x, y, "right")
    x, y = cell(11); _ladder(c, x, y, "both", top=True)
    x, y = cell(12)
    c.rect(x, y, x + T, y + T, (60, 30, 90, 200), outline=None)
    c.glow(x + T / 2, y + T / 2, T * 0.55, (*DOOR, 255), strength=1.0)
    x, y = cell(13)
    c.rect(x, y + T / 2, x + T, y + T, (60, 30, 90, 200), outline=None)
    c.d.pieslice(c._box(x, y, x + T, y + T), 180, 360, fill=(60, 30, 90, 200))
    c.glow(x + T / 2, y + T * 0.7, T * 0.5, (*DOOR, 255), strength=0.9)
    x, y = cell(14); c.rect(x, y, x + T, y + T, shade(BACK, 0.8), outline=None)
    x, y = cell(15)
    c.rect(x, y, x + T, y + T, BACK, outline=None)
    c.rect(x + 6, y + 6, x + T - 6, y + T - 4, (150, 200, 240), outline=shade(BACK, 0.6), ow=1.5)
    c.line([(x + T / 2, y + 6), (x + T / 2, y + T - 4)], shade(BACK, 0.6), 1.5)
    for k in range(8):
        x, y = cell(16 + k)
        col = shade(BACK, 0.9 + 0.05 * (k % 3))
        c.rect(x, y, x + T, y + T, col, outline=None)
        c.line([(x, y + T / 2), (x + T, y + T / 2)], shade(col, 0.85), 1.0)
        c.line([(x + (k % 4) * 8, y), (x + (k % 4) * 8, y + T / 2)], shade(col, 0.85), 1.0)
    return c


def hint_sign(second=False):
    """4 x 2 tiles of sign board on a 8 x 2 grid; the right half is a hand."""
    c = Canvas(8 * T, 2 * T, ss=2)
    c.ow = 1.2
    c.rect(2, 4, 4 * T - 2, 2 * T - 10, (250, 238, 205), outline=(150, 96, 52), ow=3, radius=8)
    c.limb([(2 * T, 2 * T - 10), (2 * T, 2 * T)], 5, (150, 96, 52))
    if not second:
        c.text(2 * T, 18, "Tap a spot:", 13, (90, 60, 40), bold=True)
        c.text(2 * T, 36, "the hero walks there", 11, (90, 60, 40), bold=False)
    else:
        c.text(2 * T, 18, "Tap the book cell", 11.5, (90, 60, 40), bold=True)
        c.text(2 * T, 36, "to end the spell", 11, (90, 60, 40), bold=False)
    # a pointing arrow in the right half
    x = 5 * T
    col = (250, 90, 60) if not second else (160, 90, 230)
    c.poly([(x, 20), (x + 40, 20), (x + 40, 8), (x + 64, 32), (x + 40, 56), (x + 40, 44), (x, 44)], col)
    return c


def paint_tiles(args, size, index, first, last):
    which = args["which"]
    if which == "terrain":
        return terrain()
    if which == "hint":
        return hint_sign(args.get("second", False))
    raise KeyError(which)


PAINTERS = {"tiles": paint_tiles}
