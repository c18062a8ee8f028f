"""Start-up to the first screen under SDL's dummy video driver, against a bare
SDL2 program (bench_bare_window: a 640x480 window, one frame presented, then
its event loop) under the same driver: in instructions (callgrind, the whole
process up to its first wait for events after a frame, the present probe
ending it there) and timed (the probe's time to the last frame before the
program first sits idle, median of paired runs)."""

import os
import statistics
import sys

from benchlib import Row, Skipped

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window import probe  # noqa: E402


def first_wait_instructions(bench, cmd, cwd, env):
    e = dict(env, LD_PRELOAD=bench.bin("bench/libbench_present_probe.so"), ZYR_PROBE_ON_WAIT="1",
             ZYR_PROBE_KEYS="")
    return bench.instructions(cmd, cwd, e)


def measure(bench):
    env = bench.env(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    bare = [bench.bin("bench/bench_bare_window")]
    game = bench.game()
    programs = [("team editor", [bench.bin("teamedit/zyrte"), "nogm"]),
                ("stats keeper", [bench.bin("statskeep/zyrsk"), "nogm"])]
    if bench.have("valgrind"):
        base = first_wait_instructions(bench, bare, game, env)
        for name, cmd in programs:
            yield Row(f"start-up to the first screen, {name}", first_wait_instructions(bench, cmd, game, env),
                      "Ir", "bare SDL2 window, one frame", base, 1.3, backend="SDL, dummy")
    else:
        yield Skipped("start-up to the first screen (instructions)", "no valgrind")
    for name, cmd in programs:
        t, tb = [], []
        for _ in range(bench.runs):
            t.append(probe(bench, cmd, game, env)[0])
            tb.append(probe(bench, bare, game, env)[0])
        yield Row(f"start-up to the first screen, {name}", statistics.median(t), "s",
                  "bare SDL2 window, one frame", statistics.median(tb), 1.3, backend="SDL, dummy")
