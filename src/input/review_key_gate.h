#pragma once
// When an arrow key in the main window opens the screen review: Up alone or
// Down alone among the four arrows, by the key state as of that key event,
// without Shift, without the space bar, and only once a program has been
// started.

struct MainWindowKeyState {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool space = false;
};

// virtualKey is the Windows virtual-key code of the key pressed.
bool OpensScreenReview(int virtualKey, bool shiftHeld, const MainWindowKeyState& keys,
                       bool programStarted);

// The arrows and the space bar as the per-event key state has them now.
MainWindowKeyState CurrentMainWindowKeyState();
