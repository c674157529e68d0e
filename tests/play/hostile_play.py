#!/usr/bin/env python3
"""A built sample spoiled on purpose and played through the sanitizer host: hostile_play.py [options] SAMPLE...

Each run copies the built apps to a scratch folder, spoils one sample there in one mode, and plays it for a
short while from standard input: taps on what the tree shows, random taps and drags, back, home and return, a
new GL context. A run fails on a sanitizer report, a crash or a failing exit, a host that stops answering, and
on any write outside the data folder and the host's own scratch (traced with strace when it is on the machine).

Modes:
  zero, minus_one, minus_big, huge_int, huge_long, huge_real   every number in the settings (and each part of
                                                               a list of numbers, such as a colour) set to that
  text_format, text_up, text_path                              every text set to %s%n, ../ or ../../x/%s
  mix                                                          a seeded choice of the above, key by key
  files_delete, files_cut                                      bundled files (pictures, sounds, levels, worlds,
                                                               the settings) deleted, or cut to half, 0 bytes
                                                               or a few bytes, seeded
  data_cut, data_junk                                          a clean first run, then its saved data cut or
                                                               filled with junk, and a second run on it
  server_paths                                                 content from a loopback server of our own that
                                                               answers every name, with every text a path that
                                                               points outside (../, an absolute path, %s)

ctest gives HOST_LAUNCHER (the asan host) and APPS (the built samples)."""
import argparse
import http.server
import json
import os
import pathlib
import queue
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

NUMBER_MODES = {"zero": "0", "minus_one": "-1", "minus_big": "-2147483648", "huge_int": "2147483647",
                "huge_long": "9999999999", "huge_real": "1e30"}
TEXT_MODES = {"text_format": "%s%n", "text_up": "../", "text_path": "../../x/%s"}
MODES = list(NUMBER_MODES) + list(TEXT_MODES) + ["mix", "files_delete", "files_cut", "data_cut", "data_junk",
                                                 "server_paths"]
SAMPLES = ["launcher", "guide", "quiz", "origami", "flow", "doors", "splitrun", "bird", "ball", "soccer",
           "rockets", "copter", "bridges", "milk"]

ENTRY = re.compile(r"(<key>([^<]*)</key>\s*<string>)([^<]*)(</string>)")
NUMBER = re.compile(r"^\s*-?\d+(\.\d+)?\s*$")
NUMBERS = re.compile(r"^\s*-?\d+(\.\d+)?(\s*,\s*-?\d+(\.\d+)?)+\s*$")
SWITCH = {"YES", "NO", "TRUE", "FALSE", "ON", "OFF"}
# What a sanitizer or the VM says when something went wrong.
REPORTS = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|SUMMARY: \w+Sanitizer|"
                     r"A fatal error has been detected|SIGSEGV|SIGABRT|Assertion .* failed|terminate called")
TRACED = "chdir,fchdir,openat,open,creat,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,truncate"


class Fault(Exception):
    pass


def xml_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def spoil_value(value, kind, rng, outside):
    """VALUE spoiled as KIND: a number mode, a text mode, or 'mix' (a seeded mode for this key)."""
    plain = value.strip()
    if kind == "mix":
        kind = rng.choice(list(NUMBER_MODES) + list(TEXT_MODES) + ["keep"])
    if kind == "paths":
        kind = "keep" if NUMBER.match(plain) or NUMBERS.match(plain) or plain.upper() in SWITCH else rng.choice(
            ["text_up", "text_path", "absolute"])
    if kind == "keep":
        return value
    if kind in NUMBER_MODES:
        if NUMBER.match(plain):
            return NUMBER_MODES[kind]
        if NUMBERS.match(plain):
            return ",".join(NUMBER_MODES[kind] for _ in plain.split(","))
        return value
    if plain.upper() in SWITCH or NUMBER.match(plain) or NUMBERS.match(plain):
        return value
    if kind == "absolute":
        return xml_text(os.path.join(outside, "abs_%s"))
    return xml_text(TEXT_MODES[kind])


def spoil_settings(path, kind, rng, outside):
    """Spoils every entry of a settings file; the app's type only in the mixed mode, so that the others reach
    the screens of their own type."""
    text = path.read_text(encoding="utf-8", errors="replace")

    def entry(m):
        if m.group(2) == "APP_TYPE" and kind != "mix":
            return m.group(0)
        return m.group(1) + spoil_value(m.group(3), kind, rng, outside) + m.group(4)

    spoiled = ENTRY.sub(entry, text)
    path.write_text(spoiled, encoding="utf-8")


def settings_files(app):
    return [p for p in (app / "settings.xml", app / "assets" / "OFFLINE" / "settings.xml") if p.exists()]


def cut_file(path, rng):
    size = path.stat().st_size
    length = rng.choice([size // 2, 0, min(size, rng.randint(1, 7))])
    with open(path, "r+b") as file:
        file.truncate(length)


def spoil_files(app, kind, rng):
    """Deletes or cuts a seeded share of the bundled files, the settings among them now and then."""
    files = sorted(p for p in app.rglob("*") if p.is_file())
    share = rng.choice([0.2, 0.5, 1.0])
    chosen = [p for p in files if rng.random() < share and (p.name != "settings.xml" or rng.random() < 0.5)]
    for path in chosen:
        # Without its served settings the folder is no app at all, which the host refuses at the start; those
        # are cut instead.
        if kind == "files_delete" and path != app / "settings.xml":
            path.unlink()
        else:
            cut_file(path, rng)
    return len(chosen)


def spoil_data(data, kind, rng):
    files = sorted(p for p in data.rglob("*") if p.is_file())
    for path in files:
        if rng.random() < 0.7:
            if kind == "data_cut":
                cut_file(path, rng)
            else:
                junk = rng.choice([bytes(rng.getrandbits(8) for _ in range(rng.randint(1, 300))),
                                   b"<plist><dict><key>%s%n</key><string>../../x/%s" * 3,
                                   b"\0" * 64, "\u00e9\u00ff\ufffd%n%s".encode() * 20])
                path.write_bytes(junk)
    return len(files)


class Server:
    """Content on loopback: the spoiled apps' files, and a small body for every other name asked, so that a name
    that points outside is fetched and the library has to keep it inside its data folder."""

    def __init__(self, apps, app_name):
        names = []
        root = apps.resolve()

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
                parts = path.split("/", 3)[2:] if path.startswith("/Partners/") else []
                body = b"hostile content\n"
                if len(parts) == 2 and parts[0] == "VUD":
                    rest = parts[1].split("/", 1)
                    folder = app_name if rest[0] == "WINDLEHARBOR" else rest[0]
                    file = (root / folder / rest[1]).resolve() if len(rest) == 2 else None
                    if file and file.is_relative_to(root) and file.is_file():
                        body = file.read_bytes()
                names.append(path)
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *_):
                pass

        self.names = names
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.address = f"http://127.0.0.1:{self.server.server_address[1]}/Partners/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Play:
    """One host on the spoiled app, driven line by line; every read has a time limit."""

    def __init__(self, app, data, scratch, env, server, trace):
        self.log_path = scratch / f"host-{len(list(scratch.glob('host-*')))}.err"
        self.log = open(self.log_path, "w")
        command = [os.environ["HOST_LAUNCHER"], str(app), "--headless", "--size", "640x960", "--script", "-",
                   "--data", str(data)] + (["--server", server] if server else [])
        if trace:
            command = ["strace", "-f", "-qq", "-y", "-e", f"trace={TRACED}", "-o", str(trace)] + command
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log,
                                        text=True, bufsize=1, env=env, cwd=scratch, errors="replace",
                                        start_new_session=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.closed = False

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def send(self, *lines):
        try:
            for line in lines:
                self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
            return True
        except (BrokenPipeError, OSError):
            return False

    def tree(self, seconds):
        if not self.send("tree"):
            return None
        try:
            line = self.lines.get(timeout=seconds)
        except queue.Empty:
            raise Fault(f"no answer to tree within {seconds} s (a hang)")
        if line is None:
            return None
        return json.loads(line)

    def finish(self, seconds):
        try:
            self.process.stdin.close()
        except (BrokenPipeError, OSError):
            pass
        try:
            code = self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.kill()
            raise Fault(f"the host did not end within {seconds} s of the script's end (a hang)")
        finally:
            self.log.close()
        return code

    def kill(self):
        """Ends the host and whatever it started (the tracer's child, the VM), all in its process group."""
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()


# The ways into a sample's screens, tapped more often than the rest: a popup's OK, play, a card, box, tile,
# level or room.
WAY_IN = re.compile(r"buttonOK|play|card_|box_|tile_|menuitem|level|room|door|next|retry|resume|^\d+$", re.I)


def scripted_line(tree, rng):
    """One seeded move for the tree on the screen."""
    width, height = tree["size"]
    named = [n for n in tree["nodes"] if n["opacity"] > 0 and (n.get("picture") or n.get("text"))]
    roll = rng.random()
    if named and roll < 0.7:
        node = rng.choices(named, [5 if WAY_IN.search(n.get("picture") or n.get("text")) else 1 for n in named])[0]
        left, bottom, w, h = node["box"]
        x, y = left + w / 2, bottom + h / 2
        if 0 <= x <= width and 0 <= y <= height:
            return [f"tap {x:.1f} {y:.1f}"]
    if roll < 0.82:
        return [f"tap {rng.uniform(0, width):.1f} {rng.uniform(0, height):.1f}"]
    if roll < 0.9:
        x, y = rng.uniform(0, width), rng.uniform(0, height)
        steps = [f"down 0 {x:.1f} {y:.1f}", "wait 0.05"]
        for _ in range(4):
            x, y = min(max(x + rng.uniform(-120, 120), 0), width), min(max(y + rng.uniform(-120, 120), 0), height)
            steps += [f"move 0 {x:.1f} {y:.1f}", "wait 0.05"]
        return steps + ["up 0"]
    if roll < 0.94:
        return ["back"]
    if roll < 0.98:
        return ["home", "wait 0.2", "return"]
    return ["lose-context"]


def play(app, data, scratch, env, server, trace, rng, moves, screens):
    """Plays MOVES seeded moves; a host that closes itself (the back key on a menu) starts again on the same
    data. The number of starts."""
    starts, made = 0, 0
    while made < moves:
        traced = trace and scratch / f"trace-{len(list(scratch.glob('trace-*')))}"
        host = Play(app, data, scratch, env, server, traced)
        starts += 1
        try:
            host.send("wait 1.5")
            while made < moves:
                tree = host.tree(90)
                if tree is None:
                    break
                made += 1
                screens.add(tree["screen"] or "-")
                if not host.send(*scripted_line(tree, rng), "wait 0.3"):
                    break
            code = host.finish(120)
        finally:
            host.kill()
        check_log(host.log_path, code)
        if starts > moves // 4 + 2:
            break
    return starts


def check_log(path, code):
    log = pathlib.Path(path).read_text(errors="replace")
    found = REPORTS.search(log)
    if found:
        lines = log.splitlines()
        at = next(i for i, line in enumerate(lines) if found.group(0) in line)
        raise Fault(f"{found.group(0)} in the host's log:\n" + "\n".join(lines[max(at - 3, 0):at + 16]))
    if code != 0:
        raise Fault(f"the host ended with {code}:\n" + "\n".join(log.splitlines()[-30:]))


OPEN = re.compile(r'^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)(.*)$')
PATH = re.compile(r'(?:(?:AT_FDCWD|\d+)<([^>]*)>,\s*)?"((?:[^"\\]|\\.)*)"')
RESULT = re.compile(r'^\s*\d+<([^>]*)>')
WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND")


def traced_writes(trace, cwd):
    """(call, path, result) for each call in TRACE that may write: an open for writing, a creation, a rename,
    a removal, a new folder."""
    for line in trace.read_text(errors="replace").splitlines():
        m = OPEN.match(line)
        if not m:
            continue
        call, arguments, result = m.group(1), m.group(2), m.group(3)
        # The VM moves into a folder of its own now and then; later relative names are from there.
        if call in ("chdir", "fchdir"):
            moved = re.search(r'<([^>]*)>|"((?:[^"\\]|\\.)*)"', arguments)
            if result == "0" and moved:
                cwd = os.path.normpath(os.path.join(cwd, moved.group(1) or moved.group(2)))
            continue
        if call in ("openat", "open") and not any(flag in arguments for flag in WRITE_FLAGS):
            continue
        opened = RESULT.match(result + m.group(4)) if call in ("openat", "open", "creat") else None
        for path in [opened.group(1)] if opened else paths_of(call, arguments, cwd):
            yield call, path, result + m.group(4)


def paths_of(call, arguments, cwd):
    found = []
    for m in PATH.finditer(arguments):
        folder, name = m.group(1), bytes(m.group(2), "utf-8").decode("unicode_escape", errors="replace")
        base = folder if folder else cwd
        found.append(os.path.normpath(os.path.join(base, name)))
    if call in ("rename", "renameat", "renameat2") or not found:
        return found
    return found[:1]


def check_writes(trace_files, allowed, cwd):
    bad = []
    for trace in trace_files:
        for call, path, result in traced_writes(trace, cwd):
            if path.startswith(("/dev/", "/proc/", "/sys/")) or any(
                    path == a or path.startswith(a + os.sep) for a in allowed):
                continue
            # A folder made on the way to the data folder, which already is there.
            if call in ("mkdir", "mkdirat") and "EEXIST" in result and any(
                    a.startswith(path + os.sep) for a in allowed):
                continue
            bad.append(f"{call} {path} = {result.strip()}")
    if bad:
        raise Fault("written outside the data folder:\n" + "\n".join(sorted(set(bad))[:40]))


def run_one(sample, mode, seed, moves, trace, keep=None):
    rng = random.Random(f"{sample}/{mode}/{seed}")
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="hostile-"))
    try:
        apps = scratch / "apps"
        shutil.copytree(os.environ["APPS"], apps, symlinks=True)
        app, data, outside = apps / sample, scratch / "data", scratch / "outside"
        for folder in ("home", "tmp", "cache", "config", "share", "outside"):
            (scratch / folder).mkdir()
        data.mkdir()
        env = dict(os.environ, HOME=str(scratch / "home"), TMPDIR=str(scratch / "tmp"),
                   XDG_DATA_HOME=str(scratch / "share"), XDG_CACHE_HOME=str(scratch / "cache"),
                   XDG_CONFIG_HOME=str(scratch / "config"), LIBGL_ALWAYS_SOFTWARE="1",
                   UBSAN_OPTIONS="print_stacktrace=1",
                   ASAN_OPTIONS="handle_segv=0:detect_leaks=0:abort_on_error=0")
        server = None
        if mode in NUMBER_MODES or mode in TEXT_MODES or mode == "mix":
            for settings in settings_files(app):
                spoil_settings(settings, mode, rng, str(outside))
        elif mode in ("files_delete", "files_cut"):
            spoil_files(app, mode, rng)
        elif mode == "server_paths":
            for settings in settings_files(app):
                spoil_settings(settings, "paths", rng, str(outside))
            server = Server(apps, sample)
        started = time.monotonic()
        starts, screens = 0, set()
        if mode in ("data_cut", "data_junk"):
            starts += play(app, data, scratch, env, None, trace, rng, max(moves // 2, 4), screens)
            spoil_data(data, mode, rng)
        try:
            starts += play(app, data, scratch, env, server and server.address, trace, rng, moves, screens)
        finally:
            if server:
                server.close()
        # The host's own scratch: TMPDIR, the GL driver's shader cache, the sound server's client folder, and the
        # VM's performance file, which it keeps in the system's temporary folder whatever TMPDIR says.
        allowed = [str(data), str(scratch / "tmp"), str(scratch / "cache"), str(scratch / "config" / "pulse")] + [
            f"/tmp/hsperfdata_{name}" for name in {_user(), os.environ.get("USER", "")} if name]
        check_writes(sorted(scratch.glob("trace-*")), allowed, str(scratch))
        leaked = sorted(str(p.relative_to(scratch)) for p in outside.rglob("*"))
        if leaked:
            raise Fault(f"files made where a spoiled name points: {leaked}")
        return starts, time.monotonic() - started, sorted(screens)
    finally:
        if keep:
            print(f"kept {scratch}", file=sys.stderr)
        else:
            shutil.rmtree(scratch, ignore_errors=True)


def _user():
    try:
        import pwd
        return pwd.getpwuid(os.getuid()).pw_name
    except (ImportError, KeyError):
        return ""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("samples", nargs="+", choices=SAMPLES + ["all"])
    parser.add_argument("--modes", default="all", help="comma-separated modes, or all")
    parser.add_argument("--seeds", type=int, default=1, help="seeds for the seeded modes")
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--moves", type=int, default=40, help="moves in each run")
    parser.add_argument("--no-trace", action="store_true", help="skip tracing the writes")
    parser.add_argument("--keep", action="store_true", help="keep each run's scratch folder")
    args = parser.parse_args()
    samples = SAMPLES if "all" in args.samples else args.samples
    modes = MODES if args.modes == "all" else args.modes.split(",")
    unknown = [m for m in modes if m not in MODES]
    if unknown:
        parser.error(f"unknown modes: {unknown}")
    trace = not args.no_trace and shutil.which("strace") is not None
    seeded = {"mix", "files_delete", "files_cut", "data_cut", "data_junk", "server_paths"}
    runs, faults, started = 0, [], time.monotonic()
    for sample in samples:
        for mode in modes:
            for seed in range(args.first_seed, args.first_seed + (args.seeds if mode in seeded else 1)):
                runs += 1
                try:
                    starts, seconds, screens = run_one(sample, mode, seed, args.moves, trace, args.keep)
                    print(f"{sample} {mode} seed {seed}: ok, {starts} start(s) in {seconds:.1f} s, "
                          f"screens {' '.join(screens)}", flush=True)
                except Fault as fault:
                    faults.append((sample, mode, seed))
                    print(f"{sample} {mode} seed {seed}: FAULT {fault}", flush=True)
    print(f"{runs} runs, {len(faults)} faults, {time.monotonic() - started:.0f} s", flush=True)
    for fault in faults:
        print("fault:", *fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
