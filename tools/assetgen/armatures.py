"""Armature files: assets/armatures/ -> the pack, under the same names.

The files are in the engine's armature format
(engine/assets/ARMATURE_FORMAT.md). Each is checked the way the engine reads
it before it is copied, so a typo fails the build instead of leaving the
shop without its butterfly: the version, the name, the size, pictures that
the pack holds as files, movements whose frame numbers exist.
"""

import json
from pathlib import Path

from .errors import AssetError

SUFFIXES = (".json", ".ExportJson")
KEYS = {"armature", "name", "size", "anchor", "frames", "movements"}
MOVEMENT_KEYS = {"name", "frames", "delay", "loop"}


def _number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def check(where, doc, pictures):
    if not isinstance(doc, dict):
        raise AssetError(where, "an armature file is one JSON object")
    bad = sorted(k for k in doc if k not in KEYS and not k.startswith("_"))
    if bad:
        raise AssetError(where, f"unknown keys {bad}")
    if doc.get("armature") != 1:
        raise AssetError(where, '"armature" must be 1')
    if not isinstance(doc.get("name"), str) or not doc["name"]:
        raise AssetError(where, '"name" must be a text')
    size = doc.get("size")
    if not (isinstance(size, list) and len(size) == 2 and all(_number(v) and 1 <= v <= 16384 for v in size)):
        raise AssetError(where, '"size" must be [width, height] of 1..16384')
    if "anchor" in doc:
        a = doc["anchor"]
        if not (isinstance(a, list) and len(a) == 2 and all(_number(v) and 0 <= v <= 1 for v in a)):
            raise AssetError(where, '"anchor" must be [x, y] of 0..1')
    frames = doc.get("frames")
    if not (isinstance(frames, list) and 1 <= len(frames) <= 256):
        raise AssetError(where, '"frames" must list 1..256 pictures')
    for i, f in enumerate(frames):
        if not isinstance(f, str) or f not in pictures:
            raise AssetError(where, f"frames[{i}]: {f!r} is no picture of the pack")
    movements = doc.get("movements")
    if not isinstance(movements, list) or not movements:
        raise AssetError(where, '"movements" must list at least one movement')
    seen = set()
    for m, mv in enumerate(movements):
        at = f"movements[{m}]"
        if not isinstance(mv, dict) or not isinstance(mv.get("name"), str) or not mv["name"]:
            raise AssetError(where, f'{at} needs a "name"')
        bad = sorted(k for k in mv if k not in MOVEMENT_KEYS)
        if bad:
            raise AssetError(where, f"{at}: unknown keys {bad}")
        if mv["name"] in seen:
            raise AssetError(where, f'{at}: a second movement "{mv["name"]}"')
        seen.add(mv["name"])
        fr = mv.get("frames")
        if not (isinstance(fr, list) and 1 <= len(fr) <= 4096):
            raise AssetError(where, f"{at}.frames must list 1..4096 frame numbers")
        for i, n in enumerate(fr):
            if not (isinstance(n, int) and not isinstance(n, bool) and 0 <= n < len(frames)):
                raise AssetError(where, f'{at}.frames[{i}] is not a number of "frames"')
        if "delay" in mv and not (_number(mv["delay"]) and 0 < mv["delay"] <= 60):
            raise AssetError(where, f"{at}.delay must be seconds above 0 (at most 60)")
        if "loop" in mv and not isinstance(mv["loop"], bool):
            raise AssetError(where, f"{at}.loop must be true or false")


def build(armature_dir, pictures):
    """Returns {pack name: bytes}."""
    root = Path(armature_dir)
    out = {}
    if not root.is_dir():
        return out
    for path in sorted(p for p in root.rglob("*") if p.is_file() and p.name.endswith(SUFFIXES)):
        rel = path.relative_to(root).as_posix()
        try:
            data = path.read_bytes()
            doc = json.loads(data.decode("utf-8"))
        except (OSError, UnicodeDecodeError, ValueError) as e:
            raise AssetError(path, f"cannot read: {e}") from None
        check(str(path), doc, pictures)
        out[rel] = data
    return out
