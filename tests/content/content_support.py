"""What the content tests share: running the build as CMake does, and reading what it made."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

SOURCE_DIR = os.environ.get("WINDLEHARBOR_SOURCE_DIR",
                            os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
SCRIPT = os.path.join(SOURCE_DIR, "tools", "content", "build_content.py")
# The value tool, when this build has one (CMake passes its path).
ENCODER = os.environ.get("WINDLEHARBOR_CONTENT_ENCODER") or None


class ContentCase(unittest.TestCase):
    """A temporary content folder and build folder per test."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="content-test-")
        self.source = os.path.join(self.root, "content")
        self.build = os.path.join(self.root, "build")
        os.makedirs(os.path.join(self.source, "common"))

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def write(self, relative, text):
        path = os.path.join(self.source, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        return path

    def run_build(self, samples=(), source=None, encoder=None):
        command = [sys.executable, SCRIPT, "--source", source or self.source, "--build", self.build]
        for sample in samples:
            command += ["--sample", sample]
        if encoder:
            command += ["--encoder", encoder]
        return subprocess.run(command, capture_output=True, text=True)

    def built(self, *parts):
        return os.path.join(self.build, *parts)

    def assertBuilds(self, **arguments):
        result = self.run_build(**arguments)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def assertRefused(self, message, **arguments):
        result = self.run_build(**arguments)
        self.assertNotEqual(result.returncode, 0, "the build should refuse this")
        self.assertIn(message, result.stderr)
        return result


def png_size(path):
    with open(path, "rb") as picture:
        header = picture.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", header[16:24])


def png_pixels(path):
    """The picture as rows of (r, g, b, a) tuples; only the 8-bit RGB and RGBA that rsvg-convert writes."""
    with open(path, "rb") as picture:
        data = picture.read()
    position, chunks, width, height, step = 8, [], 0, 0, 4
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "expected 8-bit RGB or RGBA"
            step = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            chunks.append(body)
        position += 12 + length
    raw, stride = zlib.decompress(b"".join(chunks)), width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up, corner = previous[x], previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[i:i + step]) + (() if step == 4 else (255,)) for i in range(0, stride, step)])
        previous = line
    return rows
