"""Drives the real program as a blind user would: under Xvfb with a small
window manager, with real espeak-ng speech into SDL's disk audio driver and
the speech transcript on, only through real X key events (xdotool).

What the user would hear is read from the transcript (VELTRA_SPEECH_LOG).
Every wait has a time limit and, when it runs out, fails with a message
that names what was not heard. Everything started is killed on the way out,
also when the driver itself is killed (the children die with it).

Use:
    with Session(run_dir) as s:
        s.start()
        s.send_keys("ctrl+s")
        s.wait_heard("hádání čísel.")
        ...

Only the Python standard library is used.
"""

import contextlib
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77  # ctest's code for a test that cannot run here

MAIN_WINDOW_TITLE = "veltrabasic - Překladač Veltra Basicu"
INPUT_DIALOG_TITLE = "Vlož data"


class NotHeard(AssertionError):
    pass


def _die_with_parent():
    # PR_SET_PDEATHSIG: the child gets SIGKILL when the driver goes away.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL)


def missing_tools():
    return [t for t in ("Xvfb", "openbox", "xdotool") if shutil.which(t) is None]


class Line:
    """One transcript line: time (seconds since the epoch), back-end, kind, text."""

    PATTERN = re.compile(r"^(\S+) \[([^\]]*)\] (\w+): ?(.*)$")

    def __init__(self, raw):
        m = self.PATTERN.match(raw)
        if not m:
            raise ValueError("not a transcript line: %r" % raw)
        stamp, self.backend, self.kind, self.text = m.groups()
        self.raw = raw
        self.time = _parse_iso(stamp)

    def __repr__(self):
        return "[%s] %s: %s" % (self.backend, self.kind, self.text)


def _running(pid):
    """Whether the process exists and is not a zombie waiting for its parent."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def _parse_iso(stamp):
    import datetime

    return datetime.datetime.fromisoformat(stamp).timestamp()


class Session:
    def __init__(self, run_dir, ini=None, keep=False, log=sys.stdout):
        self.run_dir = os.path.abspath(run_dir)
        self.ini = ini
        self.keep = keep
        self.log = log
        self.work = tempfile.mkdtemp(prefix="veltra-e2e-")
        self.transcript = os.path.join(self.work, "speech.log")
        self.audio = os.path.join(self.work, "audio.raw")
        self.display = None
        self.xvfb = self.wm = self.program = None
        self.env = None
        self.cursor = 0  # transcript lines before this one were consumed
        self.main_window = None

    # --- set-up and clean-up -------------------------------------------
    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        if exc[0] is None and not self.keep:
            shutil.rmtree(self.work, ignore_errors=True)
        else:
            print("e2e: files kept in %s" % self.work, file=self.log)
        return False

    def _spawn(self, argv, **kw):
        return subprocess.Popen(
            argv,
            stdin=subprocess.DEVNULL,
            preexec_fn=_die_with_parent,
            env=kw.pop("env", self.env),
            **kw
        )

    def start_display(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,),
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.work, "xvfb.log"), "w"),
            preexec_fn=_die_with_parent,
        )
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as f:
            while not number.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start (see xvfb.log)")
                number += chunk
        self.display = ":" + number.decode().strip()
        runtime = os.path.join(self.work, "xdg")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ)
        # Not the desktop's session bus: a screen reader running there would
        # change what the program says (tests that want one start their own).
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.env.update(
            DISPLAY=self.display,
            XDG_RUNTIME_DIR=runtime,
            HOME=self.work,
            QT_QPA_PLATFORM="xcb",
        )
        self.wm = self._spawn(
            ["openbox", "--sm-disable"],
            stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.work, "openbox.log"), "w"),
        )

    def lay_out_program(self):
        """Copies the run directory (program and data files) into the work
        directory, with the ini file beside the program."""
        for name in os.listdir(self.run_dir):
            if name in ("ram.dat", "veltrabasic.ini"):
                continue
            src = os.path.join(self.run_dir, name)
            if os.path.isfile(src):
                shutil.copy2(src, self.work)
        if self.ini is not None:
            with open(os.path.join(self.work, "veltrabasic.ini"), "w", encoding="utf-8") as f:
                f.write(self.ini)

    def start(self, wait_for_window=True, timeout=60, remove=()):
        """Starts the program in the work directory, without the data files
        named in remove; waits for its main window to have the focus."""
        if self.display is None:
            self.start_display()
        self.lay_out_program()
        for name in remove:
            os.remove(os.path.join(self.work, name))
        env = dict(self.env)
        env.update(
            VELTRA_SPEECH_LOG=self.transcript,
            SDL_AUDIODRIVER="disk",
            SDL_DISKAUDIOFILE=self.audio,
            ASAN_OPTIONS="detect_leaks=0",
        )
        self.program = self._spawn(
            [os.path.join(self.work, "veltrabasic")],
            cwd=self.work,
            env=env,
            stdout=open(os.path.join(self.work, "program.out"), "w"),
            stderr=subprocess.STDOUT,
        )
        if wait_for_window:
            self.main_window = self.wait_window(MAIN_WINDOW_TITLE, timeout)

    def stop(self):
        for p in (self.program, self.wm, self.xvfb):
            if p is not None and p.poll() is None:
                p.kill()
                with contextlib.suppress(Exception):
                    p.wait(timeout=10)
        self.end_left_behind()

    def left_behind(self):
        """Processes of this session that outlived the ones started here: a
        daemon the program started leaves its parent and the process tree
        (speech-dispatcher --spawn and its output modules), but carries the
        session's private runtime directory in its environment."""
        if self.env is None:
            return []
        mark = b"XDG_RUNTIME_DIR=" + os.fsencode(self.env["XDG_RUNTIME_DIR"]) + b"\0"
        found = []
        for pid in os.listdir("/proc"):
            if not pid.isdigit() or int(pid) == os.getpid():
                continue
            with contextlib.suppress(OSError):
                with open("/proc/%s/environ" % pid, "rb") as f:
                    if mark in f.read() + b"\0":
                        found.append(int(pid))
        return found

    def end_left_behind(self, timeout=10):
        """Ends every process left_behind names (SIGTERM, then SIGKILL), by
        id, and fails when one survives."""
        left = self.left_behind()
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in left:
                with contextlib.suppress(OSError):
                    os.kill(pid, sig)
            deadline = time.monotonic() + timeout / 2
            while left and time.monotonic() < deadline:
                time.sleep(0.05)
                left = [pid for pid in left if _running(pid)]
            if not left:
                return
        raise NotHeard("processes of the session survived SIGKILL: %r" % left)

    # --- the keyboard -----------------------------------------------------
    def xdotool(self, *args, timeout=30):
        return subprocess.run(
            ["xdotool"] + list(args), env=self.env, capture_output=True, text=True, timeout=timeout
        )

    def send_keys(self, *keys):
        """Real key presses and releases, as xdotool names them ("ctrl+s",
        "Down", "alt+F4"), to the window that has the focus."""
        self.xdotool("key", "--delay", "60", *keys)

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def type_text(self, text):
        self.xdotool("type", "--delay", "80", text)

    # --- windows ----------------------------------------------------------
    def wait_window(self, title, timeout=30):
        """Waits until a visible window with exactly this title has the
        focus; returns its id."""
        deadline = time.monotonic() + timeout
        pattern = "^%s$" % re.escape(title)
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise NotHeard("no window %r got the focus within %ds" % (title, timeout))
            r = self.xdotool("search", "--onlyvisible", "--name", pattern, timeout=max(left, 1))
            ids = r.stdout.split()
            if ids:
                active = self.xdotool("getactivewindow").stdout.strip()
                if active in ids:
                    return active
                self.xdotool("windowactivate", ids[-1])
            self.check_alive()
            time.sleep(0.1)

    def check_alive(self):
        if self.program is not None and self.program.poll() is not None:
            raise NotHeard(
                "the program ended (exit code %s) while the test still listened"
                % self.program.returncode
            )

    # --- listening --------------------------------------------------------
    def lines(self):
        try:
            with open(self.transcript, encoding="utf-8") as f:
                raw = f.read().split("\n")
        except FileNotFoundError:
            return []
        return [Line(r) for r in raw if r]

    def wait_heard(self, text, timeout=30, kinds=("speak",), exact=False):
        """Waits until a transcript line of one of the kinds, after the ones
        already consumed, holds the text (or is exactly it); consumes the
        lines up to it and returns it."""
        deadline = time.monotonic() + timeout
        while True:
            lines = self.lines()
            for i in range(self.cursor, len(lines)):
                line = lines[i]
                if line.kind in kinds and (line.text == text if exact else text in line.text):
                    self.cursor = i + 1
                    return line
            if time.monotonic() > deadline:
                tail = "\n  ".join(repr(l) for l in lines[self.cursor:][-12:]) or "(nothing)"
                raise NotHeard(
                    "not heard within %ds: %r\n heard since the last thing expected:\n  %s"
                    % (timeout, text, tail)
                )
            self.check_alive()
            time.sleep(0.05)

    def wait_any_heard(self, texts, timeout=30):
        """Waits for the first of several texts; returns (text, line)."""
        deadline = time.monotonic() + timeout
        while True:
            lines = self.lines()
            for i in range(self.cursor, len(lines)):
                for t in texts:
                    if lines[i].kind == "speak" and t in lines[i].text:
                        self.cursor = i + 1
                        return t, lines[i]
            if time.monotonic() > deadline:
                raise NotHeard("none of %r heard within %ds" % (list(texts), timeout))
            self.check_alive()
            time.sleep(0.05)

    def heard_since(self, line):
        return [l for l in self.lines() if l.time >= line.time]

    # --- the end ----------------------------------------------------------
    def wait_ended(self, timeout=10):
        try:
            return self.program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise NotHeard("the program was still running %ds after it was told to end" % timeout)

    def program_processes_left(self):
        """Processes still running the copied program."""
        exe = os.path.realpath(os.path.join(self.work, "veltrabasic"))
        left = []
        for pid in os.listdir("/proc"):
            if pid.isdigit():
                with contextlib.suppress(OSError):
                    if os.path.realpath(os.readlink("/proc/%s/exe" % pid)) == exe:
                        left.append(int(pid))
        return left

    def audio_is_silent(self):
        """Whether the captured audio holds nothing but zero bytes."""
        try:
            size = os.path.getsize(self.audio)
        except OSError:
            return True
        with open(self.audio, "rb") as f:
            while True:
                block = f.read(1 << 20)
                if not block:
                    return True
                if block.count(0) < len(block):
                    return False


def run(test):
    """Runs test(session_factory) as a script: 0 when it passes, 1 with the
    message when something was not heard, 77 when the tools are missing."""
    missing = missing_tools()
    if missing:
        print("e2e: skipped, missing %s (./dev test installs them)" % ", ".join(missing))
        return SKIP
    try:
        test()
    except NotHeard as e:
        print("e2e FAILED: %s" % e)
        return 1
    print("e2e passed")
    return 0
