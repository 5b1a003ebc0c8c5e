"""Bitmap fonts (.fnt text format and page picture) and character atlases,
rendered from the DejaVu TrueType fonts (Debian's fonts-dejavu-core) as
assets/fonts/fonts.json describes:

  {"fonts":   {"tovel1.fnt": {"ttf": "DejaVuSans-Bold.ttf", "size": 26, "chars": " ~",
                              "colour": "#ffffff", "outline": 2, "outline_colour": "#3a2a20"}},
   "atlases": {"x/labelatlasimg.png": {"ttf": ..., "size": 28, "cell": [24, 32],
                                       "chars": "0123456789:;", "draw": {";": "+"}, ...}}}

"chars" is a list of first/last pairs of characters ("az" means a..z),
concatenated. An atlas has one cell per character of "chars", left to right;
"draw" shows another glyph in a character's cell (the game writes ';' for a
plus sign).
"""

import json
import os
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from .draw import png_bytes, rgba
from .errors import AssetError

TTF_DIRS = ["/usr/share/fonts/truetype/dejavu"]


def _ttf(name, size, where):
    for d in TTF_DIRS:
        path = os.path.join(d, name)
        if os.path.isfile(path):
            return ImageFont.truetype(path, size), path
    raise AssetError(where, f"TrueType font {name} not found in {', '.join(TTF_DIRS)} "
                            "(install the Debian package fonts-dejavu-core)")


def _charset(desc, where):
    if not isinstance(desc, str) or len(desc) % 2:
        raise AssetError(where, "\"chars\" must be pairs of first/last characters")
    out = []
    for i in range(0, len(desc), 2):
        a, b = ord(desc[i]), ord(desc[i + 1])
        if b < a:
            raise AssetError(where, f"empty character range {desc[i]!r}..{desc[i + 1]!r}")
        out.extend(chr(c) for c in range(a, b + 1))
    return out


def _glyph(font, ch, fill, stroke, stroke_fill):
    left, top, right, bottom = font.getbbox(ch, anchor="ls", stroke_width=stroke)
    w, h = max(0, right - left), max(0, bottom - top)
    img = Image.new("RGBA", (max(1, w), max(1, h)), (0, 0, 0, 0))
    ImageDraw.Draw(img).text((-left, -top), ch, font=font, fill=fill, anchor="ls", stroke_width=stroke,
                             stroke_fill=stroke_fill)
    if img.getbbox() is None:  # blank glyphs (the space) take no room in the page
        return Image.new("RGBA", (1, 1), (0, 0, 0, 0)), 0, 0, 0, 0
    return img, left, top, w, h


def bitmap_font(fnt_name, desc, where):
    size = desc.get("size", 24)
    font, path = _ttf(desc.get("ttf", "DejaVuSans-Bold.ttf"), size, where)
    stroke = int(desc.get("outline", 0))
    fill = rgba(desc.get("colour", "#ffffff"))
    stroke_fill = rgba(desc.get("outline_colour", "#000000"))
    chars = _charset(desc.get("chars", " ~"), where)
    ascent, descent = font.getmetrics()
    base = ascent + stroke
    line_height = ascent + descent + 2 * stroke
    glyphs = []
    for ch in chars:
        img, left, top, w, h = _glyph(font, ch, fill, stroke, stroke_fill)
        glyphs.append((ch, img, left, top, w, h, int(round(font.getlength(ch))) + stroke))
    # shelf-pack the glyphs into a square-ish page
    width = 128
    while True:
        x = y = shelf = 0
        places = []
        for ch, img, *_ in glyphs:
            gw, gh = img.size
            if x + gw + 2 > width:
                x, y, shelf = 0, y + shelf, 0
            places.append((x + 1, y + 1))
            x += gw + 2
            shelf = max(shelf, gh + 2)
        height = y + shelf
        if height <= width or width >= 1024:
            break
        width *= 2
    page = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    page_name = fnt_name.rsplit("/", 1)[-1][:-4] + ".png"
    lines = [
        f'info face="{Path(path).stem}" size={size} bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 '
        f"aa=1 padding=0,0,0,0 spacing=2,2 outline={stroke}",
        f"common lineHeight={line_height} base={base} scaleW={width} scaleH={height} pages=1 packed=0",
        f'page id=0 file="{page_name}"',
        f"chars count={len(glyphs)}",
    ]
    for (ch, img, left, top, w, h, adv), (px, py) in zip(glyphs, places):
        if w and h:
            page.paste(img, (px, py))
        yoff = base + top if h else 0
        lines.append(f"char id={ord(ch)} x={px} y={py} width={w} height={h} xoffset={left} "
                     f"yoffset={yoff} xadvance={adv} page=0 chnl=15")
    lines.append("kernings count=0")
    folder = fnt_name.rsplit("/", 1)[0] + "/" if "/" in fnt_name else ""
    return {fnt_name: ("\n".join(lines) + "\n").encode("utf-8"), folder + page_name: png_bytes(page)}


def char_atlas(name, desc, where):
    cell = desc.get("cell")
    if not isinstance(cell, list) or len(cell) != 2 or not all(isinstance(v, int) and v > 0 for v in cell):
        raise AssetError(where, "\"cell\" must be [width, height]")
    chars = desc.get("chars")
    if not isinstance(chars, str) or not chars:
        raise AssetError(where, "\"chars\" must list the atlas characters in order")
    draw_as = desc.get("draw", {})
    cw, ch = cell
    size = desc.get("size", ch - 4)
    font, _ = _ttf(desc.get("ttf", "DejaVuSans-Bold.ttf"), size, where)
    stroke = int(desc.get("outline", 2))
    fill = rgba(desc.get("colour", "#ffffff"))
    stroke_fill = rgba(desc.get("outline_colour", "#000000"))
    pic = Image.new("RGBA", (cw * len(chars), ch), (0, 0, 0, 0))
    d = ImageDraw.Draw(pic)
    for i, c in enumerate(chars):
        glyph = draw_as.get(c, c)
        d.text((i * cw + cw / 2, ch / 2), glyph, font=font, fill=fill, anchor="mm", stroke_width=stroke,
               stroke_fill=stroke_fill)
    return {name: png_bytes(pic)}


def build(path):
    path = Path(path)
    try:
        doc = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        raise AssetError(path, f"cannot read: {e}") from None
    out = {}
    for name, desc in sorted(doc.get("fonts", {}).items()):
        if not name.endswith(".fnt") or not isinstance(desc, dict):
            raise AssetError(path, f"font '{name}' must be a .fnt name with an object")
        out.update(bitmap_font(name, desc, f"{path}: {name}"))
    for name, desc in sorted(doc.get("atlases", {}).items()):
        if not name.endswith(".png") or not isinstance(desc, dict):
            raise AssetError(path, f"atlas '{name}' must be a .png name with an object")
        out.update(char_atlas(name, desc, f"{path}: {name}"))
    return out
