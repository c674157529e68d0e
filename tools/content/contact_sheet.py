#!/usr/bin/env python3
"""A contact sheet of built pictures, for looking at them: every picture of a folder (its @hd form where there
is one) on a dark and on a light background, and tinted as the code tints them, with its name beneath.

    tools/content/contact_sheet.py build/common contact.png [--tint 2A9D8F]"""

import argparse
import base64
import os
import struct
import subprocess
import sys
from xml.sax.saxutils import escape

CELL = 168
LABEL = 18
BACKGROUNDS = [("#1F2A44", "#FAF3E3"), ("#FAF3E3", "#1F2A44")]  # (ground, label colour)


def png_size(path):
    with open(path, "rb") as picture:
        header = picture.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    return struct.unpack(">II", header[16:24])


def pictures_in(folder):
    names = sorted(f for f in os.listdir(folder) if f.endswith(".png"))
    shown = []
    for name in names:
        base = name[:-4]
        if base.endswith("@hd"):
            shown.append(name)
        elif f"{base}@hd.png" not in names:
            shown.append(name)
    # Aliases are copies: each picture shows once.
    unique, seen = [], set()
    for name in shown:
        with open(os.path.join(folder, name), "rb") as picture:
            data = picture.read()
        if data not in seen:
            seen.add(data)
            unique.append(os.path.join(folder, name))
    return unique


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("output")
    parser.add_argument("--tint", default="2A9D8F", help="the colour of the tinted panel, as RRGGBB")
    parser.add_argument("--columns", type=int, default=6)
    args = parser.parse_args()

    pictures = pictures_in(args.folder)
    if not pictures:
        print(f"no pictures in {args.folder}", file=sys.stderr)
        return 1
    rows = (len(pictures) + args.columns - 1) // args.columns
    panel_height = rows * (CELL + LABEL)
    width = args.columns * CELL
    r, g, b = (int(args.tint[i:i + 2], 16) / 255 for i in (0, 2, 4))
    panels = BACKGROUNDS + [("#FAF3E3", "#1F2A44")]
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{panel_height * len(panels)}">',
           '<defs><filter id="tint"><feColorMatrix type="matrix" values="'
           f'{r} 0 0 0 0 0 {g} 0 0 0 0 0 {b} 0 0 0 0 0 1 0"/></filter></defs>']
    for p, (ground, ink) in enumerate(panels):
        top = p * panel_height
        out.append(f'<rect y="{top}" width="{width}" height="{panel_height}" fill="{ground}"/>')
        for i, path in enumerate(pictures):
            w, h = png_size(path)
            scale = min(1.0, (CELL - 16) / max(w, h))
            if max(w, h) < 8:
                scale = 8 / max(w, h)  # a single pixel still shows
            x = (i % args.columns) * CELL + (CELL - w * scale) / 2
            y = top + (i // args.columns) * (CELL + LABEL) + (CELL - h * scale) / 2
            with open(path, "rb") as picture:
                data = base64.b64encode(picture.read()).decode()
            tint = ' filter="url(#tint)"' if p == 2 else ""
            out.append(f'<image x="{x:.1f}" y="{y:.1f}" width="{w * scale:.1f}" height="{h * scale:.1f}"{tint} '
                       f'style="image-rendering:pixelated" href="data:image/png;base64,{data}"/>')
            label_x = (i % args.columns) * CELL + CELL / 2
            label_y = top + (i // args.columns) * (CELL + LABEL) + CELL + 10
            out.append(f'<text x="{label_x}" y="{label_y}" font-family="sans-serif" font-size="12" fill="{ink}" '
                       f'text-anchor="middle">{escape(os.path.basename(path))}</text>')
    out.append("</svg>")
    result = subprocess.run(["rsvg-convert", "--format=png", f"--output={args.output}"], input="\n".join(out).encode(),
                            capture_output=True)
    if result.returncode != 0:
        print(result.stderr.decode(), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
