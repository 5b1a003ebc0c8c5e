"""The picture catalogue: assets/art/*.json.

Each file holds {"pictures": [entry, ...]}. An entry names one picture or a
numbered run of them and says how it is made and where it goes:

  name      "rolerun{1..8}.png" (one {first..last} run at most) or a plain name
  painter   a painter of painters.REGISTRY, or "drawn" for a hand-made PNG
  args      painter arguments (optional)
  size      [w, h] (optional for figures, which know their size; checked)
  sheet     sprite sheet base name ("role", "tool", ...): a frame of that sheet
  file      true: also (or, without "sheet", only) a picture file of that name
  alias_of  for a frame: the same pixels as another frame of the same sheet

A PNG at assets/art/drawn/<name> replaces the painted picture of that name,
whatever its size; a drawn PNG that no entry names is shipped as a picture
file under its own name.
"""

import json
import re
from dataclasses import dataclass, field
from pathlib import Path

from .errors import AssetError

RANGE = re.compile(r"\{(\d+)\.\.(\d+)\}")
KNOWN_KEYS = {"name", "painter", "args", "size", "sheet", "file", "alias_of", "note"}


@dataclass
class Picture:
    name: str
    painter: str
    args: dict
    size: tuple
    sheet: str
    file: bool
    index: int
    first: int
    last: int
    source: str
    alias_of: str = ""
    drawn: str = ""  # path of a hand-made replacement
    extra: dict = field(default_factory=dict)


def expand(pattern, source):
    """[(name, index, first, last)] for a name with at most one {a..b} run."""
    runs = RANGE.findall(pattern)
    if not runs:
        if "{" in pattern or "}" in pattern:
            raise AssetError(source, f"bad name pattern '{pattern}'")
        return [(pattern, 0, 0, 0)]
    if len(runs) > 1:
        raise AssetError(source, f"name '{pattern}' has more than one range")
    a, b = int(runs[0][0]), int(runs[0][1])
    if b < a:
        raise AssetError(source, f"name '{pattern}' has an empty range")
    m = RANGE.search(pattern)
    return [(pattern[:m.start()] + str(i) + pattern[m.end():], i, a, b) for i in range(a, b + 1)]


def load(art_dir, painters, sheets):
    """Every picture of the catalogue, in a fixed order (file name, then
    entry order, then frame number)."""
    art_dir = Path(art_dir)
    drawn_dir = art_dir / "drawn"
    pictures = {}
    files = sorted(art_dir.glob("*.json"))
    if not files:
        raise AssetError(art_dir, "no picture catalogue (*.json)")
    for path in files:
        if path.name == "sheets.json":
            continue
        try:
            doc = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as e:
            raise AssetError(path, f"cannot read: {e}") from None
        entries = doc.get("pictures") if isinstance(doc, dict) else None
        if not isinstance(entries, list):
            raise AssetError(path, 'expected {"pictures": [...]}')
        for n, e in enumerate(entries):
            where = f"{path}: entry {n + 1}"
            if not isinstance(e, dict) or not isinstance(e.get("name"), str):
                raise AssetError(where, "an entry needs a \"name\"")
            unknown = set(e) - KNOWN_KEYS
            if unknown:
                raise AssetError(where, f"unknown keys {sorted(unknown)}")
            painter = e.get("painter", "drawn" if e.get("alias_of") else None)
            if e.get("alias_of"):
                painter = "alias"
            elif painter != "drawn" and painter not in painters:
                raise AssetError(where, f"unknown painter '{painter}'")
            sheet = e.get("sheet", "")
            if sheet and sheet not in sheets:
                raise AssetError(where, f"sheet '{sheet}' is not listed in sheets.json")
            as_file = bool(e.get("file", not sheet))
            if e.get("alias_of") and (not sheet or as_file):
                raise AssetError(where, "an alias is a frame of a sheet only")
            size = e.get("size")
            if size is not None and (not isinstance(size, list) or len(size) != 2
                                     or not all(isinstance(v, int) and v > 0 for v in size)):
                raise AssetError(where, "size must be [width, height] in pixels")
            args = e.get("args", {})
            if not isinstance(args, dict):
                raise AssetError(where, "args must be an object")
            for name, index, first, last in expand(e["name"], where):
                if name in pictures:
                    raise AssetError(where, f"picture '{name}' is already defined in {pictures[name].source}")
                pic = Picture(name=name, painter=painter, args=args, size=tuple(size) if size else None,
                              sheet=sheet, file=as_file, index=index, first=first, last=last, source=where,
                              alias_of=e.get("alias_of", ""))
                drawn = drawn_dir / name
                if drawn.is_file():
                    pic.drawn = str(drawn)
                elif painter == "drawn":
                    raise AssetError(where, f"hand-made picture {drawn} is missing")
                pictures[name] = pic
    for pic in pictures.values():
        if pic.alias_of:
            target = pictures.get(pic.alias_of)
            if target is None or target.sheet != pic.sheet:
                raise AssetError(pic.source, f"alias target '{pic.alias_of}' is not a frame of sheet '{pic.sheet}'")
    if drawn_dir.is_dir():
        for path in sorted(p for p in drawn_dir.rglob("*.png") if p.is_file()):
            name = path.relative_to(drawn_dir).as_posix()
            if name not in pictures:
                pictures[name] = Picture(name=name, painter="drawn", args={}, size=None, sheet="", file=True,
                                         index=0, first=0, last=0, source=str(path), drawn=str(path))
    return [pictures[k] for k in sorted(pictures)]


def load_sheets(art_dir):
    path = Path(art_dir) / "sheets.json"
    try:
        doc = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        raise AssetError(path, f"cannot read: {e}") from None
    sheets = doc.get("sheets") if isinstance(doc, dict) else None
    if not isinstance(sheets, dict) or not sheets:
        raise AssetError(path, 'expected {"sheets": {"name": {...}, ...}}')
    for name, desc in sheets.items():
        if not isinstance(desc, dict):
            raise AssetError(path, f"sheet '{name}' must be an object")
        mw = desc.get("max_width", 2048)
        if not isinstance(mw, int) or mw < 64:
            raise AssetError(path, f"sheet '{name}': max_width must be an integer of at least 64")
    return sheets
