#!/usr/bin/env python3
"""End-to-end: a user switches the interface to English and checks the sounds.

1. Ctrl+E opens the environment dialog; the arrow keys choose English, which
   re-captions the dialog at once; Enter writes the language and the box
   saying that it applies after a restart is shown and heard, in English.
2. After a restart the main window's title and the dialogs are English.
3. Ctrl+D opens the sounds dialog; Escape closes it and nothing is written.

    settings_dialogs.py --run-dir build-asan/run [--keep]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veltra_e2e import MAIN_WINDOW_TITLE, NotHeard, Session, run  # noqa: E402

INI = """[environment]
language=1000
"""

ENGLISH_MAIN_WINDOW_TITLE = "veltrabasic - Veltra Basic Interpreter"
APPLIES_AFTER_RESTART = "Your changes will be applied after you restart the program."


def check(condition, message):
    if not condition:
        raise NotHeard(message)


def ini_text(s):
    with open(os.path.join(s.work, "veltrabasic.ini"), encoding="utf-8") as f:
        return f.read()


def switch_to_english_and_back_to_the_sounds(args):
    with Session(args.run_dir, ini=INI, keep=args.keep) as s:
        s.start()
        s.send_keys("ctrl+e")
        s.wait_window("Nastavení prostředí", timeout=30)
        s.send_keys("Down")  # English: the dialog speaks English at once
        s.wait_window("environment settings", timeout=30)
        s.send_keys("Return")
        s.wait_heard(APPLIES_AFTER_RESTART, kinds=("message",), exact=True, timeout=30)
        s.cursor = 0
        s.wait_heard(APPLIES_AFTER_RESTART, exact=True, timeout=30)  # said, not only shown
        s.send_keys("Return")
        s.wait_window(MAIN_WINDOW_TITLE, timeout=30)  # this run keeps its menus
        check("language=2000" in ini_text(s), "the language was not written: %r" % ini_text(s))
        s.send_keys("alt+F4")
        s.wait_ended(timeout=10)

        # The next start is English throughout.
        s.ini = None  # keep the ini file the program wrote
        s.start(wait_for_window=False)
        s.wait_window(ENGLISH_MAIN_WINDOW_TITLE, timeout=60)
        s.send_keys("ctrl+h")
        s.wait_heard("Voice settings", exact=True, timeout=30)
        s.send_keys("Escape")
        s.wait_window(ENGLISH_MAIN_WINDOW_TITLE, timeout=30)

        before = ini_text(s)
        s.send_keys("ctrl+d")
        s.wait_window("Sounds settings", timeout=30)
        s.send_keys("Escape")
        s.wait_window(ENGLISH_MAIN_WINDOW_TITLE, timeout=30)
        check(ini_text(s) == before, "Escape in the sounds dialog wrote to the ini file")
        s.send_keys("alt+F4")
        s.wait_ended(timeout=10)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the work directory")
    args = parser.parse_args()
    return run(lambda: switch_to_english_and_back_to_the_sounds(args))


if __name__ == "__main__":
    sys.exit(main())
