#!/usr/bin/env python3
"""End-to-end beside the Orca screen reader, as most blind Linux users run
the program: Orca, speech-dispatcher, the AT-SPI accessibility bus, openbox
and Xvfb in a private D-Bus session, all started and ended here.

speech-dispatcher's output module writes every text it is asked to say to a
file (one line each, from Orca and from the program alike), so the test
hears both talkers in the order the speech service got them.

1. The program finds Orca running (the transcript notes it).
2. Each thing is said once: the voice dialog's title, a digit typed into the
   input dialog, a line the game PRINTs.
3. Alt+F4 in the input dialog ends the program, also with Orca holding key
   events back for its own key handling.

Skipped (77) where Orca, speech-dispatcher or the D-Bus and AT-SPI daemons
are not installed (./dev test installs them).

    with_orca.py --run-dir build-asan/run [--keep]
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veltra_e2e import (  # noqa: E402
    INPUT_DIALOG_TITLE,
    MAIN_WINDOW_TITLE,
    SKIP,
    NotHeard,
    Session,
    run,
)

INI = """[environment]
language=1000
[voice]
voiceallowed=1
[Voice]
person=Czech
"""

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SPEECHD_MODULES = "/usr/lib/speech-dispatcher-modules"
VOICE_DIALOG_TITLE = "Nastavení hlasu"
PRINTED_LINE = "hádání čísel."
TYPED_DIGIT = "5"
TYPED_DIGIT_SAID = ("5", "pět")


def missing_for_orca():
    tools = ["orca", "speech-dispatcher", "dbus-daemon", "Xvfb", "openbox", "xdotool"]
    missing = [t for t in tools if shutil.which(t) is None]
    for path in (BUS_LAUNCHER, os.path.join(SPEECHD_MODULES, "sd_generic")):
        if not os.path.exists(path):
            missing.append(path)
    return missing


def orca_command():
    """Orca in a PID namespace of its own where unshare can make one (as
    root, or through a user namespace), else plain Orca."""
    namespace = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
    if os.getuid() != 0:
        namespace[1:1] = ["--user", "--map-current-user"]
    if shutil.which("unshare") and subprocess.run(
        namespace + ["true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
    ).returncode == 0:
        return namespace + ["orca"]
    return ["orca"]


def check(condition, message):
    if not condition:
        raise NotHeard(message)


class OrcaSession(Session):
    """A Session whose desktop also runs a private D-Bus session, the AT-SPI
    bus, speech-dispatcher with a module that writes what it is asked to say
    to said.txt, and Orca."""

    def __init__(self, *args, **kw):
        super().__init__(*args, **kw)
        self.said = os.path.join(self.work, "said.txt")
        self.helpers = []

    def helper(self, argv, name, **kw):
        p = self._spawn(
            argv,
            stdout=kw.pop("stdout", open(os.path.join(self.work, name + ".log"), "w")),
            stderr=subprocess.STDOUT,
            **kw
        )
        self.helpers.append(p)
        return p

    def wait_until(self, what, condition, timeout=60):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise NotHeard("%s did not happen within %ds" % (what, timeout))
            time.sleep(0.05)

    def start_display(self):
        super().start_display()
        # The private session bus.
        bus = os.path.join(self.work, "session-bus")
        address = "unix:path=" + bus
        self.helper(["dbus-daemon", "--session", "--nofork", "--address=" + address], "dbus")
        self.wait_until("the session bus", lambda: os.path.exists(bus), 30)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.env["HOME"] = self.work
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.work, "config")
        self.env["XDG_DATA_HOME"] = os.path.join(self.work, "data")
        self.env["XDG_CACHE_HOME"] = os.path.join(self.work, "cache")
        self.env["GSETTINGS_BACKEND"] = "memory"
        self.env["NO_AT_BRIDGE"] = "0"
        self.env.pop("SPEECHD_ADDRESS", None)
        # The accessibility bus, on which Orca and the program's AT-SPI bridge meet.
        self.helper([BUS_LAUNCHER, "--launch-immediately"], "at-spi-bus-launcher")
        self.wait_until(
            "the accessibility bus",
            lambda: self._bus_answers("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"),
            30,
        )
        self.start_speech_service()
        self.start_orca()

    def _bus_answers(self, dest, path, method):
        r = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=" + dest, path, method],
            env=self.env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        return r.returncode == 0

    def start_speech_service(self):
        conf = os.path.join(self.work, "speechd")
        with open(os.path.join(self.env["HOME"], ".libao"), "w") as f:
            f.write("default_driver=null\n")
        os.makedirs(os.path.join(conf, "modules"))
        open(self.said, "w").close()
        with open(os.path.join(conf, "modules", "said.conf"), "w") as f:
            # $DATA is the text; the module waits for the command, so each
            # message is "spoken" (written) before the next one starts.
            f.write(
                'GenericExecuteSynth "printf \'%%s\\\\n\' \\\'$DATA\\\' >> %s"\n' % self.said
                + 'GenericStripPunctChars ""\n'
                + 'GenericRecodeFallback "?"\n'
                + 'AddVoice "cs" "MALE1" "cs"\n'
                + 'AddVoice "en" "MALE1" "en"\n'
                + 'GenericLanguage "cs" "cs" "utf-8"\n'
                + 'GenericLanguage "en" "en" "utf-8"\n'
            )
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(
                'CommunicationMethod "unix_socket"\n'
                'SocketPath "default"\n'
                "Timeout 0\n"
                # No sound card: libao's null driver (chosen in ~/.libao) plays nothing.
                'AudioOutputMethod "libao"\n'
                "LogLevel 3\n"
                'LogDir "%s"\n'
                'DefaultLanguage "cs"\n'
                'AddModule "said" "sd_generic" "%s"\n'
                'DefaultModule "said"\n'
                'LanguageDefaultModule "cs" "said"\n'
                'LanguageDefaultModule "en" "said"\n'
                % (self.work, os.path.join(conf, "modules", "said.conf"))
            )
        self.helper(["speech-dispatcher", "-s", "-t", "0", "-C", conf], "speech-dispatcher")
        sock = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        self.wait_until("speech-dispatcher's socket", lambda: os.path.exists(sock), 30)

    def start_orca(self):
        # Orca refuses to start while another Orca of the same user runs
        # (it looks for one with pgrep) and its --replace would kill that
        # one: in a PID namespace of its own it sees only itself.
        self.helper(orca_command(), "orca")
        # Orca greets once it has connected to the speech service.
        self.wait_until("Orca's greeting", lambda: self.said_lines(), 60)

    def stop(self):
        for p in reversed(self.helpers):
            if p.poll() is None:
                p.kill()
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    pass
        super().stop()

    def said_lines(self):
        try:
            with open(self.said, encoding="utf-8", errors="replace") as f:
                return [line.rstrip("\n") for line in f]
        except FileNotFoundError:
            return []

    def wait_said(self, what, matches, since=0, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            lines = self.said_lines()[since:]
            if any(matches(line) for line in lines):
                return
            if time.monotonic() > deadline:
                raise NotHeard(
                    "not said within %ds: %s; said since: %r" % (timeout, what, lines[-20:])
                )
            self.check_alive()
            time.sleep(0.05)

    def wait_quiet(self, quiet=1.5, timeout=30):
        """Waits until nothing new has been said for `quiet` seconds: Orca
        handles its events behind the keys and may still be reading where
        the focus went."""
        deadline = time.monotonic() + timeout
        count, since = len(self.said_lines()), time.monotonic()
        while time.monotonic() - since < quiet:
            if time.monotonic() > deadline:
                raise NotHeard("the speech did not settle within %ds" % timeout)
            time.sleep(0.05)
            now = len(self.said_lines())
            if now != count:
                count, since = now, time.monotonic()

    def count_said(self, matches, since=0):
        return sum(1 for line in self.said_lines()[since:] if matches(line))


def plain(line):
    """A said line without SSML tags."""
    out, inside = [], False
    for ch in line:
        if ch == "<":
            inside = True
        elif ch == ">":
            inside = False
        elif not inside:
            out.append(ch)
    return "".join(out).strip()


def beside_orca(args):
    with OrcaSession(args.run_dir, ini=INI, keep=args.keep) as s:
        s.start()
        s.wait_heard("running: ", kinds=("note",), timeout=60)
        # Orca talks behind the keys: each step waits until Orca has said
        # where the focus went, as a user listens before the next key.
        s.wait_said("the main window", lambda l: MAIN_WINDOW_TITLE in plain(l))
        s.wait_quiet()

        # The voice dialog's title: Orca says it; the program leaves it.
        since = len(s.said_lines())
        s.send_keys("ctrl+h")
        s.wait_window(VOICE_DIALOG_TITLE, timeout=30)
        s.wait_said("the voice dialog's title", lambda l: VOICE_DIALOG_TITLE in plain(l), since)
        s.wait_said("the voice list", lambda l: plain(l).startswith("Hlasy"), since)
        since_back = len(s.said_lines())
        s.send_keys("Escape")
        s.wait_window(MAIN_WINDOW_TITLE, timeout=30)
        s.wait_said("the main window again", lambda l: MAIN_WINDOW_TITLE in plain(l), since_back)
        s.wait_quiet()
        titles = s.count_said(lambda l: VOICE_DIALOG_TITLE in plain(l), since)

        # A PRINT line: only the program knows it.
        since_print = len(s.said_lines())
        s.send_keys("ctrl+s")
        s.wait_said("the printed line", lambda l: plain(l) == PRINTED_LINE, since_print, 60)
        s.wait_window(INPUT_DIALOG_TITLE, timeout=60)
        # The edit box is named by the dialog's prompt, not only "text".
        s.wait_said("the input box by its name",
                    lambda l: plain(l).startswith(INPUT_DIALOG_TITLE + " text"), since_print)
        s.wait_quiet()

        # A typed digit: Orca echoes it; the program leaves the echo.
        since_digit = len(s.said_lines())
        s.type_text(TYPED_DIGIT)
        s.wait_said("the typed digit", lambda l: plain(l) in TYPED_DIGIT_SAID, since_digit)

        # The guess goes in; the game answers and asks again. Alt+F4 in the
        # input dialog as soon as it is back, while Orca is busy announcing
        # it (and holds key events back for its own key handling): F4 right
        # after Alt, Alt held until the program has ended.
        s.send_keys("Return")
        s.wait_any_heard(["přidej", "uber", "chceš hrát ještě jednou?"], timeout=60)
        s.wait_window(INPUT_DIALOG_TITLE, timeout=60)
        s.xdotool("keydown", "alt", "key", "--delay", "0", "F4")
        try:
            code = s.wait_ended(timeout=20)
        finally:
            s.key_up("alt")
        check(code == 0, "Alt+F4 in the input dialog ended the program with code %s" % code)
        ram = os.path.join(s.work, "ram.dat")
        check(os.path.exists(ram) and os.path.getsize(ram) == 65536, "ram.dat was not saved")

        printed = s.count_said(lambda l: plain(l) == PRINTED_LINE, since_print)
        digits = s.count_said(lambda l: plain(l) in TYPED_DIGIT_SAID, since_digit)
        print("said: title %d, printed line %d, digit %d" % (titles, printed, digits))
        check(titles == 1, "the voice dialog's title was said %d times" % titles)
        check(printed == 1, "the printed line was said %d times" % printed)
        check(digits == 1, "the typed digit was said %d times" % digits)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    missing = missing_for_orca()
    if missing:
        print("e2e: skipped, Orca's desktop is not installed here: missing %s "
              "(./dev test installs orca and speech-dispatcher)" % ", ".join(missing))
        return SKIP
    return run(lambda: beside_orca(args))


if __name__ == "__main__":
    sys.exit(main())
