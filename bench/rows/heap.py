"""The programs' heap peak (massif, allocator overhead included) against 2 MB."""

from benchlib import Row, Skipped

LIMIT = 2 * 1024 * 1024
PAGE = ("key Enter\nkey Enter\n" + "key Right\n" * 5 + "key Enter\nwait 0\n" + "key Down\n" * 3 +
        "key Tab\nwait 0\nkey Down\n")


def measure(bench):
    if not bench.have("valgrind"):
        yield Skipped("heap peak", "no valgrind")
        return
    game = bench.game()
    cases = [("team editor, both pages of a league team", "teamedit/zyrte", PAGE),
             ("stats keeper, a league picked", "statskeep/zyrsk", "key Enter\nwait 0\n")]
    for what, program, script in cases:
        peak = bench.heap_peak([bench.bin(program), "nogm"], game,
                               bench.env(ZYR_SCRIPT=bench.script(script)), ok=(3,))
        yield Row(f"heap peak, {what}", peak, "B", "2 MB", LIMIT, 1)
