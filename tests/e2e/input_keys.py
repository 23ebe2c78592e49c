#!/usr/bin/env python3
"""End-to-end: the input dialog's keyboard on the real program. Typed digits
are heard by their echoes before the game answers them, Backspace says the
character it erases, the braille keyboard enters a digit by the number sign
and the digit's chord, and Alt+F4 in the dialog ends the program with the
RAM image saved.

    input_keys.py --run-dir build-asan/run [--keep]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veltra_e2e import INPUT_DIALOG_TITLE, NotHeard, Session, run  # noqa: E402

INI = """[environment]
language=1000
[Voice]
person=Czech
pitch=5
speed=9
volume=10
"""

ANSWERS = ("přidej", "uber", "uhodl jsi!")


def check(condition, message):
    if not condition:
        raise NotHeard(message)


def to_first_input(s, braille=False):
    s.start()
    if braille:
        s.send_keys("ctrl+b")
    s.send_keys("ctrl+s")
    s.wait_heard("napiš číslo, které si myslím", timeout=90)
    s.wait_window(INPUT_DIALOG_TITLE, timeout=60)


def chord(s, *keys):
    """Holds the dot keys down together, then lets them go one by one."""
    for k in keys:
        s.key_down(k)
    for k in keys:
        s.key_up(k)


def typing(args):
    with Session(args.run_dir, ini=INI, keep=args.keep) as s:
        to_first_input(s)
        s.type_text("42")
        s.wait_heard("čtyři", timeout=20, exact=True)
        s.wait_heard("dva", timeout=20, exact=True)
        s.send_keys("Return")
        s.wait_any_heard(ANSWERS, timeout=60)

        # Backspace says what it erases; the corrected line is answered.
        s.wait_window(INPUT_DIALOG_TITLE, timeout=60)
        s.type_text("7")
        s.wait_heard("sedm", timeout=20, exact=True)
        s.send_keys("BackSpace")
        s.wait_heard("sedm", timeout=20, exact=True)
        s.type_text("50")
        s.wait_heard("nula", timeout=20, exact=True)
        s.send_keys("Return")
        s.wait_any_heard(ANSWERS, timeout=60)

        # Alt+F4 in the dialog: saved and ended at once.
        s.wait_window(INPUT_DIALOG_TITLE, timeout=60)
        s.send_keys("alt+F4")
        s.wait_ended(timeout=10)
        ram = os.path.join(s.work, "ram.dat")
        check(os.path.exists(ram), "ram.dat was not written on Alt+F4 in the input dialog")
        check(os.path.getsize(ram) == 65536, "ram.dat holds %d bytes" % os.path.getsize(ram))
        check(not s.program_processes_left(), "a program process was left running")


def braille(args):
    with Session(args.run_dir, ini=INI, keep=args.keep) as s:
        to_first_input(s, braille=True)
        s.type_text("9")  # an ordinary key types nothing with the braille keyboard
        chord(s, "s", "j", "k", "l")  # the number sign, dots 3456
        chord(s, "f", "j", "k")  # dots 145: under the number sign the digit 4
        s.wait_heard("čtyři", timeout=20, exact=True)
        s.send_keys("alt+Up")  # the whole line: the digit alone
        s.wait_heard("4", timeout=20, exact=True)
        s.send_keys("Return")
        s.wait_any_heard(ANSWERS, timeout=60)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the work directory")
    args = parser.parse_args()
    return run(lambda: (typing(args), braille(args)))


if __name__ == "__main__":
    sys.exit(main())
