"""One run of the real host, driven line by line through its script on standard input, for the play scripts.

ctest gives HOST_LAUNCHER and APPS (the built samples). A failing script line ends the host, so every read of the
tree also tells whether the lines before it held; a failure carries the end of the host's log."""
import json
import os
import subprocess


class Failed(Exception):
    pass


class Host:
    def __init__(self, app, work, data=None, size="640x960", options=()):
        """Starts APP (a built sample's name) on DATA, or on fresh data when none is given, with further host
        OPTIONS."""
        self.app, self.size = app, size
        self.err_path = os.path.join(work, f"{app}-{len(os.listdir(work))}.err")
        self.err = open(self.err_path, "w")
        command = [os.environ["HOST_LAUNCHER"], os.path.join(os.environ["APPS"], app), "--headless", "--size", size,
                   "--script", "-"] + (["--data", data] if data else ["--fresh"]) + list(options)
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err,
                                        text=True, bufsize=1)

    def send(self, *lines):
        try:
            for line in lines:
                self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
        except BrokenPipeError:
            raise Failed(f"{self.app}: the host ended before {lines[-1]!r}\n{self.log_tail()}")

    def answer(self, line):
        """Sends a line that prints one (tree, stats) and returns what it printed."""
        self.send(line)
        out = self.process.stdout.readline()
        if not out:
            self.process.wait(timeout=30)
            raise Failed(f"{self.app}: the host stopped (exit {self.process.returncode}) at {line!r}\n{self.log_tail()}")
        return json.loads(out)

    def tree(self):
        return self.answer("tree")

    def expect(self, *names, seconds=20):
        """Steps until each name (a visible label or picture, or the screen's class) shows; the tree then."""
        self.send(*(f'expect "{name}" {seconds}' for name in names))
        return self.tree()

    def until(self, test, seconds, step=0.1):
        """Steps until test(tree) holds; that tree, or None when it never did."""
        for _ in range(int(seconds / step)):
            tree = self.tree()
            if test(tree):
                return tree
            self.send(f"wait {step}")
        return None

    def settle(self, name, seconds, step=0.1):
        """Steps until NAME is fully shown inside the window and stands still from one look to the next, so that
        whatever brings it in is over; the tree then, or None."""
        last = []

        def still(tree):
            width, height = tree["size"]
            boxes = [[round(v) for v in n["box"]] for n in tree["nodes"]
                     if name in (n.get("picture"), n.get("text")) and n["opacity"] == 255]
            inside = [b for b in boxes if b[0] >= 0 and b[1] >= 0 and b[0] + b[2] <= width and b[1] + b[3] <= height]
            seen = inside[:1]
            done = bool(seen) and seen == last
            last[:] = seen
            return done

        return self.until(still, seconds, step)

    def shot(self, folder, name):
        self.send(f"shot {os.path.join(folder, f'{name}_{self.size}.png')}")

    def close(self):
        """Ends the script, which closes the app; a host that ends badly fails."""
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        code = self.process.wait(timeout=60)
        self.err.close()
        if code != 0:
            raise Failed(f"{self.app}: the host ended with {code}\n{self.log_tail()}")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def log(self):
        if not self.err.closed:
            self.err.flush()
        with open(self.err_path, errors="replace") as err:
            return err.read()

    def log_tail(self, lines=30):
        return "\n".join(self.log().splitlines()[-lines:])


def shows(tree, name, opaque=False):
    """Whether a picture or label of that name is in the tree and not transparent (or, if opaque, fully shown)."""
    least = 255 if opaque else 1
    return any(n.get("picture") == name or n.get("text") == name for n in tree["nodes"] if n["opacity"] >= least)


def texts(tree):
    return [n["text"] for n in tree["nodes"] if "text" in n]
