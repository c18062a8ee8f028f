"""A team save through the journal against the save before the journal and
against cp + sync of a file of one record's size (bench_team_save_bench)."""

import json
import subprocess

from benchlib import Row


def measure(bench):
    cmd = [bench.bin("bench/bench_team_save_bench"), "--benchmark_format=json",
           f"--benchmark_repetitions={3 if bench.quick else 9}",
           "--benchmark_report_aggregates_only=true"]
    out = json.loads(subprocess.run(cmd, check=True, capture_output=True, text=True).stdout)
    # Times in milliseconds (the benchmarks' unit), names "Name/real_time".
    median = {b["run_name"].split("/")[0]: b["real_time"] / 1000.0 for b in out["benchmarks"]
              if b.get("aggregate_name") == "median"}
    journaled, in_place, cp_sync = (median["JournaledSave"], median["SaveInPlace"],
                                    median["CpAndSync"])
    yield Row("team save with its journal", journaled, "s", "the save before the journal",
              in_place, 8.0, "four fsyncs more: journal, its folder, history, folder",
              backend="none (the save alone)")
    yield Row("team save with its journal", journaled, "s", "cp + sync of 9263 bytes", cp_sync,
              1.0, backend="none (the save alone)")
