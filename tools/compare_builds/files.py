"""Blocks that read or write files: File Laden through the dialog in each
format, Speichern in each format, drops."""
from . import dialog, editing, fixtures, screen


def load(script):
    if script.chance(0.7):
        editing.set_format(script, "File Laden", script.random.randrange(editing.LOAD_STATES))
    if script.format_load == editing.MICROPHONE_STATE:
        record(script)
        return
    if script.chance(0.25):
        script.key("ctrl+o")
    elif not editing.command(script, "File Laden", script.buttons(0.9, 0.05)):
        return
    name = dialog.use_dialog(script, script.format_load, load=script.chance(0.8))
    # A refusal's box comes once File Laden's button is seen released.
    editing.wait_out_release(script)
    if name in fixtures.REFUSED or script.chance(0.3):
        script.snap()
        script.close_box(weiter=0.4)


def record(script):
    """The runner's microphone hears silence for a few polls; the right
    button, Esc or Space stops it."""
    if script.chance(0.25):
        script.key("ctrl+o")
    elif not editing.command(script, "File Laden", script.buttons(0.9, 0.05)):
        return
    script.idle(script.random.randint(1, 4))
    if script.chance(0.3):
        script.click((0, 0, 639, 263), 2, hold=0)
    else:
        script.key(script.random.choice(("escape", "space")))
    editing.wait_out_release(script)
    if script.chance(0.3):
        script.snap()
        script.close_box(weiter=0.4)


def save(script):
    if script.chance(0.7):
        editing.set_format(script, "Speichern", script.random.randrange(len(editing.FORMAT_EXTENSIONS)))
    if script.chance(0.25):
        script.key("ctrl+s")
    elif not editing.command(script, "Speichern", script.buttons(0.9, 0.05)):
        return
    if script.loaded is not None:
        folder, name = script.loaded
        extension = editing.FORMAT_EXTENSIONS[script.format_save]
        script.saved.add((folder, name.rsplit(".", 1)[0] + extension))
        # Over the loaded file itself a save that keeps less asks first
        # (W16.WAV, a rate lowered); elsewhere the answer does nothing.
        if name.upper().endswith(extension) and script.chance(0.8):
            answer_question(script)
    if script.chance(0.9):
        script.close_box(weiter=0.2)


def answer_question(script):
    """The question came at the press of Speichern (by a click), so the
    release wait follows the answer."""
    if script.chance(0.3):
        script.snap()
    if script.chance(0.5):
        script.key(script.random.choice(("return", "escape")))
    else:
        script.click(script.random.choice(screen.QUESTION_BUTTONS), hold=0)
    editing.wait_out_release(script)


def drop(script):
    path = script.random.choice(editing.DROPPED)
    script.add("drop " + path)
    name = editing.DROPPED_NAMES.get(path, path)
    if "/" not in name and "." in name and name not in fixtures.REFUSED | {fixtures.MISSING}:
        script.loaded = ((), name)
    script.close_box(weiter=0.2)
