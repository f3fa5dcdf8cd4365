"""The main screen's blocks: one user action each (a click on a command,
a drag in the wave, a key, a drop, ...) with whatever closes the window it
may open, so that the next block meets the main screen again."""
from . import fixtures, screen

FORMAT_EXTENSIONS = (".VOC", ".SAM", ".WAV", ".RAW", ".IFF")  # of Speichern's states
LOAD_STATES = 5
MICROPHONE_STATE = 4  # File Laden records instead of opening the dialog
DROPPED = ("TINY.VOC", "SHORT.VOC", "MID.VOC", "BIG.VOC", "MULTI.VOC", "einsehen lang.voc", "DRUM.SAM",
           "W8.WAV", "W16.WAV", "V16.VOC", "NOISE.RAW", "SUB/V07.VOC", "SUB/PAGE.SAM", "BAD.VOC", "NOTE.TXT", "BROKEN.WAV", "SUB",
           fixtures.MISSING)
DROPPED_NAMES = {"einsehen lang.voc": "EINSEH~1.VOC"}
OTHER_KEYS = ("a", "shift+q", "alt+x", "ctrl+b", "return", "escape", "up", "pagedown")


def wait_out_release(script):
    """A click below the wave waits for its release after the window it
    opened has closed: a poll with no button ends that wait at once."""
    script.idle(1)


def command(script, name, buttons=None):
    script.click(screen.command_area(name), buttons or script.buttons(0.85, 0.1))
    return script.lines[-1].startswith("click")


def square(script, name, which, buttons=1):
    script.click(screen.square_area(name, which), buttons, hold=0.05)


def effect(script):
    name = script.random.choice(screen.EFFECTS + screen.VIEWS + screen.VIEWS)
    if name in screen.SCOPED and script.chance(0.4):
        square(script, name, script.random.randrange(2))
    command(script, name)
    if script.chance(0.9):
        script.close_box(weiter=0.1)


def wave(script):
    buttons = script.buttons(0.55, 0.35)
    if script.chance(0.5):
        script.click(screen.WAVE if script.chance(0.9) else screen.BELOW_WAVE, buttons, hold=0)
        return
    x, y = script.point(screen.WAVE)
    script.add("press %d %d %d" % (x, y, buttons))
    for _ in range(script.random.randint(1, 6)):
        x = max(0, min(639, x + script.random.randint(-200, 200)))
        y = max(0, min(479, y + script.random.randint(-60, 60)))
        script.add("move %d %d" % (x, y))
    script.add("release")


SCOPE_OR_UNIT = tuple((name, which) for name in screen.SCOPED + ("Datenlänge",) for which in (0, 1))


def arrows(script):
    kind = script.pick({"scope": 4, "buffer": 3, "format": 2, "rate": 3, "marker": 4})
    if kind == "scope":
        name, which = script.random.choice(SCOPE_OR_UNIT)
    elif kind == "buffer":
        name, which = script.random.choice(screen.BUFFER_COMMANDS), script.random.randrange(2)
    elif kind == "format":
        name, which = script.random.choice(("File Laden", "Speichern")), script.random.randrange(2)
    elif kind == "rate":
        name, which = "Sample Rate", script.random.randrange(2)
    else:
        name, which = script.random.choice(("Marke 1", "Marke 2")), script.random.randrange(2)
    buttons = script.buttons(0.6 if kind == "rate" else 0.75, 0.3 if kind == "rate" else 0.17)
    for _ in range(script.random.choice((1, 1, 1, 2, 3, 6))):
        square(script, name, which, buttons)
        track_arrow(script, name, which, buttons)


def track_arrow(script, name, which, buttons):
    if buttons != 1:
        return
    step = 1 if which == 0 else -1
    if name == "File Laden":
        script.format_load = max(0, min(LOAD_STATES - 1, script.format_load + step))
    elif name == "Speichern":
        script.format_save = max(0, min(len(FORMAT_EXTENSIONS) - 1, script.format_save + step))
    elif name in screen.BUFFER_COMMANDS:
        script.buffers[name] = max(1, min(999, script.buffers.get(name, 1) + step))


def set_format(script, name, wanted):
    current = script.format_load if name == "File Laden" else script.format_save
    which = 0 if wanted > current else 1
    clicks = abs(wanted - current) + (1 if script.chance(0.2) else 0)  # one more does nothing at the end
    for _ in range(clicks):
        square(script, name, which)
        track_arrow(script, name, which, 1)


def buffer_command(script):
    name = script.random.choice(screen.BUFFER_COMMANDS)
    if script.chance(0.3):
        for _ in range(script.random.randint(1, 2)):
            which = 1 if script.buffers.get(name, 1) > 2 else script.random.randrange(2)
            square(script, name, which)
            track_arrow(script, name, which, 1)
    if name == "Hören Puffer":
        play(script, name)
        return
    command(script, name)
    if name == "Speichern Puffer":
        script.saved.add(((), "PUFF_%03d.VOC" % script.buffers.get(name, 1)))
    if script.chance(0.9):
        script.close_box(weiter=0.15)


def play(script, name="Hören"):
    if name == "Hören" and script.chance(0.3):
        script.key("space")
    elif not command(script, name, script.buttons(0.9, 0.05)):
        return
    if not script.audio:
        script.close_box(weiter=0.4)
        wait_out_release(script)
        return
    if script.chance(0.3):
        script.snap()
    stop = script.pick({"right": 3, "space": 2, "escape": 2, "end": 2})
    if stop != "end" and script.chance(0.6):
        script.idle(script.random.randint(1, 4))
    if stop == "right":
        script.add("rclick %d %d" % screen.UNUSED_SPOT)
    elif stop == "end":
        script.idle(script.random.randint(12, 20))
    else:
        script.key(stop)
    wait_out_release(script)
    if stop in ("space", "end"):
        # Space after the end plays again, and a long sound outlasts the
        # wait; meanwhile the work data is the play file and cannot be copied.
        script.key("escape")
    script.checkpoint(snap=0.3, copy=0, played=0.5)


def help_window(script):
    if script.chance(0.3):
        script.key("f1")
        script.idle(1)  # the window's first poll shows page 1, whatever it holds
    elif not command(script, "HILFE", script.buttons(0.9, 0.05)):
        return
    for _ in range(script.random.choice((0, 1, 1, 2, 3))):
        if script.chance(0.8):
            script.click(screen.HELP_WEITER, hold=0)
        else:
            script.click((121, 157, 519, 316), script.buttons(), hold=0)
        if script.chance(0.5):
            script.snap()
    if script.chance(0.5):
        script.click(screen.HELP_ENDE, hold=0)
    else:
        script.key("escape")
    wait_out_release(script)
