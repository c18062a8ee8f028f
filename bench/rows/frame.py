"""A key in the window and the conversion of a frame, in instructions.

The key: Down on the roster page of the team editor in the SDL backend under
the dummy video driver (its software renderer, whose window surface the
program writes each frame into), keys typed by the present probe as soon as
the program waits for one; its cost per key (eleven Downs less one, over ten)
against the floor written plainly: one frame converted through a 16-entry
table into a streaming texture, copied and presented (bench_present_floor).
The conversion: the window's own (the widest byte shuffle the processor has:
AVX2, else SSSE3) against the plain 16-entry loop."""

from benchlib import Row, Skipped

ENTER, RIGHT, DOWN = 13, 0x4000004F, 0x40000051
# The team list box, its second team (Down Down), the year alert, then the
# roster page of ATL94_A.
LOAD = [ENTER, DOWN, DOWN, ENTER, RIGHT, RIGHT, RIGHT, ENTER]
FEW, MANY = 1, 11


def per_frame(bench, cmd, env=None, mode=()):
    def ir(n):
        return bench.instructions(cmd + [str(n), *mode], bench.tmp, env)

    return (ir(MANY) - ir(FEW)) / (MANY - FEW)


def per_key(bench, game, env):
    zyrte = [bench.bin("teamedit/zyrte"), "nogm"]

    def ir(downs):
        keys = ",".join(str(k) for k in LOAD + [DOWN] * downs)
        e = dict(env, LD_PRELOAD=bench.bin("bench/libbench_present_probe.so"),
                 ZYR_PROBE_ON_WAIT="1", ZYR_PROBE_KEYS=keys)
        return bench.instructions(zyrte, game, e)

    return (ir(MANY) - ir(FEW)) / (MANY - FEW)


def measure(bench):
    if not bench.have("valgrind"):
        yield Skipped("a key in the window", "no valgrind")
        return
    env = bench.env(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    floor = per_frame(bench, [bench.bin("bench/bench_present_floor")], env)
    yield Row("page Down in the window: drawing + conversion + present", per_key(bench, bench.game(), env),
              "Ir", "plain convert + texture update + present", floor, 1.3,
              backend="SDL, dummy driver")
    conv = [bench.bin("bench/bench_frame_convert")]
    plain = per_frame(bench, conv)
    fast = per_frame(bench, conv, mode=("fast",))
    yield Row("a frame converted to ARGB", fast, "Ir", "plain 16-entry table loop", plain, 0.35,
              backend="none (the conversion alone)")
