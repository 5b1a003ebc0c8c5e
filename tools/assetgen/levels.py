"""Level maps and their tile sets: assets/levels/ -> the pack's root.

Maps (*.tmx), external tile sets (*.tsx) and every picture beside them
(the tile-set pictures and the hint pictures the game swaps in) are copied
under their names relative to assets/levels/. Each file is
checked first: maps must be orthogonal and finite with CSV (or XML) tile
data of the right size, and every tile set and picture they name must exist.
"""

import xml.etree.ElementTree as ET
from pathlib import Path, PurePosixPath

from .errors import AssetError


def _parse(path):
    try:
        return ET.parse(path).getroot()
    except (ET.ParseError, OSError) as e:
        raise AssetError(path, f"not a readable XML file: {e}") from None


def _rel(base_rel, source, where):
    p = PurePosixPath(base_rel).parent / source
    parts = []
    for part in p.parts:
        if part == "..":
            if not parts:
                raise AssetError(where, f"'{source}' points outside assets/levels")
            parts.pop()
        elif part != ".":
            parts.append(part)
    return "/".join(parts)


def _check_tileset(el, rel, root_dir, where, out):
    img = el.find("image")
    if img is not None:
        src = img.get("source", "")
        name = _rel(rel, src, where)
        if not (root_dir / name).is_file():
            raise AssetError(where, f"tile set picture '{src}' is missing")
        out[name] = (root_dir / name).read_bytes()
    for attr in ("tilewidth", "tileheight"):
        if not el.get(attr, "").isdigit():
            raise AssetError(where, f"tile set without a valid {attr}")


def build(levels_dir):
    root_dir = Path(levels_dir)
    out = {}
    for png in sorted(root_dir.rglob("*.png")):
        out[png.relative_to(root_dir).as_posix()] = png.read_bytes()
    for tsx in sorted(root_dir.rglob("*.tsx")):
        rel = tsx.relative_to(root_dir).as_posix()
        el = _parse(tsx)
        if el.tag != "tileset":
            raise AssetError(tsx, "a .tsx file must hold a <tileset>")
        _check_tileset(el, rel, root_dir, str(tsx), out)
        out[rel] = tsx.read_bytes()
    for tmx in sorted(root_dir.rglob("*.tmx")):
        rel = tmx.relative_to(root_dir).as_posix()
        m = _parse(tmx)
        where = str(tmx)
        if m.tag != "map":
            raise AssetError(where, "a .tmx file must hold a <map>")
        if m.get("orientation") != "orthogonal":
            raise AssetError(where, "only orthogonal maps are supported")
        if m.get("infinite", "0") != "0":
            raise AssetError(where, "infinite maps are not supported")
        try:
            w, h = int(m.get("width")), int(m.get("height"))
        except (TypeError, ValueError):
            raise AssetError(where, "map width and height must be integers") from None
        for ts in m.findall("tileset"):
            if ts.get("source"):
                name = _rel(rel, ts.get("source"), where)
                if name not in out:
                    raise AssetError(where, f"tile set '{ts.get('source')}' is missing")
            else:
                _check_tileset(ts, rel, root_dir, where, out)
        for layer in m.iter("layer"):
            data = layer.find("data")
            lname = layer.get("name", "?")
            if data is None:
                raise AssetError(where, f"layer '{lname}' has no data")
            enc = data.get("encoding")
            if enc == "csv":
                cells = [c for c in (data.text or "").replace("\n", "").split(",") if c.strip()]
            elif enc is None:
                cells = data.findall("tile")
            else:
                raise AssetError(where, f"layer '{lname}': save tile data as CSV (found {enc})")
            if len(cells) != w * h:
                raise AssetError(where, f"layer '{lname}' has {len(cells)} cells, expected {w * h}")
        out[rel] = tmx.read_bytes()
    return out
