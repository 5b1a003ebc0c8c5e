"""The strings file: assets/strings/strings.txt -> "strings.xml".

Source lines are `key = text`; `#` starts a comment line; `\\n` in a text is
a line break. Keys keep their source order in the output dictionary.
"""

import re
from pathlib import Path

from . import plist
from .errors import AssetError

LINE = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)\s*=\s?(.*)$")


def load(path):
    path = Path(path)
    try:
        text = path.read_text(encoding="utf-8")
    except (OSError, UnicodeDecodeError) as e:
        raise AssetError(path, f"cannot read: {e}") from None
    pairs = []
    seen = {}
    for n, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        m = LINE.match(line)
        if not m:
            raise AssetError(f"{path}:{n}", "expected `key = text`")
        key, value = m.group(1), m.group(2).strip().replace("\\n", "\n")
        if key in seen:
            raise AssetError(f"{path}:{n}", f"key '{key}' already given on line {seen[key]}")
        seen[key] = n
        pairs.append((key, value))
    return pairs


def build(path):
    pairs = load(path)
    return {"strings.xml": plist.dumps_ordered_strings(pairs).encode("utf-8")}, dict(pairs)
