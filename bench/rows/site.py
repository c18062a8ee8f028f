"""zyrtool site: the sample directory's whole site on one core against one
second; its largest page against 200 KB; and linearity at the format's
limit: a directory grown to about 4,300 teams and 30,000 photos against one
of a quarter of that, per team."""

import glob
import os
import shutil

from benchlib import Row, Skipped, cycle_teams



def site_seconds(bench, game, out, core):
    cmd = [bench.bin("filetool/zyrtool"), "-C", game, "site", "-o", out]
    if core:
        cmd = ["taskset", "-c", "0"] + cmd
    return bench.seconds(cmd, os.path.dirname(out))


def grown(bench, teams, photos):
    """The sample directory with its major database cycled to `teams`
    records, each roster slot given a photo number of 0..photos-1, and a
    photo file for every number."""
    game = bench.game(f"grown-{teams}")
    cycle_teams(game, teams, photos)
    folder = os.path.join(game, "PHOTOS")
    first = sorted(glob.glob(os.path.join(folder, "*.GIF")))[0]
    keep = os.path.join(game, "photo.gif")
    shutil.copy(first, keep)
    shutil.rmtree(folder)
    os.makedirs(folder)
    for n in range(photos):
        os.link(keep, os.path.join(folder, f"PP{n:06d}.GIF"))
    return game


def measure(bench):
    game = bench.game()
    where = bench.fresh("site")
    core = bench.have("taskset")
    runs = []
    site_seconds(bench, game, os.path.join(where, "warm"), core)
    for k in range(bench.runs):
        runs.append(site_seconds(bench, game, os.path.join(where, f"site{k}"), core))
    runs.sort()
    t = runs[len(runs) // 2]
    site = os.path.join(where, "site0")
    pages = [os.path.join(r, f) for r, _, fs in os.walk(site) for f in fs if f.endswith(".html")]
    pictures = [os.path.join(r, f) for r, _, fs in os.walk(site) for f in fs if f.endswith(".png")]
    yield Row("zyrtool site, sample directory" + (", one core" if core else ""), t, "s",
              "1 s", 1.0, 1, f"{len(pages)} pages, {len(pictures)} pictures")
    biggest = max(pages, key=os.path.getsize)
    yield Row("zyrtool site, largest page", os.path.getsize(biggest), "B", "200 KB", 200 * 1024, 1,
              os.path.relpath(biggest, site))

    if bench.quick:
        yield Skipped("zyrtool site at the format's limit, per team", "--quick")
        return
    small = grown(bench, 1075, 7500)
    large = grown(bench, 4300, 30000)
    ts = site_seconds(bench, small, os.path.join(where, "small"), core)
    tl = site_seconds(bench, large, os.path.join(where, "large"), core)
    biggest = max((os.path.join(r, f) for r, _, fs in os.walk(os.path.join(where, "large"))
                   for f in fs if f.endswith(".html")), key=os.path.getsize)
    yield Row("zyrtool site, 4,300 teams and 30,000 photos, per team", tl / 4300, "s",
              "1,075 teams and 7,500 photos, per team", ts / 1075, 1.25,
              f"{tl:.2f} s against {ts:.2f} s; largest page {os.path.getsize(biggest)} bytes "
              f"({os.path.relpath(biggest, os.path.join(where, 'large'))})")
