#!/usr/bin/env python3
"""Cold start side by side: `velmora --headless --first-frame-exit` of one or more builds against the minimal
SDL2 + EGL program (bench_first_frame), in interleaved rounds (build A, minimal, build B, minimal, ...), each run
pinned and timed from outside as a whole process (wall, and CPU as user + system). The ratio is taken pair by
pair, each game run against the minimal run that follows it; min / median / max over the rounds.

    bench/cold-start.py [--rounds 15] [--cpu 9-11] [--pause 0] [--minimal PATH] BUILD [BUILD...]

BUILD is a release build folder (velmora, assets/ and, unless --minimal is given, bench/bench_first_frame in it;
the first build's minimal program serves every build). --pause waits that many seconds before each run, as a
person's launch comes after the machine has been idle: on a virtual machine that hands free memory back to its
host (2.5 seconds were enough here), memory the launch takes fresh may then have to be backed by the host again,
which launches straight after one another never see.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def timed(command, env, pause):
    time.sleep(pause)
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    stderr = process.stderr.read()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"cold-start: {' '.join(command)} failed:\n{stderr[-2000:].decode(errors='replace')}")
    return wall * 1e3, (usage.ru_utime + usage.ru_stime) * 1e3


def spread(values, digits):
    return " / ".join(f"{v:.{digits}f}" for v in (min(values), statistics.median(values), max(values)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--cpu", default="9-11", help="taskset's processor list (several: see docs/PERFORMANCE.md)")
    parser.add_argument("--pause", type=float, default=0, help="seconds to wait before each run")
    parser.add_argument("--minimal", help="the minimal program (default: the first build's bench_first_frame)")
    parser.add_argument("builds", nargs="+")
    args = parser.parse_args()

    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    pin = ["taskset", "-c", args.cpu]
    minimal = args.minimal or os.path.join(args.builds[0], "bench", "bench_first_frame")
    runs = {build: [] for build in args.builds}
    for _ in range(args.rounds):
        for build in args.builds:
            folder = os.path.abspath(build)
            game = timed(pin + [os.path.join(folder, "velmora"), "--headless", "--first-frame-exit", "--assets",
                                os.path.join(folder, "assets")], env, args.pause)
            runs[build].append((game, timed(pin + [minimal], env, args.pause)))

    pause = f", {args.pause:g} s before each run" if args.pause else ""
    print(f"{args.rounds} rounds pinned to {args.cpu}{pause}; load average {os.getloadavg()[0]:.1f} at the end")
    for build, pairs in runs.items():
        print(build)
        for i, kind in enumerate(("wall", "CPU")):
            print(f"  {kind:4} game {spread([g[i] for g, _ in pairs], 1)} ms, minimal "
                  f"{spread([m[i] for _, m in pairs], 1)} ms, ratio {spread([g[i] / m[i] for g, m in pairs], 2)}")


if __name__ == "__main__":
    main()
