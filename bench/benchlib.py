"""What bench/run gives each row module: fresh game directories, scripts,
callgrind instruction counts, paired whole-process timings, heap peaks, and
the Row a measurement ends in."""

import os
import re
import shutil
import statistics
import struct
import subprocess
import tempfile
import time
from dataclasses import dataclass, field


RECORD = 9263  # one team's record
BATTER, PITCHER = 232, 191  # one roster slot's bytes in it


def cycle_teams(game, teams, photos):
    """Rewrites the major database of game as `teams` records, the sample's
    cycled, each roster slot given a photo number of 0..photos-1."""
    with open(os.path.join(game, "ZYR_94.MAP"), "rb") as f:
        index = f.read()
    with open(os.path.join(game, "ZYR_94.BTR"), "rb") as f:
        data = f.read()
    count = struct.unpack_from("<h", index, 30)[0]
    entries = [index[32 + 12 * k:44 + 12 * k] for k in range(count)]
    out_index = bytearray(index[:30] + struct.pack("<h", teams))
    out_data = bytearray()
    for t in range(teams):
        name, offset = entries[t % count][:8], struct.unpack_from("<i", entries[t % count], 8)[0]
        rec = bytearray(data[offset:offset + RECORD])
        for i in range(25):
            struct.pack_into("<h", rec, 40 + BATTER * i + 30 + 2 * 42, (t * 40 + i) % photos)
        for i in range(15):
            struct.pack_into("<h", rec, 5840 + PITCHER * i + 29 + 2 * 30, (t * 40 + 25 + i) % photos)
        out_index += name + struct.pack("<i", len(out_data))
        out_data += rec
    with open(os.path.join(game, "ZYR_94.MAP"), "wb") as f:
        f.write(out_index)
    with open(os.path.join(game, "ZYR_94.BTR"), "wb") as f:
        f.write(out_data)


@dataclass
class Row:
    figure: str
    value: float
    unit: str
    baseline: str
    baseline_value: float
    goal: float  # the ratio value / baseline_value must not exceed
    note: str = ""
    backend: str = "script"  # the programs' backend the row runs them in, or what else it runs

    @property
    def ratio(self):
        return self.value / self.baseline_value if self.baseline_value else float("inf")

    @property
    def met(self):
        return self.ratio <= self.goal


@dataclass
class Skipped:
    figure: str
    reason: str


class Bench:
    def __init__(self, build, quick):
        self.build = os.path.abspath(build)
        self.quick = quick
        # Paired whole-process runs per figure: a median of these.
        self.runs = 3 if quick else 11
        self.tmp = tempfile.mkdtemp(prefix="zyr-bench-")
        self._count = 0

    def close(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    # -- things to run -----------------------------------------------------
    def bin(self, rel):
        """A binary of the build, e.g. bin("teamedit/zyrte")."""
        path = os.path.join(self.build, rel)
        if not os.path.exists(path):
            raise FileNotFoundError(f"{path} is not built")
        return path

    @staticmethod
    def have(tool):
        return shutil.which(tool) is not None

    def fresh(self, name):
        self._count += 1
        path = os.path.join(self.tmp, f"{self._count:03d}-{name}")
        os.makedirs(path)
        return path

    def game(self, name="game"):
        """A fresh sample game directory made by zyrdata."""
        path = self.fresh(name)
        subprocess.run([self.bin("tools/zyrdata"), path], check=True, stdout=subprocess.DEVNULL)
        return path

    def script(self, text):
        self._count += 1
        path = os.path.join(self.tmp, f"{self._count:03d}.script")
        with open(path, "w") as f:
            f.write(text)
        return path

    def env(self, **extra):
        e = dict(os.environ)
        for k in ("ZYR_SCRIPT", "ZYR_TRACE", "LD_PRELOAD"):
            e.pop(k, None)
        e.update({k: str(v) for k, v in extra.items()})
        return e

    def run(self, cmd, cwd, env=None, ok=(0,)):
        p = subprocess.run(cmd, cwd=cwd, env=env or self.env(), stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE)
        if p.returncode not in ok:
            raise RuntimeError(f"{cmd} in {cwd}: status {p.returncode}: {p.stderr.decode()[-400:]}")
        return p

    # -- measures ----------------------------------------------------------
    def instructions(self, cmd, cwd, env=None, ok=(0,)):
        """Instructions executed by the whole process (callgrind)."""
        out = os.path.join(self.tmp, f"callgrind.{self._count}.{time.monotonic_ns()}")
        self.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + cmd, cwd, env, ok)
        with open(out) as f:
            for line in f:
                if line.startswith("totals:") or line.startswith("summary:"):
                    return int(line.split()[1])
        raise RuntimeError(f"no instruction count for {cmd}")

    def seconds(self, cmd, cwd, env=None, ok=(0,)):
        t = time.monotonic()
        self.run(cmd, cwd, env, ok)
        return time.monotonic() - t

    def paired(self, a, b):
        """Median seconds of a and of b, run alternately; a and b are
        functions that return the seconds of one run."""
        ta, tb = [], []
        a(), b()  # warm the caches
        for _ in range(self.runs):
            ta.append(a())
            tb.append(b())
        return statistics.median(ta), statistics.median(tb)

    def heap_peak(self, cmd, cwd, env=None, ok=(0,)):
        """Peak heap bytes of the process, allocator overhead included (massif)."""
        out = os.path.join(self.tmp, f"massif.{time.monotonic_ns()}")
        self.run(["valgrind", "--tool=massif", f"--massif-out-file={out}"] + cmd, cwd, env, ok)
        peak = 0
        heap = 0
        with open(out) as f:
            for line in f:
                m = re.match(r"mem_heap_(extra_)?B=(\d+)", line)
                if m:
                    if m.group(1):
                        peak = max(peak, heap + int(m.group(2)))
                    else:
                        heap = int(m.group(2))
        return peak
