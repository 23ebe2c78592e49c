#!/usr/bin/env python3
"""Times the compute-bound BASIC programs beside this script under
veltrabasic-run and the interpreters a Debian user would otherwise pick
(bwbasic, yabasic): best of three wall-clock runs each, the results checked
to agree, and the ratio of our time to the fastest peer's.

  run_basic_bench.py VELTRABASIC_RUN [--load-bench BENCH_BASIC_LOAD] [--peer-timeout S]

A peer whose first run takes longer than --peer-timeout seconds (default 30)
is stopped and not repeated: it cannot be the fastest, and repeating it would
take minutes. With --load-bench, the in-process load time of a 1,000-line
program is printed, and the runner's whole start on that program timed.
Exit status 1 when a peer prints a different result."""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

NUMBER = re.compile(r"^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$")


def results(output):
    """The numbers a program printed, one a line; banners and prompts
    (bwbasic's) are other lines and drop out."""
    numbers = []
    for line in output.decode(errors="replace").replace("\r", "\n").splitlines():
        line = line.strip()
        if NUMBER.match(line):
            numbers.append(float(line))
    return numbers


def run(command, program, timeout):
    """Wall-clock seconds and output of one run; None for the time when it
    was stopped."""
    start = time.perf_counter()
    try:
        done = subprocess.run(command + [program], stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, b""
    return time.perf_counter() - start, done.stdout


def best_of_three(command, program, timeout):
    best, output = run(command, program, timeout)
    if best is None:
        return None, None
    for _ in range(2):
        seconds, _ = run(command, program, timeout)
        if seconds is not None:
            best = min(best, seconds)
    return best, results(output)


def agree(a, b):
    # yabasic prints six significant digits.
    return len(a) == len(b) and all(abs(x - y) <= 1e-5 * max(abs(x), abs(y), 1) for x, y in zip(a, b))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("runner")
    parser.add_argument("--load-bench")
    parser.add_argument("--peer-timeout", type=float, default=30)
    args = parser.parse_args()

    here = os.path.dirname(os.path.abspath(__file__))
    programs = sorted(glob.glob(os.path.join(here, "*.bas")))
    peers = [(name, shutil.which(name)) for name in ("bwbasic", "yabasic")]
    missing = [name for name, path in peers if not path]
    if missing:
        print("not installed (./dev installs them): " + ", ".join(missing))
    peers = [(name, path) for name, path in peers if path]

    print("BASIC programs, best of three wall-clock runs (seconds):")
    header = f"  {'program':<12}{'veltrabasic-run':>16}" + "".join(f"{n:>12}" for n, _ in peers)
    print(header + f"{'ours/fastest':>14}")
    differ = False
    for program in programs:
        name = os.path.splitext(os.path.basename(program))[0]
        ours, expected = best_of_three([os.path.abspath(args.runner)], program, 600)
        row = f"  {name:<12}{ours:>16.3f}"
        fastest = None
        notes = []
        for peer, path in peers:
            seconds, printed = best_of_three([path], program, args.peer_timeout)
            if seconds is None:
                row += f"{'>' + format(args.peer_timeout, 'g'):>12}"
                continue
            row += f"{seconds:>12.3f}"
            if not agree(printed, expected):
                differ = True
                notes.append(f"{peer} printed {printed}, we printed {expected}")
            fastest = seconds if fastest is None else min(fastest, seconds)
        row += f"{ours / fastest:>14.2f}" if fastest else f"{'-':>14}"
        print(row)
        for note in notes:
            print("    DIFFERENT: " + note)

    if args.load_bench:
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "load1000.bas")
            subprocess.run([args.load_bench, path], check=True)
            starts = [run([os.path.abspath(args.runner)], path, 60)[0] for _ in range(3)]
            print(f"  veltrabasic-run on that program (process start, load, END): "
                  f"best {min(starts) * 1000:.1f} ms")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
