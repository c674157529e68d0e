#!/usr/bin/env python3
"""Plays the flying game (Puffin Hop or Bounce Ball) through the host's script on standard input, as a player
would: it looks at the screen every few frames and taps whenever the character sinks below the middle of the
next gap.

    flyer_player.py HOST APP_FOLDER SHOTS NAME CHARACTER,... POLE -- [host options...]

A round scores two, goes to the background and back, loses its GL context, scores again and then lets the
character fall; the continue is bought, it scores again and falls for good. The last line is the final tree."""
import json
import sys

from arcade_player import Host, score


def target(tree, characters, pole):
    """The middle of the next gap ahead of the character, and the character's middle."""
    body = [n for n in tree["nodes"] if n.get("picture") in characters and n.get("opacity", 0) > 0]
    if not body:
        return None, None
    left, bottom, w, h = body[0]["box"]
    middle = bottom + h / 2
    columns = {}
    for n in tree["nodes"]:
        if n.get("picture") == pole:
            x, y, pw, ph = n["box"]
            if x + pw > left - 4:
                columns.setdefault(round(x / 4), []).append((y, y + ph))
    pairs = sorted((k, v) for k, v in columns.items() if len(v) == 2)
    if not pairs:
        return tree["size"][1] / 2, middle
    (low, high) = sorted(pairs[0][1])
    return (low[1] + high[0]) / 2, middle


def fly(host, characters, pole, until, seconds=90):
    since_tap, still, last = 9, 0, None
    for _ in range(int(seconds / 0.05)):
        tree = host.tree()
        if until(tree):
            return tree
        goal, middle = target(tree, characters, pole)
        height = tree["size"][1]
        # The character hangs still until the first tap of a game or a continue.
        still = still + 1 if middle == last else 0
        last = middle
        if goal is not None and (middle < goal - 0.02 * height or still >= 10) and since_tap >= 3:
            host.send(f"tap {tree['size'][0] // 2} {height // 2}")
            since_tap = 0
        host.send("wait 0.05")
        since_tap += 1
    sys.exit("the flight ran out of time")


def main():
    split = sys.argv.index("--")
    host_path, app, shots, name, characters, pole = sys.argv[1:7]
    characters = set(characters.split(","))
    options = sys.argv[split + 1:]
    size = options[options.index("--size") + 1] if "--size" in options else "640x960"
    host = Host([host_path, app, "--headless", "--script", "-"] + options)
    host.send("expect LayerGameJumpyBird 20" if "bird" in app.rsplit("/", 1)[-1] else "expect LayerGameBouncyBall 20")
    host.send("wait 3")
    play = next(n["picture"] for n in host.tree()["nodes"] if n.get("picture", "").startswith("button_"))
    host.send(f"tap {play}")
    host.send("wait 1.5")
    fly(host, characters, pole, lambda t: score(t) >= 2)
    host.send(f"shot {shots}/{name}_play_{size}.png")
    host.send("home")
    host.send("wait 0.5")
    host.send("return")
    host.send("expect LayerPauseGame 3")
    host.send("wait 0.5")
    host.send(f"shot {shots}/{name}_pause_{size}.png")
    host.send("tap button_resume_game")
    host.send("wait 0.3")
    host.send("lose-context")
    fly(host, characters, pole, lambda t: score(t) >= 3)
    host.send("expect buttonX 30")
    host.send("wait 0.5")
    host.send(f"shot {shots}/{name}_offer_{size}.png")
    host.send("tap buttonOK")
    host.send("wait 1")
    fly(host, characters, pole, lambda t: score(t) >= 4)
    host.send('expect "Game Over" 30')
    host.send("wait 0.5")
    host.send(f"shot {shots}/{name}_over_{size}.png")
    host.send("tap buttonOK")
    host.send("wait 3")
    host.send(f"shot {shots}/{name}_title_again_{size}.png")
    tree = host.tree()
    status = host.close()
    print(json.dumps(tree))
    sys.exit(status)


if __name__ == "__main__":
    main()
