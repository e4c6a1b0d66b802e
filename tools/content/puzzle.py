"""The level model the generators design with: a level played the way a good player plays it, two
letters of one grade merging the moment they can, with some throws gone to waste (a letter that
lands where it meets nothing). It is the game's level checker (`jellyword --check-levels`) in
small, so that a level table can say how forgiving a level is and get the moves that makes it;
the checker, which reads the written files, has the last word.

A level: goal (upper case, spaces allowed), seq (the spawn sequence, repeated), placed (letters in
the arena from the start), ice (letters frozen in cubes), hits (whether a thrown letter breaks a
cube it hits: the throwing mechanics) .
"""

from functools import lru_cache


def grade(c):
    return ord(c) - ord("A")


def char(g):
    return chr(ord("A") + g) if 0 <= g < 26 else ""


class Level:
    def __init__(self, goal, seq, placed=(), ice=(), hits=False):
        self.goal = goal.replace(" ", "").upper()
        self.seq = seq
        self.placed = tuple(grade(c) for c in placed)
        self.ice = tuple(grade(c) for c in ice)
        self.hits = hits

    # The arena: (counts of each grade as a sorted tuple, open cells as a frozenset of characters,
    # broken cubes as a count: cubes break in their order).
    def _offer(self, opened, g):
        c = char(g)
        return opened | {c} if c in self.goal else opened

    def _settle(self, counts, opened, broken):
        counts = dict(counts)
        while True:
            merged = False
            for g in sorted(counts):
                if g + 1 > 25:
                    continue
                while counts.get(g, 0) >= 2:
                    counts[g] -= 2
                    counts[g + 1] = counts.get(g + 1, 0) + 1
                    opened = self._offer(opened, g + 1)
                    merged = True
            if merged and broken < len(self.ice):
                g = self.ice[broken]
                broken += 1
                counts[g] = counts.get(g, 0) + 1
                opened = self._offer(opened, g)
                continue
            break
        return tuple(sorted((g, n) for g, n in counts.items() if n)), opened, broken

    def opening(self):
        counts, opened = {}, frozenset()
        for g in self.placed:
            counts[g] = counts.get(g, 0) + 1
            opened = self._offer(opened, g)
        return self._settle(counts, opened, 0)

    def throw(self, state, g):
        counts, opened, broken = state
        counts = dict(counts)
        counts[g] = counts.get(g, 0) + 1
        if self.hits and broken < len(self.ice):
            counts[self.ice[broken]] = counts.get(self.ice[broken], 0) + 1
            opened = self._offer(opened, self.ice[broken])
            broken += 1
        return self._settle(counts, opened, broken)

    def done(self, state):
        return set(self.goal) <= state[1]

    def fewest(self, limit=200, skipped=None):
        state = self.opening()
        if self.done(state):
            return 0
        for t in range(1, limit + 1):
            c = self.seq[(t - 1) % len(self.seq)]
            if c != skipped:
                state = self.throw(state, grade(c))
            if self.done(state):
                return t
        return None

    def forgiven(self, moves):
        fewest = self.fewest(moves)
        if fewest is None:
            return None
        if fewest == 0:
            return min(moves, 20)

        @lru_cache(maxsize=None)
        def wins(t, waste, state):
            if self.done(state):
                return True
            if t > moves:
                return False
            nxt = self.throw(state, grade(self.seq[(t - 1) % len(self.seq)]))
            return wins(t + 1, waste, nxt) and (waste == 0 or wins(t + 1, waste - 1, state))

        w = 0
        start = self.opening()
        while w < min(moves - fewest, 20) and wins(1, w + 1, start):
            w += 1
        return w

    def moves_for(self, forgive):
        """The fewest moves with which the level forgives `forgive` wasted throws."""
        fewest = self.fewest()
        if fewest is None:
            raise ValueError("%s cannot be won with the sequence %s" % (self.goal, self.seq))
        moves = max(fewest, 2)
        while self.forgiven(moves) < forgive:
            moves += 1
            if moves > fewest + 40:
                raise ValueError("%s never forgives %d" % (self.goal, forgive))
        return moves

    def decoys(self):
        base = self.fewest()
        return "".join(c for i, c in enumerate(self.seq) if c not in self.seq[:i] and self.fewest(skipped=c) == base)


def sequence(goal, chain=None, given="", decoys=""):
    """A spawn sequence for a word: for each goal letter, in word order, the letter `chain[letter]`
    (default 1) merges below it, unless the letter is given (placed or frozen) or climbs from a
    letter already in the sequence; decoys are mixed in after every other letter."""
    chain = chain or {}
    seq = []
    for c in goal.replace(" ", ""):
        if c in given:
            continue
        src = char(grade(c) - chain.get(c, 1))
        if not src:
            raise ValueError("nothing below %s in %s: place it or freeze it" % (c, goal))
        if src not in seq:
            seq.append(src)
    out = []
    for i, c in enumerate(seq):
        out.append(c)
        if decoys and i % 2 == 1 and len(out) and decoys[(i // 2) % len(decoys)] not in out:
            out.append(decoys[(i // 2) % len(decoys)])
    for d in decoys:
        if d not in out:
            out.append(d)
    return "".join(out)


def resolve(design, hits=False):
    """Fills in what a level table leaves to the model, in place, and returns the design:
      seq     the spawn sequence, unless given: from the goal word, its `chain` (a letter -> how
              many merges below it the sequence brings it from), the letters given (placed or
              frozen) and its `decoys`; `twice` brings each letter two times in a row
      moves   the fewest moves with which the level forgives `forgive` wasted throws
      stars   the moves left at a win for two and for three stars: three for a win that wastes
              about half of what the level forgives, two for one with a move to spare"""
    placed = "".join(p[0] for p in design.get("placed", []))
    frozen = "".join(p[0] for p in design.get("ice", []))
    if "seq" not in design:
        seq = sequence(design["goal"], design.get("chain"), placed + frozen, design.get("decoys", ""))
        if design.get("twice"):
            seq = "".join(c + c for c in seq)
        design["seq"] = seq
    level = Level(design["goal"], design["seq"], placed, frozen, hits)
    design["moves"] = level.moves_for(design["forgive"])
    slack = design["moves"] - level.fewest()
    three = max(1, (slack + 1) // 2)
    design["stars"] = (max(1, three // 2), three)
    return design


def first_merge(design):
    """The merge a resolved level starts with, in words: "G + G makes H"."""
    c = design["seq"][0]
    return "%s + %s makes %s" % (c, c, char(grade(c) + 1))
