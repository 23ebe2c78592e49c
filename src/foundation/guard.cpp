#include "foundation/guard.h"

#include "foundation/errors.h"
#include "foundation/ui_services.h"

namespace {
void Report(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const VeltraError& e) {
        ShowMessage(e.message());
    } catch (const std::exception& e) {
        ShowMessage(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowMessage(QStringLiteral("Unknown error"));
    }
}
} // namespace

bool Guarded(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const ProcessEnded&) {
        throw; // a test's "process ended": let it unwind to the test
    } catch (...) {
        Report(std::current_exception());
        return false;
    }
}

namespace {
GuardedApplication::Observer g_observer = nullptr;
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void GuardedApplication::SetObserver(Observer observer) {
    g_observer = observer;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        if (g_observer) g_observer(receiver, event);
        return QApplication::notify(receiver, event);
    } catch (const ProcessEnded&) {
        // Only under a test's end handler, which has recorded the end already;
        // it must not cross Qt's event dispatch.
        return true;
    } catch (...) {
        Report(std::current_exception());
        return true;
    }
}
