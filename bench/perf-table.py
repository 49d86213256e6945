#!/usr/bin/env python3
"""Prints the performance table of docs/PERFORMANCE.md: each figure as min / median / max over several runs.

Needs the optimised build (cmake --preset release && cmake --build --preset release). Run from the checkout:

    bench/perf-table.py [--runs 5] [--cpu 3] [--build build/release]

- play-through: `velmora --headless --paced --stats --script bench/play-through.txt`, which plays every
  scene's busiest moment; the game's own --stats lines give each scene's worst main-thread CPU per frame (input
  included) and draw calls, and each scene switch's worst frame. Its peak resident memory is the kernel's
  figure for that child (wait4).
- cold start: `velmora --headless --first-frame-exit` against bench_first_frame (SDL2 and EGL drawing one
  frame), run in turn, wall time of the whole process; the ratio is taken pair by pair.
- sprites: bench_render's side-by-side run of the engine's part before GL against the hand-written loop (thread
  CPU time).

--cpu pins every command to the given processors with taskset (several, such as 9-11: on a single one the
software rasteriser works on the calling thread), which keeps a shared machine's load from moving the figures
between runs. The game's figures are its main thread's CPU time, which leaves out the software
rasteriser's threads; bench_render runs the rasteriser on the calling thread (LP_NUM_THREADS=0), outside its
timed part.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import time

SCENE = re.compile(r"stats: scene (\S+): frames (\d+), CPU per frame avg ([\d.]+) ms, max ([\d.]+) ms, "
                   r"wall max ([\d.]+) ms, draw calls avg ([\d.]+), max (\d+)")
SWITCH = re.compile(r"stats: switch (\S+) -> (\S+): worst frame CPU ([\d.]+) ms, wall ([\d.]+) ms")
FRAME_BUDGET_MS = 1000.0 / 60


def child_run(command, env):
    """Runs a command to its end: its wall seconds, CPU seconds (user + system), peak resident MB and standard
    error. wait4 gives the figures of that one child."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    stderr = process.stderr.read()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"perf-table: {' '.join(command)} failed ({process.returncode}):\n{stderr[-2000:]}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024, stderr


def spread(values):
    return min(values), statistics.median(values), max(values)


def row(name, values, unit, goal, digits=1):
    low, mid, high = spread(values)
    fmt = f"{{:.{digits}f}}"
    print(f"| {name} | {fmt.format(low)} | {fmt.format(mid)} | {fmt.format(high)} | {unit} | {goal} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu", help="pin every command to these processors (taskset's list, such as 9-11)")
    parser.add_argument("--script", default="bench/play-through.txt")
    parser.add_argument("--unpaced", action="store_true",
                        help="play as fast as the machine allows (a build without --paced)")
    args = parser.parse_args()

    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    pin = ["taskset", "-c", args.cpu] if args.cpu else []
    # Paced, the frames give the background decoding the time a player's frames would.
    paced = [] if args.unpaced else ["--paced"]
    game = os.path.abspath(os.path.join(args.build, "velmora"))
    assets = os.path.abspath(os.path.join(args.build, "assets"))

    scenes, switches, peaks = {}, {}, []
    for _ in range(args.runs):
        _, _, peak, err = child_run(
            pin + [game, "--headless", "--stats", "--assets", assets, "--script", args.script] + paced, env)
        peaks.append(peak)
        run_switches = {}
        for line in err.splitlines():
            if m := SCENE.search(line):
                scenes.setdefault(m[1], []).append((float(m[4]), int(m[7])))
            elif m := SWITCH.search(line):
                key = f"{m[1]} -> {m[2]}"
                worst = run_switches.get(key, (0.0, 0.0))
                run_switches[key] = (max(worst[0], float(m[3])), max(worst[1], float(m[4])))
        for key, value in run_switches.items():
            switches.setdefault(key, []).append(value)

    # Wall time and CPU time (user + system: what a loaded machine's waiting leaves out).
    first, yardstick, ratios = [], [], []
    for _ in range(args.runs):
        a = child_run(pin + [game, "--headless", "--first-frame-exit", "--assets", assets], env)
        b = child_run(pin + [os.path.join(args.build, "bench", "bench_first_frame")], env)
        first.append((a[0] * 1e3, a[1] * 1e3))
        yardstick.append((b[0] * 1e3, b[1] * 1e3))
        ratios.append((a[0] / b[0], a[1] / b[1]))

    bench = subprocess.run(pin + [os.path.join(args.build, "bench", "bench_render"),
                                  "--benchmark_filter=BM_EngineOverHandwrittenBeforeGL",
                                  f"--benchmark_repetitions={args.runs}", "--benchmark_min_time=0.2",
                                  "--benchmark_format=json"], env=dict(env, LP_NUM_THREADS="0"), capture_output=True, text=True)
    if bench.returncode != 0:
        sys.exit(f"perf-table: bench_render failed:\n{bench.stderr[-2000:]}")
    reps = [b for b in json.loads(bench.stdout)["benchmarks"] if b.get("run_type") == "iteration"]

    print(f"{args.runs} runs{', pinned to processor ' + args.cpu if args.cpu else ''}; "
          f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors at the end")
    print()
    print("| Figure | min | median | max | unit | goal |")
    print("|---|---|---|---|---|---|")
    for key, values in switches.items():
        row(f"switch {key}, worst frame (main-thread CPU)", [v[0] for v in values], "ms", "<= 16.7")
        row(f"switch {key}, worst frame (wall)", [v[1] for v in values], "ms", "<= 16.7")
    for name, values in scenes.items():
        row(f"{name}: draw calls, busiest frame", [v[1] for v in values], "calls", "<= 15", 0)
    for name, values in scenes.items():
        row(f"{name}: main-thread CPU, busiest frame", [v[0] for v in values], "ms", "<= 1")
    row("2,000 sprites before GL: engine", [b["engine_us"] for b in reps], "us", "")
    row("2,000 sprites before GL: hand-written loop", [b["handwritten_us"] for b in reps], "us", "")
    row("2,000 sprites before GL: engine / hand-written", [b["ratio"] for b in reps], "x", "<= 1.5", 2)
    for i, kind in enumerate(("wall", "CPU")):
        row(f"cold start to the first menu frame ({kind})", [v[i] for v in first], "ms", "")
        row(f"minimal SDL2 + EGL program, one frame ({kind})", [v[i] for v in yardstick], "ms", "")
        row(f"cold start / minimal program ({kind}, pair by pair)", [v[i] for v in ratios], "x", "<= 1.3", 2)
    row("peak resident memory, play-through, headless", peaks, "MB", "<= 150", 0)
    over = [k for k, v in switches.items() if statistics.median(x[0] for x in v) > FRAME_BUDGET_MS]
    if over:
        print(f"\nswitches whose median worst frame is over {FRAME_BUDGET_MS:.1f} ms of CPU: {', '.join(over)}")


if __name__ == "__main__":
    main()
