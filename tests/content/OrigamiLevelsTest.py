"""The origami worlds are what the level tool makes of its pictures: their files and the solutions the grid tests
play are up to date, each level's "MAX_STEPS" is the length of the solution found for it, and no two levels of
the sample are the same picture."""
import os
import pathlib
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree

ROOT = pathlib.Path(os.environ.get("WINDLEHARBOR_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))


def levels(world):
    root = ElementTree.parse(ROOT / "content" / "origami" / f"OriKamiLevelsWorld{world}.plist").getroot()
    top = list(root.find("dict"))
    array = top[[e.text for e in top].index("ARRAY_LEVELS") + 1]
    for entry in array:
        items = list(entry)
        yield {items[i].text: items[i + 1].text for i in range(0, len(items), 2)}


class OrigamiLevelsTest(unittest.TestCase):
    def test_the_files_are_what_the_tool_makes(self):
        run = subprocess.run([sys.executable, "-B", str(ROOT / "tools" / "origami" / "levels.py"), "--check"],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_two_worlds_of_at_least_twelve_different_pictures(self):
        seen = set()
        for world in (1, 2):
            found = list(levels(world))
            self.assertGreaterEqual(len(found), 12)
            for level in found:
                self.assertNotIn(level["PUZZLE"], seen, level["NAME"])
                seen.add(level["PUZZLE"])
                rows = level["PUZZLE"].split("\n")
                self.assertEqual(len(rows), int(level["ROWS"]))
                self.assertTrue(all(len(r.split(",")) == int(level["COLOMNS"]) for r in rows), level["NAME"])
                self.assertGreaterEqual(int(level["MAX_STEPS"]), 2, level["NAME"])


if __name__ == "__main__":
    unittest.main()
