"""The fresh folder a session starts in: voice files of several lengths,
refused files, an Atari sample, two WAVs and a 16-bit voice file from sox,
raw samples and sub-folders, all made
from the session's seed so that a seed always makes the same folder."""
import math
import os
import struct
import subprocess

# Sub-folders: SUB holds more files than a dialog page shows, MANY more
# folders than the folder list shows; D01.. are empty.
FILES_IN_SUB = 34
FOLDERS_IN_MANY = 14

# The files a drop or a load refuses, whatever format is chosen for them,
# and a name no file has.
REFUSED = {"BAD.VOC", "NOTE.TXT", "BROKEN.WAV"}
MISSING = "FEHLT.VOC"


def voc_header():
    return b"Creative Voice File\x1a" + struct.pack("<HHH", 26, 0x010A, 0x1129)


def block(kind, payload):
    return bytes([kind]) + struct.pack("<I", len(payload))[:3] + payload


def voice_block(samples, time_constant, packing=0):
    return block(1, bytes([time_constant, packing]) + bytes(samples))


def voc_file(*blocks):
    return voc_header() + b"".join(blocks) + b"\x00"


def samples(random, count):
    """Unsigned 8-bit sound in pieces: tones, noise, silence at 127 and
    near it (for Rauschfilter), full-scale edges."""
    out = bytearray()
    while len(out) < count:
        piece = min(count - len(out), random.randint(50, max(60, count // 4)))
        kind = random.randrange(5)
        if kind == 0:
            period = random.uniform(4, 200)
            level = random.uniform(10, 127)
            phase = random.uniform(0, 6.3)
            out += bytes(max(0, min(255, round(127 + level * math.sin(phase + 2 * math.pi * i / period))))
                         for i in range(piece))
        elif kind == 1:
            out += random.randbytes(piece)
        elif kind == 2:
            out += bytes([127]) * piece
        elif kind == 3:
            out += bytes(random.randint(125, 129) for _ in range(piece))
        else:
            out += bytes([random.choice((0, 255, 128, 126))]) * piece
    return bytes(out)


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as file:
        file.write(data)


def sox(folder, name, formats, effects):
    subprocess.run(["sox", "-R", "-n", *formats, os.path.join(folder, name), *effects],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def voice_files(folder, random):
    time_constant = lambda: random.choice((131, 156, 165, 166, 176, 193, 206, 212))
    write(folder, "TINY.VOC", voc_file(voice_block(samples(random, random.randint(200, 900)), time_constant())))
    write(folder, "SHORT.VOC", voc_file(voice_block(samples(random, random.randint(2000, 9000)), time_constant())))
    write(folder, "MID.VOC", voc_file(voice_block(samples(random, random.randint(20000, 60000)), time_constant())))
    write(folder, "BIG.VOC", voc_file(voice_block(samples(random, random.randint(150000, 200000)), time_constant())))
    # A long name with blanks gets an alias, and saves keep its small letters.
    write(folder, "einsehen lang.voc",
          voc_file(voice_block(samples(random, random.randint(1000, 12000)), time_constant())))
    # Blocks of other kinds between voice data: text, silence, continuation.
    tone = time_constant()
    write(folder, "MULTI.VOC", voc_file(
        voice_block(samples(random, random.randint(300, 3000)), tone),
        block(5, b"tonquirl\x00"),
        block(3, struct.pack("<HB", random.randint(100, 2000), tone)),
        block(2, samples(random, random.randint(300, 3000))),
        voice_block(samples(random, random.randint(300, 3000)), tone)))
    # Packed voice data is refused with a box of its own.
    write(folder, "BAD.VOC", voc_file(voice_block(samples(random, 500), 165, packing=1)))


def other_files(folder, random):
    write(folder, "DRUM.SAM", samples(random, random.randint(2000, 20000)))
    sox(folder, "W8.WAV", ["-r", str(random.choice((8000, 11025, 10989, 22050))), "-b", "8", "-c", "1",
                           "-e", "unsigned-integer"],
        ["synth", "%.2f" % random.uniform(0.05, 0.5), "sine", str(random.randint(100, 3000)), "vol", "0.7"])
    sox(folder, "W16.WAV", ["-r", str(random.choice((44100, 48000, 16000))), "-b", "16", "-c", "2"],
        ["synth", "%.2f" % random.uniform(0.05, 0.4), "sine", str(random.randint(100, 2000)),
         "square", str(random.randint(50, 500)), "vol", "0.5"])
    # A voice file of 16-bit samples (type 9), and raw unsigned samples.
    sox(folder, "V16.VOC", ["-r", str(random.choice((8000, 11025, 22050))), "-b", "16", "-c", "1"],
        ["synth", "%.2f" % random.uniform(0.05, 0.3), "sine", str(random.randint(100, 2000)), "vol", "0.6"])
    write(folder, "NOISE.RAW", samples(random, random.randint(500, 5000)))
    write(folder, "BROKEN.WAV", b"RIFF" + random.randbytes(60))
    write(folder, "NOTE.TXT", b"keine Tondatei\n")


def sub_folders(folder, random):
    sub = os.path.join(folder, "SUB")
    os.mkdir(sub)
    for number in range(1, FILES_IN_SUB + 1):
        write(sub, "V%02d.VOC" % number, voc_file(voice_block(samples(random, random.randint(200, 1500)), 165)))
    write(sub, "PAGE.SAM", samples(random, random.randint(500, 3000)))
    many = os.path.join(folder, "MANY")
    os.mkdir(many)
    for number in range(1, FOLDERS_IN_MANY + 1):
        os.mkdir(os.path.join(many, "D%02d" % number))


def make(folder, random):
    os.makedirs(folder)
    voice_files(folder, random)
    other_files(folder, random)
    sub_folders(folder, random)
