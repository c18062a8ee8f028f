"""zyrtool check of a directory at the format's limit (4 leagues, about 4,300
teams, 30,000 photos in the photo library): its heap peak (massif) against
32 MB; and export --all of the sample directory against half a second."""

import io
import os
import shutil
import struct
import tarfile

from benchlib import Row, Skipped

RECORD = 9263
BATTER, PITCHER = 232, 191
TEAMS, PHOTOS = 4300, 30000


def at_the_limit(bench):
    game = bench.game("check-limit")
    with open(os.path.join(game, "ZYR_94.MAP"), "rb") as f:
        index = f.read()
    with open(os.path.join(game, "ZYR_94.BTR"), "rb") as f:
        data = f.read()
    count = struct.unpack_from("<h", index, 30)[0]
    entries = [index[32 + 12 * k:44 + 12 * k] for k in range(count)]
    out_index = bytearray(index[:30] + struct.pack("<h", TEAMS))
    out_data = bytearray()
    for t in range(TEAMS):
        name, offset = entries[t % count][:8], struct.unpack_from("<i", entries[t % count], 8)[0]
        rec = bytearray(data[offset:offset + RECORD])
        for i in range(25):
            struct.pack_into("<h", rec, 40 + BATTER * i + 30 + 2 * 42, (t * 40 + i) % PHOTOS)
        for i in range(15):
            struct.pack_into("<h", rec, 5840 + PITCHER * i + 29 + 2 * 30, (t * 40 + 25 + i) % PHOTOS)
        out_index += name + struct.pack("<i", len(out_data))
        out_data += rec
    with open(os.path.join(game, "ZYR_94.MAP"), "wb") as f:
        f.write(out_index)
    with open(os.path.join(game, "ZYR_94.BTR"), "wb") as f:
        f.write(out_data)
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
