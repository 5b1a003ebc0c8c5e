#!/usr/bin/env python3
"""The level checker finds each fault it knows in a copy of a shipped map
that has that one fault, and nothing in the map itself.

    test_check_levels.py LEVELS_DIR     # assets/levels
"""

import re
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_levels  # noqa: E402

LEVELS = Path(sys.argv.pop(1) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets" / "levels")


def set_cell(text, layer, col, row, value):
    """The map text with one cell of a CSV layer changed."""
    start = text.index(f'name="{layer}"')
    begin = text.index("<data", start)
    data_start = text.index(">", begin) + 1
    data_end = text.index("</data>", data_start)
    rows = [r for r in text[data_start:data_end].strip().split("\n")]
    cells = [c for c in rows[row].split(",") if c != ""]
    cells[col] = str(value)
    rows[row] = ",".join(cells) + ("," if row < len(rows) - 1 else "")
    return text[:data_start] + "\n" + "\n".join(rows) + "\n" + text[data_end:]


def move_object(text, kind, dy):
    """The map text with the first object of a kind moved dy px down in Tiled's terms."""
    m = re.search(rf'(<object id="\d+" type="{kind}" x="[\d.]+" y=")([\d.]+)(")', text)
    return text[:m.start(2)] + f"{float(m.group(2)) + dy:g}" + text[m.end(2):]


class CheckLevelsTest(unittest.TestCase):
    def problems(self, text):
        with tempfile.TemporaryDirectory() as d:
            path = Path(d) / "9.tmx"
            path.write_text(text)
            return check_levels.check_map(path)

    def test_shipped_maps_are_clean_and_each_fault_is_found(self):
        level4 = (LEVELS / "4.tmx").read_text()
        level5 = (LEVELS / "5.tmx").read_text()
        self.assertEqual(self.problems(level4), [])
        self.assertEqual(self.problems(level5), [])
        cases = [
            # (what is broken, the broken map, a phrase the report must hold)
            ("hero on the floor line", move_object(level4, "hero", 1), "stands on the floor line"),
            ("cook in mid-air", move_object(level4, "cook", -40), "floats"),
            ("no floor right of the right ladder's top", set_cell(level4, "floor", 23, 12, 0),
             "cannot step off at the top"),
            ("a ladder standing on nothing", set_cell(level4, "floor", 10, 18, 0), "no floor under its foot"),
            ("a ladder hole next to the cook's floor end",
             set_cell(set_cell(level5, "floor", 5, 7, 0), "ladder", 5, 7, 10), "would fall through"),
            ("no door layer", level4.replace('name="door"', 'name="exit"'), 'no tile layer "door"'),
            ("a second door", level4.replace('name="role">', 'name="role">\n  <object id="99" type="door" '
                                             'x="600" y="288" width="64" height="96"/>', 1), '2 "door" objects'),
            ("an unknown kind", level4.replace('type="cook"', 'type="chef"'), 'unknown kind "chef"'),
        ]
        for what, text, phrase in cases:
            with self.subTest(what):
                found = self.problems(text)
                self.assertTrue(any(phrase in p for p in found), f"{what}: {found}")


if __name__ == "__main__":
    unittest.main()
