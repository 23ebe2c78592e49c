#include "input/review_key_gate.h"

#include "input/key_codes.h"
#include "input/key_state.h"

namespace {
// X keycodes (evdev + 8) of the arrow keys.
constexpr quint32 kUpScanCode = 111, kDownScanCode = 116, kLeftScanCode = 113, kRightScanCode = 114;
} // namespace

bool OpensScreenReview(int virtualKey, bool shiftHeld, const MainWindowKeyState& keys,
                       bool programStarted) {
    if (virtualKey != vk::Up && virtualKey != vk::Down) return false;
    const bool upAlone = keys.up && !keys.down && !keys.left && !keys.right;
    const bool downAlone = keys.down && !keys.up && !keys.left && !keys.right;
    const bool alone = virtualKey == vk::Up ? upAlone : downAlone;
    return alone && !shiftHeld && !keys.space && programStarted;
}

MainWindowKeyState CurrentMainWindowKeyState() {
    const KeyStateTracker& t = KeyStateTracker::instance();
    MainWindowKeyState keys;
    keys.up = t.isDown(kUpScanCode, Qt::Key_Up);
    keys.down = t.isDown(kDownScanCode, Qt::Key_Down);
    keys.left = t.isDown(kLeftScanCode, Qt::Key_Left);
    keys.right = t.isDown(kRightScanCode, Qt::Key_Right);
    keys.space = t.isDown(scancode::Space, Qt::Key_Space);
    return keys;
}
