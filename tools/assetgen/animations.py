"""Animation definition plists (format 2) from assets/animations.json.

The source maps each output file to its animations:

  {"animations.plist": {"rolerun": {"frames": "rolerun{1..8}.png", "delay": 0.07}, ...}, ...}

An animation gives "frames" as one name with a {first..last} run, or a list
of names (runs allowed in each), "delay" (seconds per unit), optionally
"units" (one delay multiple per frame, default 1 each), "loops" (default 1)
and "reverse" (play the frames backwards).
"""

import json
from pathlib import Path

from . import plist
from .catalog import expand
from .errors import AssetError


def _frames(desc, where):
    items = desc.get("frames")
    if isinstance(items, str):
        items = [items]
    if not isinstance(items, list) or not items or not all(isinstance(s, str) for s in items):
        raise AssetError(where, "\"frames\" must be a name pattern or a list of them")
    names = []
    for pattern in items:
        names.extend(n for n, _, _, _ in expand(pattern, where))
    if desc.get("reverse"):
        names.reverse()
    return names


def load(path):
    path = Path(path)
    try:
        doc = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        raise AssetError(path, f"cannot read: {e}") from None
    if not isinstance(doc, dict) or not doc:
        raise AssetError(path, "expected {\"file.plist\": {animation: {...}}}")
    result = {}
    seen = {}
    for fname in sorted(doc):
        anims = doc[fname]
        if not fname.endswith(".plist") or not isinstance(anims, dict):
            raise AssetError(path, f"'{fname}' must be a .plist name holding animations")
        result[fname] = {}
        for name in sorted(anims):
            where = f"{path}: {fname}: {name}"
            if name in seen:
                raise AssetError(where, f"animation also defined in {seen[name]}")
            seen[name] = fname
            desc = anims[name]
            if not isinstance(desc, dict):
                raise AssetError(where, "must be an object")
            frames = _frames(desc, where)
            delay = desc.get("delay")
            if not isinstance(delay, (int, float)) or delay <= 0:
                raise AssetError(where, "\"delay\" must be a positive number of seconds")
            units = desc.get("units", [1] * len(frames))
            if not isinstance(units, list) or len(units) != len(frames) or \
                    not all(isinstance(u, (int, float)) and u > 0 for u in units):
                raise AssetError(where, "\"units\" must give one positive number per frame")
            loops = desc.get("loops", 1)
            if not isinstance(loops, int) or loops < 1:
                raise AssetError(where, "\"loops\" must be a positive integer")
            result[fname][name] = {"frames": frames, "delay": float(delay), "units": units, "loops": loops,
                                   "where": where}
    return result


def build(defs, frame_sheet):
    """frame_sheet: {frame name: sheet base name}. Returns {file: bytes}."""
    out = {}
    for fname, anims in defs.items():
        sheets = set()
        body = {}
        for name, a in anims.items():
            missing = [f for f in a["frames"] if f not in frame_sheet]
            if missing:
                raise AssetError(a["where"], f"frames not in any sprite sheet: {', '.join(missing[:5])}")
            sheets.update(frame_sheet[f] for f in a["frames"])
            body[name] = {
                "delayPerUnit": a["delay"],
                "loops": a["loops"],
                "restoreOriginalFrame": False,
                "frames": [{"spriteframe": f, "delayUnits": float(u)}
                           for f, u in zip(a["frames"], a["units"])],
            }
        root = {"animations": body, "properties": {"format": 2, "spritesheets": sorted(s + ".plist" for s in sheets)}}
        out[fname] = plist.dumps(root).encode("utf-8")
    return out
