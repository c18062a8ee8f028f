"""zyrtool's speed: one export process against cat of the same bytes, the
instructions of that process (the field table is built once in it), and the
JSON export in process against a plain writer of the same bytes
(bench_zyrtool_export_bench)."""

import json
import os
import subprocess

from benchlib import Row, Skipped


def measure(bench):
    tool = bench.bin("filetool/zyrtool")
    game = bench.game()
    out = os.path.join(bench.tmp, "ATL94.json")
    bench.run([tool, "-C", game, "export", "ATL94", "-q", "-o", out], game)
    export_s, cat_s = bench.paired(
        lambda: bench.seconds([tool, "-C", game, "export", "ATL94"], game),
        lambda: bench.seconds(["cat", out], game))
    yield Row("zyrtool export ATL94 (one process)", export_s, "s", "cat of the same bytes",
              cat_s, 3.0)
    if bench.have("valgrind"):
        ir = bench.instructions([tool, "-C", game, "export", "ATL94", "-o", os.devnull], game)
        cat_ir = bench.instructions(["cat", out], game)
        yield Row("zyrtool export ATL94 (one process)", ir, "Ir", "cat of the same bytes", cat_ir,
                  10.0, "instructions; the field table and the writer included")
    else:
        yield Skipped("zyrtool export ATL94 instructions", "valgrind is not installed")

    cmd = [bench.bin("bench/bench_zyrtool_export_bench"), "--benchmark_format=json",
           "--benchmark_filter=BM_(ExportJsonOne|PlainWriterOne)",
           f"--benchmark_repetitions={3 if bench.quick else 9}",
           "--benchmark_report_aggregates_only=true"]
    res = json.loads(subprocess.run(cmd, check=True, capture_output=True, text=True).stdout)
    median = {b["run_name"].split("/")[0]: b["real_time"] for b in res["benchmarks"]
              if b.get("aggregate_name") == "median"}
    # The benchmarks report microseconds.
    yield Row("JSON export of a team, in process", median["BM_ExportJsonOne"] / 1e6, "s",
              "a plain writer of the same bytes", median["BM_PlainWriterOne"] / 1e6, 2.0,
              "the plain writer appends the export's lines as constants and formats only their "
              "numbers", backend="none (in process)")
