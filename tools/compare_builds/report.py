"""What a differing session says, and where it is kept so that it can be
looked at and run again."""
import os
import shlex
import shutil

from . import runs, screen

RERUN = """#!/bin/sh
# Usage: ./rerun BINARY [FOLDER]: this session's script in a fresh copy of its fixtures
# (FOLDER/box/home, outputs in FOLDER/out, TMPDIR FOLDER/tmp; FOLDER defaults to ./rerun-run).
set -e
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "$1")
run=$(realpath -m "${2:-$here/rerun-run}")
rm -rf "$run" && mkdir -p "$run/box" "$run/out" "$run/tmp" && cp -a "$here/fixtures" "$run/box/home"
cd "$run/box/home" && TMPDIR="$run/tmp" exec "$binary" "$here/script.txt" %s
"""


def script_line(line):
    """The line, and for a mouse line what the main screen has there."""
    words = line.split()
    if words[0] in ("click", "rclick", "press", "move"):
        return "%s   (on the main screen: %s)" % (line, screen.main_screen_place(int(words[1]), int(words[2])))
    return line


def where(line, lines):
    return "line %d" % line if line <= len(lines) else "the end"


def text(one, headline, located):
    """one: a compared session; located: (line, [(line, what)]) or None."""
    out = ["compare-builds: session %d of %d (seed %d): %s" % (one.number, one.total, one.seed, headline),
           "  %s: %s" % (one.names[0], one.binaries[0]), "  %s: %s" % (one.names[1], one.binaries[1])]
    if located is not None:
        line, found = located
        first = " (the first that takes a poll)" if line == runs.poll_line_numbers(one.lines)[0] else ""
        out.append("  first differs after script line %d%s: %s" % (line, first, script_line(one.lines[line - 1])))
        out += ["    %s" % what for _, what in found[:6]]
    else:
        out.append("  no cut of the script differs: the difference comes with the run's own end")
    out.append("  in the whole run, first at %s: %s" % (where(one.found[0][0], one.lines), one.found[0][1]))
    out += ["    then at %s: %s" % (where(line, one.lines), what) for line, what in one.found[1:8]]
    if len(one.found) > 8:
        out.append("    and %d more" % (len(one.found) - 8))
    return "\n".join(out)


def keep(one, keep_folder, report):
    """The session's folder moved to the keep folder, with the report and
    a script that runs it again; the new place."""
    os.makedirs(keep_folder, exist_ok=True)
    kept = os.path.join(keep_folder, "seed-%d-session-%04d" % (one.seed, one.number))
    shutil.rmtree(kept, ignore_errors=True)
    shutil.move(one.folder, kept)
    with open(os.path.join(kept, "report.txt"), "w", encoding="utf-8") as file:
        file.write(report + "\n")
    rerun = os.path.join(kept, "rerun")
    with open(rerun, "w", encoding="utf-8") as file:
        file.write(RERUN % " ".join(shlex.quote(argument) for argument in one.arguments))
    os.chmod(rerun, 0o755)
    return kept
