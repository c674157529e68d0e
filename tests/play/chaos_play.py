#!/usr/bin/env python3
"""A seeded random player on one built sample: chaos_play.py APP [--seed N] [--minutes M] [--size WxH] [--keep DIR].

It drives the real host line by line: taps on visible pictures and labels taken from the tree and on random points,
drags, several fingers at once that go down, move and lift out of order, back, tilts from level to absurd, leaving
and returning, lost GL contexts, clock jumps that bring a new day, and waits short and long. When the app closes
itself (back on a main menu) it starts again on the same data folder and goes on, until M minutes of game time
have passed.

It fails on a sanitizer report, a crash or a bad exit, a host that stops answering within its own deadline, a change
of screen that never ends, and a screen that stops answering: the same screen with the same pictures and texts for a
minute of game time while every one of them has been tapped. A failure prints the seed and the last commands. With
--keep, each start's commands are kept beside its log (host-N.script): played in order by the host on one new data
folder, they replay the run exactly, as the host's clock and random seed follow the script.
ctest gives HOST_LAUNCHER and APPS."""
import argparse
import collections
import datetime
import json
import os
import queue
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

STEP = 1 / 60
# Game time during which a tapped screen must show some change.
STUCK_SECONDS = 60
# Wall time that one burst of commands and the tree after it may take; the host itself gives up on a step after 60 s.
ANSWER_SECONDS = 180
REPORTS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:",
           "A fatal error has been detected", "SIGSEGV", "SIGABRT", "terminate called", "Assertion", "script:")
# Lines of the host's own that are no fault: back that no screen took.
HARMLESS = ("script: nothing took back",)
START = datetime.datetime(2026, 1, 5, 10, 0)


class Fault(Exception):
    pass


class Run:
    """One start of the host on the data folder; the tree lines come through a queue so that a hang can time out."""

    def __init__(self, app, data, size, err_path):
        self.err_path = err_path
        self.err = open(err_path, "w")
        self.process = subprocess.Popen(
            [os.environ["HOST_LAUNCHER"], os.path.join(os.environ["APPS"], app), "--headless", "--size", size,
             "--data", data, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.read_up_to = 0
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def send(self, lines):
        """False when the host has gone."""
        try:
            self.process.stdin.write("".join(line + "\n" for line in lines))
            self.process.stdin.flush()
            return True
        except (BrokenPipeError, OSError):
            return False

    def tree(self, seconds):
        """The tree, or None when the host ended; a Fault when it does not answer in time."""
        if not self.send(["tree"]):
            return None
        try:
            line = self.lines.get(timeout=seconds)
        except queue.Empty:
            raise Fault(f"the host did not answer tree within {seconds} s")
        return json.loads(line) if line else None

    def end(self, seconds=120):
        try:
            self.process.stdin.close()
        except (BrokenPipeError, OSError):
            pass
        try:
            code = self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.kill()
            raise Fault(f"the host did not end within {seconds} s")
        self.err.close()
        return code

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if not self.err.closed:
            self.err.close()

    def log(self):
        if not self.err.closed:
            self.err.flush()
        with open(self.err_path, errors="replace") as err:
            return err.read()

    def new_log(self):
        """What the host has logged since the last call."""
        if not self.err.closed:
            self.err.flush()
        with open(self.err_path, errors="replace") as err:
            err.seek(self.read_up_to)
            text = err.read()
            self.read_up_to = err.tell()
        return text


def reports(log):
    return [line for line in log.splitlines()
            if any(mark in line for mark in REPORTS) and not any(h in line for h in HARMLESS)]


def names(tree):
    """The tappable things in view: visible, inside the window, with a name."""
    width, height = tree["size"]
    found = []
    for node in tree["nodes"]:
        name = node.get("picture") or node.get("text")
        x, y, w, h = node["box"]
        if not name or node["opacity"] == 0 or w <= 0 or h <= 0:
            continue
        cx, cy = x + w / 2, y + h / 2
        if 0 <= cx <= width and 0 <= cy <= height:
            found.append((name, cx, cy))
    return found


def signature(tree):
    """What shows, without where: a screen whose pictures and texts never change has not answered."""
    return (tree["screen"], tuple(sorted((n.get("picture") or "", n.get("text") or "") for n in tree["nodes"]
                                         if n["opacity"] > 0)))


class Player:
    def __init__(self, app, seed, minutes, size, work, trace=False, keep=False):
        self.trace, self.keep = trace, keep
        self.app, self.seed, self.size, self.work = app, seed, size, work
        self.goal = minutes * 60
        self.rng = random.Random(seed)
        self.data = os.path.join(work, "data")
        os.makedirs(self.data, exist_ok=True)
        self.clock = START + datetime.timedelta(minutes=self.rng.randrange(0, 600))
        self.game = 0.0
        self.sent = 0
        self.starts = 0
        self.history = collections.deque(maxlen=60)
        self.run = None
        self.screens = collections.Counter()

    # The run's life.
    def start(self):
        self.starts += 1
        self.fingers = {}
        if getattr(self, "record", None):
            self.record.close()
        self.run = Run(self.app, self.data, self.size, os.path.join(self.work, f"host-{self.starts}.err"))
        self.record = open(os.path.join(self.work, f"host-{self.starts}.script"), "w") if self.keep else None
        # A clock line first also picks the run's random seed.
        self.emit([f"clock {self.clock:%Y-%m-%dT%H:%M}", "tilt 0 0 -1"])
        self.seen = None
        self.seen_since = self.game
        self.tapped = set()

    def emit(self, lines):
        self.history.extend(lines)
        if self.record:
            self.record.write("".join(line + "\n" for line in lines))
            self.record.flush()
        self.sent += len(lines)
        for line in lines:
            word = line.split()[0]
            if word == "wait":
                self.game += float(line.split()[1])
            elif word == "tap":
                self.game += STEP
        return self.run.send(lines)

    def ended(self):
        """The host ended by itself: a clean close starts it again, anything else is a fault."""
        code = self.run.end()
        log = self.run.log()
        found = reports(log)
        if found or code != 0:
            raise Fault(f"the host ended with {code}\n" + "\n".join(found[:20] or log.splitlines()[-30:]))
        if "closeGame" not in log:
            raise Fault("the host ended without the app asking to close\n" + "\n".join(log.splitlines()[-30:]))
        self.start()

    # Commands.
    def point(self, tree):
        width, height = tree["size"]
        # Now and then just outside the window, or on its very edge.
        margin = self.rng.choice([0, 0, 0, 0, 20])
        x, y = self.rng.uniform(-margin, width + margin), self.rng.uniform(-margin, height + margin)
        return round(x, 1), round(y, 1)

    def wait(self):
        kind = self.rng.random()
        if kind < 0.55:
            seconds = self.rng.choice([STEP, 0.05, 0.1, 0.2, 0.3, 0.5])
        elif kind < 0.94:
            seconds = self.rng.uniform(0.5, 4)
        elif kind < 0.99:
            seconds = self.rng.uniform(4, 20)
        else:
            seconds = self.rng.uniform(20, 70)
        return f"wait {seconds:.3f}"

    def tap_named(self, tree):
        found = names(tree)
        if not found:
            return self.tap_point(tree)
        names_only = [name for name, _, _ in found]
        # One place a name, the topmost; what is drawn last is on top, as a popup is: it gets most of the taps, so
        # that play goes on past it.
        found = list({name: (name, x, y) for name, x, y in found}.values())
        found.sort(key=lambda f: max(i for i, g in enumerate(names_only) if g == f[0]))
        fresh = [f for f in found if f[0] not in self.tapped]
        top = found[-max(3, len(found) // 4):]
        kind = self.rng.random()
        name, x, y = self.rng.choice(top if kind < 0.45 else fresh if fresh and kind < 0.85 else found)
        self.tapped.add(name)
        return [f"tap {x:.1f} {y:.1f}", self.wait()]

    def tap_point(self, tree):
        x, y = self.point(tree)
        return [f"tap {x} {y}", self.wait()]

    def drag(self, tree):
        if 0 in self.fingers:
            return self.fingers_burst(tree)
        x, y = self.point(tree)
        lines = [f"down 0 {x} {y}"]
        for _ in range(self.rng.randrange(1, 12)):
            x, y = self.point(tree) if self.rng.random() < 0.3 else (round(x + self.rng.uniform(-80, 80), 1),
                                                                    round(y + self.rng.uniform(-80, 80), 1))
            lines += [f"move 0 {x} {y}", f"wait {self.rng.choice([STEP, 0.05, 0.1]):.3f}"]
        lines.append("up 0")
        return lines + [self.wait()]

    def fingers_burst(self, tree):
        """Fingers 0 to 9 going down, moving and lifting in any order, some left down for later bursts; a tap
        with finger 0 already down sends it a second start and then an end that it never began."""
        lines = []
        for _ in range(self.rng.randrange(1, 10)):
            finger = self.rng.randrange(10)
            if finger in self.fingers:
                if self.rng.random() < 0.5:
                    x, y = self.point(tree)
                    lines.append(f"move {finger} {x} {y}")
                    self.fingers[finger] = (x, y)
                else:
                    lines.append(f"up {finger}")
                    del self.fingers[finger]
            else:
                x, y = self.point(tree)
                lines.append(f"down {finger} {x} {y}")
                self.fingers[finger] = (x, y)
            if self.rng.random() < 0.4:
                lines.append(f"wait {self.rng.choice([STEP, 0.05, 0.2]):.3f}")
        if 0 in self.fingers and self.rng.random() < 0.3:
            x, y = self.point(tree)
            lines.append(f"tap {x} {y}")
        return lines + [self.wait()]

    def lift_all(self):
        lines = [f"up {finger}" for finger in self.rng.sample(sorted(self.fingers), len(self.fingers))]
        self.fingers = {}
        return lines

    def tilt(self, tree):
        def reading():
            kind = self.rng.random()
            if kind < 0.6:
                return round(self.rng.uniform(-1.2, 1.2), 3)
            if kind < 0.85:
                return self.rng.choice([-8, -4, -2, 2, 4, 8, 0])
            return self.rng.choice([-1e4, 1e4, -1e30, 1e30, 1e-30])

        lines = [f"tilt {reading()} {reading()} {reading()}"]
        if self.rng.random() < 0.5:
            lines.append(self.wait())
        return lines

    def leave(self, tree):
        lines = ["home", self.wait()]
        if self.rng.random() < 0.2:
            lines += ["back", "tilt 3 -3 0"]
        if self.rng.random() < 0.1:
            lines += [self.clock_line(), "lose-context"]
        return lines + ["return", self.wait()]

    def lose_context(self, tree):
        return ["lose-context", self.wait()]

    def clock_line(self):
        kind = self.rng.random()
        if kind < 0.5:
            self.clock += datetime.timedelta(days=1, minutes=self.rng.randrange(-120, 120))
        elif kind < 0.7:
            self.clock += datetime.timedelta(days=self.rng.randrange(2, 40))
        elif kind < 0.9:
            self.clock += datetime.timedelta(minutes=self.rng.randrange(1, 600))
        else:
            self.clock -= datetime.timedelta(hours=self.rng.randrange(1, 72))
        return f"clock {self.clock:%Y-%m-%dT%H:%M}"

    def clock_jump(self, tree):
        return [self.clock_line(), self.wait()]

    def back(self, tree):
        return ["back", self.wait()]

    ACTIONS = [("tap_named", 55), ("tap_point", 8), ("drag", 8), ("fingers_burst", 5), ("back", 5), ("tilt", 5),
               ("leave", 3), ("lose_context", 2), ("clock_jump", 2)]

    def burst(self, tree):
        actions, weights = zip(*self.ACTIONS)
        lines = []
        for _ in range(self.rng.randrange(1, 5)):
            lines += getattr(self, self.rng.choices(actions, weights)[0])(tree)
        if self.fingers and self.rng.random() < 0.5:
            lines += self.lift_all()
        return lines

    # The play.
    def look(self, tree):
        """Keeps the stuck rule: the same pictures and texts for a minute of game time, every name tapped."""
        mark = signature(tree)
        self.screens[tree["screen"]] += 1
        if mark != self.seen:
            self.seen, self.seen_since, self.tapped = mark, self.game, set()
            return
        if tree["screen"] is None and self.game - self.seen_since >= STUCK_SECONDS:
            raise Fault(f"a change of screen has not ended in {self.game - self.seen_since:.0f} s of game time")
        shown = {name for name, _, _ in names(tree)}
        if self.game - self.seen_since >= STUCK_SECONDS and shown and shown <= self.tapped:
            raise Fault(f"the screen {tree['screen']} did not change for {self.game - self.seen_since:.0f} s of game "
                        f"time while each of {sorted(shown)} was tapped")

    def play(self):
        started = time.monotonic()
        self.start()
        tree = None
        while self.game < self.goal:
            began = time.monotonic()
            tree = self.run.tree(ANSWER_SECONDS)
            if tree is None:
                self.ended()
                continue
            found = reports(self.run.new_log())
            if found:
                raise Fault("\n".join(found[:20]))
            self.look(tree)
            lines = self.burst(tree)
            if self.trace:
                shown = [name for name, _, _ in names(tree)][-12:]
                print(f"{self.game:7.1f} fingers {sorted(self.fingers)} {tree['screen']}: {shown}\n    " +
                      " | ".join(lines), file=sys.stderr)
            if not self.emit(lines):
                self.ended()
            if time.monotonic() - began > ANSWER_SECONDS:
                raise Fault(f"one burst took {time.monotonic() - began:.0f} s")
        if self.fingers:
            self.emit(self.lift_all())
        if self.run.tree(ANSWER_SECONDS) is None:
            self.ended()
        code = self.run.end()
        found = reports(self.run.log())
        if found or code != 0:
            raise Fault(f"the host ended with {code}\n" + "\n".join(found[:20]))
        return time.monotonic() - started


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("app")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--minutes", type=float, default=2)
    parser.add_argument("--size", default="640x960")
    parser.add_argument("--keep", help="keeps the data folder, the host's logs and the commands of each start there")
    parser.add_argument("--trace", action="store_true", help="prints each look and the commands after it")
    args = parser.parse_args()
    work = args.keep or tempfile.mkdtemp(prefix=f"chaos-{args.app}-")
    os.makedirs(work, exist_ok=True)
    player = Player(args.app, args.seed, args.minutes, args.size, work, args.trace, bool(args.keep))
    try:
        wall = player.play()
    except Exception as fault:
        if player.run:
            player.run.kill()
        print(f"FAILED {args.app} seed {args.seed} at {player.game:.1f} s of game time, start {player.starts}: "
              f"{fault}\nlast commands:\n" + "\n".join(player.history) + f"\nlogs in {work}", file=sys.stderr)
        sys.exit(1)
    print(f"{args.app}: seed {args.seed}, game {player.game:.0f} s, wall {wall:.0f} s, commands {player.sent}, "
          f"restarts {player.starts - 1}, reports 0; screens " +
          ", ".join(f"{screen} {looks}" for screen, looks in player.screens.most_common()))
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
