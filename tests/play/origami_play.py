#!/usr/bin/env python3
"""Plays the origami sample through the real host: from the menu into the first level of the garden, a fold, the
solve with its end window, the page turn into the next level, and back to the menu through the exit popup; and the
launcher's box that opens the sample. ./origami_play.py CASE [SIZE]. ctest gives HOST_LAUNCHER and APPS; SHOTS,
when set, keeps the screenshots there."""
import json
import os
import subprocess
import sys
import tempfile


class Host:
    def __init__(self, app, size, data):
        self.process = subprocess.Popen(
            [os.environ["HOST_LAUNCHER"], os.path.join(os.environ["APPS"], app), "--headless", "--data", data,
             "--size", size, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(os.path.join(data, "..", "err"), "w"),
            text=True, bufsize=1)

    def send(self, *lines):
        for line in lines:
            self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def tree(self):
        self.send("tree")
        line = self.process.stdout.readline()
        if not line:
            fail("the host ended early")
        return json.loads(line)

    def close(self):
        self.process.stdin.close()
        if self.process.wait(timeout=60) != 0:
            fail("the run failed")


def fail(message):
    print(f"FAILED: {message}", file=sys.stderr)
    sys.exit(1)


def centre(node):
    x, y, w, h = node["box"]
    return f"{x + w / 2:.1f} {y + h / 2:.1f}"


def pictures(tree, name):
    return [n for n in tree["nodes"] if n.get("picture") == name]


def texts(tree):
    return [n["text"] for n in tree["nodes"] if "text" in n]


ARRIVE = ['expect LayerMenu 20', 'wait 4', 'expect "Daily Rewards!" 3', 'wait 0.5', 'tap buttonOK', 'wait 1']


def case_level_to_next(host, shot):
    host.send(*ARRIVE, "tap card_world_garden", "wait 3")
    boxes = [n for n in host.tree()["nodes"] if n.get("text") == "1"]
    if not boxes:
        fail("the garden's level 1 box does not show")
    host.send(f"tap {centre(boxes[0])}", "expect LayerOriKami 5", "wait 1", f"shot {shot('level')}")
    tree = host.tree()
    if tree["screen"] != "LayerOriKami":
        fail(f"the level screen does not show: {tree['screen']}")
    squares = pictures(tree, "paper_cube")
    if len(squares) != 48:
        fail(f"the first garden level shows {len(squares)} squares, not 6 × 8")
    swatches = sorted(pictures(tree, "color_btn_norm") + pictures(tree, "color_btn_selected"),
                      key=lambda n: n["box"][0])
    if len(swatches) != 5 or "0/2" not in texts(tree):
        fail(f"the palette holds {len(swatches)} colours and the label reads {texts(tree)}")
    # Its two steps: the sky to leaf, then everything to sand.
    host.send(f"tap {centre(swatches[1])}", "wait 0.2", f"tap {centre(squares[0])}", "wait 0.45",
              f"shot {shot('fold')}", "wait 2", f"tap {centre(swatches[2])}", "wait 0.2",
              f"tap {centre(squares[0])}", "wait 3", f"shot {shot('solved')}")
    tree = host.tree()
    if not any(t.endswith("\nPerfect!") for t in texts(tree)) or not pictures(tree, "btn_next_paper"):
        fail(f"the end window shows {texts(tree)}")
    host.send("tap btn_next_paper", "wait 0.25", f"shot {shot('page_turn')}", "expect LayerOriKami 3", "wait 1")
    tree = host.tree()
    if tree["screen"] != "LayerOriKami" or "0/2" not in texts(tree) or len(pictures(tree, "paper_cube")) != 48:
        fail(f"the second level does not show: {tree['screen']} {texts(tree)}")
    # The tulip: its top-left square is sky and its middle coral.
    host.send("back", "wait 0.5", f"shot {shot('exit_popup')}", "tap buttonOK", "expect LayerMenu 3", "wait 1")
    tree = host.tree()
    if tree["screen"] != "LayerMenu":
        fail("the exit popup did not lead back to the menu")


def case_launcher_box(host, shot):
    # The launcher is a menu too: the sample shows when its world cards do.
    host.send(*ARRIVE, "tap box_origami", "expect card_world_garden 30", "wait 3", f"shot {shot('from_launcher')}")
    tree = host.tree()
    if not pictures(tree, "card_world_garden") or not pictures(tree, "card_world_harbour"):
        fail(f"the launcher's box did not open the sample: {texts(tree)}")


def main():
    case, size = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "640x960"
    with tempfile.TemporaryDirectory() as work:
        shots = os.environ.get("SHOTS") or os.path.join(work, "shots")
        os.makedirs(shots, exist_ok=True)
        data = os.path.join(work, "data")
        os.makedirs(data)
        app = "launcher" if case == "launcher_box" else "origami"
        host = Host(app, size, data)
        shot = lambda name: os.path.join(shots, f"origami_{case}_{name}_{size}.png")
        try:
            globals()[f"case_{case}"](host, shot)
        except SystemExit:
            err = os.path.join(work, "err")
            if os.path.exists(err):
                print("".join(open(err).readlines()[-30:]), file=sys.stderr)
            raise
        host.close()


if __name__ == "__main__":
    main()
