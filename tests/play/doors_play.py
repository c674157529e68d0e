#!/usr/bin/env python3
"""The escape game played through the real host as a player would: from the main menu into the tower, then rooms
100 down to 80 solved in order with fingers, tilt, leaving and returning, and the clock.

    doors_play.py HOST_LAUNCHER APP_FOLDER SHOTS_DIR [SIZE]

It reads the screen with `tree` and places fingers on what it shows; what a player would hear (the chimes of
floor 82) it reads from the log. Screenshots of the menu, the tower and every room, shut and open, go to SHOTS_DIR.
"""
import json
import os
import subprocess
import sys
import tempfile
import time


class Play:
    def __init__(self, launcher, app, shots, size):
        self.shots = shots
        self.size = size
        self.work = tempfile.mkdtemp()
        self.err_path = os.path.join(self.work, "err")
        self.err = open(self.err_path, "w")
        args = [launcher, app, "--headless", "--data", os.path.join(self.work, "data"), "--size", size,
                "--script", "-"]
        self.host = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err, text=True,
                                     bufsize=1)

    def send(self, line):
        self.host.stdin.write(line + "\n")
        self.host.stdin.flush()

    def tree(self):
        self.send("tree")
        line = self.host.stdout.readline()
        if not line:
            self.fail("the host ended")
        return json.loads(line)

    def fail(self, why):
        self.err.flush()
        tail = open(self.err_path).read()[-3000:]
        sys.stderr.write(f"FAILED ({self.size}): {why}\n{tail}\n")
        try:
            self.host.kill()
        except OSError:
            pass
        sys.exit(1)

    def nodes(self, name):
        return [n for n in self.tree()["nodes"] if n.get("picture") == name or n.get("text") == name]

    def centre(self, name, index=-1):
        found = self.nodes(name)
        if not found:
            self.fail(f"nothing called {name} shows")
        box = found[index]["box"]
        return box[0] + box[2] / 2, box[1] + box[3] / 2

    def box(self, name):
        found = self.nodes(name)
        if not found:
            self.fail(f"nothing called {name} shows")
        return found[-1]["box"]

    def shows(self, name):
        return bool(self.nodes(name))

    def wait(self, seconds):
        self.send(f"wait {seconds}")

    def tap(self, x, y):
        self.send(f"tap {x:.1f} {y:.1f}")

    def down(self, finger, x, y):
        self.send(f"down {finger} {x:.1f} {y:.1f}")
        self.wait(1 / 60)

    def move(self, finger, x, y):
        self.send(f"move {finger} {x:.1f} {y:.1f}")
        self.wait(1 / 60)

    def up(self, finger):
        self.send(f"up {finger}")
        self.wait(1 / 60)

    def drag(self, start, end, steps=10):
        self.down(0, *start)
        for i in range(1, steps + 1):
            self.move(0, start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
        self.up(0)

    def shot(self, name):
        self.send(f"shot {os.path.join(self.shots, name + '_' + self.size + '.png')}")

    def log(self):
        self.tree()  # everything sent before has been played
        time.sleep(0.2)
        return open(self.err_path).read()

    def screen(self):
        return self.tree()["screen"]

    def size_wh(self):
        return self.tree()["size"]

    def opened(self, floor):
        # The lit exit sign is opaque once the door has opened.
        for n in self.tree()["nodes"]:
            if n.get("picture") == "exitsign2":
                return n["opacity"] == 255
        return False

    def close(self):
        self.host.stdin.close()
        self.host.wait(timeout=60)
        self.err.close()


def solve(p, floor, W, H):
    door = lambda: p.centre(f"{floor}-door")
    item = lambda k, i=-1: p.centre(f"{floor}-item{k}", i)
    if floor == 100:
        p.tap(*door())
    elif floor == 99:
        p.send("tilt 0 0 -1")
        for i in range(8):
            p.send(f"tilt {1 if i % 2 == 0 else -1} {1 if i % 2 == 0 else -1} 0")
            p.wait(0.05)
        p.send("tilt 0 0 -1")
        p.wait(1.5)
        p.drag(item(1), door())
    elif floor == 98:
        for i in range(17):
            p.send("tilt 0 1.6 -0.5")
            p.wait(1 / 60)
            p.send("tilt 0 0 -1")
            p.wait(1 / 60)
        p.wait(1)
        p.send("tilt -0.75 0 -0.66")
        p.wait(1.3)
        p.tap(*door())
    elif floor == 97:
        p.tap(*item(1))
        p.tap(*item(3))
        p.tap(*door())
    elif floor == 96:
        a, b = item(1), item(2)
        p.send(f"down 0 {a[0]:.1f} {a[1]:.1f}")
        p.send(f"down 1 {b[0]:.1f} {b[1]:.1f}")
        p.wait(1 / 60)
        for i in range(1, 14):
            p.send(f"move 0 {a[0] - 3 * i:.1f} {a[1]:.1f}")
            p.send(f"move 1 {b[0] + 3 * i:.1f} {b[1]:.1f}")
            p.wait(1 / 60)
        p.up(0)
        p.up(1)
    elif floor == 95:
        p.send("tilt 0 0 1")  # face down: the block sinks
        p.wait(1.3)
        p.send("tilt -0.75 0 0.66")  # then to the left: it slides off
        p.wait(1.3)
        p.send("tilt 0 0 -1")
        p.drag(item(3), door())
    elif floor == 94:
        p.down(0, *item(3))
        p.wait(6)
        p.up(0)
    elif floor == 93:
        p.send("tilt 0 0.8 -0.6")
        p.wait(0.1)
        p.down(0, *item(1))
        p.wait(1.1)
        p.down(1, *item(4))
        p.wait(1.1)
        p.down(2, *item(5))
        p.wait(0.1)
        for f in (2, 1, 0):
            p.up(f)
        p.send("tilt 0 0 -1")
    elif floor == 92:
        buttons = [item(5 + 2 * k) for k in range(8)]
        p.down(0, *buttons[0])
        held = 0
        for k in range(1, 8):
            other = 1 - held
            p.down(other, *buttons[k])
            p.up(held)
            held = other
        p.up(held)
    elif floor == 91:
        x, y, w, h = p.box("91-item2")
        p.tap(x + 0.568 * w, y + 0.089 * h)
        p.send("home")
        p.wait(0.5)
        p.send("return")
        p.wait(1.5)
    elif floor == 90:
        for i in range(9):
            p.tap(*item(2))
            p.wait(0.3)
        p.wait(1.2)
    elif floor == 89:
        left, right = (0.2 * W, 0.3 * H), (0.8 * W, 0.3 * H)
        p.down(0, *left)
        p.wait(1.2)
        p.up(0)
        p.wait(0.2)
        p.down(1, *right)
        p.wait(1.2)
        p.up(1)
        p.wait(1.2)
        p.down(0, *left)
        p.wait(0.2)
        p.down(1, *right)
        p.wait(1.3)
        p.up(0)
        p.up(1)
    elif floor == 88:
        switches = [p.centre("88-item1", j) for j in range(30)]
        for j in [4, 10] + [j for j in range(15, 30) if j not in (19, 25)]:
            p.tap(*switches[j])
        p.tap(*door())
    elif floor == 87:
        p.send("tilt 0 0 -1")
        p.wait(8.5)
    elif floor == 86:
        parcel, sign = item(1), item(2)
        p.send("tilt 1 0 0")
        p.down(0, *parcel)
        p.wait(2.7)
        for i in range(1, 11):
            p.move(0, parcel[0] + (sign[0] - parcel[0]) * i / 10, parcel[1] + (sign[1] - parcel[1]) * i / 10)
        p.up(0)
        p.send("tilt 0 0 -1")
        p.wait(1.2)
    elif floor == 85:
        r, l, d = item(1), item(2), door()
        p.send(f"down 0 {r[0]:.1f} {r[1]:.1f}")
        p.send(f"down 1 {l[0]:.1f} {l[1]:.1f}")
        p.send(f"down 2 {d[0]:.1f} {d[1]:.1f}")
        p.wait(1 / 60)
        reach = 0.36 * H
        for i in range(1, 13):
            p.send(f"move 0 {r[0]:.1f} {r[1] - reach * i / 12:.1f}")
            p.send(f"move 1 {l[0]:.1f} {l[1] - reach * i / 12:.1f}")
            p.wait(1 / 60)
        for i in range(1, 13):
            p.move(2, d[0], d[1] + 0.025 * H * i)
        for f in (2, 1, 0):
            p.up(f)
    elif floor == 84:
        p.send("tilt 0.8 0.5 -0.33")
        p.wait(0.2)
        p.tap(*door())
        p.send("tilt 0 0 -1")
    elif floor == 83:
        planks = [n for n in p.tree()["nodes"] if n.get("picture", "").startswith("83-plank")]
        dx, dy, dw, dh = p.box("83-door")
        for j, n in enumerate(planks):
            x, y, w, h = n["box"]
            if y + h >= H:
                continue
            # Beside the door a plank is taken at its left; above it, in the middle, clear of the top buttons.
            start = (0.15 * W if y + h / 2 < dy + dh else 0.5 * W, y + h / 2)
            p.drag(start, (start[0] + (-0.6 if j % 2 == 0 else 0.6) * W, start[1]), 6)
        p.wait(2.5)
    elif floor == 82:
        chimes = [p.centre("82-item1", i) for i in range(8)]
        before = p.log().count("doors: chime")
        for c in chimes:
            p.tap(*c)
            p.wait(0.7)
        heard = [line for line in p.log().splitlines() if "doors: chime" in line][before:]
        notes = {}
        for line in heard:
            words = line.split()
            chime = int(words[words.index("chime") + 1])
            note = int(words[-1].split("-")[1].split(".")[0])
            notes[note] = chime
        for note in range(1, 9):
            p.tap(*chimes[notes[note] - 1])
            p.wait(0.3)
    elif floor == 81:
        for i in range(10):
            p.send("tilt 0 0 0.95")
            p.wait(0.3)
            p.send("tilt 0 -0.45 0.86")
            p.wait(0.3)
        p.send("tilt 0 0 -1")
    elif floor == 80:
        for stamp in ("2026-01-05T13:30", "2026-01-06T00:00", "2026-01-06T23:45"):
            p.send(f"clock {stamp}")
            p.send("home")
            p.wait(0.3)
            p.send("return")
            p.wait(1.5)
        p.wait(5)


def main():
    launcher, app, shots = sys.argv[1:4]
    size = sys.argv[4] if len(sys.argv) > 4 else "640x960"
    os.makedirs(shots, exist_ok=True)
    p = Play(launcher, app, shots, size)
    W, H = p.size_wh()
    p.wait(3)
    if p.shows("Daily Rewards!"):
        p.tap(*p.centre("buttonOK"))
        p.wait(1)
    p.wait(5)
    p.shot("menu")
    p.tap(*p.centre("menuitem1"))
    p.wait(9)
    if p.screen() != "LayerGameDoors" or not p.shows("roof"):
        p.fail("the tower did not open")
    p.shot("tower")
    p.tap(*p.centre("100"))
    p.wait(4.5)
    # In a wide window a room shows its middle band only: the bolts of floor 85 would have to be pulled below
    # the window's bottom edge, so a wide play stops above that floor.
    last = 86 if W > H else 80
    for floor in range(100, last - 1, -1):
        if not p.shows(f"{floor}-bkg"):
            p.fail(f"room {floor} did not open")
        p.shot(f"room{floor}_shut")
        if p.opened(floor):
            p.fail(f"room {floor} is open before it was solved")
        if floor == 100:
            # The top floors' tips are free: the open tip button shows the tip at once.
            p.tap(*p.centre("btn_tip_open"))
            p.wait(1)
            p.shot("room100_tip")
            tip = [n for n in p.tree()["nodes"] if n.get("picture") == "100-tip"]
            if not tip or tip[0]["opacity"] < 200:
                p.fail("the free tip of floor 100 did not show")
            p.wait(12)
        solve(p, floor, W, H)
        p.wait(1.2)
        if not p.opened(floor):
            p.fail(f"room {floor} stayed shut")
        p.shot(f"room{floor}_open")
        if floor > last:
            p.tap(*p.centre(f"{floor}-bkdoor1"))
            p.wait(3.6)
    if last == 80:
        # The last doorway only knocks.
        p.tap(*p.centre("80-bkdoor3"))
        p.wait(2)
        if not p.shows("80-bkg"):
            p.fail("the last floor's doorway led somewhere")
    # Back in the tower, centred near the last room entered, every floor passed shows its room.
    p.tap(*p.centre("button7"))
    p.wait(3)
    if not p.shows(f"{last}-thumb") or not p.shows(f"{last + 1}-thumb"):
        p.fail("the tower does not show the rooms passed")
    p.shot("tower_after")
    p.close()
    print(f"doors: rooms 100 to {last} solved at {size}")


if __name__ == "__main__":
    main()
