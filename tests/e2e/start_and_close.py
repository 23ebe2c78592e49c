#!/usr/bin/env python3
"""End-to-end: what a new user meets around start and end.

1. A missing braille table: the "File not found" box is said aloud (and
   written to the transcript); the window opens once the box is closed.
2. No hidden process: the voice dialog closed with Escape while the main
   window's caption is being spoken, then Alt+F4: the process ends within a
   second, after saving ram.dat; after the session nothing it started runs
   (neither the program nor a speech daemon it spawned).
3. SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) end the
   program in order: ram.dat saved, within a second.

    start_and_close.py --run-dir build-asan/run [--keep]
"""

import argparse
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veltra_e2e import MAIN_WINDOW_TITLE, NotHeard, Session, run  # noqa: E402

INI = """[environment]
language=1000
"""


def check(condition, message):
    if not condition:
        raise NotHeard(message)


def missing_braille_table(args):
    with Session(args.run_dir, ini=INI, keep=args.keep) as s:
        s.start(wait_for_window=False, remove=("czech.vbt",))
        s.wait_heard("File not found", kinds=("message",), exact=True, timeout=60)
        # Said by a voice, not only written down.
        s.cursor = 0
        s.wait_heard("File not found", exact=True, timeout=30)
        s.send_keys("Return")
        s.wait_window(MAIN_WINDOW_TITLE, timeout=30)
        s.send_keys("alt+F4")
        s.wait_ended(timeout=10)


def no_hidden_process(args):
    with Session(args.run_dir, ini=INI, keep=args.keep) as s:
        s.start()
        s.send_keys("ctrl+h")
        s.wait_window("Nastavení hlasu", timeout=30)
        s.send_keys("Escape")
        s.wait_window(MAIN_WINDOW_TITLE, timeout=30)
        s.send_keys("alt+F4")
        asked = time.monotonic()
        s.wait_ended(timeout=10)
        took = time.monotonic() - asked
        check(took < 1.5, "the program took %.1fs to end after Alt+F4" % took)
        ram = os.path.join(s.work, "ram.dat")
        check(os.path.exists(ram) and os.path.getsize(ram) == 65536, "ram.dat was not saved")
        check(not s.program_processes_left(), "a program process was left running")
    # The clean-up leaves nothing of the session running, also a speech
    # daemon the program started (where speech-dispatcher is installed).
    check(not s.left_behind(), "processes left behind: %r" % s.left_behind())


def signal_ends_in_order(args):
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        with Session(args.run_dir, ini=INI, keep=args.keep) as s:
            s.start()
            ram = os.path.join(s.work, "ram.dat")
            check(not os.path.exists(ram), "ram.dat existed before the end")
            s.program.send_signal(sig)
            sent = time.monotonic()
            code = s.wait_ended(timeout=10)
            took = time.monotonic() - sent
            print("%s ended the program in %.2fs" % (sig.name, took))
            check(code == 128 + sig, "%s: exit code %s, not an orderly end" % (sig.name, code))
            check(took < 1.5, "%s: the program took %.1fs to end" % (sig.name, took))
            check(
                os.path.exists(ram) and os.path.getsize(ram) == 65536,
                "%s: ram.dat was not saved" % sig.name,
            )
            check(not s.program_processes_left(), "a program process was left running")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the work directory")
    args = parser.parse_args()
    return run(
        lambda: (
            missing_braille_table(args),
            no_hidden_process(args),
            signal_ends_in_order(args),
        )
    )


if __name__ == "__main__":
    sys.exit(main())
