#pragma once
// The per-event key state: which keys are down as of the key event being
// handled. The application's dispatch shows every key event to the tracker
// before any filter or control sees it, and it records presses and releases
// by physical scan code (or by Qt key code where the scan code is 0, as in
// offscreen tests).
#include <QObject>
#include <QSet>

class QKeyEvent;

class KeyStateTracker : public QObject {
public:
    static KeyStateTracker& instance();

    // Starts watching the application's events (idempotent).
    void install();
    // Whether the key with this X keycode (scan code) is down; where events
    // carry no scan code, whether the key with the fallback Qt key is down.
    bool isDown(quint32 scanCode, int fallbackQtKey) const;
    void clear();

    // The last key event anywhere in the program was an Alt press. A window
    // manager that takes Alt+F4 for itself lets the program see only that
    // press, then asks the window to close. Any other key clears it, also
    // one that a button or a menu consumes.
    bool altPressedLast() const { return m_altPressedLast; }
    void forgetAltPress() { m_altPressedLast = false; }

    // Feeds one event by hand (tests and the filter use it).
    void record(const QKeyEvent& event);
    // One event as the application sends it.
    void observe(const QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSet<quint32> m_scanCodes;
    QSet<int> m_qtKeys;
    bool m_altPressedLast = false;
    bool m_installed = false;
};

// X keycodes (evdev + 8) of the keys that carry these letters on a US layout.
namespace scancode {
constexpr quint32 F = 41, D = 40, S = 39, J = 44, K = 45, L = 46, Space = 65;
}
