"""One run of a headless binary over a session: a fresh copy of the
session's fixtures, a TMPDIR of its own, and everything it left behind.

A run folder RUN holds box/home (the start folder: the fixtures), out (the
script's snaps, copies and played audio) and tmp (TMPDIR). The file dialog
may go up into box, whose only folder is home, so it lists the same in
every run."""
import os
import re
import shutil
import subprocess

TIMEOUT = 120
POLL_COMMANDS = ("press", "move", "release", "click", "rclick", "idle", "key", "drop")
WORK_FOLDER_NAME = re.compile(r"tonquirl-[A-Za-z0-9]{6}")


class Run:
    """What one run left: exit code, output, files."""

    def __init__(self, folder):
        self.folder = folder
        self.exit_code = None
        self.stdout = self.stderr = ""
        self.outputs = {}  # name in out/ -> bytes
        self.files = {}  # path below home -> (mode, bytes)
        self.left_in_tmp = []


def write_script(path, lines):
    with open(path, "w", encoding="utf-8") as file:
        file.write("".join(line + "\n" for line in lines))


def readable(text, folder):
    """Output with the run's own folder and work folder name made neutral,
    as they differ between two runs by design."""
    text = text.decode("utf-8", "replace").replace(os.path.abspath(folder), "RUN")
    return WORK_FOLDER_NAME.sub("tonquirl-XXXXXX", text)


def prepare(fixtures, folder):
    shutil.copytree(fixtures, os.path.join(folder, "box", "home"), symlinks=True)
    for name in ("out", "tmp"):
        os.makedirs(os.path.join(folder, name))


def start(binary, script_path, arguments, folder):
    home = os.path.join(folder, "box", "home")
    environment = dict(os.environ, TMPDIR=os.path.abspath(os.path.join(folder, "tmp")))
    return subprocess.Popen([os.path.abspath(binary), os.path.abspath(script_path), *arguments], cwd=home,
                            env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            stdin=subprocess.DEVNULL)


def collect(process, folder):
    run = Run(folder)
    try:
        stdout, stderr = process.communicate(timeout=TIMEOUT)
        run.exit_code = process.returncode
    except subprocess.TimeoutExpired:
        process.kill()
        stdout, stderr = process.communicate()
        run.exit_code = "killed after %d s" % TIMEOUT
    run.stdout, run.stderr = readable(stdout, folder), readable(stderr, folder)
    out = os.path.join(folder, "out")
    for name in sorted(os.listdir(out)):
        with open(os.path.join(out, name), "rb") as file:
            run.outputs[name] = file.read()
    home = os.path.join(folder, "box", "home")
    for root, folders, names in os.walk(home):
        folders.sort()
        for name in sorted(names) + [f for f in folders if os.path.islink(os.path.join(root, f))]:
            path = os.path.join(root, name)
            status = os.lstat(path)
            content = b"" if not os.path.isfile(path) else open(path, "rb").read()
            run.files[os.path.relpath(path, home)] = (oct(status.st_mode & 0o7777), content)
        for name in folders:
            run.files[os.path.relpath(os.path.join(root, name), home) + "/"] = ("folder", b"")
    for root, folders, names in os.walk(os.path.join(folder, "tmp")):
        run.left_in_tmp += [os.path.relpath(os.path.join(root, name), folder) for name in folders + names]
    return run


def run_pair(binaries, script_path, arguments, fixtures, folders):
    """One binary after the other, each in its own folder. Both folders are
    there before either runs, so that whatever lists them lists the same."""
    for folder in folders:
        prepare(fixtures, folder)
    return [collect(start(binary, script_path, arguments, folder), folder) for binary, folder in zip(binaries, folders)]


def poll_line_numbers(lines):
    """1-based numbers of the lines that take a poll of their own."""
    return [number for number, line in enumerate(lines, 1) if line.split(" ", 1)[0] in POLL_COMMANDS]
