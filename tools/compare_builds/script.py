"""The script being written and what the writer believes of the program's
state. The belief only steers the choices (which file a dialog row holds,
how many arrow clicks reach a format); a wrong belief makes a less useful
session, never a wrong comparison, as both builds run the same lines."""
from . import screen

# Where a run's outputs go, seen from the folder the runner starts in.
OUT = "../../out/"


class Script:
    def __init__(self, random):
        self.random = random
        self.lines = []
        self.arguments = []
        self.audio = True
        self.free_space = "real"  # what `diskfree` returns to after a provoked refusal
        self.format_load = 0
        self.format_save = 0
        self.buffers = {}  # spinner name -> number shown
        self.dialog_folder = ()  # path below the start folder; ("..",) is its parent
        self.loaded = None  # (folder, DOS name) of the sound, as far as known
        self.saved = set()  # (folder, DOS name) of files the session wrote

    def add(self, line):
        self.lines.append(line)

    def chance(self, probability):
        return self.random.random() < probability

    def pick(self, weighted):
        """One key of a {choice: weight} table."""
        roll = self.random.uniform(0, sum(weighted.values()))
        for choice, weight in weighted.items():
            roll -= weight
            if roll <= 0:
                return choice
        return choice

    # What the runner writes; each output is named by its own line number.
    def output(self, command, suffix, source=""):
        number = len(self.lines) + 1
        self.add("%s %s%sL%04d%s" % (command, source, OUT, number, suffix))

    def snap(self):
        self.output("snap", ".png")

    def copy_work_data(self):
        self.output("copy", ".daten", "daten.tmp ")

    def played(self):
        self.output("played", ".played")

    def checkpoint(self, snap=0.35, copy=0.1, played=0.04):
        if self.chance(snap):
            self.snap()
        if self.chance(copy):
            self.copy_work_data()
        if self.chance(played):
            self.played()

    # Pointer and keys.
    def point(self, rect):
        """Somewhere in the rectangle; now and then on its edge, where a hit
        area's bounds are easiest to get wrong."""
        x1, y1, x2, y2 = rect
        x, y = self.random.randint(x1, x2), self.random.randint(y1, y2)
        if self.chance(0.12):
            x = self.random.choice((x1, x2))
        if self.chance(0.12):
            y = self.random.choice((y1, y2))
        return x, y

    def buttons(self, left=0.75, right=0.17):
        roll = self.random.random()
        return 1 if roll < left else 2 if roll < left + right else 3

    def click(self, rect, buttons=1, hold=0.08):
        x, y = self.point(rect)
        if buttons == 1 and not self.chance(hold):
            self.add("click %d %d" % (x, y))
        elif buttons == 2 and not self.chance(hold):
            self.add("rclick %d %d" % (x, y))
        else:
            self.add("press %d %d %d" % (x, y, buttons))
            if self.chance(0.5):
                self.add("idle %d" % self.random.randint(1, 3))
            self.add("release")

    def key(self, name):
        self.add("key " + name)

    def idle(self, polls=1):
        self.add("idle %d" % polls)

    def close_box(self, weiter=0.3):
        """WEITER, Return or Esc: each closes an error box; the keys do
        nothing on the main screen, WEITER there sets Marke 1."""
        if self.chance(weiter):
            self.click(screen.BOX_WEITER, hold=0)
        else:
            self.key(self.random.choice(("escape", "return")))
