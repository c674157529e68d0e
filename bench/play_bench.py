#!/usr/bin/env python3
"""The speed of every sample in play, on software GL: bench/play_bench.py [--only NAME,...] [--seconds N]
[--delay SECONDS] [--no-slow-server].

Each sample runs in the release host, headless at 640x960 with LIBGL_ALWAYS_SOFTWARE=1, and is brought into real
play by its own little player (a game running and being played, a level open and being solved, a room of the
doors game, the guide paging, a menu scrolling). Its frames are measured by the host's `stats`, a second at a
time between the player's moves, over several seconds of play. For each sample the table gives:

  update p50   the median time of a frame's update                       target under 1 ms
  frame p99    the 99th percentile of a drawn frame's time: the highest   target under 16.7 ms
               of the seconds' own 99th percentiles, so never below the
               whole play's
  first frame  from the host process's start to its first drawn frame     target within 1000 ms
  peak memory  the host process's peak resident size, its JVM included    target under 300 MB
               (VmHWM)

and, as extra rows, frame p50, draw calls and live nodes of the last second. A last pass plays the samples that
fetch content in play (the guide's steps, the launcher's sub-app) from a content server on loopback that answers
every request only after --delay seconds: a scripted step waits for downloads between frames, but the time inside
every frame, which `stats` measures, must stay in budget, so no frame waits for the network. These runs measure
half seconds, whose 99th percentile is their slowest frame, and miss when the server was asked nothing.

Build first (`cmake --preset release && cmake --build --preset release -j2`). The host's log of each run is kept
in the work folder printed at the end when something misses. Exits 1 when any target is missed."""
import argparse
import http.server
import json
import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

ROOT = pathlib.Path(__file__).resolve().parent.parent
LAUNCHER = ROOT / "build/release/host/windleharbor-host"
APPS = ROOT / "build/apps"

UPDATE_MS, FRAME_MS, FIRST_FRAME_MS, MEMORY_MB = 1.0, 16.7, 1000, 300
CHUNK = 1.0  # seconds of play per `stats`
FIRST_FRAME = re.compile(r"host: first frame drawn (\d+) ms after the process started")


# The bench drives the host as the plays do, always the optimised build, on software GL.
sys.path.insert(0, str(ROOT / "tests" / "play"))
os.environ.update(HOST_LAUNCHER=str(LAUNCHER), APPS=str(APPS), LIBGL_ALWAYS_SOFTWARE="1")
import play_host  # noqa: E402

Failed = play_host.Failed


class Host(play_host.Host):
    """One run of the host, driven a line at a time through its script on standard input."""

    def __init__(self, app, work, server=None):
        super().__init__(app, str(work), options=["--server", server] if server else [])
        self.seconds = []  # one `stats` answer per measured second
        self.slow = server is not None

    def stats(self, seconds=CHUNK):
        # From a slow server every frame counts: a half second's 99th percentile is its slowest frame.
        self.seconds.append(self.answer(f"stats {seconds / 2 if self.slow else seconds}"))

    def nodes(self, name):
        return [n for n in self.tree()["nodes"] if name in (n.get("picture"), n.get("text")) and n["opacity"] > 0]

    def centre(self, name):
        found = self.nodes(name)
        if not found:
            raise Failed(f"nothing called {name!r} shows on {self.tree()['screen']}")
        return centre(found[-1])

    def peak_memory_mb(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
        return None


def centre(node):
    left, bottom, width, height = node["box"]
    return left + width / 2, bottom + height / 2


def arrive(host, screen):
    """The first screen, and the first arrival's daily reward answered."""
    host.send("wait 0.02", f"expect {screen} 30", "wait 3", 'expect "Daily Rewards!" 5', "wait 1", "tap buttonOK",
              "wait 1.5")


def drag(host, points, finger=0, step=0.05):
    """A finger put down at the first point and moved through the others, one step apart; it stays down."""
    x, y = points[0]
    host.send(f"down {finger} {x:.0f} {y:.0f}", f"wait {step}")
    for x, y in points[1:]:
        host.send(f"move {finger} {x:.0f} {y:.0f}", f"wait {step}")


# The players: each brings its sample into play, then plays it for `seconds`, measuring a second at a time.

def play_menu(host, seconds):
    """A menu's row of items flung one way and the other; the measured second is its glide and settling."""
    for i in range(int(seconds / CHUNK)):
        xs = [500, 300, 100] if (i // 2) % 2 == 0 else [100, 300, 500]
        drag(host, [(x, 480) for x in xs], step=0.03)
        host.send("up 0")
        host.stats()


def launcher(host, seconds):
    """The launcher's boxes pressed in turn, each slid off before it is let go, so that none opens."""
    arrive(host, "LayerMenu")
    boxes = [n["picture"] for n in host.tree()["nodes"] if n.get("picture", "").startswith("box_")]
    if not boxes:
        raise Failed("the launcher shows no boxes")
    for i in range(int(seconds / CHUNK)):
        x, y = host.centre(boxes[i % len(boxes)])
        host.send(f"down 0 {x:.0f} {y:.0f}")
        host.stats()
        # Left of the grid lies nothing to open.
        host.send("move 0 20 480", "wait 0.05", "up 0")


def guide(host, seconds):
    arrive(host, "LayerMenu")
    host.send('tap "Hats and boats"', "wait 0.2", "expect LayerMenu 20", "wait 1.5", "tap tile_hat", "wait 0.2",
              "expect LayerGuide 20", "wait 1.5")
    page_guide(host, seconds)


def page_guide(host, seconds):
    """The guide's steps swiped forward, then back, with a step's page turn in each measured second."""
    for i in range(int(seconds / CHUNK)):
        xs = [500, 300, 100] if (i // 3) % 2 == 0 else [100, 300, 500]
        drag(host, [(x, 480) for x in xs], step=0.03)
        host.send("up 0")
        host.stats()


def quiz(host, seconds):
    arrive(host, "LayerMenu")
    host.send('tap "By the sea"', "wait 0.2", "expect LayerMenu 20", "wait 1.5", "tap 1", "wait 0.2",
              "expect LayerQuiz 20", "wait 2.5")
    for i in range(int(seconds / CHUNK)):
        # A letter into the answer, then out again: the tiles fly both ways.
        tiles = [n for n in host.nodes("quiz_letter_box1") if n["box"][2] > 1]
        boxes = host.nodes("quiz_letter_box2")
        target = tiles[i % len(tiles)] if i % 2 == 0 and tiles else (boxes[0] if boxes else None)
        if target:
            x, y = centre(target)
            host.send(f"tap {x:.0f} {y:.0f}")
        host.stats()


def flow(host, seconds):
    arrive(host, "LayerMenu")
    host.send('tap "First flows"', "wait 1.5", 'tap "1"', "expect LayerFlow 10", "wait 3.5")
    cells = [centre(n) for n in host.nodes("77-box")]
    if not cells:
        raise Failed("no board shows")
    for i in range(int(seconds / CHUNK)):
        # A pipe drawn across a row and lifted, so that every second draws and redraws the board.
        row = cells[(i % 5) * 5:(i % 5) * 5 + 5] or cells[:5]
        drag(host, row, step=0.05)
        host.stats()
        host.send("up 0")


def origami(host, seconds):
    arrive(host, "LayerMenu")
    host.send("tap card_world_garden", "wait 3")
    x, y = host.centre("1")
    host.send(f"tap {x:.0f} {y:.0f}", "expect LayerOriKami 5", "wait 1")
    for i in range(int(seconds / CHUNK)):
        tree = host.tree()
        swatches = sorted([n for n in tree["nodes"] if n.get("picture") in ("color_btn_norm", "color_btn_selected")],
                          key=lambda n: n["box"][0])
        squares = [n for n in tree["nodes"] if n.get("picture") == "paper_cube"]
        if swatches and squares:
            sx, sy = centre(swatches[i % len(swatches)])
            qx, qy = centre(squares[(7 * i) % len(squares)])
            # A colour chosen, then a fold: the fold plays in the measured second.
            host.send(f"tap {sx:.0f} {sy:.0f}", "wait 0.1", f"down 0 {qx:.0f} {qy:.0f}")
            host.stats()
            host.send("up 0")
        else:
            host.stats()


def doors(host, seconds):
    host.send("wait 0.02", "expect LayerGameDoors 30", "wait 3")
    if host.nodes("Daily Rewards!"):
        host.send("tap buttonOK", "wait 1")
    host.send("wait 5")
    half = int(seconds / CHUNK / 2)
    # The tower's menu drifting, then the first room: its door and items tapped, the phone tilted about.
    for _ in range(half):
        host.stats()
    x, y = host.centre("menuitem1")
    host.send(f"tap {x:.0f} {y:.0f}", "wait 9")
    x, y = host.centre("100")
    host.send(f"tap {x:.0f} {y:.0f}", "wait 4.5")
    for i in range(int(seconds / CHUNK) - half):
        items = host.nodes("100-door") + [n for n in host.tree()["nodes"] if n.get("picture", "").startswith("100-item")]
        if items:
            x, y = centre(items[i % len(items)])
            host.send(f"tap {x:.0f} {y:.0f}")
        host.send(f"tilt {0.3 if i % 2 else -0.3} 0 -0.95")
        host.stats()
    host.send("tilt 0 0 -1")


def title_to_game(host, screen, play="button_play"):
    arrive(host, screen)
    host.send(f"tap {play}", "wait 1")


def splitrun(host, seconds):
    title_to_game(host, "LayerGameSplitRun")
    host.send("wait 1.5")
    # Both boats steered: one finger held on a side for each second, the sides taken in turn.
    for i in range(int(seconds / CHUNK)):
        x = 96 if i % 2 == 0 else 544
        host.send(f"down 0 {x} 300")
        host.stats()
        host.send("up 0")


def flyer(screen, characters):
    def play(host, seconds):
        arrive(host, screen)
        button = next(n["picture"] for n in host.tree()["nodes"] if n.get("picture", "").startswith("button_"))
        host.send(f"tap {button}", "wait 1.5")
        for _ in range(int(seconds / CHUNK)):
            keep_flying(host, characters, button)
            # Each measured second starts with a flap.
            host.send("down 0 320 480")
            host.stats()
            host.send("up 0")
    return play


def keep_flying(host, characters, button, seconds=0.5):
    """Between measured seconds the flier is flown as a player would, tapping whenever it sinks below the middle;
    a crash's offer is taken while coins last, and a lost game starts again from the title."""
    for _ in range(int(seconds / 0.05)):
        tree = host.tree()
        names = {n.get("picture") or n.get("text") for n in tree["nodes"] if n["opacity"] > 0}
        if "buttonX" in names or "Game Over" in names:
            host.send("wait 0.6", "tap buttonOK", "wait 1.5")
            continue
        if button in names and not (names & characters):
            host.send(f"tap {button}", "wait 1.5")
            continue
        body = [n for n in tree["nodes"] if n.get("picture") in characters and n["opacity"] > 0]
        if body and body[0]["box"][1] + body[0]["box"][3] / 2 < tree["size"][1] / 2:
            host.send("tap 320 480")
        host.send("wait 0.05")


def soccer(host, seconds):
    title_to_game(host, "QVNBiteSoccerScene")
    host.send("expect QVNBiteSoccerGameScene 5", "wait 3.3")
    # The biter dragged about the pitch; the finger moves before each second and stays down through it.
    host.send("down 0 320 300")
    for i in range(int(seconds / CHUNK)):
        x, y = (160, 250) if i % 2 == 0 else (480, 650)
        host.send(f"move 0 {x} {y}")
        host.stats()
    host.send("up 0")


def rockets(host, seconds):
    title_to_game(host, "LayerPlay")
    host.send("expect LayerIronDome 5", "wait 1")
    # Interceptors fired at the sky, a few a second.
    for i in range(int(seconds / CHUNK)):
        for k in range(3):
            host.send(f"tap {100 + 200 * ((i + k) % 3)} {600 + 80 * k}", "wait 0.1")
        host.send(f"down 0 {100 + 220 * (i % 3)} 700")
        host.stats()
        host.send("up 0")


def basic(screen):
    def play(host, seconds):
        title_to_game(host, screen)
        # The hint goes with a tap anywhere.
        host.send("wait 1", "tap 10 10", "wait 1.5")
        for _ in range(int(seconds / CHUNK)):
            host.send("tap 320 576", "wait 0.2", "down 0 320 576")
            host.stats()
            host.send("up 0")
    return play


PLAYERS = {
    "launcher": launcher, "guide": guide, "quiz": quiz, "origami": origami, "flow": flow, "doors": doors,
    "splitrun": splitrun, "bird": flyer("LayerGameJumpyBird", {"puffin", "puffin_wing_up"}),
    "ball": flyer("LayerGameBouncyBall", {"ball", "ball_squash"}),
    "soccer": soccer, "rockets": rockets, "copter": basic("LayerGameCopter"), "bridges": basic("LayerGame4Bridges"),
    "milk": basic("LayerGameMilkFactory"),
}


def tap_measured(host, name, seconds):
    """Taps what is called NAME and measures the seconds after it, in which any fetch made inside a frame would
    show."""
    x, y = host.centre(name)
    host.send(f"down 0 {x:.0f} {y:.0f}", "wait 0.05", "up 0")
    for _ in range(seconds):
        host.stats()


def slow_guide(host, seconds):
    """The guide from a slow server: the level's step pictures are fetched while the player pages on."""
    arrive(host, "LayerMenu")
    # The level page and the guide open inside measured seconds.
    tap_measured(host, "Hats and boats", 2)
    host.send("expect LayerMenu 30", "wait 1.5")
    tap_measured(host, "tile_hat", 2)
    host.send("expect LayerGuide 60", "wait 1.5")
    page_guide(host, seconds)


def slow_launcher(host, seconds):
    """The launcher opening a sub-app, whose settings come from the slow server."""
    arrive(host, "LayerMenu")
    tap_measured(host, "box_guide", 3)
    host.send('expect "Hats and boats" 60', "wait 1.5")
    play_menu(host, seconds)


SLOW_PLAYERS = {"guide": slow_guide, "launcher": slow_launcher}


class SlowServer:
    """The samples' content on a loopback port, each answer held back: an app folder as the root configuration
    and its sibling folders as sub-apps, as the host's own server lays them out."""

    def __init__(self, app, delay):
        root = (APPS / app).resolve()
        apps = APPS.resolve()
        self.counts = counts = {"answered": 0}

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
                parts = path.split("/")
                file = None
                if len(parts) > 4 and parts[1] == "Partners" and parts[2] == "VUD":
                    base = root if parts[3] == "WINDLEHARBOR" else apps / parts[3]
                    file = (base / "/".join(parts[4:])).resolve()
                elif len(parts) > 3 and parts[1] == "Partners":
                    file = (apps / parts[2] / "/".join(parts[3:])).resolve()
                time.sleep(delay)
                counts["answered"] += 1
                body = b""
                status = 404
                if file and file.is_relative_to(apps) and file.is_file():
                    status, body = 200, file.read_bytes()
                self.send_response(status)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *_):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.base = f"http://127.0.0.1:{self.server.server_address[1]}/Partners/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def run(app, player, seconds, work, server=None):
    """One sample played; its figures, or the failure."""
    host = Host(app, work, server)
    row = {"sample": app + (" (slow server)" if server else "")}
    started = time.monotonic()
    try:
        player(host, seconds)
        # What the play came to, for a look when a figure is odd.
        host.send(f"shot {work / (pathlib.Path(host.err_path).stem + '.png')}")
        host.tree()
        row["memory"] = host.peak_memory_mb()
        host.close()
    except (Failed, json.JSONDecodeError, subprocess.TimeoutExpired) as failure:
        row["error"] = str(failure)[:300]
    finally:
        host.kill()
    first = FIRST_FRAME.search(host.log())
    if first:
        row["first"] = int(first.group(1))
    if host.seconds:
        row["update"] = statistics.median(s["update_ms_p50"] for s in host.seconds)
        row["p50"] = statistics.median(s["frame_ms_p50"] for s in host.seconds)
        row["p99"] = max(s["frame_ms_p99"] for s in host.seconds)
        row["draws"] = host.seconds[-1]["draw_calls"]
        row["nodes"] = host.seconds[-1]["live_nodes"]
    row["seconds"] = host.seconds
    row["measured"] = len(host.seconds)
    row["wall"] = time.monotonic() - started
    return row


TARGETS = [("update", "update p50 ms", UPDATE_MS), ("p99", "frame p99 ms", FRAME_MS),
           ("first", "first frame ms", FIRST_FRAME_MS), ("memory", "peak MB", MEMORY_MB)]
EXTRAS = [("p50", "frame p50 ms"), ("draws", "draws"), ("nodes", "nodes")]


def misses(row, slow):
    """The targets that this row misses; a slow-server row is judged on its frames only."""
    if "error" in row:
        return ["ran"]
    if slow and not row.get("fetched"):
        return ["fetched nothing"]
    keys = ("p99",) if slow else ("update", "p99", "first", "memory")
    return [name for key, name, limit in TARGETS if key in keys and (row.get(key) is None or row[key] >= limit)]


def cell(value, width):
    if value is None:
        return "-".rjust(width)
    return (f"{value:.2f}" if isinstance(value, float) else str(value)).rjust(width)


def load_average():
    return " ".join(f"{v:.2f}" for v in os.getloadavg())


def table(rows, slow_rows, load_before):
    load = load_average()
    heads = [name for _, name, _ in TARGETS] + [name for _, name in EXTRAS]
    keys = [key for key, _, _ in TARGETS] + [key for key, _ in EXTRAS]
    width = max(len("launcher (slow server)"), 10)
    print(f"{'sample':<{width}} " + " ".join(f"{h:>14}" for h in heads) + "  result")
    print(f"{'target':<{width}} " + " ".join(f"{'< ' + format(limit, 'g'):>14}" for _, _, limit in TARGETS)
          + " " * (15 * len(EXTRAS)))
    failed = False
    for row, slow in [(r, False) for r in rows] + [(r, True) for r in slow_rows]:
        missed = misses(row, slow)
        failed |= bool(missed)
        result = "pass" if not missed else "MISS " + ", ".join(missed)
        print(f"{row['sample']:<{width}} " + " ".join(cell(row.get(k), 14) for k in keys) + f"  {result}")
        if "error" in row:
            print(f"{'':<{width}}   {row['error']}")
    print(f"load average at the start: {load_before}, when done: {load}; {os.cpu_count()} processors")
    return failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", help="samples to play, separated by commas")
    parser.add_argument("--seconds", type=float, default=6, help="seconds of play measured per sample")
    parser.add_argument("--delay", type=float, default=3, help="the slow server's delay before each answer")
    parser.add_argument("--no-slow-server", action="store_true", help="skip the plays from a slow server")
    parser.add_argument("--keep", action="store_true", help="keep the hosts' logs whatever the result")
    args = parser.parse_args()
    if not LAUNCHER.exists() or not APPS.is_dir():
        sys.exit(f"no release build: {LAUNCHER.relative_to(ROOT)} and {APPS.relative_to(ROOT)} come from "
                 "`cmake --preset release && cmake --build --preset release -j2`")
    names = args.only.split(",") if args.only else list(PLAYERS)
    unknown = [n for n in names if n not in PLAYERS]
    if unknown:
        sys.exit(f"no player for {', '.join(unknown)}; the samples are {', '.join(PLAYERS)}")
    work = pathlib.Path(tempfile.mkdtemp(prefix="play-bench-"))
    rows, slow_rows = [], []
    load_before = load_average()
    for name in names:
        row = run(name, PLAYERS[name], args.seconds, work)
        print(f"{name}: {row['measured']} s measured in {row['wall']:.0f} s of wall time", file=sys.stderr,
              flush=True)
        rows.append(row)
    if not args.no_slow_server:
        for name in [n for n in names if n in SLOW_PLAYERS]:
            server = SlowServer(name, args.delay)
            try:
                row = run(name, SLOW_PLAYERS[name], args.seconds, work, server.base)
            finally:
                server.stop()
            row["fetched"] = server.counts["answered"]
            print(f"{name} from a slow server: {row['measured']} half seconds measured in {row['wall']:.0f} s, "
                  f"{row['fetched']} answers each {args.delay:g} s late", file=sys.stderr, flush=True)
            slow_rows.append(row)
    failed = table(rows, slow_rows, load_before)
    (work / "figures.json").write_text(json.dumps(rows + slow_rows, indent=1))
    if failed or args.keep:
        print(f"the hosts' logs, last pictures and each second's figures (figures.json): {work}")
    else:
        for file in work.iterdir():
            file.unlink()
        work.rmdir()
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
