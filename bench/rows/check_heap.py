"""zyrtool check of a directory at the format's limit (4 leagues, about 4,300
teams, 30,000 photos in the photo library): its heap peak (massif) against
32 MB; and export --all of the sample directory against half a second."""

import io
import os
import shutil
import tarfile

from benchlib import Row, Skipped, cycle_teams

TEAMS, PHOTOS = 4300, 30000


def at_the_limit(bench):
    game = bench.game("check-limit")
    cycle_teams(game, TEAMS, PHOTOS)
    # Four leagues: the sample's two, each twice.
    for src, dst in (("LEAGUE_A.BLR", "LEAGUE_C.BLR"), ("LEAGUE_B.BLR", "LEAGUE_D.BLR")):
        shutil.copy(os.path.join(game, src), os.path.join(game, dst))
    # Every photo number in the library, each a copy of the sample's first.
    lib = os.path.join(game, "RESOURCE.M04")
    with tarfile.open(lib) as t:
        first = t.getmembers()[0]
        photo = t.extractfile(first).read()
    with tarfile.open(lib, "w", format=tarfile.USTAR_FORMAT) as t:
        for n in range(PHOTOS):
            info = tarfile.TarInfo(f"PP{n:06d}.GIF")
            info.size = len(photo)
            t.addfile(info, io.BytesIO(photo))
    shutil.rmtree(os.path.join(game, "PHOTOS"), ignore_errors=True)
    return game


def measure(bench):
    game = bench.game()
    out = os.path.join(bench.tmp, "all.json")
    secs = bench.seconds([bench.bin("filetool/zyrtool"), "-C", game, "export", "--all", "-o", out],
                         bench.tmp)
    yield Row("zyrtool export --all, the sample directory", secs, "s", "0.5 s", 0.5, 1,
              backend="zyrtool")
    if not bench.have("valgrind"):
        yield Skipped("zyrtool check heap peak", "no valgrind")
        return
    limit = at_the_limit(bench)
    peak = bench.heap_peak([bench.bin("filetool/zyrtool"), "-C", limit, "check"], bench.tmp,
                           ok=(0, 1))
    yield Row("heap peak, zyrtool check at the format's limit", peak, "B", "32 MB",
              32 * 1024 * 1024, 1, backend="zyrtool")
