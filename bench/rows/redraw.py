"""The roster page redrawn after Down, in instructions, in the script backend
(whose present() is empty: drawing alone), against converting one frame to
ARGB and copying it once (the floor these rows were set against; the
memcpy counts one instruction a byte, so it flatters the drawing: the cost
of a key with its present, against a plain floor, is bench/rows/frame.py's);
and its flatness in the size of the PHOTOS folder."""

import os

from benchlib import Row, Skipped

# Load ATL94_A from LEAGUE_A.BLR (players with photos in the library, in
# PHOTOS and with none), then Down through the roster.
LOAD = "key Enter\nkey Enter\n" + "key Right\n" * 5 + "key Enter\nwait 0\n"
FEW, MANY = 1, 11


def photos(bench, files):
    """A game whose PHOTOS folder holds its 10 first photos (those the first
    players of ATL94_A use) and fillers up to `files` names."""
    game = bench.game(f"photos-{files}")
    folder = os.path.join(game, "PHOTOS")
    names = sorted(os.listdir(folder))
    for n in names[10:]:
        os.remove(os.path.join(folder, n))
    for i in range(files - 10):
        open(os.path.join(folder, f"PP9{i:05d}.GIF"), "w").close()
    return game


def settled(game):
    """The game as one unchanged for a while: folders changed in the last two
    seconds are listed again on every lookup, as their times may be coarse."""
    for d in (game, os.path.join(game, "PHOTOS")):
        os.utime(d, (1e9, 1e9))
    return game


def per_redraw(bench, game):
    zyrte = bench.bin("teamedit/zyrte")
    settled(game)

    def ir(downs):
        script = bench.script(LOAD + "key Down\n" * downs + "wait 0\n")
        return bench.instructions([zyrte, "nogm"], game, bench.env(ZYR_SCRIPT=script), ok=(3,))

    return (ir(MANY) - ir(FEW)) / (MANY - FEW)


def measure(bench):
    if not bench.have("valgrind"):
        yield Skipped("page redraw after Down", "no valgrind")
        return
    conv = bench.bin("bench/bench_frame_convert")
    frame = (bench.instructions([conv, str(MANY), "copy"], bench.tmp) -
             bench.instructions([conv, str(FEW), "copy"], bench.tmp)) / (MANY - FEW)
    base = "one frame to ARGB + memcpy"
    yield Row("page redraw after Down (sample game)", per_redraw(bench, bench.game()), "Ir",
              base, frame, 0.25)
    few = per_redraw(bench, photos(bench, 10))
    yield Row("page redraw, 10 files in PHOTOS", few, "Ir", base, frame, 0.25)
    yield Row("page redraw, 10,000 files in PHOTOS", per_redraw(bench, photos(bench, 10000)), "Ir",
              "the same with 10 files", few, 1.10)
