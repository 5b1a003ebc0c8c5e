"""Particle plists from assets/particles/particles.json.

Each entry names an output plist and gives the emitter's values; missing
values take the defaults below (a gravity-mode emitter, emitterType 0).
Colours are given as [r, g, b, a] in 0..1 for "startColor", "finishColor"
and their "...Variance" forms and are written as the usual per-channel keys.
The texture is a picture of the pack, named relative to the plist.
"""

import json
from pathlib import Path

from . import plist
from .errors import AssetError

DEFAULTS = {
    "maxParticles": 40, "duration": 0.2, "emitterType": 0,
    "angle": 90.0, "angleVariance": 180.0,
    "speed": 120.0, "speedVariance": 40.0,
    "gravityx": 0.0, "gravityy": -200.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "particleLifespan": 0.6, "particleLifespanVariance": 0.2,
    "startParticleSize": 16.0, "startParticleSizeVariance": 6.0,
    "finishParticleSize": 4.0, "finishParticleSizeVariance": 2.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 4.0, "sourcePositionVariancey": 4.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0,
    "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "maxRadius": 100.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 1,
    "yCoordFlipped": 1,
}
COLOURS = {"startColor": [1, 1, 1, 1], "startColorVariance": [0, 0, 0, 0],
           "finishColor": [1, 1, 1, 0], "finishColorVariance": [0, 0, 0, 0]}
INTS = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination", "yCoordFlipped"}


def build(path, pictures):
    """pictures: names of every picture file of the pack."""
    path = Path(path)
    try:
        doc = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        raise AssetError(path, f"cannot read: {e}") from None
    out = {}
    for name in sorted(doc):
        desc = doc[name]
        where = f"{path}: {name}"
        if not name.endswith(".plist") or not isinstance(desc, dict):
            raise AssetError(where, "an emitter is a .plist name with an object")
        tex = desc.get("textureFileName")
        folder = name.rsplit("/", 1)[0] + "/" if "/" in name else ""
        if not isinstance(tex, str) or folder + tex not in pictures:
            raise AssetError(where, f"textureFileName '{tex}' is not a picture of the pack")
        values = {}
        for key, default in DEFAULTS.items():
            v = desc.get(key, default)
            if not isinstance(v, (int, float)) or isinstance(v, bool):
                raise AssetError(where, f"'{key}' must be a number")
            values[key] = int(v) if key in INTS else float(v)
        for key, default in COLOURS.items():
            v = desc.get(key, default)
            if not isinstance(v, list) or len(v) != 4 or not all(isinstance(x, (int, float)) for x in v):
                raise AssetError(where, f"'{key}' must be [r, g, b, a]")
            for chan, x in zip(("Red", "Green", "Blue", "Alpha"), v):
                values[key + chan] = float(x)
        unknown = set(desc) - set(DEFAULTS) - set(COLOURS) - {"textureFileName", "note"}
        if unknown:
            raise AssetError(where, f"unknown keys {sorted(unknown)}")
        values["textureFileName"] = tex
        values["configName"] = name.rsplit("/", 1)[-1][:-6]
        out[name] = plist.dumps(values).encode("utf-8")
    return out
