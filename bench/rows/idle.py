"""Idle in the window: the share of a core and the wake-ups a second of a
program that waits for the user, on the page and in each kind of box, both
programs, in a real window on Xvfb. Measured from outside over a few
seconds: CPU time from /proc/PID/task/*/schedstat, wake-ups as the context
switches of all its threads (/proc/PID/task/*/status). And the same
wake-ups after ten beeps, with the sound library the machine has: once the
speaker is silent the program idles as before it beeped."""

import glob
import os
import subprocess
import time

from benchlib import Row, Skipped

CPU_GOAL = 0.5  # per cent of a core
WAKE_GOAL = 100  # a second
BEEPS_WAKE_GOAL = 3  # a second, after the beeps: about one, as before them


def sample(pid):
    cpu_ns, switches = 0, 0
    for task in glob.glob(f"/proc/{pid}/task/*"):
        try:
            with open(f"{task}/schedstat") as f:
                cpu_ns += int(f.read().split()[0])
            with open(f"{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return cpu_ns, switches


def idle_figures(pid, seconds):
    c0, s0 = sample(pid)
    t0 = time.monotonic()
    time.sleep(seconds)
    c1, s1 = sample(pid)
    dt = time.monotonic() - t0
    return 100 * (c1 - c0) / 1e9 / dt, (s1 - s0) / dt


class Xvfb:
    def __init__(self):
        r, w = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.display = ":" + f.readline().strip()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display),
                              capture_output=True, text=True, timeout=20).stdout

    def close(self):
        self.server.terminate()
        self.server.wait()


# (program, window title, [(place, keys that lead there from the place before)])
STEPS = [
    ("teamedit/zyrte", "Team Editor", [
        ("the first question (alert)", []),
        ("the team list box", ["Return"]),
        ("the page", ["Return", "Return"]),
        ("an open menu", ["alt+f"]),
        ("the About box", ["Escape", "F2"]),
        ("edit mode", ["Return", "Return"]),
    ]),
    ("statskeep/zyrsk", "ZYRSK", [
        ("the league question (alert)", []),
        ("the page", ["Return"]),
    ]),
]


def measure(bench):
    if not (bench.have("Xvfb") and bench.have("xdotool")):
        yield Skipped("idle in the window", "Xvfb or xdotool missing")
        return
    seconds = 2 if bench.quick else 5
    x = Xvfb()
    try:
        for program, title, places in STEPS:
            game = bench.game()
            env = bench.env(DISPLAY=x.display, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=game)
            env.pop("SDL_VIDEODRIVER", None)
            p = subprocess.Popen([bench.bin(program), "nogm"], cwd=game, env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                window = x.xdotool("search", "--sync", "--onlyvisible", "--name", title).split()
                if not window:
                    raise RuntimeError(f"{program}: no window")
                x.xdotool("windowfocus", "--sync", window[0])
                name = os.path.basename(program)
                for place, keys in places:
                    for k in keys:
                        x.xdotool("key", k)
                        time.sleep(0.3)
                    time.sleep(2)  # let it settle
                    cpu, wakes = idle_figures(p.pid, seconds)
                    yield Row(f"{name} idle in {place}: CPU", cpu, "%", "goal", CPU_GOAL, 1,
                              backend="SDL, x11 (Xvfb)")
                    yield Row(f"{name} idle in {place}: wake-ups", wakes, "/s", "goal", WAKE_GOAL, 1,
                              backend="SDL, x11 (Xvfb)")
            finally:
                p.kill()
                p.wait()
        yield from after_beeps(bench, x, seconds)
    finally:
        x.close()


def after_beeps(bench, x, seconds):
    """The team editor in the Enter Year prompt: Backspace in the empty field
    beeps. Wake-ups before the beeps and after ten of them."""
    game = bench.game()
    env = bench.env(DISPLAY=x.display, XDG_CONFIG_HOME=game)
    env.pop("SDL_VIDEODRIVER", None)
    env.pop("SDL_AUDIODRIVER", None)  # the machine's own sound library
    p = subprocess.Popen([bench.bin("teamedit/zyrte"), "nogm"], cwd=game, env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = x.xdotool("search", "--sync", "--onlyvisible", "--name", "Team Editor").split()
        if not window:
            raise RuntimeError("zyrte: no window")
        x.xdotool("windowfocus", "--sync", window[0])
        for k in ["Tab", "Return", "Return"]:  # New, the first team: the year prompt
            x.xdotool("key", k)
            time.sleep(0.3)
        time.sleep(2)
        _, before = idle_figures(p.pid, seconds)
        yield Row("zyrte idle before beeps: wake-ups", before, "/s", "goal", BEEPS_WAKE_GOAL, 1,
                  backend="SDL, x11 (Xvfb)")
        for _ in range(10):
            x.xdotool("key", "BackSpace")
            time.sleep(0.1)
        time.sleep(3)  # the speaker's device closes a second after the last tone
        _, after = idle_figures(p.pid, seconds)
        yield Row("zyrte idle after ten beeps: wake-ups", after, "/s", "goal", BEEPS_WAKE_GOAL, 1,
                  backend="SDL, x11 (Xvfb)")
    finally:
        p.kill()
        p.wait()
