"""The real samples: every file that their settings and level files name is in the build, where the app looks
for it, so that normal play asks for nothing that does not exist."""

import os
import re
import unittest
import xml.etree.ElementTree as ElementTree

from content_support import SOURCE_DIR, ContentCase
from SampleTest import entries


def sample_names():
    with open(os.path.join(SOURCE_DIR, "content", "CMakeLists.txt"), encoding="utf-8") as cmake:
        listed = re.search(r"set\(WINDLEHARBOR_SAMPLES([^)]*)\)", cmake.read()).group(1)
    return listed.split()


def level_file(path):
    """A level file's string values by key, as the app's property-list reader sees them."""
    pairs = list(ElementTree.parse(path).getroot().find("dict"))
    return {pairs[i].text: pairs[i + 1].text or "" for i in range(0, len(pairs), 2)}


def number(text, default=0):
    match = re.match(r"-?\d+", text or "")
    return int(match.group()) if match else default


class SamplesPlayTest(ContentCase):
    def setUp(self):
        super().setUp()
        self.samples = sample_names()
        self.assertBuilds(source=os.path.join(SOURCE_DIR, "content"), samples=self.samples)

    def found(self, app, name):
        """Whether the app finds the file: its served folder, its assets, then the common set."""
        return any(os.path.isfile(os.path.join(folder, name))
                   for folder in (self.built("apps", app), self.built("apps", app, "assets"), self.built("common")))

    def assertFound(self, app, name, why):
        self.assertTrue(self.found(app, name), f"{app}: {why} names {name}, which is not built")

    def test_every_named_picture_and_sound_is_built(self):
        for app in self.samples:
            settings = entries(self.built("apps", app, "settings.xml"))
            for key, value in settings.items():
                if "FILENAME" not in key or not value or "%" in value:
                    continue
                with self.subTest(app=app, key=key):
                    if value.endswith((".mp3", ".ttf", ".plist")):
                        self.assertFound(app, value, key)
                    else:
                        # Both sizes: a small window asks for the plain one.
                        self.assertFound(app, value + ".png", key)
                        self.assertFound(app, value + "@hd.png", key)

    def test_every_level_box_opens_what_it_names(self):
        apps = set(os.listdir(self.built("apps")))
        for app in self.samples:
            settings = entries(self.built("apps", app, "settings.xml"))
            separate = settings.get("APP_LEVEL_INFORMATION_IN_SEPERATED_XML", "") not in ("", "NO", "0", "false")
            # Games whose levels are built from their own data fetch no step pictures.
            text_only = settings.get("ITEMS_STEPS_TEXT_ONLY", "") not in ("", "NO", "0", "false")
            for key, pages in settings.items():
                prefix = re.fullmatch(r"((?:ITEM\d+_)*)PAGES_COUNT", key)
                if not prefix:
                    continue
                prefix = prefix.group(1)
                folder = prefix.replace("_", "/")
                # An item of text questions fetches no pictures.
                text_only = settings.get(f"{prefix}ITEMS_STEPS_TEXT_ONLY", settings.get("ITEMS_STEPS_TEXT_ONLY", ""))
                if text_only not in ("", "NO", "0", "false"):
                    continue
                for page in range(1, number(pages) + 1):
                    levels = settings.get(f"{prefix}PAGE{page}_LEVELS_COUNT", settings.get(f"{prefix}PAGES_LEVELS_COUNT"))
                    for level in range(1, number(levels) + 1):
                        selection = f"ITEM{page}_{level}"
                        with self.subTest(app=app, level=prefix + selection):
                            if settings.get("APP_TYPE") == "MULTIAPP":
                                name = settings.get(f"{prefix}{selection}_APP_CONFIG_APP_NAME", "")
                                self.assertIn(name, apps, "a box opens a sample that is built beside this one")
                                continue
                            base = folder + selection
                            # Entering the item fetches each level's first pictures.
                            steps = number(settings.get(f"{prefix}{selection}_STEPS_COUNT",
                                                        settings.get("ITEMS_STEPS_COUNT")), 1)
                            for step in range(1, 0 if text_only else steps + 1):
                                self.assertFound(app, f"{base}_STEP{step}@hd.png", "entering the item")
                            if not separate:
                                continue
                            self.assertFound(app, base + ".xml", "the level")
                            data = level_file(self.built("apps", app, base + ".xml"))
                            for step in range(1, max(1, number(data.get("STEPS_COUNT"))) + 1):
                                if data.get(f"STEP{step}_VIDEO_LINK"):
                                    continue
                                self.assertFound(app, f"{base}_STEP{step}@hd.png", f"step {step}")
                                sound = 1
                                while data.get(f"STEP{step}_AUDIO{sound}"):
                                    self.assertFound(app, folder + data[f"STEP{step}_AUDIO{sound}"], f"step {step}")
                                    sound += 1


if __name__ == "__main__":
    unittest.main()
