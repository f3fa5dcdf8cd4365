"""What differs between two runs of one script, each difference with the
script line it shows at (outputs are named by their line; what is only seen
at the end counts after the last line)."""
import difflib

from . import png

# The work file's voice data starts after the header and the block head.
WORK_DATA_HEADER = 32


def first_byte_difference(old, new):
    for index, (a, b) in enumerate(zip(old, new)):
        if a != b:
            return index, "0x%02x vs 0x%02x" % (a, b)
    return min(len(old), len(new)), "one ends there"


def bytes_difference(old, new, unit=None, offset=0):
    if old == new:
        return None
    index, what = first_byte_difference(old, new)
    where = "byte %d" % index
    if unit is not None and index >= offset:
        where += " (%s %d)" % (unit, index - offset)
    return "%d vs %d bytes, first at %s: %s" % (len(old), len(new), where, what)


def output_difference(name, old, new):
    if name.endswith(".png"):
        return png.difference(old, new)
    if name.endswith(".daten"):
        return bytes_difference(old, new, "sample", WORK_DATA_HEADER)
    if name.endswith(".played"):
        return bytes_difference(old, new, "sample", 0)
    return bytes_difference(old, new)


def line_of(name):
    """Outputs are named L<line>.<kind>; others count at the end."""
    return int(name[1:5]) if name[:1] == "L" and name[1:5].isdigit() else None


def text_difference(old, new):
    diff = list(difflib.unified_diff(old.splitlines(), new.splitlines(), "OLD", "NEW", lineterm="", n=1))
    return "\n      ".join(diff[:12] + (["..."] if len(diff) > 12 else []))


def describe_outputs(old, new, end_line):
    found = []
    for name in sorted(set(old.outputs) | set(new.outputs)):
        line = line_of(name) or end_line
        if name not in new.outputs or name not in old.outputs:
            found.append((line, "%s written by %s only" % (name, "OLD" if name in old.outputs else "NEW")))
            continue
        what = output_difference(name, old.outputs[name], new.outputs[name])
        if what is not None:
            found.append((line, "%s: %s" % (name, what)))
    return found


def describe_files(old, new, end_line):
    found = []
    for path in sorted(set(old.files) | set(new.files)):
        if path not in new.files or path not in old.files:
            found.append((end_line, "start folder: %s left by %s only" % (path, "OLD" if path in old.files else "NEW")))
            continue
        (old_mode, old_bytes), (new_mode, new_bytes) = old.files[path], new.files[path]
        if old_mode != new_mode:
            found.append((end_line, "start folder: %s mode %s vs %s" % (path, old_mode, new_mode)))
        what = bytes_difference(old_bytes, new_bytes)
        if what is not None:
            found.append((end_line, "start folder: %s: %s" % (path, what)))
    return found


def describe(old, new, line_count):
    """[(line, what)], earliest first; empty when the runs match."""
    end_line = line_count + 1
    found = describe_outputs(old, new, end_line) + describe_files(old, new, end_line)
    if old.exit_code != new.exit_code:
        found.append((end_line, "exit code %s vs %s" % (old.exit_code, new.exit_code)))
    for stream in ("stdout", "stderr"):
        if getattr(old, stream) != getattr(new, stream):
            found.append((end_line, "%s differs:\n      %s" % (stream, text_difference(getattr(old, stream),
                                                                                       getattr(new, stream)))))
    if old.left_in_tmp != new.left_in_tmp:
        found.append((end_line, "left in TMPDIR: %s vs %s" % (old.left_in_tmp, new.left_in_tmp)))
    return sorted(found, key=lambda item: item[0])
