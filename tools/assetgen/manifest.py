"""The list of every asset name the game asks for: assets/manifest.txt.

One name per line as `kind name [pending]`; a line starting with `#` is a
comment. A name may hold one {first..last} run. Kinds:

  picture   a picture file of the pack          frame     a sprite frame of a sheet
  sheet     a sprite sheet base name (.plist + .png)
  anim      an animation of the animation files animfile  an animation plist
  sound     a sound file                        font      a bitmap font (.fnt)
  atlas     a character-atlas picture           particle  a particle plist
  strings   the strings file                    string    a key of the strings file
  map       a level map                         layout    a GUI layout file
  armature  armature data                       action    a layout action file
  widget    a named widget of a layout, written `layout file#widget name`

`pending` marks a name whose content is made later (layouts before their
format exists, level maps): it is listed but not required yet.
"""

from dataclasses import dataclass
from pathlib import Path

from .catalog import expand
from .errors import AssetError

KINDS = {"picture", "frame", "sheet", "anim", "animfile", "sound", "font", "atlas", "particle", "strings", "string",
         "map", "layout", "armature", "action", "widget"}


@dataclass(frozen=True)
class Item:
    kind: str
    name: str
    pending: bool
    line: int


def load(path):
    path = Path(path)
    try:
        text = path.read_text(encoding="utf-8")
    except OSError as e:
        raise AssetError(path, f"cannot read: {e}") from None
    items = []
    seen = {}
    for n, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if line.startswith("#"):
            continue
        if not line:
            continue
        parts = line.split()
        if len(parts) not in (2, 3) or parts[0] not in KINDS or (len(parts) == 3 and parts[2] != "pending"):
            raise AssetError(f"{path}:{n}", "expected `kind name [pending]` with a known kind")
        for name, _, _, _ in expand(parts[1], f"{path}:{n}"):
            key = (parts[0], name)
            if key in seen:
                raise AssetError(f"{path}:{n}", f"{parts[0]} '{name}' is already listed on line {seen[key]}")
            seen[key] = n
            items.append(Item(parts[0], name, len(parts) == 3, n))
    return items


def check(items, pack, source):
    """Names that are listed, not pending and not in the pack.

    pack: an object with sets files, frames, animations, string_keys, widgets."""
    missing = []
    for it in items:
        if it.pending:
            continue
        k, name = it.kind, it.name
        if k in ("picture", "sound", "atlas", "particle", "strings", "map", "layout", "armature", "action",
                 "animfile"):
            ok = name in pack.files
        elif k == "font":
            ok = name in pack.files and name[:-4] + ".png" in pack.files
        elif k == "sheet":
            ok = name + ".plist" in pack.files and name + ".png" in pack.files
        elif k == "frame":
            ok = name in pack.frames
        elif k == "anim":
            ok = name in pack.animations
        elif k == "string":
            ok = name in pack.string_keys
        elif k == "widget":
            ok = name in pack.widgets
        else:
            ok = False
        if not ok:
            missing.append(f"{source}:{it.line}: {k} {name}")
    return missing


def expanded_text(items):
    """The manifest with every run written out, one `kind<TAB>name[<TAB>pending]` a line."""
    lines = ["# Every asset name the game asks for; written by the asset builder from assets/manifest.txt."]
    for it in sorted(items, key=lambda i: (i.kind, i.name)):
        lines.append(f"{it.kind}\t{it.name}" + ("\tpending" if it.pending else ""))
    return "\n".join(lines) + "\n"
