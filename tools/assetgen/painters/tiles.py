"""The level tile sets: the terrain tiles and the hint-sign tiles.

Terrain (tiles.png, 32 x 32 tiles, 8 columns x 3 rows, local ids row by row):
  0 grass top      1 stone top       2 stone fill      3 wood planks
  4 edge left      5 edge right      6 dark fill       7 brick wall (back)
  8 ladder         9 ladder left    10 ladder right   11 ladder top
 12 door glow     13 door top       14 back wall dark 15 back window
 16..23 back-wall variants for the drawn-only layer "back"
Floors are stone with a grassy or light top, ladders are wooden rails, the
door area glows: the three read apart at a glance. Each world has its own
set in its own colours (WORLD_TILES): tiles.png for world 1, tiles2.png ...
tiles6.png for worlds 2 to 6 (mossy forest stone, sandstone under golden
grass, frosted stone under snow, russet stone under autumn leaves, violet
night stone), with the same layout and ids, so a map changes world by
naming another tile set.

Hint signs (maptip/maptip1.png and its swap picture maptip/maptip1_4_2.png,
same size and grid): a board of 4 x 2 tiles showing a hint; the game swaps
the layer's picture to show the second hint.
"""

from ..draw import OUTLINE, Canvas, mix, shade

T = 32

# Per world: floor stone, its top, the light stone top, ladder wood, plank
# floor, brick wall, back wall, window sky and door glow; the lines between
# planks and bricks and the nails are darker shades unless given.
WORLD_TILES = {
    1: {"stone": (150, 136, 120), "top": (96, 176, 70), "stonetop": (200, 190, 170), "wood": (190, 140, 70),
        "planks": (170, 112, 60), "brick": (140, 70, 56), "back": (88, 78, 76), "sky": (150, 200, 240),
        "door": (160, 90, 230), "doorback": (60, 30, 90), "plankline": (120, 76, 40), "nail": (100, 60, 30), "brickline": (100, 50, 40)},
    2: {"stone": (104, 114, 92), "top": (50, 120, 60), "stonetop": (130, 150, 110), "wood": (150, 100, 60),
        "planks": (120, 84, 50), "brick": (84, 96, 64), "back": (50, 62, 50), "sky": (110, 160, 150),
        "door": (120, 220, 140)},
    3: {"stone": (196, 164, 112), "top": (206, 184, 62), "stonetop": (232, 212, 160), "wood": (214, 160, 80),
        "planks": (190, 130, 70), "brick": (176, 112, 70), "back": (132, 102, 72), "sky": (240, 210, 150),
        "door": (250, 150, 60)},
    4: {"stone": (146, 162, 190), "top": (240, 248, 255), "stonetop": (214, 230, 248), "wood": (168, 150, 132),
        "planks": (140, 132, 134), "brick": (100, 122, 152), "back": (70, 84, 112), "sky": (200, 225, 245),
        "door": (120, 200, 255)},
    5: {"stone": (150, 108, 88), "top": (204, 100, 46), "stonetop": (214, 162, 120), "wood": (172, 110, 58),
        "planks": (150, 90, 50), "brick": (150, 68, 50), "back": (82, 56, 48), "sky": (230, 170, 130),
        "door": (250, 90, 70)},
    6: {"stone": (90, 80, 122), "top": (136, 84, 178), "stonetop": (150, 132, 192), "wood": (132, 100, 142),
        "planks": (100, 70, 112), "brick": (80, 60, 112), "back": (40, 34, 62), "sky": (60, 50, 100),
        "door": (250, 210, 100)},
}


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


def _ladder(c, x, y, rails="both", top=False, wood=(190, 140, 70)):
    WOOD = wood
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


def terrain(world=1):
    p = WORLD_TILES[world]
    STONE, GRASS, WOOD, DOOR, BACK = p["stone"], p["top"], p["wood"], p["door"], p["back"]
    cols, rows = 8, 3
    c = Canvas(cols * T, rows * T, ss=2)
    c.ow = 0.8

    def cell(i):
        return (i % cols) * T, (i // cols) * T

    x, y = cell(0); _stone_block(c, x, y, STONE, top=GRASS)
    x, y = cell(1); _stone_block(c, x, y, STONE, top=p["stonetop"])
    x, y = cell(2); _stone_block(c, x, y, shade(STONE, 0.9))
    x, y = cell(3)
    planks = p["planks"]
    c.rect(x, y, x + T, y + T, planks, outline=None)
    for j in range(4):
        c.line([(x, y + j * 8), (x + T, y + j * 8)], p.get("plankline", shade(planks, 0.7)), 1.2)
        c.circle(x + (6 if j % 2 else 24), y + j * 8 + 4, 1, p.get("nail", shade(planks, 0.6)), outline=None)
    x, y = cell(4); _stone_block(c, x, y, STONE, top=GRASS)
    c.rect(x, y, x + 3, y + T, shade(STONE, 0.6), outline=None)
    x, y = cell(5); _stone_block(c, x, y, STONE, top=GRASS)
    c.rect(x + T - 3, y, x + T, y + T, shade(STONE, 0.6), outline=None)
    x, y = cell(6); c.rect(x, y, x + T, y + T, shade(STONE, 0.55), outline=None)
    x, y = cell(7)
    brick, brickline = p["brick"], p.get("brickline", shade(p["brick"], 0.72))
    c.rect(x, y, x + T, y + T, brick, outline=None)
    for j in range(4):
        c.line([(x, y + j * 8), (x + T, y + j * 8)], brickline, 1.2)
        off = 8 if j % 2 else 0
        c.line([(x + off + 8, y + j * 8), (x + off + 8, y + j * 8 + 8)], brickline, 1.2)
    x, y = cell(8); _ladder(c, x, y, "both", wood=WOOD)
    x, y = cell(9); _ladder(c, x, y, "left", wood=WOOD)
    x, y = cell(10); _ladder(c, x, y, "right", wood=WOOD)
    x, y = cell(11); _ladder(c, x, y, "both", top=True, wood=WOOD)
    doorback = (*p.get("doorback", shade(DOOR, 0.38)[:3]), 200)
    x, y = cell(12)
    c.rect(x, y, x + T, y + T, doorback, outline=None)
    c.glow(x + T / 2, y + T / 2, T * 0.55, (*DOOR, 255), strength=1.0)
    x, y = cell(13)
    c.rect(x, y + T / 2, x + T, y + T, doorback, outline=None)
    c.d.pieslice(c._box(x, y, x + T, y + T), 180, 360, fill=doorback)
    c.glow(x + T / 2, y + T * 0.7, T * 0.5, (*DOOR, 255), strength=0.9)
    x, y = cell(14); c.rect(x, y, x + T, y + T, shade(BACK, 0.8), outline=None)
    x, y = cell(15)
    c.rect(x, y, x + T, y + T, BACK, outline=None)
    c.rect(x + 6, y + 6, x + T - 6, y + T - 4, p["sky"], outline=shade(BACK, 0.6), ow=1.5)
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
        return terrain(args.get("world", 1))
    if which == "hint":
        return hint_sign(args.get("second", False))
    raise KeyError(which)


# The tile-set pictures under assets/levels/ that --paint-tilesets redraws.
TILESET_PICTURES = ([("tiles.png", {"which": "terrain"})]
                    + [(f"tiles{w}.png", {"which": "terrain", "world": w}) for w in range(2, 7)]
                    + [("maptip/maptip1.png", {"which": "hint"}),
                       ("maptip/maptip1_4_2.png", {"which": "hint", "second": True})])

PAINTERS = {"tiles": paint_tiles}
