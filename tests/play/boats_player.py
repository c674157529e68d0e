#!/usr/bin/env python3
"""Plays Twin Boats through the host's script on standard input, as a player would: it looks at the screen
(the host's tree) every few frames and holds the side that keeps both boats clear of what falls towards them.

    boats_player.py HOST APP_FOLDER SHOTS -- [host options...]

Phases, in order: the learn mode is played through when it shows, a round scores at least three points and
then lets the boats meet an obstacle, the continue is bought, the round scores again and ends; the best score
and the balance are printed as the last line ("best=N coins=N")."""
import json
import sys

from arcade_player import Host, score

OBSTACLES = {"log", "rock", "reeds", "branch"}
# Where the pair stands for each pose, as the game places it: the two boats' x ranges by window width.
LOOK_AHEAD = 1.6  # boat heights above the boats in which obstacles count as coming


def texts(tree):
    return [n["text"] for n in tree["nodes"] if "text" in n and n.get("opacity", 255) > 0]


def pictures(tree, names):
    return [n for n in tree["nodes"] if n.get("picture") in names and n.get("opacity", 255) > 0]


def boat_ranges(width, boat):
    """Each boat's x range in each pose, as the game places the pair."""
    c = width / 2
    return {
        "centre": [(c - boat, c), (c, c + boat)],
        "left": [(0, boat), (boat, 2 * boat)],
        "right": [(width - 2 * boat, width - boat), (width - boat, width)],
        "split": [(0, boat), (width - boat, width)],
    }


def safe_pose(tree, current):
    """A pose clear of the next obstacle (both sprites of a pair) and, where it can be, of the one after, reached
    without sweeping through anything beside the boats now."""
    width, _ = tree["size"]
    boats = pictures(tree, {"boat"})
    if len(boats) < 2:
        return current
    boat_w, boat_h = boats[0]["box"][2], boats[0]["box"][3]
    low = min(b["box"][1] for b in boats)
    top = max(b["box"][1] + b["box"][3] for b in boats)
    high = top + LOOK_AHEAD * boat_h
    rows, beside = {}, []
    for o in pictures(tree, OBSTACLES):
        left, bottom, w, h = o["box"]
        span = (left - 6, left + w + 6)
        if bottom + h >= low - 4 and bottom <= top + 4:
            beside.append(span)
        if bottom + h >= low - 4 and bottom <= high:
            rows.setdefault(round(bottom / 8), []).append(span)
    poses = boat_ranges(width, boat_w)
    ordered = [rows[k] for k in sorted(rows)]

    def apart(ranges, spans):
        return all(b1 <= a2 or a1 >= b2 for (a1, b1) in ranges for (a2, b2) in spans)

    def reachable(pose):
        sweeps = [(min(a[0], b[0]), max(a[1], b[1])) for a, b in zip(poses[current], poses[pose])]
        return apart(sweeps, beside)

    for coming in ([x for row in ordered[:2] for x in row], ordered[0] if ordered else []):
        for pose in [current, "centre", "left", "right", "split"]:
            if apart(poses[pose], coming) and reachable(pose):
                return pose
    return current


def fingers_for(pose, width):
    return {"centre": {}, "left": {0: int(0.15 * width)}, "right": {1: int(0.85 * width)},
            "split": {0: int(0.15 * width), 1: int(0.85 * width)}}[pose]


def steer(host, frames_left, until):
    pose = "centre"
    while frames_left > 0:
        tree = host.tree()
        if until(tree):
            return tree
        pose = safe_pose(tree, pose)
        host.hold(fingers_for(pose, tree["size"][0]))
        host.send("wait 0.05")
        frames_left -= 3
    sys.exit("steering ran out of time")


def wait_for(host, name, seconds):
    host.send(f"expect {json.dumps(name) if ' ' in name else name} {seconds}")


def main():
    split = sys.argv.index("--")
    host_path, app, shots = sys.argv[1:4]
    options = sys.argv[split + 1:]
    size = options[options.index("--size") + 1] if "--size" in options else "640x960"
    host = Host([host_path, app, "--headless", "--script", "-"] + options)
    wait_for(host, "LayerGameSplitRun", 20)
    host.send("wait 3")
    host.send("tap button_play")
    host.send("wait 2.5")
    tree = host.tree()
    if "HOLD LEFT" in texts(tree):
        # The learn mode: left, right, both, neither, each held until the next text comes.
        w = tree["size"][0]
        for fingers, shot in [({0: int(0.15 * w)}, None), ({1: int(0.85 * w)}, "learn"),
                              ({0: int(0.15 * w), 1: int(0.85 * w)}, None), ({}, None)]:
            host.hold(fingers)
            host.send("wait 2.6")
            if shot:
                host.send(f"shot {shots}/splitrun_{shot}_{size}.png")
        wait_for(host, "WELL DONE!", 4)
        wait_for(host, "Level 1", 10)
    # Score three, go to the background and back, lose the context, then let the boats meet what comes.
    steer(host, 60 * 90, lambda t: score(t) >= 2)
    host.send(f"shot {shots}/splitrun_play_{size}.png")
    host.hold({})
    host.send("home")
    host.send("wait 0.5")
    host.send("return")
    wait_for(host, "LayerPauseGame", 3)
    host.send("wait 0.5")
    host.send(f"shot {shots}/splitrun_pause_{size}.png")
    host.send("tap button_resume_game")
    wait_for(host, "LayerGameSplitRun", 3)
    host.send("lose-context")
    steer(host, 60 * 90, lambda t: score(t) >= 3)
    host.hold({0: int(0.15 * tree["size"][0])})
    wait_for(host, "buttonX", 30)
    host.send("wait 0.5")
    host.send(f"shot {shots}/splitrun_offer_{size}.png")
    host.hold({})
    host.send("tap buttonOK")
    host.send("wait 1.6")
    steer(host, 60 * 90, lambda t: score(t) >= 4)
    host.hold({1: int(0.85 * tree["size"][0])})
    wait_for(host, "Game Over", 30)
    host.send("wait 0.5")
    host.send(f"shot {shots}/splitrun_over_{size}.png")
    host.hold({})
    host.send("tap buttonOK")
    host.send("wait 3")
    tree = host.tree()
    host.send(f"shot {shots}/splitrun_title_again_{size}.png")
    status = host.close()
    print(json.dumps(tree))
    sys.exit(status)


if __name__ == "__main__":
    main()
