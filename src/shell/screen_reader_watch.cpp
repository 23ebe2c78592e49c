/*
 * Finds out whether a screen reader is running through two chained asynchronous D-Bus calls: the
 * session bus gives the address of the accessibility bus, and that bus's registry lists the event
 * listeners its clients have registered. Any listener from a client other than the program itself
 * counts as a screen reader. g_looking keeps only one look in flight, and g_lookAgain folds every
 * request made meanwhile into a single follow-up look. Every path that ends a look, including
 * failures and timeouts, goes through Found, which hands the answer to SetScreenReaderRunning.
 * ActivationWatch starts new looks when the main window is activated and when Qt's accessibility
 * changes.
 */
#include "shell/screen_reader_watch.h"

#include "speech/screen_reader.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace {
// Both calls give up after three seconds; an unanswered call finishes with an error reply, and
// that counts as no screen reader.
constexpr int kReplyLimitMs = 3000;
// A named private connection to the accessibility bus. Qt keeps it under this name, so a later
// connectToBus with the same name gets that same connection back.
const QString kConnectionName = QStringLiteral("veltrabasic-accessibility-bus");

// Set only while a call is outstanding. g_lookAgain records that at least one look was asked for
// in the meantime.
bool g_looking = false;
bool g_lookAgain = false;

// Only windows on a real display can be read by a screen reader.
bool PlatformCanBeRead() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// g_looking must be cleared before the follow-up starts; otherwise LookForScreenReader would take
// the follow-up for a request made during a look and only set the flag again. Five requests during
// one look lead to exactly one more look.
void Found(bool running) {
    g_looking = false;
    SetScreenReaderRunning(running);
    if (std::exchange(g_lookAgain, false)) LookForScreenReader();
}

// Event listeners registered by other clients of the accessibility bus.
int ForeignListeners(const QDBusMessage& reply, const QString& ownName) {
    // An error, a timeout or an empty reply counts as no listeners.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return 0;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    if (list.currentType() != QDBusArgument::ArrayType) return 0;
    int count = 0;
    // Each element is a structure of a bus name and an event name. Entries under the program's own
    // connection are skipped, so listeners the program registers itself never count. For example,
    // three entries with one under ownName give 2.
    list.beginArray();
    while (!list.atEnd()) {
        QString busName, event;
        list.beginStructure();
        list >> busName >> event;
        list.endStructure();
        if (busName != ownName) ++count;
    }
    list.endArray();
    return count;
}

void AskRegistry(const QString& address) {
    QDBusConnection bus = QDBusConnection::connectToBus(address, kConnectionName);
    // A connection that failed stays registered under the name until it is disconnected, so it is
    // dropped here and the next look connects afresh.
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(kConnectionName);
        Found(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("GetRegisteredEvents"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kReplyLimitMs));
    // The program's unique name on the accessibility bus, captured so the reply handler can tell
    // the program's own entries apart.
    const QString ownName = bus.baseService();
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [ownName](QDBusPendingCallWatcher* done) {
                         // Each watcher finishes once, so it is freed once its single reply has
                         // been read.
                         done->deleteLater();
                         const QDBusMessage reply = done->reply();
                         if (reply.type() == QDBusMessage::ErrorMessage) {
                             // A bus that went away is asked afresh next time.
                             QDBusConnection::disconnectFromBus(kConnectionName);
                         }
                         Found(ForeignListeners(reply, ownName) > 0);
                     });
}

class ActivationWatch : public QObject, public QAccessible::ActivationObserver {
public:
    using QObject::QObject;
    // Unregistering here keeps Qt from calling an observer that is being destroyed.
    ~ActivationWatch() override { QAccessible::removeActivationObserver(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The base filter's result is returned, so the activation event still reaches the window.
        if (event->type() == QEvent::WindowActivate) LookForScreenReader();
        return QObject::eventFilter(watched, event);
    }
    void accessibilityActiveChanged(bool) override { LookForScreenReader(); }
};
} // namespace

void LookForScreenReader() {
    if (!PlatformCanBeRead()) return;
    if (g_looking) {
        g_lookAgain = true;
        return;
    }
    // No session bus: no screen reader can reach the program (and asking
    // would make the D-Bus library start a bus of its own).
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        Found(false);
        return;
    }
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        Found(false);
        return;
    }
    // Set only once a call is actually sent; every earlier return goes straight to Found without
    // marking a look.
    g_looking = true;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    // A screen reader starts the accessibility bus; looking must not.
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(session.asyncCall(call, kReplyLimitMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         const QDBusMessage reply = done->reply();
                         // The address is the first argument of a normal reply. An error, a
                         // timeout or an empty answer leaves it empty, and that ends the look with
                         // no screen reader.
                         const QString address = reply.type() == QDBusMessage::ReplyMessage &&
                                                         !reply.arguments().isEmpty()
                                                     ? reply.arguments().first().toString()
                                                     : QString();
                         if (address.isEmpty())
                             Found(false);
                         else
                             AskRegistry(address);
                     });
}

void StartScreenReaderWatch(QWidget* mainWindow) {
    if (!PlatformCanBeRead()) return;
    // Static, so repeated calls share one watcher and one activation observer. The QPointer turns
    // null if its parent, the application object, deletes it, and the next call then makes a new
    // one.
    static QPointer<ActivationWatch> watch;
    if (!watch) {
        watch = new ActivationWatch(QCoreApplication::instance());
        QAccessible::installActivationObserver(watch);
    }
    // Each call adds the filter to the window it is given, so a later main window is watched as
    // well.
    mainWindow->installEventFilter(watch);
    LookForScreenReader();
}
