#!/usr/bin/env python3
"""The drawing benchmark: the real game window against a minimal Qt Widgets program.

Builds nothing. Runs the programs table_bench and minimal_bench of an existing build (Release,
with the benchmarks on) on a display of its own (Xvfb by default, or Qt's offscreen platform),
several times each, alternating, and prints a table of medians with the ratio of the game to
the minimal program measured in the same run. The settings of the game live in a temporary home
folder for the run.

    bench/drawbench.py [--build build] [--runs 5] [--spins 4] [--idle 10] [--offscreen]

Each run of a program: the start-up (from the start of the process to the end of its first
paint), a settling pause, an idle stretch (CPU of the process and of the X server, thread
wake-ups, resident memory at its end), then spins at reel speeds 1 and 10 (CPU of the process
per animation frame, and the spin's wall time over the pauses it is designed to take).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def task_ids(pid):
    try:
        return os.listdir(f"/proc/{pid}/task")
    except OSError:
        return []


def cpu_ns(pid):
    """On-CPU time of every thread of the process, in nanoseconds."""
    total = 0
    for tid in task_ids(pid):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total


def wakeups(pid):
    """The times the process's threads went to sleep of their own (each one wakes again)."""
    total = 0
    for tid in task_ids(pid):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def threads(pid):
    return len(task_ids(pid))


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


class Program:
    def __init__(self, exe, env):
        self.start = time.monotonic_ns()
        self.proc = subprocess.Popen([exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, env=env, text=True, bufsize=1)

    def line(self):
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the program ended early")
        return line.split()

    def send(self, text):
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()

    def end(self):
        try:
            self.send("quit")
        except OSError:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def run_once(exe, env, args, xserver):
    p = Program(exe, env)
    out = {}
    try:
        while True:
            words = p.line()
            if words[0] == "first-paint":
                out["startup_ms"] = (int(words[1]) - p.start) / 1e6
                break
        time.sleep(args.settle)
        pid = p.proc.pid
        c0, w0, x0, t0 = cpu_ns(pid), wakeups(pid), cpu_ns(xserver) if xserver else 0, time.monotonic()
        time.sleep(args.idle)
        c1, w1, x1, t1 = cpu_ns(pid), wakeups(pid), cpu_ns(xserver) if xserver else 0, time.monotonic()
        span = t1 - t0
        out["idle_wakeups"] = (w1 - w0) / span
        out["idle_cpu"] = (c1 - c0) / 1e9 / span * 100
        out["idle_xcpu"] = (x1 - x0) / 1e9 / span * 100
        out["rss_mb"] = rss_mb(pid)
        out["threads"] = threads(pid)
        for speed in (1, 10):
            p.send(f"spins {speed} {args.spins}")
            frame_cpu, wall_ratio = [], []
            while True:
                words = p.line()
                if words[0] == "done":
                    break
                if words[0] == "spin":
                    wall, pause, frames, cpu = (float(words[2]), float(words[3]), int(words[4]),
                                                float(words[5]))
                    frame_cpu.append(cpu / frames)
                    wall_ratio.append(wall / pause)
            out[f"frame_cpu_{speed}"] = frame_cpu
            out[f"wall_ratio_{speed}"] = wall_ratio
    finally:
        p.end()
    return out


def start_xvfb():
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(r)
    return proc, ":" + number.decode().strip()


def median(values):
    return statistics.median(values) if values else float("nan")


def span_text(values, fmt):
    if not values:
        return "-"
    lo, hi = min(values), max(values)
    mid = median(values)
    return f"{fmt.format(mid)} ({fmt.format(lo)}-{fmt.format(hi)})"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build", help="the build folder (Release, benchmarks on)")
    ap.add_argument("--runs", type=int, default=5, help="runs of each program")
    ap.add_argument("--spins", type=int, default=4, help="spins at each speed in a run")
    ap.add_argument("--idle", type=float, default=10.0, help="seconds of the idle stretch")
    ap.add_argument("--settle", type=float, default=5.0,
                    help="seconds after the first paint, for what start-up leaves for later")
    ap.add_argument("--offscreen", action="store_true", help="Qt's offscreen platform, no X")
    args = ap.parse_args()

    exes = {name: os.path.join(args.build, "bench", name) for name in ("table_bench", "minimal_bench")}
    for exe in exes.values():
        if not os.access(exe, os.X_OK):
            sys.exit(f"{exe} is missing: build the project first (TINDARO_BENCH=ON)")

    home = tempfile.mkdtemp(prefix="drawbench-")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_RUNTIME_DIR=os.path.join(home, "run"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    xvfb = None
    try:
        if args.offscreen:
            env["QT_QPA_PLATFORM"] = "offscreen"
        else:
            xvfb, display = start_xvfb()
            env["DISPLAY"] = display
            env["QT_QPA_PLATFORM"] = "xcb"
        results = {"table_bench": [], "minimal_bench": []}
        for run in range(args.runs):
            for name in ("minimal_bench", "table_bench"):
                print(f"run {run + 1}/{args.runs}: {name}", file=sys.stderr, flush=True)
                results[name].append(run_once(exes[name], env, args, xvfb.pid if xvfb else 0))
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)

    game, mini = results["table_bench"], results["minimal_bench"]

    def per_run(rs, key):
        return [r[key] for r in rs]

    def per_spin(rs, key):
        return [v for r in rs for v in r[key]]

    def run_ratios(key, reduce):
        # The ratio within each run, game over minimal, then the median of the runs.
        return [reduce(g[key]) / reduce(m[key]) if reduce(m[key]) else float("nan")
                for g, m in zip(game, mini)]

    ident = lambda v: v
    rows = []
    for speed in (1, 10):
        k = f"frame_cpu_{speed}"
        rows.append((f"CPU per reel-animation frame, whole process, speed {speed} (ms)",
                     span_text(per_spin(game, k), "{:.3f}"), span_text(per_spin(mini, k), "{:.3f}"),
                     median(run_ratios(k, median))))
    for speed in (1, 10):
        k = f"wall_ratio_{speed}"
        rows.append((f"spin wall time / designed pauses, speed {speed}",
                     span_text(per_spin(game, k), "{:.2f}"), span_text(per_spin(mini, k), "{:.2f}"),
                     median(run_ratios(k, median))))
    rows.append(("idle: thread wake-ups a second", span_text(per_run(game, "idle_wakeups"), "{:.1f}"),
                 span_text(per_run(mini, "idle_wakeups"), "{:.1f}"), None))
    rows.append(("idle: CPU, % of one core", span_text(per_run(game, "idle_cpu"), "{:.3f}"),
                 span_text(per_run(mini, "idle_cpu"), "{:.3f}"), median(run_ratios("idle_cpu", ident))))
    if not args.offscreen:
        rows.append(("idle: CPU of the X server, % of one core",
                     span_text(per_run(game, "idle_xcpu"), "{:.3f}"),
                     span_text(per_run(mini, "idle_xcpu"), "{:.3f}"), None))
    rows.append(("start-up, exec to the first painted window (ms)",
                 span_text(per_run(game, "startup_ms"), "{:.0f}"),
                 span_text(per_run(mini, "startup_ms"), "{:.0f}"),
                 median(run_ratios("startup_ms", ident))))
    rows.append(("resident memory at idle (MB)", span_text(per_run(game, "rss_mb"), "{:.1f}"),
                 span_text(per_run(mini, "rss_mb"), "{:.1f}"), median(run_ratios("rss_mb", ident))))
    rows.append(("threads at idle", span_text(per_run(game, "threads"), "{:.0f}"),
                 span_text(per_run(mini, "threads"), "{:.0f}"), None))

    print(f"Medians (range) of {args.runs} runs, {args.spins} spins a speed each; "
          f"{'offscreen' if args.offscreen else 'Xvfb'}; ratio = game / minimal within a run, "
          f"median over the runs.")
    print()
    print("| figure | game | minimal Qt program | ratio |")
    print("|---|---|---|---|")
    for name, g, m, ratio in rows:
        ratio_text = "-" if ratio is None or ratio != ratio else f"{ratio:.2f}"
        print(f"| {name} | {g} | {m} | {ratio_text} |")


if __name__ == "__main__":
    main()
