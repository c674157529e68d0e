#!/usr/bin/env python3
"""Kills at random moments: the samples played through the real host, each on a data folder of its own, earning
and spending coins and progress (the daily reward, the shop's video and share rewards, quiz tools and levels, flow
levels, arcade rounds and continues, sub-apps opened from the launcher), and the host killed with SIGKILL while it
starts (fetching the settings and files from the host's loopback server), while it waits for its next line, or
while it is busy with one (a transition, a flush, a download, a reward). Then the host starts again on the same
folder:

- the saved file is whole, and after a kill while waiting it holds exactly what it held when last read;
- the app starts, its first screen shows, and the coins it shows are those of the file;
- starting changes neither the coins nor the progress, but for a new day's reward, saved with its date;
- a day's reward marked as taken is always paid in the same save.

    kill_play.py [--kills N] [--seed S] [--apps a,b,...]   (HOST_LAUNCHER and APPS from ctest)

The last line gives the figures."""
import argparse
import datetime
import glob
import os
import random
import re
import sys
import tempfile
import time

from all_apps_play import FIRST_SCREENS
import flow_play
from play_host import Failed, Host, shows

STORE = "WINDLEHARBOR.plist"
LETTERS = "KXBQMZRDTVHNPGWJ"
DIGIT = {c: i for i, c in enumerate(LETTERS)}
# Written by every start, whatever was played: the day's marks and the settings' state.
START_KEYS = re.compile(r"^(ZUBSETTINGSDT_.*|ZUBDLSTAT|ZUBOFFLINESUP|SUBAPP:.*:ZUBSETTINGSDT_.*|SUBAPP:.*:ZUBDLSTAT)$")


def decode(scrambled):
    def byte(i):
        if i + 1 >= len(scrambled) or scrambled[i] not in DIGIT or scrambled[i + 1] not in DIGIT:
            return -1
        return DIGIT[scrambled[i]] * 16 + DIGIT[scrambled[i + 1]]

    count, out, i = byte(0), bytearray(), 2
    while len(out) < count:
        value = byte(i)
        if value < 0:
            raise ValueError(f"a value cut short: {scrambled!r}")
        out.append(value)
        i += 2
    return out.decode("utf-8").replace("\\n", "\n")


def read_store(data):
    """The saved table, or None without a file; a torn file fails."""
    path = os.path.join(data, STORE)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        text = f.read()
    if not text.startswith("<?xml") or not text.endswith("</dict>\n</plist>"):
        raise Failed(f"a torn store ({len(text)} bytes): {text[-80:]!r}")
    table = {}
    for line in text.splitlines()[4:-2]:
        entry = re.fullmatch(r"<key>(.*?)</key><string>(.*?)</string>", line)
        if not entry:
            raise Failed(f"a torn line in the store: {line!r}")
        key, value = entry.groups()
        table[key if key == "ENCODED_XML" else decode(key)] = value if key == "ENCODED_XML" else decode(value)
    return table


def check_game_services(data):
    """The game services' records, when there are any, are whole lines."""
    path = os.path.join(data, "game_services.txt")
    if not os.path.exists(path):
        return
    with open(path) as f:
        text = f.read()
    for line in text.splitlines():
        if not re.fullmatch(r"score \S+ \d+|achievement \S+ (standard|incremental) -?\d+ -?\d+ [01]", line):
            raise Failed(f"a torn line in the game services' records: {line!r}")
    if text and not text.endswith("\n"):
        raise Failed(f"the game services' records end mid-line: {text[-60:]!r}")


def coins(table):
    return int((table or {}).get("ZUBCNS", "0") or 0)


def progress(table):
    return {k: v for k, v in (table or {}).items() if not START_KEYS.match(k)}


def shown_coins(tree):
    """The coin counter's figure, or None where none shows."""
    nodes = tree["nodes"]
    for i, node in enumerate(nodes[:-1]):
        if node.get("picture") == "coin" and "text" in nodes[i + 1] and nodes[i + 1]["opacity"] == 255:
            figure = nodes[i + 1]["text"].replace(",", "")
            if figure.isdigit():
                return int(figure)
    return None


def named(tree, *names):
    return [n for n in tree["nodes"] if n["opacity"] > 0 and (n.get("picture") in names or n.get("text") in names)]


def tap_node(node, wait=0.6):
    x, y, w, h = node["box"]
    return [f"tap {x + w / 2:.0f} {y + h / 2:.0f}", f"wait {wait}"]


# Pictures and labels a player taps to get on: rewards, packs, levels, shops, titles, next levels, sub-apps.
ONWARD = ("buttonOK", "coins_bk", "product_rewards", "product_facebook", "button_play", "button_resume_game",
          "btn_next_level", "next_level", "btn_next_paper", "By the sea", "Riddles", "First flows", "Hats and boats",
          "Knots", "Boats", "Fold It!", "card_world_garden", "tile_hat", "tile_boat", "quiz_bomb", "quiz_solve",
          "quiz_shuffle", "menuitem1") + tuple(f"box_{app}" for app in FIRST_SCREENS if app != "launcher")


def flow_lines(tree):
    """The drags that fill the flow board shown, when its level is known."""
    title = next((n["text"] for n in tree["nodes"] if n.get("text", "").startswith("FLOW ")), None)
    centres = flow_play.box_centres(tree)
    if not title or not centres:
        return None
    number = int(title.split()[1])
    for pack in (1, 2):
        try:
            n, cells = flow_play.level_cells(pack, number)
        except (IndexError, ValueError):
            continue
        if n * n != len(centres):
            continue
        lines = []
        for chain in flow_play.chains(n, cells):
            x, y = centres[chain[0]]
            lines += [f"down 0 {x:.0f} {y:.0f}", "wait 0.05"]
            for cell in chain[1:]:
                x, y = centres[cell]
                lines += [f"move 0 {x:.0f} {y:.0f}", "wait 0.03"]
            lines += ["up 0", "wait 0.05"]
        return lines + ["wait 1.5"]
    return None


def next_move(tree, rng):
    """What a player does next on the screen shown, as script lines."""
    if tree["screen"] is None:
        return ["wait 0.5"]
    width, height = tree["size"]
    if shows(tree, "Close Application"):
        return ["back", "wait 0.5"] if rng.random() < 0.5 else tap_node(named(tree, "buttonX")[0]) if named(
            tree, "buttonX") else ["back", "wait 0.5"]
    if tree["screen"] == "LayerFlow" and rng.random() < 0.7:
        lines = flow_lines(tree)
        if lines:
            return lines
    if tree["screen"] == "LayerShop":
        rewards = named(tree, "product_rewards", "product_facebook")
        if rewards and rng.random() < 0.7:
            return tap_node(rng.choice(rewards), 1.2)
        if rng.random() < 0.4:
            return ["down 0 500 480", "move 0 300 480", "move 0 100 480", "up 0", "wait 1"]
        leave = named(tree, "buttonX")
        return tap_node(leave[0], 1.5) if leave else ["back", "wait 1.5"]
    onward = named(tree, *ONWARD)
    if tree["screen"] == "LayerMenu":
        # A pack's level boxes are numbered.
        onward += [n for n in tree["nodes"] if re.fullmatch(r"[1-9][0-9]?", n.get("text", "")) and n["opacity"] == 255]
    roll = rng.random()
    if onward and roll < 0.6:
        return tap_node(rng.choice(onward), rng.choice((0.3, 0.8, 1.5)))
    if roll < 0.9:
        # Playing: taps about the window, as in an arcade round.
        lines = []
        for _ in range(rng.randint(1, 8)):
            lines += [f"tap {rng.uniform(0.1, 0.9) * width:.0f} {rng.uniform(0.15, 0.85) * height:.0f}",
                      f"wait {rng.choice((0.1, 0.25, 0.5))}"]
        return lines
    return ["back", "wait 1"]


def leftovers(data):
    return [p for p in glob.glob(os.path.join(data, "**", "*"), recursive=True) if re.search(r"\.(tmp|part)-", p)]


class Figures:
    def __init__(self):
        self.kills = self.waiting = self.busy = self.changed_while_busy = self.closed_by_app = 0
        self.earned = self.spent = 0
        self.day = 0  # days gone by since the first start
        self.lives = {}
        self.moments = {}  # the screen shown at the last look before each kill


def reward_paid(previous, table, app):
    """A day's reward marked as taken is paid in the same save."""
    day = lambda t: (t or {}).get("ZUBRWDT", "")
    if day(table) and day(table) != day(previous) and coins(table) <= coins(previous):
        raise Failed(f"{app}: the reward of {day(table)} was marked as taken, but the balance stayed at "
                     f"{coins(table)}")


def life(app, work, data, rng, figures, before, play=True):
    """One run of the host on DATA, ended by a kill; BEFORE is the table the last kill left. The table then.
    Without PLAY only the start is checked."""
    host = Host(app, work, data)
    try:
        day = datetime.date(2026, 1, 5) + datetime.timedelta(days=figures.day)
        host.send(f"clock {day.isoformat()}T10:00")
        if play and rng.random() < 0.15:
            # Killed while starting: the settings' fetch, the loading screen, the first menu, the day's reward.
            host.send("wait 8")
            time.sleep(rng.uniform(0.3, 4))
            figures.kills += 1
            figures.moments["starting"] = figures.moments.get("starting", 0) + 1
            host.kill()
            after = read_store(data)
            reward_paid(before, after, app)
            check_game_services(data)
            return after
        screen, _ = FIRST_SCREENS[app]
        tree = host.expect(screen, seconds=40)
        # Long enough for the day's reward to offer itself.
        host.send("wait 3.5")
        tree = host.tree()
        started = read_store(data)
        reward_paid(before, started, app)
        if before is not None:
            # A new day's reward is offered, and saved, as the app starts; nothing else changes.
            offered = started.get("ZUBRWDT") != before.get("ZUBRWDT")
            unchanged = lambda t: {k: v for k, v in progress(t).items() if not offered or k not in ("ZUBCNS", "ZUBRWDT")}
            if unchanged(started) != unchanged(before) or (not offered and coins(started) != coins(before)):
                lost = {k: (before.get(k), started.get(k)) for k in set(progress(before)) | set(progress(started))
                        if progress(before).get(k) != progress(started).get(k)}
                raise Failed(f"{app}: starting changed the saved data: {lost}")
            figure = shown_coins(tree)
            # Without a balance saved yet the counter shows the settings' starting coins.
            if figure is not None and "ZUBCNS" in started and figure != coins(started):
                raise Failed(f"{app}: the restart shows {figure} coins, the saved balance is {coins(started)}")
        if not play:
            return started
        snapshot = started
        for _ in range(rng.randint(0, 25 if rng.random() < 0.3 else 8)):
            host.send(*next_move(tree, rng))
            tree = host.tree()
            if os.environ.get("KILL_PLAY_TRACE"):
                print(app, tree["screen"], [n.get("text") for n in tree["nodes"] if "text" in n][:8], file=sys.stderr)
            previous, snapshot = snapshot, read_store(data)
            reward_paid(previous, snapshot, app)
        figures.kills += 1
        moves = next_move(tree, rng)
        moment = tree["screen"] or "transition"
        figures.moments[moment] = figures.moments.get(moment, 0) + 1
        if rng.random() < 0.5:
            figures.waiting += 1
            host.kill()
            after = read_store(data)
            if after != snapshot:
                raise Failed(f"{app}: killed while waiting, the store changed: {coins(snapshot)} -> {coins(after)}")
        else:
            figures.busy += 1
            host.send(*moves, "wait 2")
            time.sleep(rng.uniform(0, 0.6))
            host.kill()
            after = read_store(data)
            figures.changed_while_busy += after != snapshot
        reward_paid(snapshot, after, app)
        check_game_services(data)
        change = coins(after) - coins(before)
        figures.earned += max(change, 0)
        figures.spent += max(-change, 0)
        return after
    except Failed:
        if host.process.poll() is not None and host.process.returncode == 0:
            # The app closed itself (its close popup): a life without a kill.
            figures.closed_by_app += 1
            return read_store(data)
        raise
    finally:
        host.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--apps", default="launcher,guide,quiz,flow,origami,doors,splitrun,bird,ball,soccer,rockets,"
                                          "copter,bridges,milk")
    args = parser.parse_args()
    apps = args.apps.split(",")
    rng = random.Random(args.seed)
    figures = Figures()
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as work:
        tables = {}
        try:
            while figures.kills < args.kills:
                app = apps[figures.kills % len(apps)]
                # Now and then a day goes by, with its reward and a fresh fetch of the settings.
                figures.day += rng.random() < 0.25
                data = os.path.join(work, f"data-{app}")
                tables[app] = life(app, work, data, rng, figures, tables.get(app))
                figures.lives[app] = figures.lives.get(app, 0) + 1
            for app in tables:
                # The last kill too must leave an app that starts with what was saved.
                last = Figures()
                last.day = figures.day
                life(app, work, os.path.join(work, f"data-{app}"), random.Random(1), last, tables[app], play=False)
        except Failed as failure:
            print(f"FAILED after {figures.kills} kills: {failure}", file=sys.stderr)
            sys.exit(1)
        left = sum(len(leftovers(os.path.join(work, f"data-{app}"))) for app in tables)
    print(f"kills={figures.kills} waiting={figures.waiting} busy={figures.busy} "
          f"saved_during_busy={figures.changed_while_busy} closed_by_app={figures.closed_by_app} "
          f"coins_earned={figures.earned} coins_spent={figures.spent} leftover_files={left} "
          f"seconds={time.monotonic() - started:.0f} balances={ {a: coins(t) for a, t in tables.items()} } "
          f"moments={figures.moments}")


if __name__ == "__main__":
    main()
