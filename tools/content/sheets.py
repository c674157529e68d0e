"""Picture sheets: one SVG file holding one <symbol id="name" viewBox="…"> per picture.

Each symbol becomes a standalone SVG (the sheet's <defs> and symbols come along, so that pictures may <use>
each other and share gradients), which rsvg-convert renders to name.png at the viewBox's size in points and to
name@hd.png at twice that. Per-symbol attributes:
  data-sizes="plain"       only name.png
  data-aliases="a b"       the same pictures also under these names (defaults that the code asks for)
"""

import os
import re
import shutil
import subprocess
import xml.etree.ElementTree as ET

from manifest import fingerprint, write_if_changed

SVG = "http://www.w3.org/2000/svg"
XLINK = "http://www.w3.org/1999/xlink"
ET.register_namespace("", SVG)
ET.register_namespace("xlink", XLINK)

NAME = re.compile(r"^[A-Za-z0-9_-]+$")
OWN_ATTRIBUTES = {"id", "viewBox", "data-sizes", "data-aliases"}


class SheetError(Exception):
    pass


class Picture:
    def __init__(self, name, size, sizes, aliases, svg):
        self.name = name
        self.size = size  # (width, height) in points
        self.sizes = sizes  # "plain" and/or "hd"
        self.aliases = aliases
        self.svg = svg  # the standalone document, as bytes


def _size_of(view_box, where):
    fields = view_box.replace(",", " ").split()
    if len(fields) != 4:
        raise SheetError(f"{where}: viewBox needs four numbers, not '{view_box}'")
    try:
        width, height = float(fields[2]), float(fields[3])
    except ValueError:
        raise SheetError(f"{where}: viewBox '{view_box}' is not numeric") from None
    # Whole points, so that the high-resolution picture is exactly twice the plain one.
    if width != int(width) or height != int(height) or width < 1 or height < 1:
        raise SheetError(f"{where}: viewBox size must be whole points of at least 1, not '{view_box}'")
    return int(width), int(height)


def read_sheet(path):
    """The pictures of a sheet, each with its standalone SVG."""
    try:
        root = ET.parse(path).getroot()
    except (ET.ParseError, OSError) as error:
        raise SheetError(f"{path}: {error}") from None
    if root.tag != f"{{{SVG}}}svg":
        raise SheetError(f"{path}: not an SVG document")
    symbols = [child for child in root if child.tag == f"{{{SVG}}}symbol"]
    shared = [child for child in root if child.tag == f"{{{SVG}}}defs"]
    pictures, names = [], set()
    for symbol in symbols:
        name = symbol.get("id", "")
        where = f"{path}: symbol '{name}'"
        if not NAME.match(name):
            raise SheetError(f"{where}: a picture name is letters, digits, '_' and '-'")
        size = _size_of(symbol.get("viewBox", ""), where)
        sizes_text = symbol.get("data-sizes", "plain hd").split()
        if not sizes_text or any(s not in ("plain", "hd") for s in sizes_text):
            raise SheetError(f"{where}: data-sizes takes 'plain' and/or 'hd'")
        aliases = symbol.get("data-aliases", "").split()
        for alias in aliases:
            if not NAME.match(alias):
                raise SheetError(f"{where}: alias '{alias}' is not a picture name")
        for taken in [name] + aliases:
            if taken in names:
                raise SheetError(f"{where}: the name '{taken}' is given twice")
            names.add(taken)
        pictures.append(Picture(name, size, set(sizes_text), aliases, _standalone(symbol, size, shared, symbols)))
    if not pictures:
        raise SheetError(f"{path}: holds no <symbol>")
    return pictures


def _standalone(symbol, size, shared, symbols):
    width, height = size
    document = ET.Element(f"{{{SVG}}}svg", {"viewBox": symbol.get("viewBox"), "width": str(width),
                                             "height": str(height)})
    defs = ET.SubElement(document, f"{{{SVG}}}defs")
    for block in shared:
        defs.extend(list(block))
    defs.extend(symbols)
    # The symbol's own presentation attributes (fill, stroke, …) hold for its content as a group would.
    group = ET.SubElement(document, f"{{{SVG}}}g",
                          {k: v for k, v in symbol.attrib.items() if k not in OWN_ATTRIBUTES})
    group.extend(list(symbol))
    return ET.tostring(document, encoding="utf-8", xml_declaration=True)


def sheet_key(path):
    with open(path, "rb") as sheet, open(__file__, "rb") as code:
        return fingerprint(sheet.read(), code.read())


def plan_sheet(path, out_dir, work_dir):
    """Writes the sheet's standalone SVGs into work_dir; returns the render jobs and the files they make."""
    jobs, outputs = [], []
    for picture in read_sheet(path):
        standalone = os.path.join(work_dir, f"{picture.name}.svg")
        write_if_changed(standalone, picture.svg)
        width, height = picture.size
        for suffix, scale in (("", 1), ("@hd", 2)):
            if ("hd" if scale == 2 else "plain") not in picture.sizes:
                continue
            names = [f"{name}{suffix}.png" for name in [picture.name] + picture.aliases]
            outputs.extend(names)
            # Each size is rendered once; aliases are copies of it.
            job = RenderJob(standalone, os.path.join(out_dir, names[0]), scale * width, scale * height)
            job.copies = [os.path.join(out_dir, name) for name in names[1:]]
            jobs.append(job)
    return jobs, outputs


class RenderJob:
    def __init__(self, source, target, width, height):
        self.source, self.target, self.width, self.height = source, target, width, height
        self.copies = []

    def run(self):
        os.makedirs(os.path.dirname(self.target), exist_ok=True)
        # A picture takes its name only when whole.
        partial = self.target + ".part"
        result = subprocess.run(["rsvg-convert", "--format=png", f"--width={self.width}",
                                 f"--height={self.height}", f"--output={partial}", self.source],
                                capture_output=True, text=True)
        if result.returncode != 0:
            if os.path.exists(partial):
                os.remove(partial)
            raise SheetError(f"rendering {self.source}: {result.stderr.strip()}")
        for copy in self.copies:
            shutil.copyfile(partial, copy + ".part")
            os.replace(copy + ".part", copy)
        os.replace(partial, self.target)
