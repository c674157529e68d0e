"""What the arcade players share: the host run on a script read from standard input, a look at its tree, held
fingers, and the running score as the screen shows it."""
import json
import subprocess
import sys


class Host:
    def __init__(self, argv):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.fingers = set()

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def tree(self):
        self.send("tree")
        line = self.proc.stdout.readline()
        if not line:
            sys.exit("the host ended early")
        return json.loads(line)

    def hold(self, fingers):
        """Fingers by id on x positions; lifts the others."""
        for fid in sorted(self.fingers - set(fingers)):
            self.send(f"up {fid}")
        for fid, x in fingers.items():
            self.send(f"{'move' if fid in self.fingers else 'down'} {fid} {x} 500")
        self.fingers = set(fingers)

    def close(self):
        self.proc.stdin.close()
        return self.proc.wait(timeout=60)


def score(tree):
    # The running score is the digits label drawn near the top.
    width, height = tree["size"]
    for n in tree["nodes"]:
        if "text" in n and n["text"].isdigit() and n["box"][1] > 0.6 * height and n.get("opacity", 0) > 0:
            left, _, w, _ = n["box"]
            if abs(left + w / 2 - width / 2) < 0.1 * width:
                return int(n["text"])
    return 0
