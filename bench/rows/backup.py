"""The league back-up against copying the same bytes durably (cp, then sync
of the copy): the back-up's cost is the stats keeper's run with it less the
same run without it."""

import os

from benchlib import Row

PICK = "key Enter\n"
BACKUP = "key A-F\nkey Down\nkey Enter\nwait 1\nwait 1\nkey Enter\nkey Enter\n"
QUIT = "key Esc\nkey Enter\n"


def measure(bench):
    zyrsk = [bench.bin("statskeep/zyrsk"), "nogm"]
    game = bench.game()
    with_backup = bench.script(PICK + BACKUP + QUIT)
    without = bench.script(PICK + QUIT)
    league = os.path.join(game, "LEAGUE_A.BLR")
    copy = os.path.join(game, "COPY.BLR")

    def run(script):
        return bench.seconds(zyrsk, game, bench.env(ZYR_SCRIPT=script), ok=(0, 3))

    def backup():
        return run(with_backup) - run(without)

    def cp_sync():
        return bench.seconds(["cp", league, copy], game) + bench.seconds(["sync", copy], game)

    t, tb = bench.paired(backup, cp_sync)
    if not os.path.exists(os.path.join(game, "LEAGUE_A.BAK")):
        raise RuntimeError("the back-up script made no LEAGUE_A.BAK")
    yield Row("league back-up (LEAGUE_A.BLR)", t, "s", "cp + sync of the copy", tb, 1.2,
              f"{os.path.getsize(league)} bytes")
