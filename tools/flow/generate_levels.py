#!/usr/bin/env python3
"""Makes the 800 flow levels: 8 packs of 100 square boards, each covered by coloured chains.

A board starts with every cell a chain of its own. The shortest chain is joined to a chain whose end touches
one of its ends, again and again, until the level has its number of colours; when no join fits, an end cell
passes to a touching end of another chain. A join or a pass is kept only while every chain stays a plain chain
(no cell touches a cell of its own colour other than the ones before and after it). Boards whose chains run
straight too much are thrown away, and no board repeats another under turning or mirroring. Within a pack the
levels of one size go from more colours (shorter chains, easier) to fewer; packs 1 and 2 also grow in size.
The tip's walk is run over every colour of every board, which must reach the colour's other dot.

Writes the compact level file: one line per level, "ROWSxCOLS:" and then the colour of every cell as a digit of
base 16, the bottom row first, left to right. The same seed always writes the same file.

usage: generate_levels.py OUTPUT [--seed N] [--jobs N]"""

import argparse
import multiprocessing
import random
import sys

PACKS = 8
LEVELS = 100

# Per pack: the board side of each level, the colours a level uses (from the first level to the last of a size),
# the highest colour number, and how many levels leave a number out.
def pack_plan(pack):
    if pack in (1, 2):
        sides = [5 + (n // 20) for n in range(LEVELS)]
        if pack == 2:
            sides[99] = 10
    else:
        sides = [pack + 4] * LEVELS
    return sides


COLOURS = {5: (6, 4), 6: (7, 5), 7: (9, 6), 8: (10, 7), 9: (12, 8), 10: (13, 9), 11: (13, 11), 12: (14, 12)}
HIGHEST = {1: 10, 2: 12, 3: 9, 4: 10, 5: 12, 6: 13, 7: 13, 8: 15}
SKIPPING = {1: 2, 2: 6, 3: 5, 4: 3, 5: 6, 6: 8, 7: 1, 8: 1}
# The one chain that runs alongside itself: pack, level and colour.
TOUCHING = (7, 96, 7)


_NEIGHBOURS = {}


def neighbours(i, n):
    """The cells beside cell i of an n x n board (a set, worked out once per board size)."""
    table = _NEIGHBOURS.get(n)
    if table is None:
        table = []
        for cell in range(n * n):
            r, c = divmod(cell, n)
            near = set()
            if r > 0:
                near.add(cell - n)
            if r < n - 1:
                near.add(cell + n)
            if c > 0:
                near.add(cell - 1)
            if c < n - 1:
                near.add(cell + 1)
            table.append(frozenset(near))
        _NEIGHBOURS[n] = table
    return table[i]


def end_owners(chains):
    """The chain that each end cell belongs to."""
    owners = {}
    for q, chain in enumerate(chains):
        owners[chain[0]] = q
        owners[chain[-1]] = q
    return owners


def touching_chains(chains, q, owners, n):
    """The other chains with an end beside one of chain q's ends, in order."""
    found = set()
    for e in (chains[q][0], chains[q][-1]):
        for m in neighbours(e, n):
            o = owners.get(m)
            if o is not None and o != q:
                found.add(o)
    return sorted(found)


def touches(chain, n, allowed=0):
    """How many pairs of cells of the chain touch without following each other."""
    pos = {cell: k for k, cell in enumerate(chain)}
    count = 0
    for k, cell in enumerate(chain):
        for m in neighbours(cell, n):
            j = pos.get(m)
            if j is not None and j > k + 1:
                count += 1
    return count


def turns(chain, n):
    t = 0
    for k in range(1, len(chain) - 1):
        if chain[k] - chain[k - 1] != chain[k + 1] - chain[k]:
            t += 1
    return t


def straightest(chain):
    run, best = 1, 1
    for k in range(1, len(chain) - 1):
        if chain[k] - chain[k - 1] == chain[k + 1] - chain[k]:
            run += 1
            best = max(best, run)
        else:
            run = 1
    return best + 1 if len(chain) > 1 else 1


def join(a, b, n):
    """Joins chains a and b at touching ends, or None."""
    for x in (a, a[::-1]):
        for y in (b, b[::-1]):
            if x[-1] in neighbours(y[0], n):
                return x + y
    return None


def shift_end(chains, n, rng):
    moves = []
    owners = end_owners(chains)
    for a, ca in enumerate(chains):
        if len(ca) < 3:
            continue
        for e, rest in ((ca[0], ca[1:]), (ca[-1], ca[:-1])):
            for b in sorted({owners[m] for m in neighbours(e, n) if m in owners} - {a}):
                cb = chains[b]
                for grown in (cb + [e], [e] + cb):
                    if grown[-2 if grown[-1] == e else 1] in neighbours(e, n) and touches(grown, n) == 0:
                        moves.append((a, b, rest, grown))
    if not moves:
        return False
    a, b, rest, grown = rng.choice(moves)
    chains[a], chains[b] = rest, grown
    return True


def make_board(n, colours, rng, touching=False):
    chains = [[cell] for cell in range(n * n)]
    shifts = 0
    # Joins favour the shortest chain, so that lengths stay even; a join that would let a chain touch itself
    # is refused.
    while len(chains) > colours:
        order = sorted(range(len(chains)), key=lambda q: (len(chains[q]), rng.random()))
        owners = end_owners(chains)
        best = None
        for i in order:
            options = []
            for j in touching_chains(chains, i, owners, n):
                joined = join(chains[i], chains[j], n)
                if joined is None:
                    continue
                if touches(joined, n) == 0:
                    options.append((len(joined) + 4 * rng.random(), j, joined))
                elif (touching and touches(joined, n) == 1 and not any(touches(c, n) for c in chains)
                      and all(sum(1 for m in neighbours(e, n) if m in joined) == 1 for e in (joined[0], joined[-1]))):
                    # The one chain that may run alongside itself, once.
                    options.append((-1, j, joined))
            if options:
                best = (i,) + min(options)[1:]
                break
        if best is None:
            # No join fits: an end cell passes from one chain to a touching end of another, which moves the
            # borders until a join fits again.
            shifts += 1
            if shifts > 60 * n or not shift_end(chains, n, rng):
                return None
            continue
        i, j, joined = best
        chains = [c for q, c in enumerate(chains) if q not in (i, j)] + [joined]
    if len(chains) != colours or min(len(c) for c in chains) < 3:
        return None
    if sum(touches(c, n) for c in chains) != (1 if touching else 0):
        return None
    if touching:
        # The touching pair must lie inside its chain, so that its ends stay the only dots.
        bent = [c for c in chains if touches(c, n) == 1]
        if len(bent) != 1:
            return None
        ends = {bent[0][0], bent[0][-1]}
        if any(sum(1 for m in neighbours(e, n) if m in bent[0]) != 1 for e in ends):
            return None
    return chains


def good_shape(chains, n):
    """Chains that wind: few long straight runs and turns on most cells."""
    total_turns = sum(turns(c, n) for c in chains)
    if total_turns < 0.25 * n * n:
        return False
    if any(straightest(c) > max(5, n // 2 + 2) for c in chains):
        return False
    if any(len(c) >= 4 and turns(c, n) == 0 for c in chains):
        return False
    return True


def canonical(grid, n):
    """The board under its 8 turns and mirrors, colours renamed by first appearance: the smallest."""
    forms = []
    cells = [[grid[r * n + c] for c in range(n)] for r in range(n)]
    for flip in (False, True):
        g = [row[::-1] for row in cells] if flip else cells
        for _ in range(4):
            g = [list(row) for row in zip(*g[::-1])]
            names, out = {}, []
            for row in g:
                for v in row:
                    names.setdefault(v, len(names) + 1)
                    out.append(names[v])
            forms.append(tuple(out))
    return min(forms)


def tip_walk(grid, n, colour):
    """Follows the rule the game uses to draw a tip from the colour's first dot; the cells it reaches."""
    start = next(i for i in range(n * n) if grid[i] == colour and
                 sum(1 for m in neighbours(i, n) if grid[m] == colour) == 1)
    path = [start]
    done = [False]

    def walk(i):
        r, c = divmod(i, n)
        order = []
        if r > 0:
            order.append(i - n)
        if r < n - 1:
            order.append(i + n)
        if c > 0:
            order.append(i - 1)
        for m in order:
            if done[0]:
                return
            if grid[m] == colour and m not in path and m in neighbours(path[-1], n):
                path.append(m)
                if sum(1 for q in neighbours(m, n) if grid[q] == colour) == 1:
                    done[0] = True
                    return
                walk(m)
        if not done[0] and c < n - 1:
            m = i + 1
            if grid[m] == colour and m not in path and m in neighbours(path[-1], n):
                path.append(m)
                if sum(1 for q in neighbours(m, n) if grid[q] == colour) == 1:
                    done[0] = True
                    return
                walk(m)

    sys.setrecursionlimit(10000)
    walk(start)
    return path, done[0]


def numbering(count, skip, rng, highest):
    """The colour numbers of a level: 1 to count, or with one number left out."""
    if not skip:
        return list(range(1, count + 1))
    gap = rng.randint(2, count)
    return [v for v in range(1, count + 2) if v != gap]


def level_counts(pack, sides, rng):
    """The number of colours of every level: falling through each size, within the pack's highest number."""
    counts = []
    for n in range(LEVELS):
        side = sides[n]
        same = [q for q in range(LEVELS) if sides[q] == side]
        hi, lo = COLOURS[side]
        hi = min(hi, HIGHEST[pack])
        if pack in (1, 2) and side == 9:
            hi = 10
        step = same.index(n) / max(1, len(same) - 1)
        counts.append(round(hi - step * (hi - lo)))
    if pack == 2:
        counts[99] = 12
    if pack == 8:
        counts[0] = counts[1] = 15
    return counts


def make_pack(pack, rng, seen):
    sides = pack_plan(pack)
    counts = level_counts(pack, sides, rng)
    # Which levels leave a colour number out: spread through the pack, never the two fifteen-colour ones, and only
    # where the numbers stay within the pack's highest.
    room = [n for n in range(LEVELS) if counts[n] + 1 <= HIGHEST[pack] and counts[n] + 1 < 15]
    skips = set(rng.sample(room, SKIPPING[pack]))
    levels = []
    for n in range(LEVELS):
        side, count = sides[n], counts[n]
        touching = (pack, n + 1) == TOUCHING[:2]
        for attempt in range(100000):
            chains = make_board(side, count, rng, touching)
            if chains is None or not good_shape(chains, side):
                continue
            numbers = numbering(count, n in skips, rng, HIGHEST[pack])
            rng.shuffle(chains)
            if touching:
                # The touching chain takes the colour number 7.
                t = next(q for q, c in enumerate(chains) if touches(c, side) == 1)
                where = numbers.index(TOUCHING[2])
                chains[t], chains[where] = chains[where], chains[t]
            grid = [0] * (side * side)
            for v, chain in zip(numbers, chains):
                for cell in chain:
                    grid[cell] = v
            form = canonical(grid, side)
            if form in seen:
                continue
            if not all(tip_walk(grid, side, v)[1] and len(tip_walk(grid, side, v)[0]) == grid.count(v)
                       for v in numbers):
                continue
            seen.add(form)
            levels.append((side, grid))
            break
        else:
            raise SystemExit(f"pack {pack} level {n + 1}: no board found")
    return levels


def pack_job(job):
    pack, seed = job
    levels = make_pack(pack, random.Random(seed * 100 + pack), set())
    print(f"pack {pack} made", file=sys.stderr)
    return levels


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("--seed", type=int, default=20261229)
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    # Each pack has a seed of its own, so that packs can be made side by side and still come out the same.
    # The large packs take longest: they start first.
    order = list(range(PACKS, 0, -1))
    with multiprocessing.Pool(args.jobs) as pool:
        made = dict(zip(order, pool.map(pack_job, [(pack, args.seed) for pack in order], chunksize=1)))
    packs = [made[pack] for pack in range(1, PACKS + 1)]
    seen, lines = set(), []
    for pack, levels in enumerate(packs, 1):
        for number, (side, grid) in enumerate(levels, 1):
            form = canonical(grid, side)
            if form in seen:
                raise SystemExit(f"pack {pack} level {number} repeats an earlier level; try another seed")
            seen.add(form)
            lines.append(f"{side}x{side}:" + "".join(f"{v:x}" for v in grid))
    with open(args.output, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
