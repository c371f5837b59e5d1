#!/usr/bin/env python3
"""Times drawn frames of two tidewell builds in turn, on Mesa's software renderer under Xvfb.

    bench/frame_compare.py BEFORE_BINARY NOW_BINARY [--runs 3] [--only NAME]

Each case runs with --stats; the figure is the median of the runs' median frames, and the
ratio is now over before. The builds alternate run by run, so a machine whose speed drifts
over minutes weighs on both alike. Ends with status 2 when a run printed no frame median.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

CASES = [
    ("stage 1280x720", ["--scene", "LevelScene", "--autoplay", "--frames", "600", "--size", "1280x720"]),
    ("stage 1080x2340", ["--scene", "LevelScene", "--autoplay", "--frames", "600", "--size", "1080x2340"]),
    ("StressScene 1280x720", ["--scene", "StressScene", "--frames", "300", "--size", "1280x720"]),
    ("TowerStressScene 1280x720", ["--scene", "TowerStressScene", "--frames", "300", "--size", "1280x720"]),
]
MEDIAN = re.compile(r"stats: frame median ([0-9.]+) ms")


def run(binary, args):
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, LP_NUM_THREADS="4")
        out = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 2400x2400x24", binary, "--stats",
                              "--data-dir", data] + args, env=env, capture_output=True, text=True)
    found = MEDIAN.search(out.stdout + out.stderr)
    if not found:
        sys.stderr.write(f"frame_compare: no frame median from {binary} {' '.join(args)}\n")
        sys.exit(2)
    return float(found.group(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("now")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--only", default="")
    options = parser.parse_args()
    for name, args in CASES:
        if options.only and options.only not in name:
            continue
        before, now = [], []
        for _ in range(options.runs):
            before.append(run(options.before, args))
            now.append(run(options.now, args))
        b, n = statistics.median(before), statistics.median(now)
        print(f"{name:28s} before {b:7.2f} ms  now {n:7.2f} ms  ratio {n / b:5.2f}", flush=True)


if __name__ == "__main__":
    main()
