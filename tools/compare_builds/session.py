"""One random session: the setup lines and the title screen, the first
load (a FILE argument or the dialog), a run of editing blocks weighted
towards real work, checkpoints (snap, copy daten.tmp, played) and the end."""
from . import dialog, editing, files, fixtures, screen
from .script import Script

PORTS = tuple(screen.PORTS)
START_FILES = ("TINY.VOC", "SHORT.VOC", "MID.VOC", "BIG.VOC", "MULTI.VOC", "einsehen lang.voc", "DRUM.SAM",
               "W8.WAV", "W16.WAV", "SUB/V03.VOC")
REFUSED_START_FILES = tuple(sorted(fixtures.REFUSED)) + (fixtures.MISSING,)
FREE_SPACE_FIGURES = (0, 100, 3000, 8000, 40000, 250000)


def title(script):
    """The setup lines and the port; False when the program ends there."""
    roll = script.random.random()
    port, line = script.random.choice(PORTS), script.random.choice((5, 5, 2, 3, 7, 10))
    if roll < 0.01:
        script.add("vga off")
    elif roll < 0.02:
        script.add("mouse off")
    if roll < 0.05:
        script.add("card none")
    elif port == "220" and line == 5 and script.chance(0.5):
        pass  # the default card
    else:
        script.add("card %s %d" % (port, line) if line != 5 or script.chance(0.5) else "card %s" % port)
    if script.chance(0.15):
        script.add("audio none")
        script.audio = False
    if script.chance(0.2):
        script.add("started shell")
    script.snap()
    for _ in range(script.random.choice((0, 0, 0, 1, 2))):
        miss_title_buttons(script)
    chosen = port if 0.05 <= roll and script.chance(0.97) else script.random.choice(PORTS)
    x1, x2 = screen.PORTS[chosen]
    script.click((x1 + 1, screen.PORT_ROWS[0], x2 - 1, screen.PORT_ROWS[1]), hold=0.2)
    return roll >= 0.05 and chosen == port


def miss_title_buttons(script):
    x1, x2 = screen.PORTS[script.random.choice(PORTS)]
    if script.chance(0.5):
        script.click((x1 + 1, 351, x2 - 1, 369), script.random.choice((2, 3)), hold=0)
    else:
        script.click(script.random.choice(((x1, 340, x2, 350), (x1, 370, x2, 380), (100, 100, 540, 340))),
                     hold=0)


def first_load(script):
    """The FILE argument or the dialog until a file loads; False when the
    dialog's ABBRUCH ends the program."""
    if script.chance(0.2):
        name = script.random.choice(START_FILES + REFUSED_START_FILES)
        script.arguments = [name]
        if name not in REFUSED_START_FILES:
            script.loaded = (("SUB",), name[4:]) if name.startswith("SUB/") else ((), name)
            return True
        script.snap()
        script.close_box()
    while True:
        loads = not script.chance(0.025)
        name = dialog.use_dialog(script, 0, load=loads)
        if not loads:
            return False
        if name not in fixtures.REFUSED:
            return True
        script.snap()
        script.close_box()


def keys(script):
    name = script.pick({"ctrl+z": 5, "ctrl+y": 2, "ctrl+shift+z": 2, "space": 1, "f1": 1, "ctrl+o": 1,
                        "ctrl+s": 1, "other": 1})
    if name == "space":
        editing.play(script)
    elif name == "f1":
        editing.help_window(script)
    elif name == "ctrl+o":
        files.load(script)
    elif name == "ctrl+s":
        files.save(script)
    else:
        script.key(script.random.choice(editing.OTHER_KEYS) if name == "other" else name)


def provoked_refusal(script):
    """Too little room for a command: " Plattenspeicher zu klein ! "."""
    place = script.pick({"": 3, "work ": 2, "target ": 1})
    script.add("diskfree %s%d" % (place, script.random.choice(FREE_SPACE_FIGURES)))
    action = script.pick({editing.effect: 3, editing.buffer_command: 2, files.save: 2, files.load: 1,
                          files.drop: 1})
    action(script)
    script.snap()
    script.close_box(weiter=0.5)
    script.add("diskfree %s" % script.free_space)


def stray_click(script):
    """Anywhere on the panel or its frames, any buttons."""
    x, y = script.random.randrange(640), script.random.randint(284, 479)
    if script.chance(0.4):
        x = 120 * script.random.randint(0, 5) if script.chance(0.5) else x
        y = 300 + 30 * script.random.randint(0, 5) if script.chance(0.5) else y
    script.click((min(x, 639), min(y, 479), min(x, 639), min(y, 479)), script.buttons(0.5, 0.3), hold=0)


BLOCKS = {editing.effect: 30, editing.wave: 18, editing.arrows: 18, editing.buffer_command: 10,
          editing.play: 4, editing.help_window: 2, files.load: 4, files.save: 4, keys: 6, files.drop: 3,
          provoked_refusal: 3, stray_click: 3, lambda script: script.idle(script.random.randint(1, 5)): 1}


def the_end(script):
    script.snap()
    script.copy_work_data()
    script.played()
    if script.chance(0.8):
        if script.chance(0.2):
            editing.command(script, "ENDE", script.random.choice((2, 3)))
        editing.command(script, "ENDE", 1)


def write(random):
    """A session's script: (lines, program arguments)."""
    script = Script(random)
    figure = script.pick({"real": 4, 1000000000: 3, random.randint(1500000, 4000000): 3})
    script.free_space = str(figure)
    if figure != "real":
        script.add("diskfree %s" % figure)
    if title(script) and first_load(script):
        script.snap()
        for _ in range(random.randint(20, 60)):
            script.pick(BLOCKS)(script)
            script.checkpoint()
        the_end(script)
    return script.lines, script.arguments
