#!/usr/bin/env python3
"""Plays of the soccer and rocket samples through the real host, steered from the tree that the host prints:
arcade_play.py CASE [SIZE]. ctest gives HOST_LAUNCHER and APPS; SHOTS, when set, keeps the screenshots there.

Each game's play scores, loses, buys a continue, loses for good, finds the best score on the title, then loses a second
game with too few coins, goes through the shop for more and back to the offer, and buys the continue there."""
import json
import math
import os
import subprocess
import sys
import tempfile
import time


class Play:
    def __init__(self, app, size, work):
        self.size = size
        self.data = os.path.join(work, "data")
        self.err = open(os.path.join(work, "err"), "w")
        self.shots = os.environ.get("SHOTS") or os.path.join(work, "shots")
        os.makedirs(self.shots, exist_ok=True)
        self.host = subprocess.Popen(
            [os.environ["HOST_LAUNCHER"], os.path.join(os.environ["APPS"], app), "--headless", "--data", self.data,
             "--size", size, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err, text=True, bufsize=1)
        self.width, self.height = (int(v) for v in size.split("x"))

    def send(self, *lines):
        for line in lines:
            self.host.stdin.write(line + "\n")
        self.host.stdin.flush()

    def tree(self):
        self.send("tree")
        line = self.host.stdout.readline()
        if not line:
            fail(self, "the host stopped")
        return json.loads(line)

    def shot(self, name):
        self.send(f"shot {self.shots}/{name}_{self.size}.png")

    def close(self):
        self.host.stdin.close()
        code = self.host.wait(timeout=120)
        self.err.close()
        return code


def fail(play, why):
    print(f"FAILED: {why}", file=sys.stderr)
    try:
        play.err.flush()
        with open(play.err.name) as err:
            print("".join(err.readlines()[-40:]), file=sys.stderr)
    finally:
        sys.exit(1)


def wait_for_log(play, text, seconds=30):
    """Steps the host until its log holds text: the game services answer on a thread of their own."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        play.send("wait 0.25")
        play.tree()
        play.err.flush()
        with open(play.err.name) as err:
            if text in err.read():
                return
    fail(play, f"the log never said {text!r}")


def centre(node):
    left, bottom, w, h = node["box"]
    return left + w / 2, bottom + h / 2


def texts(tree):
    return [n["text"] for n in tree["nodes"] if "text" in n]


def pictures(tree, *names):
    return [n for n in tree["nodes"] if n.get("picture") in names]


def balance(tree):
    nodes = tree["nodes"]
    for i, node in enumerate(nodes):
        if node.get("picture") == "coin" and i + 1 < len(nodes) and "text" in nodes[i + 1]:
            return int(nodes[i + 1]["text"].replace(",", ""))
    return None


def popup_title(tree):
    for title in ("Full time!", "The town fell!", "Not enought coins"):
        if title in texts(tree):
            return title
    return None


def arrive(play, screen):
    """The title screen, and the daily reward of a first arrival answered."""
    play.send(f"expect {screen} 20", "wait 4", 'expect "Daily Rewards!" 3', "wait 0.5", "tap buttonOK", "wait 2")


def wait_for_popup(play, seconds, act=None):
    """Steps (acting on each tree) until a popup shows; its title and the tree once it has popped up, so that its
    buttons take taps."""
    for _ in range(int(seconds / 0.2)):
        tree = play.tree()
        title = popup_title(tree)
        if title:
            play.send("wait 0.6")
            return title, play.tree()
        if act:
            act(tree)
        play.send("wait 0.2")
    fail(play, f"no popup in {seconds} s")


def best_on_title(play, screen):
    play.send(f"expect {screen} 10", "wait 2.5")
    tree = play.tree()
    digits = [t for t in texts(tree) if t.isdigit()]
    return tree, digits


def through_the_shop(play):
    """The offer with too few coins: popup 1, the shop, a rewarded video, back to the offer, and the continue."""
    play.send("tap buttonOK", "wait 0.5")
    tree = play.tree()
    if popup_title(tree) != "Not enought coins":
        fail(play, f"a short balance did not say so: {texts(tree)}")
    play.send("tap buttonOK", "wait 0.2", "expect LayerShop 5", "wait 1.5")
    play.shot("shop")
    play.send("down 0 500 480", "move 0 300 480", "move 0 100 480", "up 0", "wait 1", "tap product_rewards", "wait 1",
              "tap buttonX", "wait 1.5")
    tree = play.tree()
    if not popup_title(tree):
        fail(play, f"leaving the shop did not offer the continue again: {texts(tree)}")
    before = balance(tree)
    # The counter counts the payment down.
    play.send("tap buttonOK", "wait 2.5")
    after = balance(play.tree())
    return before, after


# The soccer game

class Chaser:
    """Steers the chomper at the nearest player, for a number of bites."""

    def __init__(self, play, bites):
        self.play, self.bites, self.down, self.bonus = play, bites, False, False

    def score(self, tree):
        nodes = tree["nodes"]
        for i, node in enumerate(nodes):
            if node.get("picture") == "tooth" and i + 1 < len(nodes):
                return int(nodes[i + 1].get("text", "0"))
        return 0

    def __call__(self, tree):
        if any(t.startswith("+") for t in texts(tree)) and not self.bonus:
            self.bonus = True
            self.play.shot("soccer_bonus")
        if self.score(tree) >= self.bites:
            if self.down:
                self.play.send("up 0")
                self.down = False
            return
        biter = pictures(tree, "chomper_walk1", "chomper_walk2")
        players = [p for p in pictures(tree, "fluff_walk1", "fluff_walk2")
                   if 0 < centre(p)[0] < self.play.width and 0 < centre(p)[1] < self.play.height]
        if not biter or not players:
            return
        bx, by = centre(biter[0])
        x, y = min((centre(p) for p in players), key=lambda c: math.hypot(c[0] - bx, c[1] - by))
        self.play.send(f"move 0 {x:.0f} {y:.0f}" if self.down else f"down 0 {x:.0f} {y:.0f}")
        self.down = True


def case_soccer(size):
    with tempfile.TemporaryDirectory() as work:
        play = Play("soccer", size, work)
        arrive(play, "QVNBiteSoccerScene")
        play.shot("soccer_title")
        start = balance(play.tree())
        play.send("tap button_play", "wait 0.2", "expect QVNBiteSoccerGameScene 5", "wait 3.3")
        chase = Chaser(play, 12)
        title, tree = wait_for_popup(play, 90, chase)
        play.shot("soccer_loss")
        scored = chase.score(tree)
        if scored < 10 or not chase.bonus:
            fail(play, f"{scored} bites and {'a' if chase.bonus else 'no'} time bonus before the whistle")
        play.send("tap buttonOK", "wait 3.5")
        if balance(play.tree()) != start - 100:
            fail(play, "the continue was not paid")
        chase = Chaser(play, scored + 2)
        _, tree = wait_for_popup(play, 90, chase)
        final = chase.score(tree)
        play.send("tap buttonOK")
        tree, digits = best_on_title(play, "QVNBiteSoccerScene")
        play.shot("soccer_best")
        if digits.count(str(final)) < 2:
            fail(play, f"the last and best score {final} are not on the title: {digits}")

        # A second game with too few coins for its continue.
        play.send("tap button_play", "wait 0.2", "expect QVNBiteSoccerGameScene 5", "wait 3.3")
        wait_for_popup(play, 90, Chaser(play, 1))
        before, after = through_the_shop(play)
        if after != before - 100:
            fail(play, f"the continue after the shop was not paid: {before} then {after}")
        play.send("wait 3.5")
        play.shot("soccer_continued")
        if play.close() != 0:
            fail(play, "the host ended badly")


# The rocket game

class Gunner:
    """Taps ahead of the enemy rockets in the sky until the score is reached."""

    def __init__(self, play, points, shot=None):
        self.play, self.points, self.last, self.shot = play, points, {}, shot

    def score(self, tree):
        nodes = tree["nodes"]
        rockets = [i for i, n in enumerate(nodes) if n.get("picture") == "enemy_rocket"]
        if rockets and rockets[-1] + 1 < len(nodes):
            return int(nodes[rockets[-1] + 1].get("text", "0"))
        return 0

    def __call__(self, tree):
        if self.score(tree) >= self.points:
            return
        rockets = pictures(tree, "enemy_rocket")[:-1]
        seen = [centre(r) for r in rockets if r["box"][0] > 0]
        launcher = pictures(tree, "launcher")
        if not seen or not launcher:
            return
        lx, ly = centre(launcher[0])
        # The lowest rocket first, aimed where it will be when an interceptor gets there.
        x, y = min(seen, key=lambda c: c[1])
        key = round(x / 40), round(y / 40)
        vx, vy = 0.0, 0.0
        for (px, py) in self.last.values():
            if abs(px - x) < 60 and abs(py - y) < 60:
                vx, vy = (x - px) / 0.2, (y - py) / 0.2
        self.last = {key: (x, y)}
        flight = math.hypot(x - lx, y - ly) / (1.1 * self.play.width)
        self.play.send(f"tap {x + vx * flight:.0f} {y + vy * flight:.0f}")
        # A picture of the play: rockets in the sky and an interceptor on its way.
        if self.shot:
            self.play.send("wait 0.3")
            self.play.shot(self.shot)
            self.shot = None


def case_rockets(size):
    with tempfile.TemporaryDirectory() as work:
        play = Play("rockets", size, work)
        arrive(play, "LayerPlay")
        play.shot("rockets_title")
        start = balance(play.tree())
        play.send("tap button_play", "wait 0.2", "expect LayerIronDome 5", "wait 1")
        gunner = Gunner(play, 3, "rockets_play")
        fires = []

        def act(tree):
            gunner(tree)
            # Left alone, the town is hit and burns: the last picture before it falls shows its fires.
            if gunner.score(tree) >= 3:
                fires.append(True)
                play.shot("rockets_fires")

        title, tree = wait_for_popup(play, 120, act)
        scored = gunner.score(tree)
        play.shot("rockets_loss")
        if scored < 3 or not fires:
            fail(play, f"{scored} points before the town fell")
        play.send("tap buttonOK", "wait 2.5")
        tree = play.tree()
        if balance(tree) != start - 100:
            fail(play, "the continue was not paid")
        # Mended over two seconds: the picture shows the whole bar and no fires.
        play.shot("rockets_repaired")
        wait_for_popup(play, 120)
        play.send("tap buttonOK")
        tree, digits = best_on_title(play, "LayerPlay")
        play.shot("rockets_best")
        # Nothing was scored after the continue: the game's points are both the last and the best score.
        if digits.count(str(scored)) < 2:
            fail(play, f"the last and best score {scored} are not on the title: {digits}")

        # Signing in from the leaderboard button sends the best score and shows the board; the share button hands
        # the app's texts, picture and link to the host's share dialog.
        play.send("tap button_leaderboard")
        wait_for_log(play, "Show leaderboard")
        play.send("tap button_share", "wait 1")
        play.tree()

        play.send("tap button_play", "wait 0.2", "expect LayerIronDome 5", "wait 1")
        wait_for_popup(play, 120, Gunner(play, 1))
        before, after = through_the_shop(play)
        if after != before - 100:
            fail(play, f"the continue after the shop was not paid: {before} then {after}")
        if play.close() != 0:
            fail(play, "the host ended badly")
        with open(play.err.name) as err:
            log = err.read()
        if "sky_guard_best" not in log:
            fail(play, "the leaderboard was not asked for")
        if 'QVNInterfaceGame.share("Sky Guard", "I kept Pebbleton safe. Can you?", "title_sky_guard' not in log:
            fail(play, "the share button did not open the share dialog")
        store = os.path.join(play.data, "game_services.txt")
        found = []
        for folder, _, files in os.walk(play.data):
            if "game_services.txt" in files:
                found.append(open(os.path.join(folder, "game_services.txt")).read())
        if not any(str(scored) in text and "sky_guard_best" in text for text in found):
            fail(play, f"the best score did not reach the leaderboard: {found or store}")


def case_leaderboard_first(size):
    """A first tap of the leaderboard signs in and shows the board; a best score of 0 is not sent."""
    with tempfile.TemporaryDirectory() as work:
        play = Play("rockets", size, work)
        arrive(play, "LayerPlay")
        play.send("tap button_leaderboard")
        wait_for_log(play, "Show leaderboard")
        if play.close() != 0:
            fail(play, "the host ended badly")
        with open(play.err.name) as err:
            log = err.read()
        if "Show leaderboard" not in log:
            fail(play, "signing in did not show the leaderboard")
        for folder, _, files in os.walk(play.data):
            if "game_services.txt" in files and "score" in open(os.path.join(folder, "game_services.txt")).read():
                fail(play, "a best score of 0 was sent to the leaderboard")


# The launcher's boxes

def case_launcher(size):
    """Each box opens its game's title as a sub-app, and leaving it through the leave popup comes back."""
    with tempfile.TemporaryDirectory() as work:
        play = Play("launcher", size, work)
        play.send("expect LayerMenu 20", "wait 4", 'expect "Daily Rewards!" 3', "wait 0.5", "tap buttonOK", "wait 1.5")
        for box, screen in (("box_soccer", "QVNBiteSoccerScene"), ("box_rockets", "LayerPlay")):
            play.send(f"tap {box}", f"expect {screen} 40", "wait 3")
            play.shot(f"launcher_{box}")
            if play.tree()["screen"] != screen:
                fail(play, f"{box} did not open {screen}")
            play.send("back", "wait 0.5", "tap buttonOK", "expect LayerMenu 10", "wait 1.5")
        if play.close() != 0:
            fail(play, "the host ended badly")


if __name__ == "__main__":
    case, size = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "640x960"
    {"soccer": case_soccer, "rockets": case_rockets, "leaderboard_first": case_leaderboard_first,
     "launcher": case_launcher}[case](size)
