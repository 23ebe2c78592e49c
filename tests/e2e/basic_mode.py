#!/usr/bin/env python3
"""End-to-end: the BASIC mode on the real program with real keys. A short
program with PRINT and INPUT is typed line by line, run and answered; a line
is listed, an error is heard with its line, the program is saved, cleared and
loaded again; an endless loop is broken with Ctrl+C and its line heard; Alt+F4
ends the program with the RAM image saved.

    basic_mode.py --run-dir build-asan/run [--keep]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veltra_e2e import INPUT_DIALOG_TITLE, MAIN_WINDOW_TITLE, NotHeard, Session, run  # noqa: E402

INI = """[environment]
language=1000
[Voice]
person=Czech
pitch=5
speed=9
volume=10
"""


def check(condition, message):
    if not condition:
        raise NotHeard(message)


def command(s, text):
    """Types a command line into the open dialog and confirms it."""
    s.wait_window(INPUT_DIALOG_TITLE, timeout=60)
    s.type_text(text)
    s.send_keys("Return")


def basic_mode(args):
    with Session(args.run_dir, ini=INI, keep=args.keep) as s:
        s.start()
        s.send_keys("ctrl+r")
        s.wait_heard("hotovo", timeout=90, exact=True)

        # Numbered lines are stored while the dialog stays open.
        s.wait_window(INPUT_DIALOG_TITLE, timeout=60)
        for line in ('10 INPUT "JMENO";N$', '20 INPUT "CISLO";A', '30 PRINT "AHOJ ";N$;A*2'):
            s.type_text(line)
            s.send_keys("Return")

        command(s, "RUN")
        s.wait_heard("JMENO", timeout=60, exact=True)
        command(s, "Jan")
        s.wait_heard("CISLO", timeout=60, exact=True)
        command(s, "21")
        s.wait_heard("AHOJ ", timeout=60, exact=True)
        s.wait_heard("Jan", timeout=60, exact=True)
        s.wait_heard(" 42 ", timeout=60, exact=True)
        s.wait_heard("hotovo", timeout=60, exact=True)

        command(s, "LIST 20")
        s.wait_heard('20 INPUT "CISLO";A', timeout=60, exact=True)
        s.wait_heard("hotovo", timeout=60, exact=True)

        s.wait_window(INPUT_DIALOG_TITLE, timeout=60)
        s.type_text("40 PRINT 1/0")
        s.send_keys("Return")
        command(s, "RUN 40")
        s.wait_heard("Dělení nulou na řádku 40", timeout=60, exact=True)
        s.wait_heard("hotovo", timeout=60, exact=True)

        command(s, 'SAVE "pokus"')
        s.wait_heard("uloženo", timeout=60, exact=True)
        check(os.path.exists(os.path.join(s.work, "pokus.bas")), "SAVE wrote no pokus.bas")
        command(s, "NEW")
        s.wait_heard("hotovo", timeout=60, exact=True)
        command(s, 'LOAD "pokus"')
        s.wait_heard("nahráno", timeout=60, exact=True)
        command(s, "LIST 40")
        s.wait_heard("40 PRINT 1/0", timeout=60, exact=True)
        s.wait_heard("hotovo", timeout=60, exact=True)

        # An endless loop: Ctrl+C in the main window breaks it.
        s.wait_window(INPUT_DIALOG_TITLE, timeout=60)
        s.type_text("50 GOTO 50")
        s.send_keys("Return")
        command(s, "RUN 50")
        s.wait_window(MAIN_WINDOW_TITLE, timeout=60)
        s.send_keys("ctrl+c")
        s.wait_heard("Přerušeno na řádku 50", timeout=60, exact=True)
        s.wait_heard("hotovo", timeout=60, exact=True)

        # Alt+F4 in the dialog: saved and ended at once.
        s.wait_window(INPUT_DIALOG_TITLE, timeout=60)
        s.send_keys("alt+F4")
        s.wait_ended(timeout=10)
        ram = os.path.join(s.work, "ram.dat")
        check(os.path.exists(ram), "ram.dat was not written on Alt+F4 in the BASIC mode")
        check(not s.program_processes_left(), "a program process was left running")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the work directory")
    args = parser.parse_args()
    return run(lambda: basic_mode(args))


if __name__ == "__main__":
    sys.exit(main())
