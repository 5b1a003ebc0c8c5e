#!/usr/bin/python3
"""Builds the runtime asset pack from the sources under assets/.

    build_assets.py --out DIR [--src assets] [--jobs N]
    build_assets.py --paint-tilesets [--src assets]

The pack mirrors the names the game asks for ("role.png", "role.plist",
"music/world1.mp3", "topui/2.png", ...). The same sources always give the
same bytes. A bad source stops the build with a message naming the file and
a non-zero exit. Needs Debian's python3-pil, fonts-dejavu-core, lame and sox;
run it with the system Python (/usr/bin/python3).
"""

import argparse
import multiprocessing
import os
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from PIL import Image  # noqa: E402

from assetgen import animations, armatures, catalog, fonts, layouts, levels, manifest, particles, sheets, strings, synth  # noqa: E402
from assetgen.draw import png_bytes  # noqa: E402
from assetgen.errors import AssetError, BuildFailed  # noqa: E402
from assetgen.painters import REGISTRY, tiles  # noqa: E402

MARKER = ".tovel-asset-pack"


# -- work done in the pool --------------------------------------------------------------------

def _paint(pic):
    try:
        if pic.drawn:
            try:
                img = Image.open(pic.drawn)
                img.load()
            except OSError as e:
                raise AssetError(pic.drawn, f"not a readable picture: {e}") from None
            img = img.convert("RGBA")
        else:
            canvas = REGISTRY[pic.painter](pic.args, pic.size, pic.index, pic.first, pic.last)
            img = canvas.result()
            if pic.size and tuple(img.size) != tuple(pic.size):
                raise AssetError(pic.source, f"'{pic.name}' was painted {img.size[0]} x {img.size[1]}, "
                                             f"the catalogue says {pic.size[0]} x {pic.size[1]}")
        return pic.name, (img.size, img.tobytes()), None
    except AssetError as e:
        return pic.name, None, str(e)
    except Exception as e:  # a painter bug: say which picture
        return pic.name, None, f"{pic.source}: painting '{pic.name}' failed: {type(e).__name__}: {e}"


def _sound(job):
    name, desc, where = job
    try:
        return name, synth.render(name, desc, where), None
    except AssetError as e:
        return name, None, str(e)


def _job(task):
    kind, payload = task
    return (kind,) + (_paint(payload) if kind == "picture" else _sound(payload))


# -- the build --------------------------------------------------------------------------------

class Pack:
    def __init__(self):
        self.out = {}
        self.origin = {}
        self.frames = {}      # frame name -> sheet
        self.animations = set()
        self.string_keys = set()
        self.widgets = set()  # "layout file#widget name"

    @property
    def files(self):
        return self.out.keys()

    def add(self, name, data, origin):
        if name in self.out:
            raise AssetError(origin, f"'{name}' is also made by {self.origin[name]}")
        self.out[name] = data
        self.origin[name] = origin


def build(src, jobs, log):
    src = Path(src)
    t0 = time.monotonic()
    pack = Pack()
    items = manifest.load(src / "manifest.txt")
    sheet_options = catalog.load_sheets(src / "art")
    pictures = catalog.load(src / "art", REGISTRY, sheet_options)
    anim_defs = animations.load(src / "animations.json")
    sound_jobs = synth.load(src / "sounds" / "sounds.json")

    tasks = [("sound", j) for j in sound_jobs] + [("picture", p) for p in pictures if not p.alias_of]
    images, sounds, errors = {}, {}, []
    ctx = multiprocessing.get_context("fork")
    with ctx.Pool(processes=max(1, jobs)) as pool:
        for kind, name, result, err in pool.imap_unordered(_job, tasks, chunksize=4):
            if err:
                errors.append(err)
            elif kind == "picture":
                images[name] = result
            else:
                sounds[name] = result
    if errors:
        raise BuildFailed(sorted(errors))

    def image(name):
        size, raw = images[name]
        return Image.frombytes("RGBA", size, raw)

    by_sheet = {s: ({}, {}) for s in sheet_options}
    for pic in pictures:
        if pic.sheet:
            frames, aliases = by_sheet[pic.sheet]
            if pic.alias_of:
                aliases[pic.name] = pic.alias_of
            else:
                frames[pic.name] = image(pic.name)
            if pic.name in pack.frames:
                raise AssetError(pic.source, f"frame '{pic.name}' is already a frame of sheet {pack.frames[pic.name]}")
            pack.frames[pic.name] = pic.sheet
        if pic.file:
            pack.add(pic.name, png_bytes(image(pic.name)), pic.source)
    for sheet_name in sorted(by_sheet):
        frames, aliases = by_sheet[sheet_name]
        outputs, _, size = sheets.build(sheet_name, sheet_options[sheet_name], frames, aliases,
                                        src / "art" / "sheets.json")
        for name, data in sorted(outputs.items()):
            pack.add(name, data, f"sheet {sheet_name}")
        log(f"sheet {sheet_name}: {len(frames)} frames, {size[0]} x {size[1]}")

    for name, data in sorted(animations.build(anim_defs, pack.frames).items()):
        pack.add(name, data, src / "animations.json")
    pack.animations = {n for defs in anim_defs.values() for n in defs}

    for name, data in sorted(fonts.build(src / "fonts" / "fonts.json").items()):
        pack.add(name, data, src / "fonts" / "fonts.json")
    for name, data in sorted(levels.build(src / "levels").items()):
        pack.add(name, data, src / "levels")
    picture_names = {n for n in pack.files if n.endswith(".png")}
    for name, data in sorted(particles.build(src / "particles" / "particles.json", picture_names).items()):
        pack.add(name, data, src / "particles" / "particles.json")
    picture_names = {n for n in pack.files if n.endswith(".png")}
    outputs, widget_names = layouts.build(src / "layouts", picture_names, pack.frames)
    for name, data in sorted(outputs.items()):
        pack.add(name, data, src / "layouts" / name)
    pack.widgets = {f"{f}#{w}" for f, names in widget_names.items() for w in names}
    for name, data in sorted(armatures.build(src / "armatures", picture_names).items()):
        pack.add(name, data, src / "armatures" / name)
    outputs, table = strings.build(src / "strings" / "strings.txt")
    for name, data in outputs.items():
        pack.add(name, data, src / "strings" / "strings.txt")
    pack.string_keys = set(table)
    for name in sorted(sounds):
        pack.add(name, sounds[name], src / "sounds" / "sounds.json")

    missing = manifest.check(items, pack, src / "manifest.txt")
    if missing:
        raise AssetError(src / "manifest.txt", "names the game asks for are not made by any source:\n  "
                         + "\n  ".join(missing))
    levelnum = table.get("levelnum", "")
    # A world is 15 levels; while the first world is being built, fewer ship.
    if not levelnum.isdigit() or int(levelnum) == 0 or (int(levelnum) > 15 and int(levelnum) % 15):
        raise AssetError(src / "strings" / "strings.txt",
                         "\"levelnum\" must be 1 to 15, or a multiple of 15 past the first world")
    maps = {int(n[:-4]) for n in pack.files if n.endswith(".tmx") and n[:-4].isdigit()}
    if maps and maps != set(range(1, int(levelnum) + 1)):
        raise AssetError(src / "strings" / "strings.txt",
                         f"\"levelnum\" is {levelnum} but the level maps are {', '.join(str(m) + '.tmx' for m in sorted(maps))}"
                         f"; ship 1.tmx .. {levelnum}.tmx or change \"levelnum\"")
    pack.add("manifest.txt", manifest.expanded_text(items).encode("utf-8"), src / "manifest.txt")
    pending = [f"{i.kind} {i.name}" for i in items if i.pending]
    log(f"{len(pack.out)} files, {sum(len(d) for d in pack.out.values()) // 1024} KiB, "
        f"{len(pending)} names pending, {time.monotonic() - t0:.1f} s")
    return pack


def write(pack, out_dir):
    """Writes the pack into out_dir, removing files a former build left that
    this one does not make. Refuses a non-empty folder that is not a pack."""
    out = Path(out_dir)
    if out.exists() and any(out.iterdir()) and not (out / MARKER).is_file():
        raise AssetError(out, f"folder is not empty and has no {MARKER} marker: not writing into it")
    out.mkdir(parents=True, exist_ok=True)
    (out / MARKER).write_text("asset pack written by tools/build_assets.py\n")
    wanted = set(pack.out)
    for path in sorted(out.rglob("*"), reverse=True):
        rel = path.relative_to(out).as_posix()
        if path.is_file() and rel != MARKER and rel not in wanted:
            path.unlink()
        elif path.is_dir() and not any(path.iterdir()):
            path.rmdir()
    for name in sorted(pack.out):
        target = out / name
        data = pack.out[name]
        if target.is_file() and target.read_bytes() == data:
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        tmp = target.with_name(target.name + ".tmp")
        tmp.write_bytes(data)
        os.replace(tmp, target)


def paint_tilesets(src):
    """Redraws the tile-set pictures under assets/levels/ (sources that the
    Tiled editor opens beside the maps)."""
    lv = Path(src) / "levels"
    for rel, args in tiles.TILESET_PICTURES:
        img = tiles.paint_tiles(args, None, 0, 0, 0).result()
        path = lv / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png_bytes(img))
        print(f"wrote {path} ({img.size[0]} x {img.size[1]})")


def main(argv=None):
    here = Path(__file__).resolve().parent
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--src", default=str(here.parent / "assets"), help="the asset sources (default: assets/)")
    ap.add_argument("--out", help="folder of the pack to write")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="parallel workers")
    ap.add_argument("--paint-tilesets", action="store_true", help="redraw the tile-set pictures of assets/levels")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args(argv)
    log = (lambda s: None) if args.quiet else (lambda s: print(f"assets: {s}", flush=True))
    try:
        if args.paint_tilesets:
            paint_tilesets(args.src)
            return 0
        if not args.out:
            ap.error("--out is required")
        pack = build(args.src, args.jobs, log)
        write(pack, args.out)
    except AssetError as e:
        print(f"assets: error: {e}", file=sys.stderr)
        return 1
    except BuildFailed as e:
        for m in e.messages[:10]:
            print(f"assets: error: {m}", file=sys.stderr)
        if len(e.messages) > 10:
            print(f"assets: ... and {len(e.messages) - 10} more errors", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
