#!/usr/bin/env python3
"""The build's step from the compact level file to the app's read-only level table: a C++ source that holds the
table as one constant array, and the same 192,000 entries as a little-endian binary file.

usage: make_table.py LEVELS.txt OUT.cpp OUT.bin"""

import os
import struct
import sys

PACKS, LEVELS, ROWS, COLUMNS = 8, 100, 16, 15


def records(path):
    with open(path) as source:
        lines = [line.strip() for line in source if line.strip()]
    if len(lines) != PACKS * LEVELS:
        raise SystemExit(f"{path}: {len(lines)} levels, not {PACKS * LEVELS}")
    table = []
    for number, line in enumerate(lines, 1):
        size, cells = line.split(":")
        rows, columns = (int(v) for v in size.split("x"))
        if not (1 <= rows < ROWS and 1 <= columns <= COLUMNS) or len(cells) != rows * columns:
            raise SystemExit(f"{path}:{number}: a board of {size} with {len(cells)} cells")
        record = [0] * (ROWS * COLUMNS)
        record[0], record[1] = rows, columns
        for i, digit in enumerate(cells):
            r, c = divmod(i, columns)
            record[(r + 1) * COLUMNS + c] = int(digit, 16)
        table.extend(record)
    return table


def main():
    source, out_cpp, out_bin = sys.argv[1:4]
    table = records(source)
    # Every build folder writes the same file: each writes its own copy and puts it in place in one step.
    partial = f"{out_bin}.{os.getpid()}"
    with open(partial, "wb") as out:
        out.write(struct.pack(f"<{len(table)}i", *table))
    os.replace(partial, out_bin)
    with open(out_cpp, "w") as out:
        out.write("// Made by the build from the flow level file; not to be edited.\n")
        out.write('#include "games/puzzle/flow/FlowLevelTable.h"\n\n')
        out.write("namespace flow {\n\nconst std::int32_t flowLevelTable[kTableEntries] = {\n")
        for k in range(0, len(table), ROWS * COLUMNS):
            out.write(",".join(str(v) for v in table[k:k + ROWS * COLUMNS]) + ",\n")
        out.write("};\n\n}  // namespace flow\n")


if __name__ == "__main__":
    main()
