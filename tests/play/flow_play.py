#!/usr/bin/env python3
"""Plays of the flow sample through the real host, as a player would: from the menu into a pack, a level opened,
every colour dragged from dot to dot, the next-level button and the next level, home through the band's popup, and
after a restart the solved level marked in the menu; a full 12x12 board; and the launcher's box that opens the
sample. The host reads the script line by line, so the drags are made from the board that it shows.

usage: flow_play.py CASE [SIZE]   (ctest gives HOST_LAUNCHER and APPS; SHOTS keeps the screenshots there)"""

import json
import os
import subprocess
import sys
import tempfile

LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "games", "puzzle", "flow",
                      "flow_levels.txt")


class Host:
    def __init__(self, app, size, data):
        self.log = open(os.path.join(data, "host.err"), "w")
        self.process = subprocess.Popen(
            [os.environ["HOST_LAUNCHER"], os.path.join(os.environ["APPS"], app), "--headless", "--data", data,
             "--size", size, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log, text=True, bufsize=1)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def tree(self):
        self.send("tree")
        line = self.process.stdout.readline()
        if not line:
            fail("the host ended")
        return json.loads(line)

    def close(self):
        self.process.stdin.close()
        code = self.process.wait(timeout=60)
        if code != 0:
            fail(f"the host ended with {code}")


def fail(message):
    print(f"FAILED: {message}", file=sys.stderr)
    sys.exit(1)


def level_cells(pack, level):
    with open(LEVELS) as levels:
        line = levels.read().splitlines()[(pack - 1) * 100 + level - 1]
    size, cells = line.split(":")
    return int(size.split("x")[0]), [int(d, 16) for d in cells]


def chains(n, cells):
    """Every colour's cells from its first dot (bottom row first) to the other, as a finger drags them."""
    def near(i):
        r, c = divmod(i, n)
        return [m for m, ok in ((i - n, r > 0), (i + n, r < n - 1), (i - 1, c > 0), (i + 1, c < n - 1)) if ok]

    def same(i):
        return [m for m in near(i) if cells[m] == cells[i]]

    out = []
    for colour in sorted(set(cells)):
        want = cells.count(colour)
        start = next(i for i in range(n * n) if cells[i] == colour and len(same(i)) == 1)

        def walk(chain):
            if len(chain) == want:
                return chain if len(same(chain[-1])) == 1 else None
            for m in same(chain[-1]):
                if m not in chain:
                    found = walk(chain + [m])
                    if found:
                        return found
            return None

        out.append(walk([start]))
    return out


def box_centres(tree):
    boxes = [node["box"] for node in tree["nodes"] if node.get("picture") == "77-box"]
    return [(b[0] + b[2] / 2, b[1] + b[3] / 2) for b in boxes]


def shows(tree, name):
    return any(node.get("picture") == name or node.get("text") == name for node in tree["nodes"])


def drag_solution(host, pack, level):
    n, cells = level_cells(pack, level)
    centres = box_centres(host.tree())
    if len(centres) != n * n:
        fail(f"{len(centres)} cells shown for a {n}x{n} board")
    for chain in chains(n, cells):
        x, y = centres[chain[0]]
        host.send(f"down 0 {x:.0f} {y:.0f}")
        host.send("wait 0.05")
        for cell in chain[1:]:
            x, y = centres[cell]
            host.send(f"move 0 {x:.0f} {y:.0f}")
            host.send("wait 0.03")
        host.send("up 0")
        host.send("wait 0.05")


def arrive(host):
    host.send("expect LayerMenu 20")
    host.send("wait 4")
    host.send('expect "Daily Rewards!" 3')
    host.send("wait 0.5")
    host.send("tap buttonOK")
    host.send("wait 1")


def open_level(host, pack_title, number):
    host.send(f'tap "{pack_title}"')
    host.send("wait 1.5")
    host.send(f'tap "{number}"')
    host.send("expect LayerFlow 10")
    host.send("wait 3.5")


def case_menu_to_next_level(size, shots, data):
    host = Host("flow", size, data)
    arrive(host)
    host.send(f"shot {shots}/flow_menu_{size}.png")
    open_level(host, "First flows", 1)
    host.send(f"shot {shots}/flow_5x5_{size}.png")
    if not shows(host.tree(), "FLOW 1"):
        fail("the level's title is not shown")
    drag_solution(host, 1, 1)
    host.send("wait 1.5")
    host.send(f"shot {shots}/flow_5x5_done_{size}.png")
    tree = host.tree()
    if not shows(tree, "next_level"):
        fail("no next-level button after the board was filled")
    host.send("tap next_level")
    host.send("wait 1")
    host.send("expect LayerFlow 5")
    host.send("wait 3")
    tree = host.tree()
    if not shows(tree, "FLOW 2"):
        fail("the next level did not open")
    # The device's back key does nothing here; the band's home button asks, and leaves for the menu.
    host.send("back")
    host.send("wait 0.5")
    if host.tree()["screen"] != "LayerFlow" or shows(host.tree(), "Exit Level"):
        fail("the back key answered on the board")
    host.send("tap btnhome")
    host.send("wait 0.5")
    host.send(f"shot {shots}/flow_home_popup_{size}.png")
    if not shows(host.tree(), "Exit Level"):
        fail("the home button did not ask")
    host.send("tap buttonOK")
    host.send("expect LayerMenu 5")
    host.send("wait 1")
    host.close()

    # A second start on the same data: the first level shows as solved, the second does not.
    host = Host("flow", size, data)
    host.send("expect LayerMenu 20")
    host.send("wait 5")
    if shows(host.tree(), "Daily Rewards!"):
        host.send("tap buttonOK")
        host.send("wait 1")
    host.send('tap "First flows"')
    host.send("wait 1.5")
    host.send(f"shot {shots}/flow_progress_{size}.png")
    tree = host.tree()
    ticks = [node["box"] for node in tree["nodes"] if node.get("picture") == "level_box_completed"]
    numbers = {node["text"]: node["box"] for node in tree["nodes"] if node.get("text") in ("1", "2")}
    if len(ticks) != 1 or "1" not in numbers:
        fail(f"{len(ticks)} levels show as solved after a restart")
    def centre(box):
        return box[0] + box[2] / 2, box[1] + box[3] / 2
    tick, one, two = centre(ticks[0]), centre(numbers["1"]), centre(numbers["2"])
    if abs(tick[0] - one[0]) >= abs(tick[0] - two[0]):
        fail("the solved mark is not on the first level")
    host.close()


def case_launcher_box(size, shots, data):
    host = Host("launcher", size, data)
    arrive(host)
    host.send("tap box_flow")
    host.send("expect card_pack1 30")
    host.send("wait 3")
    host.send(f"shot {shots}/flow_from_launcher_{size}.png")
    tree = host.tree()
    if not shows(tree, "card_pack1") or not shows(tree, "card_pack2"):
        fail("the launcher's box did not open the flow sample")
    host.close()


def case_big_board(size, shots, data):
    host = Host("flow", size, data)
    arrive(host)
    open_level(host, "Twelve by twelve", 1)
    host.send(f"shot {shots}/flow_12x12_{size}.png")
    drag_solution(host, 8, 1)
    host.send("wait 1.5")
    host.send(f"shot {shots}/flow_12x12_done_{size}.png")
    if not shows(host.tree(), "next_level"):
        fail("the 12x12 board was not completed")
    host.close()


def main():
    case = sys.argv[1]
    size = sys.argv[2] if len(sys.argv) > 2 else "640x960"
    with tempfile.TemporaryDirectory() as work:
        shots = os.environ.get("SHOTS") or os.path.join(work, "shots")
        os.makedirs(shots, exist_ok=True)
        data = os.path.join(work, "data")
        os.makedirs(data)
        try:
            globals()["case_" + case](size, shots, data)
        except SystemExit:
            err = os.path.join(data, "host.err")
            if os.path.exists(err):
                print("".join(open(err).readlines()[-40:]), file=sys.stderr)
            raise


if __name__ == "__main__":
    main()
