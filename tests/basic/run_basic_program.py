#!/usr/bin/env python3
"""Runs one program of tests/basic/programs through the real veltrabasic-run
and compares what it wrote and how it ended with the files beside it:

  NAME.bas     the program (a case may leave it out to test a missing file)
  NAME.out     the expected standard output (required)
  NAME.err     the expected standard error (default: empty)
  NAME.status  the expected exit status (default: 0)
  NAME.in      standard input (default: empty)
  NAME.args    the arguments instead of the program's path (default: the path)
  NAME.env     VARIABLE=value lines added to the environment

In .err and .args, {FILE} stands for the program's path."""
import os
import subprocess
import sys


def read(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


def main():
    runner, case = sys.argv[1], sys.argv[2]  # case: the path without extension
    program = case + ".bas"
    expected_out = read(case + ".out")
    if expected_out is None:
        print(f"{case}.out is missing")
        return 1
    expected_err = read(case + ".err", b"").replace(b"{FILE}", program.encode())
    expected_status = int(read(case + ".status", b"0").decode().strip())
    stdin = read(case + ".in", b"")
    args_text = read(case + ".args")
    args = [program] if args_text is None else args_text.decode().replace("{FILE}", program).split()

    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    env["LANG"] = "C.UTF-8"
    for line in read(case + ".env", b"").decode().splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            env[key] = value

    result = subprocess.run([runner] + args, input=stdin, capture_output=True, env=env, timeout=120)
    failed = False
    for what, got, want in (("standard output", result.stdout, expected_out),
                            ("standard error", result.stderr, expected_err)):
        if got != want:
            failed = True
            print(f"{what} differs\n--- expected\n{want.decode(errors='replace')!r}\n"
                  f"--- got\n{got.decode(errors='replace')!r}")
    if result.returncode != expected_status:
        failed = True
        print(f"exit status {result.returncode}, expected {expected_status}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
