#include "input/key_state.h"

#include "foundation/guard.h"

#include <QCoreApplication>
#include <QKeyEvent>

KeyStateTracker& KeyStateTracker::instance() {
    static KeyStateTracker tracker;
    return tracker;
}

void KeyStateTracker::install() {
    if (m_installed || !qApp) return;
    // The application's own dispatch sees a key event before any event
    // filter: a filter installed later runs first and may run a modal
    // window inside the press, whose release is then recorded before the
    // tracker's own filter would record the press.
    if (dynamic_cast<GuardedApplication*>(qApp))
        GuardedApplication::SetObserver(
            [](QObject*, QEvent* event) { instance().observe(*event); });
    else
        qApp->installEventFilter(this);
    m_installed = true;
}

void KeyStateTracker::observe(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // A key event is sent to the window and then to the focused control;
        // recording is idempotent, so that does no harm.
        record(static_cast<const QKeyEvent&>(event));
        break;
    case QEvent::ApplicationDeactivate:
        clear();
        break;
    default:
        break;
    }
}

bool KeyStateTracker::isDown(quint32 scanCode, int fallbackQtKey) const {
    return m_scanCodes.contains(scanCode) || m_qtKeys.contains(fallbackQtKey);
}

void KeyStateTracker::clear() {
    m_scanCodes.clear();
    m_qtKeys.clear();
    m_altPressedLast = false;
}

void KeyStateTracker::record(const QKeyEvent& event) {
    const bool down = event.type() == QEvent::KeyPress;
    const bool alt = event.key() == Qt::Key_Alt;
    if (down)
        m_altPressedLast = alt;
    else if (alt)
        m_altPressedLast = false;
    if (event.isAutoRepeat()) return; // X sends release+press pairs while a key is held
    if (event.nativeScanCode() != 0) {
        if (down)
            m_scanCodes.insert(event.nativeScanCode());
        else
            m_scanCodes.remove(event.nativeScanCode());
    } else {
        if (down)
            m_qtKeys.insert(event.key());
        else
            m_qtKeys.remove(event.key());
    }
}

bool KeyStateTracker::eventFilter(QObject* watched, QEvent* event) {
    observe(*event);
    return QObject::eventFilter(watched, event);
}
