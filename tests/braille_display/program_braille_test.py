#!/usr/bin/env python3
"""The real program on a braille display, end to end.

Starts an X server of its own (Xvfb with openbox), a private brltty with its
virtual driver connected to a fake display of ours, and the program from the
build's run directory; drives it with xdotool and the display's keys, and
checks what the display received and what the speech transcript heard.

    program_braille_test.py RUN_DIR display        game row, typed 42, routing key
    program_braille_test.py RUN_DIR no-server      no server: the game to its end
    program_braille_test.py RUN_DIR dying-server   server dies mid-game: the game to its end

Exit 0 passes, 1 fails, 77 skips (a tool is missing).
"""
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

TIMEOUT = 60  # seconds for any one expected event
BRLAPI_BASE_PORT = 4101


class Failure(Exception):
    pass


def wait_until(condition, what, timeout=TIMEOUT):
    """Checks the condition every 20 ms until it holds; fails after the time limit."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.02)


def unquoted(line):
    body = line[line.index('"') + 1:line.rindex('"')]
    return re.sub(r'\\(.)', r'\1', body)


class FakeDisplay:
    """The display end of brltty's virtual driver: records the frames it is
    sent (text and cursor cell) and presses keys, one per read of the driver."""

    def __init__(self, cells=40):
        self.cells = cells
        self.server = socket.socket()
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(1)
        self.port = self.server.getsockname()[1]
        self.frames = []
        self.lock = threading.Lock()
        self.conn = None
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        conn, _ = self.server.accept()
        conn.sendall(b"cells %d\n" % self.cells)
        self.conn = conn
        text = ""
        for raw in conn.makefile("rb"):
            line = raw.decode("utf-8", "replace").rstrip("\n")
            if line.startswith("Visual "):
                text = unquoted(line)
            elif line.startswith("Braille "):
                cells = unquoted(line).split("|")
                cursor = next((i for i, c in enumerate(cells) if "7" in c and "8" in c), -1)
                with self.lock:
                    self.frames.append((text.rstrip(" "), cursor))

    def mark(self):
        with self.lock:
            return len(self.frames)

    def wait_frame(self, text, cursor=None, since=0):
        def found():
            with self.lock:
                return any(t == text and (cursor is None or c == cursor)
                           for t, c in self.frames[since:])
        try:
            wait_until(found, "the display to show %r (cursor %s)" % (text, cursor))
        except Failure:
            with self.lock:
                raise Failure("the display never showed %r (cursor %s); it showed %r"
                              % (text, cursor, self.frames[since:]))

    def press(self, *keys):
        for key in keys:
            self.conn.sendall(key.encode() + b"\n")
            time.sleep(0.05)  # the driver reads one key line per read


class Transcript:
    """The program's speech transcript (VELTRA_SPEECH_LOG)."""

    def __init__(self, path):
        self.path = path

    def spoken(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return [l.split("] speak: ", 1)[1].rstrip("\n") for l in f if "] speak: " in l]
        except FileNotFoundError:
            return []

    def mark(self):
        return len(self.spoken())

    def wait_for(self, texts, since=0):
        """Waits until one of the texts is spoken after the mark (a screen row is
        spoken with its trailing blanks); returns it."""
        def found():
            for t in self.spoken()[since:]:
                if t.rstrip(" ") in texts:
                    return t.rstrip(" ")
            return None
        return wait_until(found, "speech of one of %r" % (texts,))


class Session:
    def __init__(self, run_dir):
        self.tmp = tempfile.mkdtemp(prefix="veltra-braille-")
        self.procs = []
        self.run_dir = os.path.join(self.tmp, "run")
        shutil.copytree(run_dir, self.run_dir,
                        ignore=shutil.ignore_patterns("*.ini", "ram.dat"))
        self.env = dict(os.environ)
        self.env.update(QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="dummy", BRLAPI_AUTH="none",
                        VELTRA_SPEECH_LOG=os.path.join(self.tmp, "speech.log"),
                        ASAN_OPTIONS="detect_leaks=0")
        self.transcript = Transcript(self.env["VELTRA_SPEECH_LOG"])
        self.brltty = None

    def start(self, args, **kw):
        p = subprocess.Popen(args, stdin=subprocess.DEVNULL, env=self.env, **kw)
        self.procs.append(p)
        return p

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def start_x(self):
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        self.start(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)

    def free_server_number(self):
        for _ in range(50):
            number = random.randrange(2000, 22000)
            with socket.socket() as s:
                try:
                    s.bind(("127.0.0.1", BRLAPI_BASE_PORT + number))
                    return number
                except OSError:
                    pass
        raise Failure("no free BrlAPI port")

    def start_brltty(self, display):
        number = self.free_server_number()
        d = os.path.join(self.tmp, "brltty")
        os.makedirs(d, exist_ok=True)
        self.brltty = self.start(
            [brltty_program(), "-n", "-q", "-b", "vr", "-d", "client:127.0.0.1:%d" % display.port,
             "-x", "no", "-s", "no", "-t", "en-nabcc", "-f", "/dev/null", "-F", d + "/prefs",
             "-A", "auth=none,host=127.0.0.1:%d" % number, "-U", d, "-W", d, "-P", d + "/pid",
             "-L", d + "/log"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: display.conn is not None, "brltty to connect to the display")
        wait_until(lambda: display.mark() > 0, "brltty's virtual driver to start")
        self.env["BRLAPI_HOST"] = "127.0.0.1:%d" % number

    def no_server(self):
        self.env["BRLAPI_HOST"] = "127.0.0.1:%d" % self.free_server_number()

    def start_program(self):
        self.stderr_path = os.path.join(self.tmp, "program.err")
        self.program = self.start(["./veltrabasic"], cwd=self.run_dir,
                                  stdout=subprocess.DEVNULL, stderr=open(self.stderr_path, "w"))
        self.window = self.xdotool("search", "--sync", "--onlyvisible", "--class",
                                   "veltrabasic").split()[0]
        self.xdotool("windowactivate", "--sync", self.window)

    def xdotool(self, *args):
        r = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                           timeout=TIMEOUT)
        if r.returncode != 0:
            raise Failure("xdotool %s failed: %s" % (" ".join(args), r.stderr))
        return r.stdout

    def alive(self):
        if self.program.poll() is not None:
            raise Failure("the program ended with %s; its errors:\n%s"
                          % (self.program.returncode, open(self.stderr_path).read()))

    def type_into_input_dialog(self, text):
        """Waits for the input dialog, then types the line and Enter."""
        wid = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^Vlož data$").split()[0]
        self.xdotool("windowactivate", "--sync", wid)
        self.xdotool("type", "--delay", "30", text)
        self.xdotool("key", "Return")


def brltty_program():
    return shutil.which("brltty") or shutil.which("brltty", path="/usr/sbin:/sbin:/usr/bin")


def start_game(s):
    s.xdotool("key", "--window", s.window, "ctrl+s")
    s.transcript.wait_for(["hádání čísel."])


def play_to_the_end(s):
    """Guesses by halving, from the game's answers, then declines another game."""
    low, high = 1, 100
    while True:
        s.alive()
        guess = (low + high) // 2
        mark = s.transcript.mark()
        s.type_into_input_dialog(str(guess))
        answer = s.transcript.wait_for(["přidej", "uber", "uhodl jsi!"], mark)
        if answer == "přidej":
            low = guess + 1
        elif answer == "uber":
            high = guess - 1
        else:
            break
    mark = s.transcript.mark()
    s.transcript.wait_for(["0 =ano, 1 =ne"], mark)
    s.type_into_input_dialog("1")
    s.transcript.wait_for(["konec programu."], mark)
    s.alive()


def braille_lines(s):
    return [l for l in open(s.stderr_path) if "braille" in l]


def scenario_display(s):
    display = FakeDisplay(40)
    s.start_x()
    s.start_brltty(display)
    s.start_program()
    mark = display.mark()
    start_game(s)
    # The main window: the row the last PRINT wrote, while it is spoken.
    display.wait_frame("hádání čísel.", None, mark)
    display.wait_frame("vytvořil kvirotal v roce 1991.", None, mark)
    # The screen review (Down in the main window once the game runs): the
    # caret's line with the cursor on the caret; the display's line key acts
    # as Down, speech included; a routing key moves the caret and speaks.
    mark = display.mark()
    spoken = s.transcript.mark()
    s.xdotool("key", "--window", s.window, "Down")
    s.transcript.wait_for(["Obrazovka"], spoken)
    display.wait_frame("hádání čísel.", 0, mark)
    mark = display.mark()
    spoken = s.transcript.mark()
    display.press("LNDN")
    display.wait_frame("vytvořil kvirotal v roce 1991.", 0, mark)
    s.transcript.wait_for(["vytvořil kvirotal v roce 1991."], spoken)
    mark = display.mark()
    spoken = s.transcript.mark()
    display.press("ROUTE 4")  # the "o" of "vytvořil"
    display.wait_frame("vytvořil kvirotal v roce 1991.", 4, mark)
    s.transcript.wait_for(["ó"], spoken)
    spoken = s.transcript.mark()
    s.xdotool("key", "Escape")
    s.transcript.wait_for(["konec obrazovky"], spoken)
    s.transcript.wait_for(["napiš číslo, které si myslím"])
    # The input dialog: its empty edit with the caret, then what the display types.
    display.wait_frame("", 0, mark)
    mark = display.mark()
    display.press("PASSCHAR 52", "PASSCHAR 50")
    display.wait_frame("42", 2, mark)
    # A routing key puts the caret on the "2" and speaks it as the arrows do.
    mark = display.mark()
    spoken = s.transcript.mark()
    display.press("ROUTE 1")
    display.wait_frame("42", 1, mark)
    s.transcript.wait_for(["dva"], spoken)
    # Enter on the display's keyboard enters the line.
    spoken = s.transcript.mark()
    display.press("KEY_ENTER")
    s.transcript.wait_for(["přidej", "uber", "uhodl jsi!"], spoken)
    s.alive()


def scenario_no_server(s):
    s.start_x()
    s.no_server()
    s.start_program()
    start_game(s)
    play_to_the_end(s)
    lines = braille_lines(s)
    if len(lines) != 1:
        raise Failure("expected one line about braille on standard error, got %r" % lines)


def scenario_dying_server(s):
    display = FakeDisplay(40)
    s.start_x()
    s.start_brltty(display)
    s.start_program()
    mark = display.mark()
    start_game(s)
    display.wait_frame("hádání čísel.", None, mark)
    s.brltty.send_signal(signal.SIGTERM)
    s.brltty.wait(10)
    play_to_the_end(s)


SCENARIOS = {"display": scenario_display, "no-server": scenario_no_server,
             "dying-server": scenario_dying_server}


def main():
    run_dir, name = sys.argv[1], sys.argv[2]
    needed = ["Xvfb", "openbox", "xdotool"] + ([] if name == "no-server" else ["brltty"])
    missing = [t for t in needed if not (brltty_program() if t == "brltty" else shutil.which(t))]
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return 77
    s = Session(run_dir)
    try:
        SCENARIOS[name](s)
    except (Failure, subprocess.TimeoutExpired) as e:
        print("FAILED: %s" % e)
        print("speech heard:\n  " + "\n  ".join(s.transcript.spoken()))
        return 1
    finally:
        s.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
