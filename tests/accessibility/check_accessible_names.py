#!/usr/bin/python3
"""What a screen reader (Orca) or a braille display learns through AT-SPI
about the real program: each window and dialog, every control's name and
role, and where the focus starts. Run by run_accessibility_check.sh inside
Xvfb, a window manager and a private D-Bus session with the accessibility
bus; it starts the program itself.

Usage: check_accessible_names.py <program> <run directory with its data files>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

TIME_LIMIT = 30.0  # seconds for anything to appear; only a broken run waits this long

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def wait_for(what, condition, limit=TIME_LIMIT):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        try:
            result = condition()
        except Exception:  # the tree changes under us while windows open and close
            result = None
        if result:
            return result
        time.sleep(0.1)
    raise RuntimeError("timed out waiting for " + what)


def settles(condition, limit):
    """Whether the condition holds within the limit (no error when not)."""
    try:
        wait_for("", condition, limit)
        return True
    except RuntimeError:
        return False


def window_manager_running():
    probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return probe.returncode == 0 and "window id" in probe.stdout


def app_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def window_titled(app, title):
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.name == title and w.getState().contains(pyatspi.STATE_SHOWING):
            return w
    return None


def focused(window):
    for node in walk(window):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def key(keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", keys], check=True)


def check_window(app, title, role, expected, focus):
    """expected: (role name, accessible name) pairs that must be present;
    focus: the accessible name of the control holding the focus at first."""
    failures_before = len(failures)
    window = wait_for("the window " + title, lambda: window_titled(app, title))
    wait_for(title + " to be active", lambda: is_active(window))
    if window.getRoleName() != role:
        fail("%s: role %s, expected %s" % (title, window.getRoleName(), role))
    present = set()
    for node in walk(window):
        if node is window:
            continue
        r, n = node.getRoleName(), node.name
        present.add((r, n))
        state = node.getState()
        if not state.contains(pyatspi.STATE_VISIBLE):
            continue  # screen readers pass over what is hidden
        interactive = state.contains(pyatspi.STATE_FOCUSABLE)
        if (interactive or r == "label") and not n:
            fail("%s: a %s without a name" % (title, r))
    for pair in expected:
        if pair not in present:
            fail("%s: no %s named %r (found %s)" % (title, pair[0], pair[1], sorted(present)))
    got = wait_for("the focus in " + title, lambda: focused(window))
    # In a list the focus is on the current item, which belongs to the named list.
    holder = got.parent if got.getRoleName() == "list item" else got
    if holder.name != focus:
        fail("%s: the focus starts on %s %r, expected %r" % (title, got.getRoleName(), got.name, focus))
    if len(failures) == failures_before:
        print("checked: " + title, flush=True)
    return window


def spoken(work):
    """The texts handed to speech so far, from the program's transcript."""
    try:
        with open(os.path.join(work, "speech.log"), encoding="utf-8") as log:
            return [line.split(" speak: ", 1)[1].rstrip("\n") for line in log if " speak: " in line]
    except FileNotFoundError:
        return []


def is_active(window):
    return window.getState().contains(pyatspi.STATE_ACTIVE)


def check_return_from_another_program(app, work):
    """The voice dialog announces itself when it opens; coming back to it from
    another program (the user's Alt+Tab) says nothing new: the next thing heard
    is what the user does next."""
    dialog = window_titled(app, "Nastavení hlasu")
    failures_before = len(failures)
    wait_for("the voice dialog's announcement",
             lambda: any(t.startswith("&Hlasy") for t in spoken(work)))
    dialog_id = subprocess.run(["xdotool", "getactivewindow"], check=True, capture_output=True,
                               text=True).stdout.strip()
    heard_before = len(spoken(work))
    other = subprocess.Popen(["xmessage", "-title", "another program", "hello"])
    try:
        subprocess.run(["xdotool", "search", "--sync", "--name", "another program",
                        "windowactivate", "--sync"], check=True, stdout=subprocess.DEVNULL)
        wait_for("the voice dialog to lose the focus", lambda: not is_active(dialog))
        subprocess.run(["xdotool", "windowactivate", "--sync", dialog_id], check=True)
        wait_for("the voice dialog to be active again", lambda: is_active(dialog))
        key("Tab")
        wait_for("the pitch to be said",
                 lambda: any(t.startswith("&Výška") for t in spoken(work)[heard_before:]))
        heard = spoken(work)[heard_before:]
        if "Nastavení hlasu" in heard:
            fail("the voice dialog announced itself again on return: %r" % heard)
    finally:
        other.terminate()
        other.wait()
    if len(failures) == failures_before:
        print("checked: no second announcement on return from another program", flush=True)


def about_item_showing(app):
    for node in walk(app):
        if node.getRoleName() == "menu item" and node.name == "O programu" and \
                node.getState().contains(pyatspi.STATE_SHOWING):
            return node
    return None


def open_about_box(app, back_to_main_window):
    """The Help menu by the keyboard: Alt alone reaches the menu bar, Left
    wraps round to its last menu, Return opens it on its first item, About.
    The keys race the menu bar on a busy machine: once the menu is seen open,
    Return chooses About; a menu that did not open is closed and tried again."""
    for attempt in range(3):
        back_to_main_window()
        key("alt")
        key("Left")
        key("Return")
        try:
            wait_for("the Help menu", lambda: about_item_showing(app), limit=10)
        except RuntimeError:
            key("Escape")
            key("Escape")
            continue
        key("Return")
        return
    fail("the Help menu did not open from the keyboard")


def main():
    program, run_dir = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="veltra-a11y-")
    for name in os.listdir(run_dir):
        shutil.copy(os.path.join(run_dir, name), work)
    exe = os.path.join(work, "veltrabasic")
    shutil.copy(program, exe)
    # Czech, speech allowed, sounds on: the program as a first-time Czech user meets it.
    with open(os.path.join(work, "veltrabasic.ini"), "w") as ini:
        ini.write("[environment]\nlanguage=1000\n[voice]\nvoiceallowed=1\n")

    wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # A window mapped before the window manager manages the screen is never
    # given the focus: start the program only once openbox has taken over.
    wait_for("the window manager", window_manager_running)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               SDL_AUDIODRIVER="dummy", VELTRA_SPEECH_LOG=os.path.join(work, "speech.log"))
    env.pop("QT_ACCESSIBILITY", None)
    proc = subprocess.Popen([exe], cwd=work, env=env)
    try:
        app = wait_for("the program on the accessibility bus", lambda: app_named("veltrabasic"))
        main_title = "veltrabasic - Překladač Veltra Basicu"
        main_window = wait_for("the main window", lambda: window_titled(app, main_title))
        screen = [n for n in walk(main_window) if n.getRoleName() == "text"]
        if not screen or screen[0].name != "Obrazovka":
            fail("main window: the screen is %r" % [(n.getRoleName(), n.name) for n in screen])
        print("checked: " + main_title, flush=True)

        def back_to_main_window():
            # Keys go to the active window: wait for the main window to be it,
            # and activate it as a user would when the window manager did not.
            if not settles(lambda: is_active(main_window), 3.0):
                subprocess.run(["xdotool", "search", "--name", "^" + main_title + "$",
                                "windowactivate", "--sync"], check=False,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for("the main window to be active", lambda: is_active(main_window))

        back_to_main_window()
        key("ctrl+d")
        check_window(app, "Nastavení zvuků", "dialog",
                     [("check box", "Povolit hlas"), ("check box", "Zvuky Veltry"),
                      ("slider", "Hlasitost zvuků"), ("label", "Hlasitost zvuků"),
                      ("push button", "Ok"), ("push button", "Zrušit")],
                     "Povolit hlas")
        key("Escape")
        wait_for("the sounds dialog to close", lambda: not window_titled(app, "Nastavení zvuků"))

        back_to_main_window()
        key("ctrl+e")
        check_window(app, "Nastavení prostředí", "dialog",
                     [("panel", "jazyk"), ("radio button", "Čeština"),
                      ("radio button", "English"), ("radio button", "Slovenčina"),
                      ("push button", "Ok"), ("push button", "Zrušit")],
                     "Čeština")
        key("Escape")
        wait_for("the environment dialog to close",
                 lambda: not window_titled(app, "Nastavení prostředí"))

        back_to_main_window()
        key("ctrl+h")
        check_window(app, "Nastavení hlasu", "dialog",
                     [("list", "Hlasy"), ("slider", "Výška"), ("slider", "Rychlost"),
                      ("slider", "Hlasitost"), ("push button", "Zvolit hlas"),
                      ("push button", "Zavřít")],
                     "Hlasy")
        check_return_from_another_program(app, work)
        key("Escape")
        wait_for("the voice dialog to close", lambda: not window_titled(app, "Nastavení hlasu"))

        # The Help menu by the keyboard: Alt alone reaches the menu bar, Left
        # wraps round to its last menu, Return opens it on its first item, About.
        open_about_box(app, back_to_main_window)
        check_window(app, "O programu", "dialog",
                     [("label", "Překladač Veltra Basicu"), ("label", "verze 1.7"),
                      ("push button", "Ok")],
                     "Ok")
        key("Return")
        wait_for("the About box to close", lambda: not window_titled(app, "O programu"))

        # The game's input dialog: its box carries the dialog's prompt; Up
        # there opens the screen review, whose text is the screen.
        back_to_main_window()
        key("ctrl+s")
        check_window(app, "Vlož data", "dialog",
                     [("text", "Vlož data"), ("push button", "Ok"),
                      ("push button", "Ukončit program")],
                     "Vlož data")
        key("Up")
        check_window(app, "Obrazovka", "dialog", [("text", "Obrazovka")], "Obrazovka")
        key("Escape")
        wait_for("the review to close", lambda: not window_titled(app, "Obrazovka"))
        wait_for("the input dialog to be active again",
                 lambda: (window_titled(app, "Vlož data") is not None
                          and is_active(window_titled(app, "Vlož data"))))
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        wm.terminate()
        wm.wait()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d accessibility problem(s)" % len(failures))
        return 1
    print("all windows and controls are named")
    return 0


if __name__ == "__main__":
    sys.exit(main())
