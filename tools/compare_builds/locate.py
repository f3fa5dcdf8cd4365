"""After a difference: the first script line after which the two builds'
state differs. Each probe runs the script cut after one line, with a
snapshot, the played audio and the work data taken right there, and
compares the two runs as the whole session was compared; the cut that
first differs is found by halving (a difference, once there, stays)."""
import os
import shutil

from . import differences, runs

PROBE = ["snap ../../out/probe.png", "played ../../out/probe.played", "copy daten.tmp ../../out/probe.daten"]


def probe(binaries, session, lines, arguments, cut, folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    script_path = os.path.join(folder, "script.txt")
    runs.write_script(script_path, lines[:cut] + PROBE)
    old, new = runs.run_pair(binaries, script_path, arguments, os.path.join(session, "fixtures"),
                             [os.path.join(folder, "old"), os.path.join(folder, "new")])
    return differences.describe(old, new, cut)


def first_difference(binaries, session, lines, arguments):
    """(line number, [(line, what)]) of the earliest cut that differs, or
    None when no cut does (the difference comes with the run's own end)."""
    cuts = runs.poll_line_numbers(lines)
    if not cuts:
        return None
    trial, kept = os.path.join(session, "probe"), os.path.join(session, "first-difference")
    low, high = -1, len(cuts) - 1
    found = probe(binaries, session, lines, arguments, cuts[high], trial)
    if not found:
        shutil.rmtree(trial, ignore_errors=True)
        return None
    os.rename(trial, kept)
    while high - low > 1:
        middle = (low + high) // 2
        result = probe(binaries, session, lines, arguments, cuts[middle], trial)
        if result:
            high, found = middle, result
            shutil.rmtree(kept)
            os.rename(trial, kept)
        else:
            low = middle
    shutil.rmtree(trial, ignore_errors=True)
    return cuts[high], found
