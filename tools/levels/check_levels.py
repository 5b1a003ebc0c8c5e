#!/usr/bin/env python3
"""Checks level maps for the mistakes that make a level unplayable even
though it loads: missing layers or groups, unknown object kinds, a missing
hero, triangle piece or door, people standing on (instead of just above) the
floor line, ladders that cannot be left at the top or bottom, and guards whose
floor ends next to a ladder hole (they fall through it).

    check_levels.py MAP.tmx ...      # or a folder: its numbered maps (1.tmx ...)

Prints one line per problem, "file: what is wrong", and exits with 1 when
there was any. Winnability is not checked here: `tovel-headless
verify-levels` replays every level's solution for that.

The rules come from how the game moves people (see tools/levels/README.md):
a person stands 1 px above the top of a floor tile (a foot exactly on the
tile's top edge counts as inside the tile, so he could never walk), climbs
with his left edge in a ladder column, and steps off a ladder's top only
where there is floor two tiles to the right of the column he climbed.
"""

import sys
import xml.etree.ElementTree as ET
from pathlib import Path

TILE = 32
MAP_W, MAP_H = 30, 20

LAYERS = ("floor", "ladder", "door", "maptip")
GROUPS = ("role", "decorate")

ROLE_KINDS = {
    "hero", "scarecrow", "scarecrowshadow", "maidservant", "butcher", "cook", "clown", "bird", "door", "key",
    "hammer", "dizziness", "spellbook", "ruin", "eye", "toolshoe", "toolhidebody", "frozen", "triangle1",
    "triangle2", "triangle3", "rift", "wallrift", "woodbox", "bed", "trampoline", "shadow", "onetread",
    "twotread", "threetread", "onegate", "twogate", "threegate", "wallgate", "walltread", "shoes", "glove",
    "helmet", "clothes", "pants",
}
DECORATE_KINDS = {"grass", "chunk", "chunkshadow", "branch", "light"} | {f"chunkgrass{i}" for i in range(1, 8)}
# Kinds that walk and fall, with their width in the game's pictures.
WALKERS = {"hero": 64, "cook": 72, "butcher": 104, "maidservant": 60, "scarecrow": 80}
GUARDS = ("cook", "butcher", "maidservant", "scarecrow")


class Map:
    def __init__(self, path):
        self.path = Path(path)
        self.root = ET.parse(path).getroot()
        self.w = int(self.root.get("width", "0"))
        self.h = int(self.root.get("height", "0"))
        self.layers = {}
        for layer in self.root.iter("layer"):
            data = layer.find("data")
            if data is None or data.get("encoding") != "csv":
                self.layers[layer.get("name")] = None
                continue
            cells = [int(c) for c in (data.text or "").replace("\n", "").split(",") if c.strip()]
            self.layers[layer.get("name")] = cells
        self.groups = {g.get("name"): g for g in self.root.iter("objectgroup")}

    def cell(self, layer, col, row):
        cells = self.layers.get(layer)
        if not cells or not (0 <= col < self.w and 0 <= row < self.h):
            return 0
        return cells[row * self.w + col]

    def floor(self, col, row):
        return self.cell("floor", col, row) != 0

    def ladder(self, col, row):
        return self.cell("ladder", col, row) != 0

    def objects(self, group):
        g = self.groups.get(group)
        if g is None:
            return []
        out = []
        for o in g.iter("object"):
            kind = o.get("type") or o.get("class") or ""
            for p in o.iter("property"):
                if p.get("name") == "type" and not kind:
                    kind = p.get("value", "")
            x, y = float(o.get("x", "0")), float(o.get("y", "0"))
            w, h = float(o.get("width", "0")), float(o.get("height", "0"))
            # Map coordinates as the game reads them: bottom-left corner, y up.
            out.append({"id": o.get("id"), "kind": kind, "x": x, "bottom": self.h * TILE - y - h, "w": w, "h": h,
                        "point": o.find("point") is not None})
        return out


def check_structure(m, problems):
    if m.root.get("orientation") != "orthogonal":
        problems.append("the map must be orthogonal")
    if (m.w, m.h) != (MAP_W, MAP_H) or m.root.get("tilewidth") != str(TILE) or m.root.get("tileheight") != str(TILE):
        problems.append(f"the map must be {MAP_W} x {MAP_H} tiles of {TILE} px (960 x 640), not "
                        f"{m.w} x {m.h} of {m.root.get('tilewidth')} x {m.root.get('tileheight')}")
    sources = [ts.get("source", "") for ts in m.root.findall("tileset")]
    if "tiles.tsx" not in sources:
        problems.append("the tile set tiles.tsx is not used")
    for name in LAYERS:
        if name not in m.layers:
            problems.append(f"no tile layer \"{name}\"")
        elif m.layers[name] is None:
            problems.append(f"layer \"{name}\": save tile data as CSV")
        elif len(m.layers[name]) != m.w * m.h:
            problems.append(f"layer \"{name}\" has {len(m.layers[name])} cells, expected {m.w * m.h}")
    for name in GROUPS:
        if name not in m.groups:
            problems.append(f"no object group \"{name}\"")


def check_objects(m, problems):
    role = m.objects("role")
    for o in role:
        if o["kind"] not in ROLE_KINDS:
            problems.append(f"role object {o['id']}: unknown kind \"{o['kind']}\"")
    for o in m.objects("decorate"):
        if o["kind"] not in DECORATE_KINDS:
            problems.append(f"decorate object {o['id']}: unknown kind \"{o['kind']}\"")
    count = lambda kind: sum(1 for o in role if o["kind"] == kind)
    if count("hero") != 1:
        problems.append(f"{count('hero')} hero objects: a level has exactly one")
    for kind in ("triangle1", "triangle2", "triangle3", "door"):
        if count(kind) != 1:
            problems.append(f"{count(kind)} \"{kind}\" objects: a level has exactly one")

    for o in role:
        kind = o["kind"]
        if kind in WALKERS:
            check_standing(m, o, problems)
        elif kind == "door":
            col, row = floor_cell_under(m, o["x"] + o["w"] / 2, o["bottom"])
            if not m.floor(col, row) or o["bottom"] % TILE > 8:
                problems.append(f"door (object {o['id']}) must stand on a floor tile (its bottom on the tile's "
                                f"top edge, y a multiple of {TILE}), not at y {o['bottom']:g}")
        elif kind.startswith("triangle") and not o["point"] and o["w"]:
            # The game centres a piece on the object's bottom-left corner;
            # a point object shows that place in Tiled.
            problems.append(f"{kind} (object {o['id']}) should be a point object at the piece's centre "
                            f"(the game centres it on the rectangle's bottom-left corner)")


def floor_cell_under(m, x, bottom):
    """The tile just under a bottom edge at height `bottom`, as (column, row)."""
    return int(x // TILE), int((m.h * TILE - (bottom - 1)) // TILE)


def check_standing(m, o, problems):
    kind, bottom = o["kind"], o["bottom"]
    width = WALKERS[kind]
    name = f"{kind} (object {o['id']})"
    if bottom % TILE == 0:
        problems.append(f"{name} stands on the floor line at y {bottom:g}: place it 1 px higher "
                        f"(y {bottom + 1:g}), or it can never walk")
        return
    if bottom % TILE != 1:
        problems.append(f"{name} floats at y {bottom:g}: place it 1 px above a floor tile "
                        f"(y = a multiple of {TILE}, plus 1)")
        return
    row = int((m.h * TILE - bottom + 1) // TILE)
    left, right = int(o["x"] // TILE), int((o["x"] + width - 1) // TILE)
    if not any(m.floor(c, row) for c in range(left, right + 1)):
        problems.append(f"{name} has no floor under it")
    elif kind in GUARDS:
        check_guard_floor(m, o, width, row, problems)


def check_guard_floor(m, o, width, row, problems):
    """A guard turns where the floor ends, testing under its two edges; a
    ladder hole near the end is not empty to that test, so a guard walks on
    and falls through when the hole is within its width of the end."""
    col = int((o["x"] + width / 2) // TILE)
    walkable = lambda c: m.floor(c, row) or m.ladder(c, row)
    lo = col
    while lo > 0 and walkable(lo - 1):
        lo -= 1
    hi = col
    while hi < m.w - 1 and walkable(hi + 1):
        hi += 1
    reach = width // TILE + 1
    for end, step, at_edge in ((lo, 1, lo == 0), (hi, -1, hi == m.w - 1)):
        if at_edge:
            continue  # the map's edge turns a guard by itself
        for k in range(reach + 1):
            c = end + step * k
            if m.ladder(c, row) and not m.floor(c, row):
                problems.append(f"{o['kind']} (object {o['id']}): the ladder hole at column {c} is within "
                                f"{reach + 1} tiles of its floor's end at column {end}; it would fall through")
                break


def check_ladders(m, problems):
    for col in range(m.w):
        row = 0
        while row < m.h:
            if not m.ladder(col, row):
                row += 1
                continue
            top = row
            while row < m.h and m.ladder(col, row):
                row += 1
            bottom = row - 1
            if not m.floor(col, bottom + 1):
                problems.append(f"ladder column {col}, rows {top}-{bottom}: no floor under its foot")
            # The leftmost column of a ladder decides the tiles a climber's
            # right side reaches at the top: two columns on from each column.
            if not m.floor(col + 2, top):
                problems.append(f"ladder column {col}, top row {top}: no floor at column {col + 2} of that row, "
                                f"so a hero who climbed this column cannot step off at the top")


def check_map(path):
    try:
        m = Map(path)
    except (ET.ParseError, OSError, ValueError) as e:
        return [f"not a readable map: {e}"]
    problems = []
    check_structure(m, problems)
    if not problems:
        check_objects(m, problems)
        check_ladders(m, problems)
    return problems


def maps_of(args):
    for a in args:
        p = Path(a)
        if p.is_dir():
            yield from sorted((q for q in p.glob("*.tmx") if q.stem.isdigit()), key=lambda q: int(q.stem))
        else:
            yield p


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    bad = 0
    maps = list(maps_of(argv[1:]))
    for path in maps:
        for problem in check_map(path):
            print(f"{path}: {problem}")
            bad += 1
    if not maps:
        print("check_levels: no maps given", file=sys.stderr)
        return 2
    print(f"check_levels: {len(maps)} maps, {bad} problems")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
