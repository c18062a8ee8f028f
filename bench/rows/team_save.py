"""A team save through the journal (bench_team_save_bench) against the save
before the journal, against cp + sync of a file of one record's size, and
against SQLite committing the same bytes in the same directory
(journal_mode=DELETE, synchronous=FULL). The repetitions of the benchmarks
are interleaved at random, so that each figure's median (of 15) comes from
the same stretch of the machine's load; each benchmark keeps its directory
over its repetitions (the journaled save's with its hundred history
entries, as a directory in use has them)."""

import json
import subprocess

from benchlib import Row, Skipped


def measure(bench):
    cmd = [bench.bin("bench/bench_team_save_bench"), "--benchmark_format=json",
           f"--benchmark_repetitions={3 if bench.quick else 15}",
           "--benchmark_min_time=0.2", "--benchmark_enable_random_interleaving=true",
           "--benchmark_report_aggregates_only=true"]
    out = json.loads(subprocess.run(cmd, check=True, capture_output=True, text=True).stdout)
    # Times in milliseconds (the benchmarks' unit), names "Name/real_time".
    median = {b["run_name"].split("/")[0]: b["real_time"] / 1000.0 for b in out["benchmarks"]
              if b.get("aggregate_name") == "median"}
    journaled, in_place, cp_sync = (median["JournaledSave"], median["SaveInPlace"],
                                    median["CpAndSync"])
    alone = "none (the save alone)"
    yield Row("team save with its journal", journaled, "s", "the save before the journal",
              in_place, 8.0, "fsyncs more: see the journal's header", backend=alone)
    yield Row("team save with its journal", journaled, "s", "cp + sync of 9263 bytes", cp_sync,
              1.0, backend=alone)
    if "SqliteCommit" not in median:
        yield Skipped("team save against SQLite",
                      "built without SQLite (install libsqlite3-dev and configure again)")
        return
    yield Row("team save with its journal", journaled, "s",
              "SQLite DELETE/FULL commit of 9263 bytes", median["SqliteCommit"], 1.0,
              backend=alone)
