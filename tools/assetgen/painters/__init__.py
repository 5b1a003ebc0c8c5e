"""Painters: functions that draw one picture from catalogue arguments.

A painter is called as painter(args, size, index, first, last) and returns a
draw.Canvas; index runs over the entry's frame range first..last (all three
are 0 for a single picture). The registry maps the catalogue's "painter"
names to them.
"""

from . import actors, effects, items, scenery, tiles, ui

REGISTRY = {}
for _module in (actors, effects, items, scenery, tiles, ui):
    for _name, _fn in _module.PAINTERS.items():
        if _name in REGISTRY:
            raise RuntimeError(f"painter {_name} defined twice")
        REGISTRY[_name] = _fn
