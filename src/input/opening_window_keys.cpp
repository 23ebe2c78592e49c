#include "input/opening_window_keys.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

namespace {
// Longest a window may take to get the keyboard before held keys go on to
// wherever the keyboard is.
constexpr int kLimitMs = 3000;
constexpr int kPollMs = 10;
// Longest the sent events may take to come back before keys typed meanwhile
// go on without them.
constexpr int kReturnLimitMs = 1000;

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
} // namespace

OpeningWindowKeys& OpeningWindowKeys::instance() {
    static OpeningWindowKeys keys;
    return keys;
}

OpeningWindowKeys::OpeningWindowKeys() {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { checkReady(false); });
    m_limit.setSingleShot(true);
    m_limit.setInterval(kLimitMs);
    connect(&m_limit, &QTimer::timeout, this, [this] { checkReady(true); });
    m_returnLimit.setSingleShot(true);
    m_returnLimit.setInterval(kReturnLimitMs);
    connect(&m_returnLimit, &QTimer::timeout, this, [this] {
        m_inFlight = 0;
        if (!m_target) sendHeld();
    });
}

void OpeningWindowKeys::install() {
    if (m_installed || !qApp) return;
    qApp->installNativeEventFilter(this);
    qApp->installEventFilter(this);
    m_installed = true;
}

void OpeningWindowKeys::holdFor(QWidget* window) {
    if (!window || !Connection()) return; // only X sends keys to the old window
    m_target = window;
    m_targetShown = window->isVisible();
    if (targetReady()) {
        m_target = nullptr;
        return;
    }
    m_poll.start();
    m_limit.start();
}

bool OpeningWindowKeys::targetReady() const {
    if (!m_target || !m_target->isVisible() || !m_target->isActiveWindow()) return false;
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == m_target;
}

void OpeningWindowKeys::checkReady(bool force) {
    if (m_target && m_target->isVisible()) m_targetShown = true;
    const bool closed = !m_target || (m_targetShown && !m_target->isVisible());
    if (!force && !closed && !targetReady()) return;
    // Ready, given up, or closed before it got the keyboard.
    m_poll.stop();
    m_limit.stop();
    m_target = nullptr;
    if (m_inFlight == 0) sendHeld();
}

void OpeningWindowKeys::sendHeld() {
    xcb_connection_t* connection = Connection();
    if (!connection || m_held.empty()) {
        m_held.clear();
        return;
    }
    // The events go back through the X server, behind any key typed before
    // this moment and ahead of any typed after, to a window of the program
    // that is still there; Qt gives them to the window that has the focus.
    const QWindow* focus = QGuiApplication::focusWindow();
    for (QByteArray& raw : m_held) {
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(raw.data());
        if (focus) key->event = static_cast<xcb_window_t>(focus->winId());
        xcb_send_event(connection, false, key->event, XCB_EVENT_MASK_NO_EVENT, raw.constData());
        ++m_inFlight;
    }
    m_held.clear();
    xcb_flush(connection);
    m_returnLimit.start();
}

bool OpeningWindowKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    const bool sent = event->response_type & 0x80;
    if (sent && m_inFlight > 0) {
        // One of ours coming back: Qt delivers it to the focused window.
        if (--m_inFlight == 0) {
            m_returnLimit.stop();
            if (!m_target) sendHeld();
        }
        return false;
    }
    if (!m_target && m_inFlight == 0) return false;
    // Held while the window opens, and while held keys are on their way
    // back, so that none overtakes another.
    m_held.emplace_back(reinterpret_cast<const char*>(message), int(sizeof(xcb_key_press_event_t)));
    return true;
}

bool OpeningWindowKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show: {
        // Every modal window of the program: a dialog, a message box.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && widget->isModal() && widget != m_target)
            holdFor(widget);
        break;
    }
    case QEvent::WindowActivate:
    case QEvent::FocusIn:
        if (m_target) checkReady(false);
        break;
    default:
        break;
    }
    return false;
}
