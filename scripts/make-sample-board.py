#!/usr/bin/env python3
"""Writes examples/board: a small made-up board with one index and its DIR
listings. Deterministic, so the committed files can be made again."""
import os
import random
import struct

ROOT = os.path.join(os.path.dirname(__file__), "..", "examples", "board")
AREAS = ["UTILS", "GAMES", "COMMS", "TEXT", "GRAPHICS", "SOUND", "PROGRAM",
         "BBS", "ARCHIVE", "DISKUTIL", "EDUCATE", "UPLOADS"]
STEMS = ["ZIP", "ARC", "LHA", "TERM", "MODEM", "CHESS", "DOOM", "QUAKE", "EDIT",
         "VIEW", "PAINT", "TUNE", "MIDI", "BASIC", "PASCAL", "CLIB", "DOOR",
         "MAIL", "NEWS", "DISK", "COPY", "FIND", "SORT", "MATH", "ATLAS",
         "WORDS", "SPELL", "CALC", "CLOCK", "X", "_TOOL", "1ST", "4DOS", "YAK"]
EXTS = ["ZIP", "ARC", "TXT", "DOC", "LZH", "EXE", ""]
WORDS = ["utility", "shareware", "game", "viewer", "editor", "terminal",
         "program", "archive", "update", "for DOS", "with source", "version"]


def packed(name):
    base, _, ext = name.partition(".")
    return (base.ljust(8) + ext.ljust(3)).encode("ascii")


def main():
    rnd = random.Random(1993)
    names = set()
    while len(names) < 260:
        stem = rnd.choice(STEMS) + str(rnd.randint(1, 99))
        ext = rnd.choice(EXTS)
        names.add(stem[:8] + ("." + ext if ext else ""))
    records = []
    listings = {a: [] for a in AREAS}
    for name in sorted(names):
        areas = [rnd.randrange(len(AREAS))]
        if rnd.random() < 0.12:  # the same file in a second area
            areas.append(rnd.randrange(len(AREAS)))
        for a in areas:
            records.append((packed(name), a))
            listings[AREAS[a]].append(name)
    records.sort(key=lambda r: r[0] + struct.pack("<H", r[1]))
    groups = [0] * 27
    for name, _ in records:
        groups[min(max(name[0] - 64, 0), 26)] += 1
    starts, total = [], 0
    for i in range(26):
        total += groups[i]
        starts.append(total)
    header = struct.pack("<H26H", len(records), *starts).ljust(128, b"\0")
    body = b"".join(n + struct.pack("<H", p) for n, p in records)
    paths = b"".join(("C:\\FILES\\%s\\" % a).encode().ljust(64, b"\0") for a in AREAS)
    os.makedirs(os.path.join(ROOT, "pcb"), exist_ok=True)
    with open(os.path.join(ROOT, "pcb", "MAIN.IDX"), "wb") as f:
        f.write(header + body + paths)
    for number, area in enumerate(AREAS, 1):
        folder = os.path.join(ROOT, "files", area.lower())
        os.makedirs(folder, exist_ok=True)
        lines = ["Sample board.  Made up for the vorla examples.", "%s area" % area.title(),
                 "path: \\files\\%s" % area.lower(), "-" * 38,
                 "Name           Size      Date    Description",
                 "============ ========  ========  ====="]
        for name in sorted(listings[area]):
            size = rnd.randint(300, 900000)
            date = "%02d-%02d-%02d" % (rnd.randint(1, 12), rnd.randint(1, 28), rnd.randint(88, 94))
            desc = " ".join(rnd.sample(WORDS, 3)).capitalize()
            lines.append("%-12s %8d  %s  %s" % (name, size, date, desc))
            with open(os.path.join(folder, name.lower()), "wb") as f:
                f.write(b"x" * (size % 97))
        with open(os.path.join(ROOT, "pcb", "DIR%d" % number), "wb") as f:
            f.write("".join(l + "\r\n" for l in lines).encode("ascii"))


if __name__ == "__main__":
    main()
