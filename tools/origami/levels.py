#!/usr/bin/env python3
"""The origami worlds: each level is a small picture drawn here in colour numbers. This script finds a short
solution of every level, sets its "MAX_STEPS" to the length of that solution, and writes the world files and the
solutions that the tests play.

    tools/origami/levels.py [--check]

A move picks a colour and taps a square: the square's region (its connected squares of one colour) takes the
colour and so joins every neighbouring region of that colour. A level is solved when one colour covers the grid.
--check writes nothing and fails when a written file differs from what the pictures give.
"""
import argparse
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content" / "origami"
SOLUTIONS = ROOT / "tests" / "games" / "origami" / "solutions.txt"

# The palettes: the family's inks, one world a garden, the other a harbour.
WORLDS = {
    1: {
        "colours": ["168,218,220", "127,176,105", "233,196,106", "231,111,81", "250,243,227"],
        # 0 sky, 1 leaf, 2 sand, 3 coral, 4 paper
        "levels": [
            ("sunrise", """
                000000
                000000
                002200
                022220
                111111
                111111
                111111
                111111"""),
            ("tulip", """
                000000
                003300
                033330
                003300
                000100
                001100
                000110
                111111"""),
            ("cloud", """
                000000
                044000
                444440
                044400
                000000
                000020
                111111
                111111"""),
            ("mushroom", """
                000000
                033330
                343343
                333333
                004400
                004400
                111111
                111111"""),
            ("apple", """
                0000100
                0001000
                0333330
                3343333
                3333333
                3333333
                0333330
                0033300
                1111111"""),
            ("sunflower", """
                0000000
                0022200
                0233320
                0233320
                0022200
                0001000
                0011100
                0001000
                1111111"""),
            ("snail", """
                0000000
                0000000
                0022200
                0233320
                0232320
                0233220
                3322223
                1111111
                1111111"""),
            ("house", """
                00000000
                00033000
                00333300
                03333330
                44444444
                44244444
                44244224
                44244224
                11111111
                11111111"""),
            ("butterfly", """
                00000000
                03300330
                32331233
                33311333
                03311330
                03311330
                32300323
                03300330
                00000000
                11111111"""),
            ("tree", """
                04000440
                00111000
                01131100
                11111310
                13111111
                01113110
                00121000
                10022001
                11322311
                13111131"""),
            ("bee", """
                044000040
                000440440
                004444440
                000444400
                022122120
                222122122
                022122120
                000000000
                301003010
                131113131
                111111111"""),
            ("strawberry", """
                040000440
                000111000
                001131100
                033333330
                334333433
                333343333
                034333430
                003343300
                400343004
                001030100
                111111111"""),
        ],
    },
    2: {
        "colours": ["36,82,122", "42,157,143", "233,196,106", "231,111,81", "250,243,227", "168,218,220"],
        # 0 deep sea, 1 teal, 2 sand, 3 coral, 4 paper, 5 sky
        "levels": [
            ("sail", """
                5555555
                5554555
                5544555
                5444555
                4444555
                2222225
                5222255
                0000000
                0000000"""),
            ("lighthouse", """
                5555555
                5553555
                5533355
                5544455
                5533355
                5544455
                5533355
                2222222
                0000000"""),
            ("fish", """
                0000000
                0000000
                0033300
                3334330
                0333333
                3333330
                0033300
                0000000
                2222222"""),
            ("anchor", """
                00000000
                00044000
                00400400
                00044000
                04444440
                00044000
                40044004
                04444440
                00044000
                22222222"""),
            ("gull", """
                55555555
                55555555
                54455445
                55544555
                55555555
                55555555
                11111111
                10111011
                00000000
                00000000"""),
            ("crab", """
                00000000
                30000003
                33000033
                03333330
                34333343
                33333333
                03333330
                30300303
                22222222
                22222222"""),
            ("steamer", """
                555555555
                555355355
                555355355
                554444445
                554044045
                333333333
                533333335
                111111111
                000000000
                000000000"""),
            ("island", """
                555555555
                555515555
                551111155
                555515555
                555525555
                555525555
                552222255
                111111111
                000000000
                000000000"""),
            ("jellyfish", """
                050000050
                000333000
                003343300
                034333430
                033333330
                033433330
                030303030
                030303030
                003030300
                020000020
                222222222"""),
            ("harbour", """
                5545555555
                5555535545
                5555333555
                5444333555
                5404333555
                5444333555
                2222222255
                1111111111
                1011110111
                0010001001
                0000000000"""),
            ("whale", """
                0050000000
                0000040005
                0000404000
                0500000050
                0111111000
                1141111100
                1111111111
                1444444110
                0144441001
                0011110050
                2232222322"""),
            ("regatta", """
                5545554555
                5535555455
                5335554455
                3335544455
                5355554555
                2222222222
                5225552255
                1111111111
                0101010101
                0010101010
                0000000000"""),
        ],
    },
}


def parse(picture):
    rows = [line.strip() for line in picture.strip().splitlines()]
    widths = {len(r) for r in rows}
    if len(widths) != 1:
        raise SystemExit(f"rows of different widths: {rows}")
    return [[int(ch) for ch in r] for r in rows]


class Level:
    """A level reduced to its regions: the state of play is the colour of each first region."""

    def __init__(self, grid):
        self.grid = grid
        self.rows, self.cols = len(grid), len(grid[0])
        self.region = [[-1] * self.cols for _ in range(self.rows)]
        self.colours = []
        self.cells = []
        for r in range(self.rows):
            for c in range(self.cols):
                if self.region[r][c] < 0:
                    self._flood(r, c, len(self.colours))
        n = len(self.colours)
        self.neighbours = [set() for _ in range(n)]
        for r in range(self.rows):
            for c in range(self.cols):
                for dr, dc in ((1, 0), (0, 1)):
                    rr, cc = r + dr, c + dc
                    if rr < self.rows and cc < self.cols and self.region[rr][cc] != self.region[r][c]:
                        a, b = self.region[r][c], self.region[rr][cc]
                        self.neighbours[a].add(b)
                        self.neighbours[b].add(a)

    def _flood(self, r, c, index):
        colour = self.grid[r][c]
        self.colours.append(colour)
        self.cells.append((r, c))
        stack = [(r, c)]
        self.region[r][c] = index
        while stack:
            y, x = stack.pop()
            for dy, dx in ((-1, 0), (1, 0), (0, -1), (0, 1)):
                yy, xx = y + dy, x + dx
                if 0 <= yy < self.rows and 0 <= xx < self.cols and self.region[yy][xx] < 0 \
                        and self.grid[yy][xx] == colour:
                    self.region[yy][xx] = index
                    stack.append((yy, xx))

    def components(self, state):
        seen = [-1] * len(state)
        groups = []
        for start in range(len(state)):
            if seen[start] >= 0:
                continue
            group = [start]
            seen[start] = len(groups)
            i = 0
            while i < len(group):
                for n in self.neighbours[group[i]]:
                    if seen[n] < 0 and state[n] == state[start]:
                        seen[n] = len(groups)
                        group.append(n)
                i += 1
            groups.append(group)
        return groups, seen

    def moves(self, state):
        groups, seen = self.components(state)
        for g, group in enumerate(groups):
            around = {state[n] for member in group for n in self.neighbours[member] if seen[n] != g}
            for colour in sorted(around):
                nxt = list(state)
                for member in group:
                    nxt[member] = colour
                yield (group[0], colour), tuple(nxt)

    def score(self, state):
        groups, _ = self.components(state)
        return (len(groups), len(set(state)))

    def solve(self, width=300):
        """A beam search over the regions' colours; the shortest solution it finds."""
        start = tuple(self.colours)
        if len(self.components(start)[0]) == 1:
            return []
        beam = [(start, [])]
        seen = {start}
        for _depth in range(200):
            candidates = []
            for state, path in beam:
                for move, nxt in self.moves(state):
                    if nxt in seen:
                        continue
                    seen.add(nxt)
                    if len(set(nxt)) == 1:
                        return path + [move]
                    candidates.append((self.score(nxt), nxt, path + [move]))
            candidates.sort(key=lambda item: item[0])
            beam = [(s, p) for _, s, p in candidates[:width]]
        raise SystemExit("no solution found")


def plist(world):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "\t<key>COLORS</key>", "\t<array>"]
    out += [f"\t\t<string>{c}</string>" for c in world["colours"]]
    out += ["\t</array>", "\t<key>ARRAY_LEVELS</key>", "\t<array>"]
    for name, grid, steps in world["built"]:
        text = "\n".join(",".join(str(v) for v in row) for row in grid)
        out += ["\t\t<dict>",
                f"\t\t\t<key>NAME</key><string>{name}</string>",
                f"\t\t\t<key>ROWS</key><string>{len(grid)}</string>",
                f"\t\t\t<key>COLOMNS</key><string>{len(grid[0])}</string>",
                f"\t\t\t<key>MAX_STEPS</key><string>{steps}</string>",
                f"\t\t\t<key>PUZZLE</key><string>{text}</string>",
                "\t\t</dict>"]
    out += ["\t</array>", "</dict>", "</plist>", ""]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    outputs = {}
    lines = ["# world level: row,column,colour per move, in order (from the top-left square, row 0 at the top)"]
    for number, world in WORLDS.items():
        world["built"] = []
        for index, (name, picture) in enumerate(world["levels"], start=1):
            grid = parse(picture)
            if any(v >= len(world["colours"]) for row in grid for v in row):
                raise SystemExit(f"{name}: a colour outside the palette")
            level = Level(grid)
            solution = level.solve()
            world["built"].append((name, grid, len(solution)))
            moves = " ".join(f"{level.cells[region][0]},{level.cells[region][1]},{colour}"
                             for region, colour in solution)
            lines.append(f"{number} {index}: {moves}")
            print(f"world {number} level {index:2} {name:12} {len(grid)}x{len(grid[0])} "
                  f"{len(level.colours):3} regions, {len(solution)} steps", file=sys.stderr)
        outputs[CONTENT / f"OriKamiLevelsWorld{number}.plist"] = plist(world)
    outputs[SOLUTIONS] = "\n".join(lines) + "\n"
    stale = [p for p, text in outputs.items() if not p.exists() or p.read_text() != text]
    if args.check:
        for p in stale:
            print(f"{p.relative_to(ROOT)} differs from the pictures", file=sys.stderr)
        return 1 if stale else 0
    for p, text in outputs.items():
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
