"""Picture sheets: what a sheet renders to, that only changed sheets render again, what is refused, and the
common pictures that the framework asks for."""

import os
import unittest

from content_support import ContentCase, SOURCE_DIR, png_pixels, png_size

SVG_HEAD = '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">'

# A gradient shared through <defs>, a symbol drawn from another, a viewBox not at the origin, an alias and a
# plain-only picture.
BADGES = SVG_HEAD + """
  <defs><linearGradient id="g"><stop offset="0" stop-color="#E76F51"/><stop offset="1" stop-color="#E76F51"/>
  </linearGradient></defs>
  <symbol id="badge" viewBox="10 10 30 20" data-aliases="badge_default"><rect x="10" y="10" width="30" height="20"
    fill="url(#g)"/></symbol>
  <symbol id="badge_ringed" viewBox="0 0 30 20"><use xlink:href="#badge" width="30" height="20"/></symbol>
  <symbol id="dot" viewBox="0 0 1 1" data-sizes="plain"><rect width="1" height="1" fill="#FFFFFF"/></symbol>
</svg>"""

CORAL = (0xE7, 0x6F, 0x51, 255)


def one_symbol(name, colour="#7FB069"):
    return SVG_HEAD + f'<symbol id="{name}" viewBox="0 0 8 8"><rect width="8" height="8" fill="{colour}"/></symbol></svg>'


class SheetsTest(ContentCase):
    def test_sheet_renders_each_symbol_plain_and_twice_as_large(self):
        self.write("common/badges.svg", BADGES)
        self.assertBuilds()
        common = self.built("common")
        for name in ("badge", "badge_default", "badge_ringed"):
            self.assertEqual(png_size(os.path.join(common, f"{name}.png")), (30, 20), name)
            self.assertEqual(png_size(os.path.join(common, f"{name}@hd.png")), (60, 40), name)
            # Filled edge to edge with the shared gradient: the viewBox and <defs> came along.
            for row in (0, 19):
                pixels = png_pixels(os.path.join(common, f"{name}.png"))
                self.assertEqual(pixels[row][0], CORAL, name)
                self.assertEqual(pixels[row][29], CORAL, name)
        self.assertEqual(png_pixels(os.path.join(common, "dot.png")), [[(255, 255, 255, 255)]])
        self.assertFalse(os.path.exists(os.path.join(common, "dot@hd.png")))
        self.assertEqual(sorted(f for f in os.listdir(common) if not f.endswith(".png")), [])

    def test_only_changed_sheets_render_again(self):
        self.write("common/a.svg", one_symbol("leaf"))
        self.write("common/b.svg", one_symbol("plum", "#7B5EA7"))
        self.assertBuilds()
        leaf, plum = self.built("common", "leaf@hd.png"), self.built("common", "plum@hd.png")
        stamps = (os.stat(leaf).st_mtime_ns, os.stat(plum).st_mtime_ns)

        self.assertIn("up to date", self.assertBuilds().stdout)
        self.assertEqual((os.stat(leaf).st_mtime_ns, os.stat(plum).st_mtime_ns), stamps)

        self.write("common/b.svg", one_symbol("plum", "#1F2A44"))
        result = self.assertBuilds()
        self.assertIn("rendering b.svg", result.stdout)
        self.assertNotIn("a.svg", result.stdout)
        self.assertEqual(os.stat(leaf).st_mtime_ns, stamps[0])
        self.assertEqual(png_pixels(plum)[0][0], (0x1F, 0x2A, 0x44, 255))

        # A lost output is made again; a renamed symbol leaves no stale pictures; a removed sheet takes its own.
        os.remove(leaf)
        self.assertIn("rendering a.svg", self.assertBuilds().stdout)
        self.assertTrue(os.path.exists(leaf))
        self.write("common/b.svg", one_symbol("plum_dark", "#1F2A44"))
        self.assertBuilds()
        self.assertFalse(os.path.exists(plum))
        self.assertTrue(os.path.exists(self.built("common", "plum_dark.png")))
        os.remove(os.path.join(self.source, "common", "a.svg"))
        self.assertBuilds()
        self.assertFalse(os.path.exists(leaf))
        self.assertFalse(os.path.exists(self.built("common", "leaf.png")))

    def test_a_broken_sheet_is_refused_and_renders_again_once_mended(self):
        cases = {
            "half points": (SVG_HEAD + '<symbol id="a" viewBox="0 0 10.5 8"/></svg>', "whole points"),
            "no size": (SVG_HEAD + '<symbol id="a"/></svg>', "viewBox"),
            "a name with a folder": (SVG_HEAD + '<symbol id="../a" viewBox="0 0 8 8"/></svg>', "picture name"),
            "an alias given twice": (SVG_HEAD + '<symbol id="a" viewBox="0 0 8 8" data-aliases="b"/>'
                                     '<symbol id="b" viewBox="0 0 8 8"/></svg>', "given twice"),
            "an unknown size": (SVG_HEAD + '<symbol id="a" viewBox="0 0 8 8" data-sizes="huge"/></svg>',
                                "data-sizes"),
            "no symbols": (SVG_HEAD + "</svg>", "holds no <symbol>"),
            "broken XML": ("<svg", "broken.svg"),
        }
        for case, (text, message) in cases.items():
            with self.subTest(case):
                self.write("common/broken.svg", text)
                self.assertRefused(message)
        self.write("common/broken.svg", one_symbol("mended"))
        self.write("common/other.svg", one_symbol("mended", "#E9C46A"))
        self.assertRefused("made by both")
        os.remove(os.path.join(self.source, "common", "other.svg"))
        self.assertBuilds()
        self.assertEqual(png_size(self.built("common", "mended@hd.png")), (16, 16))


# Pictures that the framework and shell screens ask for by these names, and those that the code tints.
REQUIRED = ["progress", "progress_light_indicator", "btn_retry", "popup", "buttonOK", "buttonX", "button7",
            "btn_back", "btn_close", "btn_ok", "btn_shop", "btn_music_on", "btn_music_off", "btn_sound_on",
            "btn_sound_off", "btn_share", "btn_video", "coin", "coin_big", "coins_pile", "coins_bk", "box_dev", "trash",
            "trash_user_data", "trash_cache_data", "button_resume_game", "lock_big", "lock_box_small",
            "level_box_completed", "btn_facebook_login", "btn_facebook_logout", "btn_facebook_post",
            "btn_big_facebook_post", "product_facebook", "product_rewards", "btn_next_level", "spinner1", "spinner2"]
CORNER_RADII = [4, 5, 6, 8, 10, 12, 15, 16, 20, 24, 25, 30]
TINTED = ["progress", "progress_light_indicator", "btn_retry", "popup", "btn_back", "btn_close", "btn_ok",
          "btn_shop", "btn_music_on", "btn_music_off", "btn_sound_on", "btn_sound_off", "btn_share", "btn_video",
          "coins_bk", "btn_sign_in", "btn_sign_out", "btn_tell_friends", "btn_next"] + \
    [f"corner_radius_{r}" for r in CORNER_RADII]
# Buttons are at least 72 points tall on a 640x960 screen, which shows the @hd pictures.
BUTTONS = ["btn_retry", "btn_back", "btn_close", "btn_ok", "btn_shop", "btn_music_on", "btn_music_off",
           "btn_sound_on", "btn_sound_off", "btn_share", "btn_video", "btn_sign_in", "btn_sign_out",
           "btn_tell_friends", "btn_next", "btn_big_facebook_post"]


class CommonPicturesTest(ContentCase):
    def test_the_common_set_has_what_the_screens_ask_for(self):
        self.assertBuilds(source=os.path.join(SOURCE_DIR, "content"))
        common = self.built("common")
        for name in REQUIRED + [f"corner_radius_{r}" for r in CORNER_RADII]:
            with self.subTest(name):
                width, height = png_size(os.path.join(common, f"{name}.png"))
                self.assertEqual(png_size(os.path.join(common, f"{name}@hd.png")), (2 * width, 2 * height))
        for radius in CORNER_RADII:
            self.assertEqual(png_size(os.path.join(common, f"corner_radius_{radius}.png")), (radius, radius))
        self.assertEqual(png_pixels(os.path.join(common, "pixel.png")), [[(255, 255, 255, 255)]])
        self.assertFalse(os.path.exists(os.path.join(common, "pixel@hd.png")))
        for name in BUTTONS:
            self.assertGreaterEqual(min(png_size(os.path.join(common, f"{name}@hd.png"))), 72, name)

    def test_tinted_pictures_are_grey_and_corner_masks_are_open_inside(self):
        self.assertBuilds(source=os.path.join(SOURCE_DIR, "content"))
        common = self.built("common")
        for name in TINTED:
            with self.subTest(name):
                pixels = png_pixels(os.path.join(common, f"{name}@hd.png"))
                coloured = [p for row in pixels for p in row if p[3] and max(p[:3]) - min(p[:3]) > 2]
                self.assertEqual(coloured[:3], [], "a tinted picture holds only greys")
                lit = [p for row in pixels for p in row if p[3] > 200]
                self.assertTrue(lit, "a tinted picture is not empty")
        # A top-left mask: solid in the very corner, clear towards the picture it rounds.
        pixels = png_pixels(os.path.join(common, "corner_radius_20@hd.png"))
        self.assertEqual([pixels[0][0][3], pixels[8][8][3]], [255, 255])
        self.assertEqual([pixels[16][16][3], pixels[39][39][3], pixels[20][39][3], pixels[39][20][3]], [0, 0, 0, 0])


if __name__ == "__main__":
    unittest.main()
