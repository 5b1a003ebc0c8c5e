"""Sprite sheets: frames packed into one picture and a format-2 plist.

Frames are packed on shelves, tallest first (ties by width, then name), with
a two-pixel gap so that filtering never bleeds a neighbour in. Frames with
identical pixels share one rectangle. Frames are not trimmed or rotated:
each keeps its full canvas, so anchors and animation offsets stay as drawn.
"""

import hashlib
import math

from PIL import Image

from . import plist
from .draw import png_bytes
from .errors import AssetError

GAP = 2


def _rect(x, y, w, h):
    return "{{%d,%d},{%d,%d}}" % (x, y, w, h)


def pack(sheet_name, frames, max_width, source):
    """frames: {name: PIL image}, aliases: handled by the caller.
    Returns (picture, {name: (x, y, w, h)})."""
    uniques = {}
    key_of = {}
    for name in sorted(frames):
        img = frames[name]
        digest = hashlib.sha1(img.tobytes() + repr(img.size).encode()).hexdigest()
        key_of[name] = digest
        uniques.setdefault(digest, (name, img))
    order = sorted(uniques.values(), key=lambda ni: (-ni[1].height, -ni[1].width, ni[0]))
    area = sum((im.width + GAP) * (im.height + GAP) for _, im in order)
    widest = max(im.width for _, im in order) + GAP
    if widest > max_width:
        raise AssetError(source, f"sheet '{sheet_name}': a frame is wider than the sheet's {max_width} pixels")
    width = 64
    while width < min(max_width, max(widest, math.sqrt(area * 1.1))):
        width *= 2
    width = min(width, max_width)
    x = y = shelf = 0
    place = {}
    for name, im in order:
        if x + im.width + GAP > width:
            x, y, shelf = 0, y + shelf, 0
        place[name] = (x + GAP // 2, y + GAP // 2)
        x += im.width + GAP
        shelf = max(shelf, im.height + GAP)
    height = y + shelf
    if height > 4096:
        raise AssetError(source, f"sheet '{sheet_name}' would be {width} x {height}; raise max_width or split it")
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    rects = {}
    for name, im in order:
        px, py = place[name]
        sheet.paste(im, (px, py))
    for name in frames:
        uname, im = uniques[key_of[name]]
        px, py = place[uname]
        rects[name] = (px, py, im.width, im.height)
    return sheet, rects


def sheet_plist(texture_name, size, rects):
    frames = {}
    for name in sorted(rects):
        x, y, w, h = rects[name]
        frames[name] = {
            "frame": _rect(x, y, w, h),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": _rect(0, 0, w, h),
            "sourceSize": "{%d,%d}" % (w, h),
        }
    meta = {
        "format": 2,
        "textureFileName": texture_name,
        "realTextureFileName": texture_name,
        "size": "{%d,%d}" % size,
    }
    return plist.dumps({"frames": frames, "metadata": meta})


def build(sheet_name, desc, frames, aliases, source):
    """Returns {relative output name: bytes} for the sheet's picture and plist,
    plus the frame rectangles."""
    if not frames:
        raise AssetError(source, f"sheet '{sheet_name}' has no frames")
    picture, rects = pack(sheet_name, frames, desc.get("max_width", 2048), source)
    for alias, target in sorted(aliases.items()):
        rects[alias] = rects[target]
    base = sheet_name.rsplit("/", 1)[-1]
    out = {
        sheet_name + ".png": png_bytes(picture),
        sheet_name + ".plist": sheet_plist(base + ".png", picture.size, rects).encode("utf-8"),
    }
    return out, rects, picture.size
