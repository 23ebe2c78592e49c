/*
 * Decides from the tracked key state whether Up or Down in the main window opens the screen
 * review. CurrentMainWindowKeyState takes the arrows and the space bar from KeyStateTracker.
 * OpensScreenReview then requires the pressed arrow to be the only arrow down.
 */
#include "input/review_key_gate.h"

#include "input/key_codes.h"
#include "input/key_state.h"

namespace {
// X keycodes (evdev + 8) of the arrow keys, and of the keypad keys that are
// the same arrows with NumLock off (8, 2, 4, 6), which count as arrows too.
constexpr quint32 kUpScanCode = 111, kDownScanCode = 116, kLeftScanCode = 113, kRightScanCode = 114;
constexpr quint32 kKeypadUp = 80, kKeypadDown = 88, kKeypadLeft = 83, kKeypadRight = 85;

// The Qt-key fallback is the same in both checks, so it only decides where events carry no scan
// code.
bool ArrowDown(const KeyStateTracker& t, quint32 arrow, quint32 keypad, int qtKey) {
    return t.isDown(arrow, qtKey) || t.isDown(keypad, qtKey);
}
} // namespace

bool OpensScreenReview(int virtualKey, bool shiftHeld, const MainWindowKeyState& keys,
                       bool programStarted) {
    if (virtualKey != vk::Up && virtualKey != vk::Down) return false;
    const bool upAlone = keys.up && !keys.down && !keys.left && !keys.right;
    const bool downAlone = keys.down && !keys.up && !keys.left && !keys.right;
    // Down pressed while Left is still held gives downAlone false, so no review opens.
    const bool alone = virtualKey == vk::Up ? upAlone : downAlone;
    return alone && !shiftHeld && !keys.space && programStarted;
}

MainWindowKeyState CurrentMainWindowKeyState() {
    const KeyStateTracker& t = KeyStateTracker::instance();
    MainWindowKeyState keys;
    keys.up = ArrowDown(t, kUpScanCode, kKeypadUp, Qt::Key_Up);
    keys.down = ArrowDown(t, kDownScanCode, kKeypadDown, Qt::Key_Down);
    keys.left = ArrowDown(t, kLeftScanCode, kKeypadLeft, Qt::Key_Left);
    keys.right = ArrowDown(t, kRightScanCode, kKeypadRight, Qt::Key_Right);
    // Space held together with an arrow keeps the review closed.
    keys.space = t.isDown(scancode::Space, Qt::Key_Space);
    return keys;
}
