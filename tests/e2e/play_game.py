#!/usr/bin/env python3
"""End-to-end: a blind user plays the built-in guessing game on the real
program, cuts a long sentence short, reads the screen back in the review
window and leaves with Alt+F4. Everything is checked by ear (the speech
transcript), the RAM image and the process table.

    play_game.py --run-dir build-asan/run [--keep]
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veltra_e2e import INPUT_DIALOG_TITLE, MAIN_WINDOW_TITLE, NotHeard, Session, run  # noqa: E402

# The Czech voice at a brisk pace, as a user would have chosen it.
INI = """[environment]
language=1000
[Voice]
person=Czech
pitch=5
speed=7
volume=10
"""

SKIP_KEY = "Escape"  # any key silences the sentence being spoken
REVIEW_TITLE = "Obrazovka"
# The second row of the screen when the game first asks for a number.
SECOND_ROW = "vytvořil kvirotal v roce 1991."


def check(condition, message):
    if not condition:
        raise NotHeard(message)


def heard_row(s, text):
    """Waits for the review to read the row that holds exactly this text."""
    line = s.wait_heard(text, timeout=30)
    check(line.text.strip() == text, "the review read %r, not the row %r" % (line.text, text))


def answer(s, number):
    """Types a number into the input dialog once it has the focus."""
    s.wait_window(INPUT_DIALOG_TITLE, timeout=60)
    s.type_text(str(number))
    s.send_keys("Return")


def play(args):
    with Session(args.run_dir, ini=INI, keep=args.keep) as s:
        s.start()
        s.send_keys("ctrl+s")
        s.wait_heard("hádání čísel.", timeout=60)

        # A key during a long sentence ends it, and the game goes on at once
        # with its next statement.
        long_sentence = s.wait_heard("myslím si číslo od jedné do sta", timeout=60)
        s.send_keys(SKIP_KEY)
        pressed = time.time()
        s.wait_heard("", kinds=("stop",), timeout=20)
        nxt = s.wait_heard("po vložení čísla ti řeknu", timeout=20)
        check(
            nxt.time - pressed < 3.0,
            "the next statement started %.1fs after the key, not at once" % (nxt.time - pressed),
        )
        check(nxt.time > long_sentence.time, "the statements were heard out of order")

        s.wait_heard("napiš číslo, které si myslím", timeout=60)

        # The screen review from the input dialog, with the second Down typed
        # at once, while the review is still opening: it must reach the
        # review and move it to the second row.
        s.wait_window(INPUT_DIALOG_TITLE, timeout=60)
        s.send_keys("Down", "Down")
        s.wait_heard(REVIEW_TITLE, timeout=30, exact=True)
        heard_row(s, SECOND_ROW)
        s.send_keys("F2")
        s.wait_heard("řádek 2, sloupec 1", timeout=30, exact=True)
        s.send_keys("Escape")
        s.wait_heard("konec obrazovky", timeout=30, exact=True)

        low, high = 1, 100
        for attempt in range(8):
            guess = (low + high) // 2
            answer(s, guess)
            said, _ = s.wait_any_heard(("přidej", "uber", "uhodl jsi!"), timeout=60)
            if said == "uhodl jsi!":
                break
            if said == "přidej":
                low = guess + 1
            else:
                high = guess - 1
            check(low <= high, "the hints contradict each other (%d..%d)" % (low, high))
        else:
            raise NotHeard("'uhodl jsi!' after eight guesses by halving")

        s.wait_heard("chceš hrát ještě jednou?", timeout=60)
        answer(s, 1)
        s.wait_heard("konec programu.", timeout=60)
        s.wait_heard("hotovo", timeout=60, exact=True)

        # The screen review: opened with Down, one line down once it has the
        # keyboard, the position, and out with Escape.
        s.wait_window(MAIN_WINDOW_TITLE, timeout=30)
        s.send_keys("Down")
        s.wait_heard(REVIEW_TITLE, timeout=30, exact=True)
        s.wait_window(REVIEW_TITLE, timeout=30)
        s.send_keys("Down")
        s.send_keys("F2")
        s.wait_heard("řádek 2, sloupec 1", timeout=30, exact=True)
        s.send_keys("Escape")
        s.wait_heard("konec obrazovky", timeout=30, exact=True)

        # Up after Down opens it again: the Down let go inside the review is
        # no longer held down.
        s.wait_window(MAIN_WINDOW_TITLE, timeout=30)
        s.send_keys("Up")
        s.wait_heard(REVIEW_TITLE, timeout=30, exact=True)
        s.wait_window(REVIEW_TITLE, timeout=30)
        s.send_keys("Escape")
        s.wait_heard("konec obrazovky", timeout=30, exact=True)

        # Alt+F4 in the main window: the window manager takes it, the program
        # saves and ends at once.
        s.wait_window(MAIN_WINDOW_TITLE, timeout=30)
        s.send_keys("alt+F4")
        s.wait_ended(timeout=10)
        ram = os.path.join(s.work, "ram.dat")
        check(os.path.exists(ram), "ram.dat was not written on Alt+F4")
        check(os.path.getsize(ram) == 65536, "ram.dat holds %d bytes, not 65536" % os.path.getsize(ram))
        check(not s.program_processes_left(), "a program process was left running")
        check(not s.audio_is_silent(), "the captured audio is silent")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the work directory")
    args = parser.parse_args()
    return run(lambda: play(args))


if __name__ == "__main__":
    sys.exit(main())
