#!/usr/bin/env python3
"""Scene changes without leaks: the launcher, played in one run of the real host, opens each arcade sample from its
box, starts a round, leaves for the background and comes back to the pause overlay, resumes, leaves the game by
its close popup back to the launcher, and opens and closes the shop; the quiz, in a run of its own, goes from its
menu into a pack and a level and back, and through the shop. Each trip ends on the screen that it started from,
and there the count of live nodes must be what it was the first time, and the host's resident memory must stay
within a tolerance of what it was after a warm-up trip through every game (8 MB unless told: the pictures of a
screen come and go with it, and the allocator's pages do not go back at once).

    scene_play.py [--changes N] [--tolerance MB]   (HOST_LAUNCHER and APPS from ctest)

The last line gives the figures."""
import argparse
import json
import os
import sys
import tempfile
import time

from all_apps_play import ARCADE, FIRST_SCREENS
from play_host import Failed, Host, shows


def rss_mb(host):
    with open(f"/proc/{host.process.pid}/status") as status:
        line = next(line for line in status if line.startswith("VmRSS:"))
    return int(line.split()[1]) / 1024


def live_nodes(host):
    host.send("stats 0.1")
    line = host.process.stdout.readline()
    if not line:
        raise Failed(f"{host.app}: the host stopped\n{host.log_tail()}")
    return json.loads(line)["live_nodes"]


def settle_home(host, screen, node):
    host.expect(screen, node, seconds=40)
    if not host.settle(node, 10):
        raise Failed(f"{host.app}: {node} did not come to rest")
    host.send("wait 1.5")


def answer_daily_reward(host):
    tree = host.until(lambda t: shows(t, "Daily Rewards!"), 6)
    if tree:
        host.send("wait 0.5", "tap buttonOK", "wait 2")


def tap_if_shown(host, name, then="wait 1"):
    tree = host.tree()
    if shows(tree, name):
        host.send(f'tap "{name}"', then)
        return 1
    return 0


def top_popup(tree):
    """The topmost popup's title and its buttons' nodes, or None."""
    nodes, found = tree["nodes"], None
    for i, node in enumerate(nodes):
        if node.get("picture") == "popup" and node["opacity"] > 0:
            title = next((n["text"] for n in nodes[i + 1:] if "text" in n), "")
            found = (title, {})
        elif found and node.get("picture") in ("buttonOK", "buttonX") and node["opacity"] > 0:
            found[1][node["picture"]] = node
    return found if found and found[1] else None


def tap_at(node):
    x, y, w, h = node["box"]
    return [f"tap {x + w / 2:.0f} {y + h / 2:.0f}"]


class Trips:
    """Counts the changes made and keeps the readings taken at home."""

    def __init__(self, host, home):
        self.host, self.home = host, home
        self.changes = 0
        self.readings = []  # (changes so far, live nodes, resident MB)

    def shop(self):
        host = self.host
        if not tap_if_shown(host, "coins_bk", "wait 0.2"):
            return
        host.expect("LayerShop", seconds=10)
        host.send("wait 1.5", "tap buttonX", "wait 0.2")
        settle_home(host, *self.home)
        self.changes += 2

    def reading(self):
        self.readings.append((self.changes, live_nodes(self.host), rss_mb(self.host)))


def launcher_trip(trips, app):
    """Launcher, title, round, pause overlay, round, close popup, launcher: five or six changes."""
    host = trips.host
    screen, title = FIRST_SCREENS[app]
    host.send(f"tap box_{app}")
    host.expect(screen, title, seconds=40)
    host.send("wait 2")
    if os.environ.get("SCENE_PLAY_TRACE"):
        print(app, file=sys.stderr)
    trips.changes += 1
    if tap_if_shown(host, "button_play", "wait 2"):
        trips.changes += 1
    else:
        host.send("tap 320 480", "wait 2")
    # The background during play brings the pause overlay; its button resumes.
    host.send("tap 320 480", "wait 0.2", "home", "wait 0.5", "return", "wait 1.5")
    tree = host.tree()
    if tree["screen"] == "LayerPauseGame":
        # Its resume button sits in the middle of the window.
        width, height = tree["size"]
        host.send(f"tap {width / 2:.0f} {height / 2:.0f}", "wait 1.5")
        trips.changes += 2
    for _ in range(40):
        tree = host.tree()
        top = top_popup(tree)
        if top and top[0] == "Close Application":
            break
        if os.environ.get("SCENE_PLAY_TRACE"):
            print(tree["screen"], top and top[0], file=sys.stderr)
        if not top:
            # The back key asks to leave; a round that it does not leave (a timed match) is played out.
            host.send("back", "wait 2")
            continue
        title, buttons = top
        # Leaving a round goes back to its title; a loss's offer is declined.
        button = buttons.get("buttonOK") if title == "Exit Game" else buttons.get("buttonX", buttons.get("buttonOK"))
        host.send(*tap_at(button), "wait 2")
        trips.changes += 1
    top = top_popup(host.tree())
    if not top or top[0] != "Close Application":
        raise Failed(f"{app}: the back key did not ask to close")
    host.send("wait 0.3", *tap_at(top[1]["buttonOK"]))
    settle_home(host, *trips.home)
    trips.changes += 2


def quiz_trip(trips):
    """Menu, pack, level, pack, menu: four changes, and the shop."""
    host = trips.host
    host.send('tap "By the sea"', "wait 0.2")
    host.expect("LayerMenu", "1", seconds=10)
    host.send("wait 1.5", "tap 1", "wait 0.2")
    host.expect("LayerQuiz", seconds=20)
    host.send("wait 2.5", "back", "wait 0.2")
    host.expect("LayerMenu", "1", seconds=10)
    host.send("wait 1.5", "back", "wait 0.2")
    settle_home(host, *trips.home)
    trips.changes += 4
    trips.shop()


def check(trips, warm_up, tolerance):
    """Every reading after the warm-up (the first WARM_UP trips) holds the warm-up's live nodes, and its
    resident memory within TOLERANCE MB of the warm-up's. The figures: nodes at the start, after the warm-up and at
    the end; memory after the warm-up and at the end."""
    readings = trips.readings
    _, warm_nodes, warm_rss = readings[warm_up]
    for changes, nodes, rss in readings[warm_up + 1:]:
        if nodes != warm_nodes:
            raise Failed(f"{trips.host.app}: {nodes} live nodes at home after {changes} changes, {warm_nodes} after "
                         f"the warm-up")
        if rss > warm_rss + tolerance:
            raise Failed(f"{trips.host.app}: resident memory grew from {warm_rss:.0f} MB after the warm-up to "
                         f"{rss:.0f} MB after {changes} changes")
    return readings[0][1], warm_nodes, readings[-1][1], warm_rss, readings[-1][2]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--changes", type=int, default=200)
    parser.add_argument("--games", default=",".join(ARCADE), help="the launcher's games to visit, in turn")
    parser.add_argument("--tolerance", type=float, default=8.0, help="MB above the reading after the warm-up")
    args = parser.parse_args()
    games = args.games.split(",")
    # A small young generation keeps the host's Java heap from growing into fresh pages between collections, so
    # that the resident memory measured is the library's.
    os.environ["JAVA_TOOL_OPTIONS"] = (os.environ.get("JAVA_TOOL_OPTIONS", "") + " -Xmn8m").strip()
    started = time.monotonic()
    figures = []
    with tempfile.TemporaryDirectory() as work:
        # Three quarters of the changes through the launcher and its games, the rest in the quiz.
        runs = [("launcher", ("LayerMenu", "box_guide"), int(args.changes * 0.75)),
                ("quiz", ("LayerMenu", "By the sea"), args.changes - int(args.changes * 0.75))]
        for app, home, wanted in runs:
            host = Host(app, work)
            try:
                settle_home(host, *home)
                answer_daily_reward(host)
                trips = Trips(host, home)
                trips.reading()
                # The warm-up: one trip through each game (and the shop), or one through the quiz.
                warm_up = len(games) if app == "launcher" else 1
                turn = 0
                while trips.changes < wanted or turn <= warm_up:
                    if app == "launcher":
                        launcher_trip(trips, games[turn % len(games)])
                        if turn % len(games) == len(games) - 1:
                            trips.shop()
                    else:
                        quiz_trip(trips)
                    turn += 1
                    trips.reading()
                start, warm, last, warm_rss, end_rss = check(trips, warm_up, args.tolerance)
                figures.append(f"{app}: changes={trips.changes} nodes start={start} warm={warm} end={last} "
                               f"rss warm={warm_rss:.0f}MB end={end_rss:.0f}MB")
                host.close()
            except Failed as failure:
                print(f"FAILED: {failure}", file=sys.stderr)
                sys.exit(1)
            finally:
                host.kill()
    print(" ".join(figures) + f" seconds={time.monotonic() - started:.0f}")


if __name__ == "__main__":
    main()
