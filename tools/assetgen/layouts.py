"""GUI layout files: assets/layouts/ -> the pack, under the same names.

The files are in the engine's layout format (engine/gui/LAYOUT_FORMAT.md).
Before copying, each is checked the way the engine reads it, so that a typo
fails the build instead of blanking a screen: known kinds and keys only,
pictures that are frames of the pack's sheets or pictures of the pack, pages
that are panels, animation tracks that name widgets of the same file.
"""

import json
from pathlib import Path

from .errors import AssetError

COMMON = {"kind", "name", "tag", "position", "anchor", "size", "scale", "rotation", "opacity", "color", "visible",
          "enabled", "bright", "touchable", "z", "children"}
KIND_KEYS = {
    "panel": {"picture", "background"},
    "button": {"normal", "pressed", "disabled", "title", "font", "fontSize", "titleColor"},
    "image": {"picture"},
    "text": {"text", "font", "fontSize", "box", "align"},
    "atlas": {"text", "picture", "cell", "first"},
    "loadingbar": {"picture", "percent", "direction"},
    "slider": {"track", "progress", "thumb", "percent"},
    "scroll": {"inner", "direction", "bounce", "clip", "picture", "background"},
    "pages": {"clip", "picture", "background"},
}
PICTURE_KEYS = {"picture", "normal", "pressed", "disabled", "track", "progress", "thumb"}
ANIM_KEYS = {"name", "fps", "loop", "tracks"}
KEY_KEYS = {"frame", "position", "scale", "rotation", "opacity", "visible"}
SUFFIXES = (".json", ".ExportJson")


def _keys(obj, allowed, where):
    bad = sorted(k for k in obj if k not in allowed and not k.startswith("_"))
    if bad:
        raise AssetError(where, f"unknown keys {bad}")


def _widget(w, where, pictures, frames, names, depth=0):
    if not isinstance(w, dict):
        raise AssetError(where, "a widget must be an object")
    kind = w.get("kind")
    if kind not in KIND_KEYS:
        raise AssetError(where, f"unknown widget kind '{kind}'")
    here = f"{where} > {w.get('name') or kind}"
    if depth > 32:
        raise AssetError(here, "nested more than 32 levels deep")
    _keys(w, COMMON | KIND_KEYS[kind], here)
    for key in PICTURE_KEYS & set(w):
        pic = w[key]
        if not isinstance(pic, str):
            raise AssetError(here, f"'{key}' must be a picture name")
        if kind == "atlas":
            if pic not in pictures:
                raise AssetError(here, f"atlas picture '{pic}' is not a picture file of the pack")
        elif pic not in frames and pic not in pictures:
            raise AssetError(here, f"picture '{pic}' is neither a sprite frame nor a picture of the pack")
    if kind == "atlas" and "cell" not in w:
        raise AssetError(here, "an atlas needs its \"cell\" size")
    if isinstance(w.get("name"), str) and w["name"]:
        names.add(w["name"])
    children = w.get("children", [])
    if not isinstance(children, list):
        raise AssetError(here, "\"children\" must be a list")
    for child in children:
        if kind == "pages" and (not isinstance(child, dict) or child.get("kind") != "panel"):
            raise AssetError(here, "every page of a page view must be a panel")
        _widget(child, here, pictures, frames, names, depth + 1)


def check(name, doc, pictures, frames):
    """The widget names of a layout document, after checking it."""
    if not isinstance(doc, dict) or doc.get("layout") != 1:
        raise AssetError(name, "not a layout document (\"layout\": 1)")
    _keys(doc, {"layout", "size", "root", "animations"}, name)
    names = set()
    _widget(doc.get("root"), name, pictures, frames, names)
    seen = set()
    for a in doc.get("animations", []):
        if not isinstance(a, dict) or not isinstance(a.get("name"), str):
            raise AssetError(name, "an animation needs a name")
        where = f"{name}: animation {a['name']}"
        _keys(a, ANIM_KEYS, where)
        if a["name"] in seen:
            raise AssetError(where, "animation name used twice")
        seen.add(a["name"])
        for t in a.get("tracks", []):
            if t.get("widget") not in names:
                raise AssetError(where, f"track for '{t.get('widget')}', which is no widget of this layout")
            last = -1
            for k in t.get("keys", []):
                _keys(k, KEY_KEYS, where)
                if not isinstance(k.get("frame"), int) or k["frame"] <= last:
                    raise AssetError(where, "key frames must be integers in increasing order")
                last = k["frame"]
    return names


def build(layout_dir, pictures, frames):
    """Returns ({pack name: bytes}, {pack name: widget names})."""
    root = Path(layout_dir)
    out, widgets = {}, {}
    if not root.is_dir():
        return out, widgets
    for path in sorted(p for p in root.rglob("*") if p.is_file() and p.name.endswith(SUFFIXES)):
        rel = path.relative_to(root).as_posix()
        try:
            data = path.read_bytes()
            doc = json.loads(data.decode("utf-8"))
        except (OSError, UnicodeDecodeError, ValueError) as e:
            raise AssetError(path, f"cannot read: {e}") from None
        if len(data) > 1024 * 1024:
            raise AssetError(path, "a layout file may hold at most 1 MiB")
        widgets[rel] = check(str(path), doc, pictures, frames)
        out[rel] = data
    return out, widgets
