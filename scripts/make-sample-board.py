#!/usr/bin/env python3
"""Writes examples/board: a small made-up board with one index and its DIR
listings, and two CD-ROM discs with their indexes, configuration, disc list,
path lists and status page templates. Deterministic, so the committed files
can be made again."""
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


def index_bytes(entries, paths):
    """An index of (name, path number) entries, sorted, with its letter starts."""
    records = sorted((packed(n), p) for n, p in entries)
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
    return header + body + b"".join(p.encode().ljust(64, b"\0") for p in paths)


def write_text(path, lines):
    with open(os.path.join(ROOT, path), "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("ascii"))


def cdroms():
    """Two discs: NIGHTOWL sits in a drive (cdroms/nightowl is its mount
    point), SIMTEL is out of the machine. Their indexes carry "@" until
    VORLA-RSET finds them."""
    pcb = os.path.join(ROOT, "pcb")
    with open(os.path.join(pcb, "NIGHTOWL.IDX"), "wb") as f:
        f.write(index_bytes([("ARJ250.EXE", 0), ("PKZ204G.EXE", 0), ("DOOM12.ZIP", 1),
                             ("WOLF3D.ZIP", 1), ("TELIX322.ZIP", 2)],
                            ["@:\\ARCHIVE\\", "@:\\GAMES\\", "@:\\COMMS\\"]))
    with open(os.path.join(pcb, "SIMTEL.IDX"), "wb") as f:
        f.write(index_bytes([("4DOS50.ZIP", 0), ("LIST90.ZIP", 0), ("QEDIT25.ZIP", 1)],
                            ["@:\\MSDOS\\FILEUTIL\\", "@:\\MSDOS\\EDITOR\\"]))
    write_text("pcb/CDROM.CFG", ["C:\\PCB\\DISCS.LST", "C:\\PCB\\ONLINE.TPL",
                                 "C:\\PCB\\OFFLINE.TPL", "A", "C:\\PCB\\DLPATH.LST",
                                 "1", "C:\\PCB\\DLPATH2.LST"])
    write_text("pcb/DISCS.LST", ["2,DE",
                                 "\"Night Owl, Volume 10\",C:\\PCB\\NIGHTOWL.IDX,NIGHTOWL.10",
                                 "Simtel MSDOS 1993,C:\\PCB\\SIMTEL.IDX,SIMTEL\\README.TXT"])
    write_text("pcb/DLPATH.LST", ["%C:\\PCB\\MAIN.IDX", "%C:\\PCB\\SIMTEL.IDX",
                                  "C:\\FILES\\UPLOADS\\"])
    write_text("pcb/DLPATH2.LST", ["%C:\\PCB\\MAIN.IDX"])
    write_text("pcb/ONLINE.TPL", ["The @CDROM@ disc is on line.",
                                  "Search it with the Z command."])
    write_text("pcb/OFFLINE.TPL", ["Sorry, @CDROM@ is off line tonight."])
    os.makedirs(os.path.join(ROOT, "cdroms", "nightowl"), exist_ok=True)
    write_text("cdroms/nightowl/NIGHTOWL.10", ["Night Owl CD-ROM, volume 10"])


def main():
    rnd = random.Random(1993)
    names = set()
    while len(names) < 260:
        stem = rnd.choice(STEMS) + str(rnd.randint(1, 99))
        ext = rnd.choice(EXTS)
        names.add(stem[:8] + ("." + ext if ext else ""))
    entries = []
    listings = {a: [] for a in AREAS}
    for name in sorted(names):
        areas = [rnd.randrange(len(AREAS))]
        if rnd.random() < 0.12:  # the same file in a second area
            areas.append(rnd.randrange(len(AREAS)))
        for a in areas:
            entries.append((name, a))
            listings[AREAS[a]].append(name)
    os.makedirs(os.path.join(ROOT, "pcb"), exist_ok=True)
    with open(os.path.join(ROOT, "pcb", "MAIN.IDX"), "wb") as f:
        f.write(index_bytes(entries, ["C:\\FILES\\%s\\" % a for a in AREAS]))
    # The folders of the main index, for VORLA-MAKE to rebuild it from.
    write_text("pcb/FOLDERS.LST", ["; The board's file areas, in the order of MAIN.IDX's paths",
                                   "%C:\\PCB\\MAIN.IDX"] +
               ["C:\\FILES\\%s\\" % a for a in AREAS])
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
    cdroms()
