#!/usr/bin/env python3
"""Plays of the three basic game samples through the real host, as a player would: a bot reads the screen's tree
and taps. Each play scores, loses, buys a continue, loses again, and finds the last and best scores after a restart;
the score reaches the game services' store.

    basic_play.py CASE [SIZE]

ctest gives HOST_LAUNCHER and APPS (the built samples); SHOTS, when set, keeps the screenshots there."""

import json
import os
import subprocess
import sys
import tempfile

SHOTS = os.environ.get("SHOTS")


class Failed(Exception):
    pass


class Host:
    """One run of the host, driven line by line through its script on standard input."""

    def __init__(self, app, data, size, work, language=None):
        self.err_path = os.path.join(work, f"{app}-{len(os.listdir(work))}.err")
        self.err = open(self.err_path, "w")
        command = [os.environ["HOST_LAUNCHER"], os.path.join(os.environ["APPS"], app), "--headless", "--data", data,
                   "--size", size, "--script", "-"]
        if language:
            command += ["--language", language]
        env = dict(os.environ, WINDLEHARBOR_FAKE_GAMES="ok")
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err,
                                        text=True, env=env)
        self.time = 0.0

    def send(self, line):
        try:
            self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
        except BrokenPipeError:
            raise Failed(f"the host ended before '{line}'\n" + self.log_tail())
        if line.startswith("wait "):
            self.time += float(line.split()[1])

    def wait(self, seconds):
        self.send(f"wait {seconds:.3f}")

    def tap(self, x, y):
        self.send(f"tap {x:.0f} {y:.0f}")

    def tap_name(self, name):
        self.send(f'tap "{name}"')

    def expect(self, name, seconds=10):
        self.send(f'expect "{name}" {seconds}')

    def tree(self):
        self.send("tree")
        line = self.process.stdout.readline()
        if not line:
            raise Failed("the host printed no tree\n" + self.log_tail())
        return Tree(json.loads(line))

    def shot(self, name, size):
        if SHOTS:
            self.send(f"shot {os.path.join(SHOTS, f'{name}_{size}.png')}")

    def close(self):
        self.process.stdin.close()
        code = self.process.wait(timeout=60)
        self.err.close()
        if code != 0:
            raise Failed(f"the host ended with {code}\n" + self.log_tail())

    def log(self):
        with open(self.err_path) as err:
            return err.read()

    def log_tail(self):
        return "\n".join(self.log().splitlines()[-30:])


class Tree:
    def __init__(self, data):
        self.screen = data["screen"]
        self.width, self.height = data["size"]
        self.nodes = data["nodes"]

    def pictures(self, *names, shown=True):
        return [Box(n) for n in self.nodes
                if n.get("picture") in names and (not shown or n["opacity"] > 0) and n["box"][2] > 0]

    def texts(self):
        return [Box(n) for n in self.nodes if "text" in n]

    def has(self, name):
        return any(n.get("picture") == name or n.get("text") == name for n in self.nodes if n["opacity"] > 0)

    def score(self):
        """The running score: the large number at the top of the window."""
        numbers = [t for t in self.texts() if t.text.isdigit() and t.opacity > 0 and t.top > 0.7 * self.height
                   and t.left < 0.6 * self.width]
        return int(max(numbers, key=lambda t: t.h).text) if numbers else None

    def box_number(self, box_name):
        """The number under a score box of the title."""
        boxes = self.pictures(box_name)
        if not boxes:
            return None
        box = boxes[0]
        under = [t for t in self.texts() if t.text.isdigit() and box.left <= t.x <= box.right and t.top <= box.y]
        return int(max(under, key=lambda t: t.top).text) if under else None


class Box:
    def __init__(self, node):
        self.name = node.get("picture") or node.get("text")
        self.text = node.get("text", "")
        self.left, self.bottom, self.w, self.h = node["box"]
        self.opacity = node["opacity"]
        self.right = self.left + self.w
        self.top = self.bottom + self.h
        self.x = self.left + self.w / 2
        self.y = self.bottom + self.h / 2


# The bots: each looks at one tree and taps at most once.

class CopterBot:
    """Keeps the helicopter under the gap of the next pair of girders."""

    def __init__(self):
        self.last_x = None
        self.direction = 1
        self.quiet_until = 0

    def step(self, host, tree):
        copter = tree.pictures("helicopter1", "helicopter2", "helicopter3")
        if not copter:
            return
        c = copter[0]
        if self.last_x is not None and abs(c.x - self.last_x) > 0.5:
            self.direction = 1 if c.x > self.last_x else -1
        self.last_x = c.x
        girders = sorted(tree.pictures("girder"), key=lambda g: (g.bottom, g.x))
        pairs = [(a, b) for a, b in zip(girders[::2], girders[1::2]) if abs(a.bottom - b.bottom) < 1]
        ahead = [p for p in pairs if p[0].top > c.bottom - 4]
        target = (ahead[0][0].right + ahead[0][1].left) / 2 if ahead else tree.width / 2
        margin = 0.04 * tree.width
        if host.time < self.quiet_until:
            return
        if (self.direction > 0 and c.x > target + margin) or (self.direction < 0 and c.x < target - margin):
            host.tap(tree.width / 2, tree.height * 0.6)
            self.direction = -self.direction
            self.quiet_until = host.time + 0.25


class BridgesBot:
    """Lays the bridge into the gap that the nearest runner comes to next."""

    P = 0.268

    def step(self, host, tree):
        w, h = tree.width, tree.height
        left, right = self.P * w, (1 - self.P) * w
        runners = tree.pictures("runner1", "runner2", "runner3", "runner4")
        roads = sorted(tree.pictures("road"), key=lambda r: r.y)
        if len(roads) < 2:
            return
        middle = (roads[0].top + roads[1].bottom) / 2
        best = None
        for r in runners:
            upper = r.y > middle
            # A gap stays the runner's next one until it is well past its middle: the game tests it a little
            # later than this look.
            past = 0.2 * r.w
            if upper:
                gap = "UL" if r.x < left + past else "UR" if r.x < right + past else None
                distance = (left if gap == "UL" else right) - r.x if gap else None
            else:
                gap = "LR" if r.x > right - past else "LL" if r.x > left - past else None
                distance = r.x - (right if gap == "LR" else left) if gap else None
            # Runners that have fallen lie below the lower road.
            if gap and r.bottom > roads[0].bottom - 1 and (best is None or distance < best[0]):
                best = (distance, gap)
        bridge = tree.pictures("bridge")
        if not best or not bridge:
            return
        b = bridge[0]
        at = ("U" if b.y > middle else "L") + ("L" if b.x < w / 2 else "R")
        if at != best[1]:
            x = w / 4 if best[1][1] == "L" else 3 * w / 4
            y = 3 * h / 4 if best[1][0] == "U" else h / 4
            host.tap(x, y)


class MilkBot:
    """Taps a teat so that its drop lands on a product that still needs milk."""

    FOOD = ("prod1", "prod2", "prod3", "prod4", "prod5", "prod6")

    def __init__(self):
        self.positions = {}
        self.teat_width = None
        self.speed = None
        self.last_time = None
        self.aimed = {}

    def step(self, host, tree):
        teats = sorted(tree.pictures("cownip"), key=lambda t: -t.x)
        belts = tree.pictures("track")
        if len(teats) < 2 or not belts:
            return
        if self.teat_width is None:
            self.teat_width = teats[0].w
        products = [p for p in tree.pictures(*self.FOOD) if p.left < tree.width and p.right > 0]
        marks = tree.pictures("progress1", "progress2", "progress3")
        now = host.time
        # The belt's speed, from a product's move since the last look.
        for p in products:
            was = self.positions.get(p.name)
            if was and self.last_time and now > self.last_time and was > p.x:
                self.speed = (was - p.x) / (now - self.last_time)
        self.positions = {p.name: p.x for p in products}
        self.last_time = now
        if not self.speed:
            return
        belt_step = 0.08 * tree.width
        belt_speed = belt_step / self.speed
        bottom = min(b.bottom for b in belts)
        for p in sorted(products, key=lambda p: p.x):
            under = [m for m in marks if p.left - 1 <= m.x <= p.right + 1]
            if not under or any(m.name == "progress3" for m in under) or self.aimed.get(p.name, 0) > now:
                continue
            for i, teat in enumerate(teats):
                if abs(teat.w - self.teat_width) > 0.5:
                    continue
                start = teat.bottom
                fall = 0.3 * belt_speed + (start - p.top) / ((start + 40) / (2 * belt_speed))
                landing_x = p.x - self.speed * fall
                if abs(landing_x - teat.x) < 0.012 * tree.width:
                    host.tap(teat.x, teat.y)
                    self.aimed[p.name] = now + fall + 0.5
                    return


def answer_daily_reward(host):
    host.wait(3)
    tree = host.tree()
    if tree.has("Daily Rewards!"):
        host.tap_name("buttonOK")
        host.wait(1.5)


def play_until(host, bot, score, seconds):
    """Lets the bot play until the running score reaches `score`; returns the last tree."""
    end = host.time + seconds
    tree = host.tree()
    while host.time < end:
        tree = host.tree()
        current = tree.score()
        if current is not None and current >= score:
            return tree
        bot.step(host, tree)
        host.wait(1 / 30)
    raise Failed(f"no score of {score} within {seconds} s (last {tree.score()})")


def lose(host, popup_or_tip, seconds=30):
    """Plays no more until the game has failed and the offer or the tip shows."""
    end = host.time + seconds
    while host.time < end:
        host.wait(0.5)
        tree = host.tree()
        if any(tree.has(name) for name in popup_or_tip):
            return tree
    raise Failed(f"the game did not end within {seconds} s")


def dismiss_hint(host, hint, size_name, app):
    host.wait(1)
    if not host.tree().has(hint):
        raise Failed("no hint after play")
    host.shot(f"{app}_hint", size_name)
    host.tap(10, 10)
    host.wait(1.5)


GAMES = {
    "copter": dict(bot=CopterBot, hint="hint_tap", board="sky_hopper_best", offer="Crash!"),
    "bridges": dict(bot=BridgesBot, hint="getready", board="bridge_keeper_best", offer="Splash!"),
    "milk": dict(bot=MilkBot, hint="getready", board="milk_run_best", offer="Spilt!"),
}


def play_sample(app, size, language=None):
    game = GAMES[app]
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        host = Host(app, data, size, work, language)
        try:
            answer_daily_reward(host)
            host.shot(f"{app}_title", size)
            # The leaderboard button signs in; from then on every lost game with points is reported.
            host.tap_name("btn_leaderboard")
            host.wait(1)
            host.tap_name("button_play")
            dismiss_hint(host, game["hint"], size, app)
            bot = game["bot"]()
            play_until(host, bot, 2, 90)
            host.shot(f"{app}_play", size)
            tree = lose(host, [game["offer"]])
            host.wait(0.8)
            host.shot(f"{app}_loss", size)
            first = tree.score()
            # The continue costs 100 of the 180 coins; the score stays.
            host.tap_name("buttonOK")
            host.wait(1)
            if host.tree().score() != first:
                raise Failed("a paid continue did not keep the score")
            dismiss_hint(host, game["hint"], size, app + "_continued")
            tree = play_until(host, game["bot"](), first + 1, 90)
            ending = ["Game Over", "Farmer's tip", "Tipp vom Hof"]
            tree = lose(host, ending)
            final = tree.score()
            if app == "milk":
                tip = [t.text for t in tree.texts() if t.opacity > 0 and len(t.text) > 12]
                expected = "Tipp vom Hof" if language == "de" else "Farmer's tip"
                if not tree.has(expected):
                    raise Failed(f"the tips are not in the expected language: {tip}")
                # The tips window slides in from above.
                host.wait(1.2)
                host.shot(f"milk_tip_{language or 'en'}", size)
            host.tap_name("buttonOK")
            host.wait(3)
            tree = host.tree()
            if tree.box_number("box_last_score") != final or tree.box_number("box_best_score") != final:
                raise Failed(f"after the game: last {tree.box_number('box_last_score')}, best "
                             f"{tree.box_number('box_best_score')}, expected {final}")
        finally:
            try:
                host.close()
            except Failed:
                pass
        # The leaderboard button signed in and then showed the board.
        if f"game services: leaderboard {game['board']} shows" not in host.log():
            raise Failed("the leaderboard was never shown")

        # A restart reads both scores back.
        again = Host(app, data, size, work, language)
        again.wait(4)
        tree = again.tree()
        last, best = tree.box_number("box_last_score"), tree.box_number("box_best_score")
        again.close()
        if (last, best) != (final, final):
            raise Failed(f"after a restart: last {last}, best {best}, expected {final}")

        # The lost games' scores reached the game services' store.
        stored = ""
        for root, _, files in os.walk(data):
            if "game_services.txt" in files:
                stored += open(os.path.join(root, "game_services.txt")).read()
        if f"score {game['board']} {final}" not in stored.splitlines():
            raise Failed(f"the game services hold no score of {final} for {game['board']}: {stored!r}")
        print(f"{app} {size}: scored {first}, continued to {final}; leaderboard {stored.strip()!r}")


def launcher_boxes(size):
    """Each game opens from its box of the launcher, and the back key's leave popup returns to the launcher."""
    screens = {"copter": "LayerGameCopter", "bridges": "LayerGame4Bridges", "milk": "LayerGameMilkFactory"}
    with tempfile.TemporaryDirectory() as work:
        host = Host("launcher", os.path.join(work, "data"), size, work)
        try:
            host.send("expect LayerMenu 20")
            answer_daily_reward(host)
            for app, screen in screens.items():
                host.tap_name(f"box_{app}")
                host.expect(screen, 30)
                host.wait(3)
                host.shot(f"launcher_{app}", size)
                host.send("back")
                host.wait(1)
                host.expect("Close Application", 3)
                host.tap_name("buttonOK")
                host.expect("LayerMenu", 20)
                host.wait(2)
                if host.tree().screen != "LayerMenu":
                    raise Failed(f"leaving {app} did not return to the launcher")
        finally:
            host.close()
    print(f"launcher {size}: each game opened from its box and left back to the launcher")


def main():
    case = sys.argv[1]
    size = sys.argv[2] if len(sys.argv) > 2 else "640x960"
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
    try:
        if case == "launcher_boxes":
            launcher_boxes(size)
        elif case == "milk_de":
            play_sample("milk", size, "de")
        elif case == "milk_fr":
            play_sample("milk", size, "fr")
        else:
            play_sample(case, size)
    except Failed as failure:
        print(f"FAILED: {case} {size}: {failure}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
