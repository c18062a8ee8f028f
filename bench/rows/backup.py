"""The stats keeper's three writing commands against copying the same bytes
durably (cp, then sync of the copy), paired, on a calm disk and on a busy
one (another process writing and fsyncing beside them): the back-up (the
league file's bytes), the extract (an .RLD: a standings record and a team
record) and the overwrite (those two records written into the league). A
command's cost is the stats keeper's run with it made REPEAT times less the
same run without it, over REPEAT; the baseline's, REPEAT copies with cp and
sync over REPEAT: a few milliseconds of disk work each, which the start-up
of a whole program would otherwise drown. The back-up is also set against
the same guarantee made with the same tools: cp to a new name, sync of it,
mv over the old copy and sync of the folder."""

import os
import subprocess
import sys

from benchlib import Row

PICK = "key Enter\n"
QUIT = "key Esc\nkey Enter\n"
BACKUP = "key A-F\nkey Down\nkey Enter\nwait 1\nwait 1\nkey Enter\nkey Enter\n"
EXTRACT = "key A-O\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
OVERWRITE = "key A-O\nkey Down\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
RECORDS = 42 + 9263  # a standings record and a team record
REPEAT = 10

# Writes and fsyncs 4 MB at a time until it is killed.
BUSY = """
import os, sys
block = b"x" * (4 << 20)
while True:
    with open(sys.argv[1], "wb") as f:
        f.write(block)
        f.flush()
        os.fsync(f.fileno())
"""


class BusyDisk:
    def __init__(self, bench):
        self.path = os.path.join(bench.tmp, "busy")

    def __enter__(self):
        self.p = subprocess.Popen([sys.executable, "-c", BUSY, self.path])
        return self

    def __exit__(self, *exc):
        self.p.kill()
        self.p.wait()
        os.remove(self.path)


def measure(bench):
    zyrsk = [bench.bin("statskeep/zyrsk"), "nogm"]
    game = bench.game()
    league = os.path.join(game, "LEAGUE_A.BLR")
    records = os.path.join(game, "RECORDS")
    with open(records, "wb") as f:
        f.write(b"r" * RECORDS)
    without = bench.script(PICK + QUIT)

    def run(script):
        return bench.seconds(zyrsk, game, bench.env(ZYR_SCRIPT=script), ok=(0, 3))

    repeat = 2 if bench.quick else REPEAT

    def command(script):
        path = bench.script(PICK + script * repeat + QUIT)
        return lambda: (run(path) - run(without)) / repeat

    def cp_sync(source):
        copy = os.path.join(game, "COPY")
        return lambda: sum(bench.seconds(["cp", source, copy], game) +
                           bench.seconds(["sync", copy], game) for _ in range(repeat)) / repeat

    def durable_replace(source):
        copy, new = os.path.join(game, "COPY"), os.path.join(game, "COPY.NEW")
        return lambda: sum(bench.seconds(["cp", source, new], game) +
                           bench.seconds(["sync", new], game) +
                           bench.seconds(["mv", new, copy], game) +
                           bench.seconds(["sync", game], game) for _ in range(repeat)) / repeat

    # The extract comes first: the overwrite writes its .RLD back.
    cases = [("extract (ATL94.RLD)", EXTRACT, records, f"{RECORDS} bytes"),
             ("overwrite of a league slot", OVERWRITE, records, f"{RECORDS} bytes, journaled"),
             ("league back-up (LEAGUE_A.BLR)", BACKUP, league,
              f"{os.path.getsize(league)} bytes")]
    for disk in ("calm", "busy"):
        for what, script, source, note in cases:
            if disk == "busy":
                with BusyDisk(bench):
                    t, tb = bench.paired(command(script), cp_sync(source))
            else:
                t, tb = bench.paired(command(script), cp_sync(source))
            yield Row(f"{what}, {disk} disk", t, "s", "cp + sync of the bytes it writes", tb, 1.1,
                      note)
        if disk == "calm":
            t, tb = bench.paired(command(BACKUP), durable_replace(league))
            yield Row("league back-up (LEAGUE_A.BLR), calm disk", t, "s",
                      "cp, sync, mv over the old copy, sync of the folder", tb, 1.1,
                      "the same guarantee as the back-up's: 2 fsyncs and a rename")
    for made in ("LEAGUE_A.BAK", "ATL94.RLD"):
        if not os.path.exists(os.path.join(game, made)):
            raise RuntimeError(f"the scripts made no {made}")
