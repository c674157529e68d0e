"""A player's round of the letter quiz through the real host: a wrong answer, each tool, the answer spelled, on to
the next level, and the progress and coins found again after a restart.

    quiz_play.py HOST_LAUNCHER APP_FOLDER WORK_FOLDER SIZE SHOTS
"""
import json
import subprocess
import sys

launcher, app, work, size, shots = sys.argv[1:6]
width, height = (int(v) for v in size.split("x"))
ANSWER = "ANCHOR"
NORMAL, WRONG = [168, 218, 220], [231, 111, 81]


def fail(message):
    print(f"FAILED: {message}", file=sys.stderr)
    sys.exit(1)


class Player:
    def __init__(self):
        self.host = subprocess.Popen(
            [launcher, app, "--headless", "--data", f"{work}/data", "--size", size, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(f"{work}/err", "a"), text=True)

    def do(self, *lines):
        for line in lines:
            self.host.stdin.write(line + "\n")
        self.host.stdin.flush()

    def tree(self):
        self.do("tree")
        line = self.host.stdout.readline()
        if not line:
            fail("the host stopped")
        return json.loads(line)

    def close(self):
        self.host.stdin.close()
        if self.host.wait(timeout=120) != 0:
            fail("the host failed")


def centre(node):
    x, y, w, h = node["box"]
    return x + w / 2, y + h / 2


def tap(player, node, wait=0.4):
    x, y = centre(node)
    player.do(f"tap {x:.1f} {y:.1f}", f"wait {wait}")


def board(tree):
    """The keyboard's tiles with their letters, the answer boxes with theirs, the strip and the counter."""
    nodes = tree["nodes"]
    tiles, boxes, strip, balance = [], [], None, None
    for i, node in enumerate(nodes):
        label = nodes[i + 1] if i + 1 < len(nodes) else {}
        if node.get("picture") == "quiz_letter_box1" and node["opacity"] > 0 and node["box"][2] > 1:
            tiles.append((label.get("text"), node))
        elif node.get("picture") == "quiz_letter_box2":
            boxes.append((label.get("text") if label.get("opacity", 0) > 0 else " ", node))
        elif node.get("picture") == "pixel" and node["box"][2] == width and node["box"][3] < height / 3:
            strip = node
        elif node.get("picture") == "coin" and "text" in label and balance is None:
            balance = int(label["text"].replace(",", ""))
    return tiles, boxes, strip, balance


def shows(tree, name):
    return any(n.get("picture") == name or n.get("text") == name for n in tree["nodes"])


# A cold start: the day's reward, the first pack, its first level.
player = Player()
player.do("expect LayerMenu 20", "wait 4", 'expect "Daily Rewards!" 3', "wait 0.5", "tap buttonOK", "wait 1",
          'tap "By the sea"', "wait 0.2", "expect LayerMenu 20", "wait 1.5", "tap 1", "wait 0.2",
          "expect LayerQuiz 20", "wait 2.5", f"shot {shots}/quiz_picture_{size}.png")
tiles, boxes, strip, start = board(player.tree())
if len(boxes) != len(ANSWER) or len(tiles) != 18:
    fail(f"{len(boxes)} boxes and {len(tiles)} tiles")

# A wrong answer: the area turns to the wrong colour; emptying a box brings the normal one back.
wrong = [node for letter, node in tiles if letter not in ANSWER][: len(ANSWER)]
for node in wrong:
    tap(player, node, 0.3)
player.do("wait 1.5", f"shot {shots}/quiz_wrong_{size}.png")
tiles, boxes, strip, _ = board(player.tree())
if strip["color"] != WRONG or any(letter == " " for letter, _ in boxes):
    fail(f"a wrong answer shows {strip['color']} with boxes {[letter for letter, _ in boxes]}")
for _, node in boxes:
    tap(player, node, 0.3)
player.do("wait 1.5")
tiles, boxes, strip, _ = board(player.tree())
if strip["color"] != NORMAL or any(letter != " " for letter, _ in boxes) or len(tiles) != 18:
    fail(f"emptied boxes show {strip['color']}, {[letter for letter, _ in boxes]}, {len(tiles)} tiles")

# The bomb takes a quarter of the keyboard, fillers only, for its price.
player.do("tap quiz_bomb", "wait 0.5", "tap buttonOK", "wait 1.5")
tiles, boxes, strip, balance = board(player.tree())
if len(tiles) != 18 - 5 or balance != start - 60:
    fail(f"after the bomb: {len(tiles)} tiles, {balance} coins of {start}")
if sorted(letter for letter, _ in tiles if letter in ANSWER)[: len(ANSWER)] != sorted(ANSWER):
    letters = "".join(letter for letter, _ in tiles)
    if any(letters.count(c) < ANSWER.count(c) for c in ANSWER):
        fail(f"the bomb took a letter of the answer: {letters}")

# The shuffle is free and keeps every letter.
before = sorted(letter for letter, _ in tiles)
player.do("tap quiz_shuffle", "wait 1.5")
tiles, boxes, strip, balance = board(player.tree())
if sorted(letter for letter, _ in tiles) != before or balance != start - 60:
    fail("the shuffle changed the letters or cost coins")

# The solve places a third of the answer by itself.
player.do("tap quiz_solve", "wait 0.5", "tap buttonOK", "wait 3")
tiles, boxes, strip, balance = board(player.tree())
placed = [letter for letter, _ in boxes if letter != " "]
if len(placed) != 2 or balance != start - 150:
    fail(f"after the solve: boxes {[letter for letter, _ in boxes]}, {balance} coins")
if any(letter != ANSWER[i] for i, (letter, _) in enumerate(boxes) if letter != " "):
    fail("the solve placed a wrong letter")

# The rest spelled by hand.
used = set()
for i, (letter, _) in enumerate(boxes):
    if letter != " ":
        continue
    for j, (tile_letter, node) in enumerate(tiles):
        if tile_letter == ANSWER[i] and j not in used:
            used.add(j)
            tap(player, node, 0.6)
            break
player.do("wait 1.2", f"shot {shots}/quiz_complete_{size}.png", "wait 4")
tree = player.tree()
reward = next((int(n["text"].split(" ")[0]) for n in tree["nodes"] if n.get("text", "").endswith(" x ")), None)
_, _, strip, balance = board(tree)
if reward is None or not 20 <= reward <= 40 or balance != start - 150 + reward:
    fail(f"a reward of {reward} and a balance of {balance} from {start - 150}")
if not shows(tree, "btn_next_level"):
    fail("no next-level button")
player.do(f"shot {shots}/quiz_done_{size}.png", "tap btn_next_level", "wait 0.2", "expect LayerQuiz 20", "wait 2.5")
_, boxes, _, _ = board(player.tree())
if len(boxes) != len("SAILBOAT"):
    fail(f"the next level shows {len(boxes)} boxes")
player.close()

# After a restart: the level is marked solved, the next one open, the coins kept.
player = Player()
player.do("expect LayerMenu 20", "wait 5", 'tap "By the sea"', "wait 0.2", "expect LayerMenu 20", "wait 1.5")
tree = player.tree()
locks = sum(1 for n in tree["nodes"] if n.get("picture") == "lock_box_small")
player.do(f"shot {shots}/quiz_levels_after_restart_{size}.png")
if not shows(tree, "level_box_completed") or locks != 6:
    fail(f"after the restart: {locks} locked levels, tick shown: {shows(tree, 'level_box_completed')}")
_, _, _, kept = board(tree)
if kept != balance:
    fail(f"after the restart the balance is {kept}, not {balance}")
player.do("tap 1", "wait 0.2", "expect LayerQuiz 20", "wait 2.5", f"shot {shots}/quiz_solved_again_{size}.png")
tiles, boxes, _, _ = board(player.tree())
if "".join(letter for letter, _ in boxes) != ANSWER:
    fail("a solved level does not show its answer")
player.close()

# The riddles: a typed question.
player = Player()
player.do("expect LayerMenu 20", "wait 5", "tap Riddles", "wait 0.2", "expect LayerMenu 20", "wait 1.5", "tap 1",
          "wait 0.2", "expect LayerQuiz 20", "wait 6", f"shot {shots}/quiz_text_{size}.png")
tree = player.tree()
if not shows(tree, "What has keys but") and not shows(tree, "What has keys but opens"):
    texts = [n.get("text") for n in tree["nodes"] if "text" in n]
    if not any(t and t.startswith("What has keys") for t in texts):
        fail(f"no question typed out: {texts}")
player.close()
print("ok")
