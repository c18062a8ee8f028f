"""Start-up and keys in the window, timed from outside by the present probe
(bench/present_probe.c): start-up to the first screen against a bare SDL2
program under the same video driver, the same with a big photo library and
photo folder against the sample's (timed, and in instructions to start-up
and to the first roster page, where the photo library is first looked into),
and per loop the frames presented per key and the time from the key to its
last frame."""

import io
import os
import statistics
import tarfile
import subprocess
import time

from benchlib import Row, Skipped

ENTER, RIGHT, DOWN = 13, 0x4000004F, 0x40000051
FRAME_S = 1 / 60
# The team list box, its second team, the year alert: the roster page of ATL94_A.
LOAD = [ENTER, DOWN, DOWN, ENTER, RIGHT, RIGHT, RIGHT, ENTER]


def probe(bench, cmd, cwd, env, keys=()):
    """(seconds to the first screen, [(frames, seconds) per key])."""
    out = os.path.join(bench.tmp, f"probe.{time.monotonic_ns()}")
    env = dict(env, LD_PRELOAD=bench.bin("bench/libbench_present_probe.so"), ZYR_PROBE_OUT=out,
               ZYR_PROBE_KEYS=",".join(str(k) for k in keys), ZYR_PROBE_QUIET_MS="60")
    env["ZYR_PROBE_T0"] = str(time.monotonic_ns())
    bench.run(cmd, cwd, env)
    start, per_key = None, []
    with open(out) as f:
        for line in f:
            w = line.split()
            if w[0] == "start":
                start = int(w[1]) / 1e9
            elif w[0] == "key":
                per_key.append((int(w[1]), int(w[2]) / 1e9))
    return start, per_key


def instructions_to(bench, cmd, cwd, env, keys=()):
    """Instructions of the whole process (callgrind) up to its first wait for
    events after the last of keys, each typed as soon as the program waits."""
    e = dict(env, LD_PRELOAD=bench.bin("bench/libbench_present_probe.so"), ZYR_PROBE_ON_WAIT="1",
             ZYR_PROBE_KEYS=",".join(str(k) for k in keys))
    return bench.instructions(cmd, cwd, e)


def drivers(bench):
    """(name, environment) for each video driver at hand; an Xvfb server is
    started for x11 when there is one."""
    yield "dummy", bench.env(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    if not bench.have("Xvfb"):
        return
    display = f":{90 + os.getpid() % 800}"
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(0.5)
        yield "x11 (Xvfb)", bench.env(SDL_VIDEODRIVER="x11", DISPLAY=display,
                                      SDL_AUDIODRIVER="dummy")
    finally:
        server.terminate()
        server.wait()


ENTRIES, PHOTOS = 25000, 30000


def big_library(bench):
    """A sample game whose photo library holds ENTRIES entries more and whose
    PHOTOS folder PHOTOS files more."""
    game = bench.game("big-library")
    with tarfile.open(os.path.join(game, "RESOURCE.M04"), "a", format=tarfile.USTAR_FORMAT) as tar:
        data = b"GIF89a" + bytes(26)
        for i in range(ENTRIES):
            info = tarfile.TarInfo(f"PQ{i:06d}.GIF")
            info.size = len(data)
            tar.addfile(info, io.BytesIO(data))
    folder = os.path.join(game, "PHOTOS")
    for i in range(PHOTOS):
        open(os.path.join(folder, f"PR{i:06d}.GIF"), "w").close()
    return game


def measure(bench):
    zyrte = [bench.bin("teamedit/zyrte"), "nogm"]
    bare = [bench.bin("bench/bench_bare_window")]
    game = bench.game()
    for name, env in drivers(bench):
        first = lambda cmd, where=game: probe(bench, cmd, where, env)[0]
        t, tb = [], []
        # The dummy driver's row is startup.py's, beside its instruction count.
        for _ in range(bench.runs if name != "dummy" else 0):
            t.append(first(zyrte))
            tb.append(first(bare))
        if name != "dummy":
            yield Row(f"start-up to the first screen, {name}", statistics.median(t), "s",
                      "bare SDL2 window, one frame", statistics.median(tb), 1.3,
                      backend=f"SDL, {name}")
        if name == "dummy":
            big = big_library(bench)
            t, tb = [], []
            for _ in range(bench.runs):
                t.append(first(zyrte, big))
                tb.append(first(zyrte))
            yield Row(f"start-up, {ENTRIES:,} more library entries and {PHOTOS:,} photos",
                      statistics.median(t), "s", "the sample directory", statistics.median(tb),
                      1.3, backend=f"SDL, {name}")
            if bench.have("valgrind"):
                # The photo library is listed at its first lookup, the first
                # page's photo: start-up, and that page, in instructions.
                for what, keys in (("start-up", ()), ("first roster page", LOAD)):
                    yield Row(f"{what}, {ENTRIES:,} more library entries and {PHOTOS:,} photos",
                              instructions_to(bench, zyrte, big, env, keys), "Ir",
                              "the sample directory",
                              instructions_to(bench, zyrte, game, env, keys), 1.3,
                              backend=f"SDL, {name}")

    # The keys: Down in the team list box, Right in the year alert, then (after
    # loading ATL94_A) Down on the roster page.
    env = bench.env(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    keys = [ENTER, DOWN, DOWN, ENTER, RIGHT, RIGHT, RIGHT, ENTER, DOWN, DOWN, DOWN]
    loops = {"list box Down": [1, 2], "alert Right": [4, 5, 6], "page Down": [8, 9, 10]}
    seen = {k: [] for k in loops}
    for _ in range(bench.runs):
        _, per_key = probe(bench, zyrte, game, env, keys)
        for loop, idx in loops.items():
            seen[loop] += [per_key[i] for i in idx]
    for loop, s in seen.items():
        yield Row(f"{loop}: frames presented per key", max(f for f, _ in s), "", "one frame", 1, 1,
                  backend="SDL, dummy driver")
        yield Row(f"{loop}: key to its last frame (worst)", max(t for _, t in s), "s",
                  "one frame time", FRAME_S, 1, backend="SDL, dummy driver")
