"""Sound lists: sounds.txt holds one line per MP3, "name: <sox arguments>", the arguments being what follows
the output file of `sox -n -r 44100 -c 1 name.mp3`, a synth effect and any further effects. Blank lines and
lines starting with '#' are skipped."""

import os
import re
import shlex
import subprocess

from manifest import fingerprint

LINE = re.compile(r"^([A-Za-z0-9_-]+)\s*:\s*(.+)$")
RATE = "44100"


class SoundError(Exception):
    pass


class Sound:
    def __init__(self, name, arguments, where):
        self.name, self.arguments, self.where = name, arguments, where

    def key(self):
        with open(__file__, "rb") as code:
            return fingerprint(" ".join(self.arguments), code.read())


def read_sound_list(path):
    sounds, names = [], set()
    with open(path, encoding="utf-8") as listing:
        for number, line in enumerate(listing, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            where = f"{path}:{number}"
            match = LINE.match(text)
            if not match:
                raise SoundError(f"{where}: expected 'name: <sox synth arguments>'")
            name, rest = match.groups()
            if name in names:
                raise SoundError(f"{where}: the sound '{name}' is given twice")
            names.add(name)
            try:
                arguments = shlex.split(rest)
            except ValueError as error:
                raise SoundError(f"{where}: {error}") from None
            if "synth" not in arguments:
                raise SoundError(f"{where}: the arguments need a synth effect")
            sounds.append(Sound(name, arguments, where))
    return sounds


class SoundJob:
    def __init__(self, sound, target):
        self.sound, self.target = sound, target

    def run(self):
        os.makedirs(os.path.dirname(self.target), exist_ok=True)
        partial = self.target + ".part"
        command = ["sox", "-V1", "-n", "-r", RATE, "-c", "1", "-t", "mp3", partial] + self.sound.arguments
        result = subprocess.run(command, capture_output=True, text=True)
        made = os.path.exists(partial) and os.path.getsize(partial) > 0
        if result.returncode != 0 or not made:
            if os.path.exists(partial):
                os.remove(partial)
            raise SoundError(f"{self.sound.where}: sox failed: {result.stderr.strip()}")
        os.replace(partial, self.target)
