"""Sound lists: a line makes a playable MP3 of its length, only changed lines are made again, broken lines are
refused, and the common sounds are short and soft."""

import os
import subprocess
import unittest

from content_support import ContentCase, SOURCE_DIR


def sound_info(path):
    """(seconds, sample rate, channels, peak) as sox decodes the file."""
    def soxi(flag):
        return subprocess.run(["soxi", flag, path], capture_output=True, text=True, check=True).stdout.strip()

    stat = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True, check=True).stderr
    peak = max(abs(float(line.split(":")[1])) for line in stat.splitlines() if "imum amplitude" in line)
    return float(soxi("-D")), int(soxi("-r")), int(soxi("-c")), peak


def starts_as_mp3(path):
    with open(path, "rb") as sound:
        head = sound.read(3)
    # An ID3 tag or an MPEG audio frame's sync bits.
    return head == b"ID3" or (head[0] == 0xFF and head[1] & 0xE0 == 0xE0)


class SoundsTest(ContentCase):
    def test_a_line_makes_an_mp3_of_its_length(self):
        self.write("common/sounds.txt", "# a comment\n\nbeep: synth 0.4 sine 440 fade q 0.01 0.4 0.1\n"
                   "chime : synth 1.2 pluck C5 gain -n -6\n")
        self.assertBuilds()
        for name, seconds in (("beep", 0.4), ("chime", 1.2)):
            with self.subTest(name):
                path = self.built("common", f"{name}.mp3")
                self.assertTrue(starts_as_mp3(path))
                duration, rate, channels, peak = sound_info(path)
                # The encoder pads the end by a frame or two.
                self.assertAlmostEqual(duration, seconds, delta=0.06)
                self.assertEqual((rate, channels), (44100, 1))
                self.assertGreater(peak, 0.1, "not silent")
        self.assertEqual(sorted(os.listdir(self.built("common"))), ["beep.mp3", "chime.mp3"])

    def test_only_changed_lines_are_made_again(self):
        self.write("common/sounds.txt", "a: synth 0.1 sine 500\nb: synth 0.1 sine 700\n")
        self.assertBuilds()
        a, b = self.built("common", "a.mp3"), self.built("common", "b.mp3")
        stamp = os.stat(a).st_mtime_ns
        self.write("common/sounds.txt", "a: synth 0.1 sine 500\nb: synth 0.3 sine 700\n")
        result = self.assertBuilds()
        self.assertIn("synthesising b.mp3", result.stdout)
        self.assertNotIn("a.mp3", result.stdout)
        self.assertEqual(os.stat(a).st_mtime_ns, stamp)
        self.assertAlmostEqual(sound_info(b)[0], 0.3, delta=0.06)
        self.write("common/sounds.txt", "a: synth 0.1 sine 500\n")
        self.assertBuilds()
        self.assertFalse(os.path.exists(b))

    def test_broken_lines_are_refused_and_leave_nothing_half_made(self):
        cases = {
            "no colon": ("beep synth 0.1 sine 440", "sounds.txt:1"),
            "no synth": ("beep: gain -3", "synth effect"),
            "a name twice": ("beep: synth 0.1 sine 440\nbeep: synth 0.2 sine 440", "given twice"),
            "a name with a folder": ("../beep: synth 0.1 sine 440", "sounds.txt:1"),
            "what sox can't do": ("beep: synth 0.1 nosuchwave 440", "sox failed"),
        }
        for case, (text, message) in cases.items():
            with self.subTest(case):
                self.write("common/sounds.txt", text + "\n")
                self.assertRefused(message)
                made = os.listdir(self.built("common")) if os.path.isdir(self.built("common")) else []
                self.assertEqual(made, [])


class CommonSoundsTest(ContentCase):
    def test_clicks_and_coins_are_short_soft_and_distinct(self):
        self.assertBuilds(source=os.path.join(SOURCE_DIR, "content"))
        limits = {"click1": 0.15, "click2": 0.15, "coins": 1.0}
        files = {}
        for name, longest in limits.items():
            with self.subTest(name):
                path = self.built("common", f"{name}.mp3")
                duration, _, _, peak = sound_info(path)
                self.assertLessEqual(duration, longest)
                self.assertGreater(peak, 0.1)
                self.assertLess(peak, 0.7, "soft, with room below full scale")
                with open(path, "rb") as sound:
                    files[name] = sound.read()
        self.assertEqual(len(set(files.values())), len(files), "each sound is its own")


if __name__ == "__main__":
    unittest.main()
