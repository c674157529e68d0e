"""A sample app: where its files go, how its settings file is written, and what the build refuses."""

import os
import subprocess
import unittest

from content_support import ENCODER, ContentCase, png_size

HEADER = '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
FOOTER = "</dict>\n</plist>\n"
SHEET = ('<svg xmlns="http://www.w3.org/2000/svg"><symbol id="{}" viewBox="0 0 10 10">'
         '<rect width="10" height="10" fill="#2A9D8F"/></symbol></svg>')


def decode(value):
    return subprocess.run([ENCODER, "--decode"], input=value + "\n", capture_output=True, text=True,
                          check=True).stdout[:-1]


def entries(path):
    """Key to value of every entry line, as the app's line reader sees them."""
    table = {}
    with open(path, encoding="utf-8") as settings:
        for line in settings:
            if "<key>" in line and "</key>" in line and "<string>" in line:
                key = line.split("<key>", 1)[1].split("</key>", 1)[0]
                table[key] = line.split("<string>", 1)[1].split("</string>", 1)[0]
    return table


class SampleTest(ContentCase):
    def write_sample(self, settings_body):
        self.write("demo/settings.xml", HEADER + settings_body + FOOTER)

    def test_art_ships_in_assets_and_server_files_are_served(self):
        self.write_sample("  <key>APP_TYPE</key><string>GUIDE</string>\n")
        self.write("demo/art.svg", SHEET.format("lighthouse"))
        self.write("demo/sounds.txt", "bell: synth 0.2 pluck A5\n")
        self.write("demo/server/ITEM1.xml", "<plist/>\n")
        self.write("demo/server/ITEM1/steps.svg", SHEET.format("ITEM1_1_STEP1"))
        self.write("demo/notes.md", "an author's notes, not shipped\n")
        self.assertBuilds(samples=["demo"])
        app = self.built("apps", "demo")
        self.assertEqual(png_size(os.path.join(app, "assets", "lighthouse@hd.png")), (20, 20))
        self.assertTrue(os.path.isfile(os.path.join(app, "assets", "bell.mp3")))
        self.assertTrue(os.path.isfile(os.path.join(app, "ITEM1.xml")))
        self.assertEqual(png_size(os.path.join(app, "ITEM1", "ITEM1_1_STEP1.png")), (10, 10))
        self.assertFalse(os.path.exists(os.path.join(app, "assets", "notes.md")))
        self.assertFalse(os.path.exists(os.path.join(app, "server")))
        with open(os.path.join(app, "settings.xml"), "rb") as served, \
                open(os.path.join(app, "assets", "OFFLINE", "settings.xml"), "rb") as offline:
            self.assertEqual(served.read(), offline.read())
        self.assertEqual(entries(os.path.join(app, "settings.xml")), {"APP_TYPE": "GUIDE"})

    @unittest.skipUnless(ENCODER, "this build has no value encoder")
    def test_line_breaks_are_encoded_and_come_back(self):
        self.write_sample("  <key>APP_TITLE</key><string>Harbour &amp; Sea</string>\n"
                          "  <key>APP_SHARE_MESSAGE</key><string>Three knots\nand a bowline.\n"
                          "Can you tie them?</string>\n"
                          "  <key>APP_HELP</key><string>One\\ntwo</string>\n")
        self.assertBuilds(samples=["demo"], encoder=ENCODER)
        table = entries(self.built("apps", "demo", "settings.xml"))
        self.assertEqual(sorted(table), ["APP_TITLE", "ENCODED_APP_HELP", "ENCODED_APP_SHARE_MESSAGE"])
        # Values without a break stand as written, entities and all: the reader decodes none.
        self.assertEqual(table["APP_TITLE"], "Harbour &amp; Sea")
        self.assertEqual(decode(table["ENCODED_APP_SHARE_MESSAGE"]), "Three knots\nand a bowline.\nCan you tie them?")
        self.assertEqual(decode(table["ENCODED_APP_HELP"]), "One\ntwo")

    def test_settings_that_the_app_could_not_read_are_refused(self):
        long_value = "x" * 470
        cases = {
            "an entry past the line limit": ("<key>APP_TITLE</key><string>" + long_value + "</string>\n",
                                             "reads only 499 bytes"),
            "an unclosed value": ("<key>APP_TITLE</key><string>open\n", "has no </string>"),
            "a break in an encoded key": ("<key>ENCODED_APP_TITLE</key><string>a\nb</string>\n",
                                          "already encoded"),
            "a broken value too long to encode": ("<key>APP_TITLE</key><string>" + "y" * 250 + "\n" + "z" * 10
                                                  + "</string>\n", "at most 255 bytes"),
        }
        for case, (body, message) in cases.items():
            with self.subTest(case):
                self.write_sample(body)
                self.assertRefused(message, samples=["demo"], encoder=ENCODER)
        os.remove(os.path.join(self.source, "demo", "settings.xml"))
        self.assertRefused("needs a settings.xml", samples=["demo"])

    def test_a_line_break_without_the_encoder_is_refused_not_written_plain(self):
        self.write_sample("<key>APP_SHARE_MESSAGE</key><string>a\nb</string>\n")
        self.assertRefused("needs the value encoder", samples=["demo"])
        self.assertFalse(os.path.exists(self.built("apps", "demo", "settings.xml")))


if __name__ == "__main__":
    unittest.main()
