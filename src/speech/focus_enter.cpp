/*
 * Runs a handler each time a widget gains focus, except when its window becomes active. It does
 * this through an event filter that the widget itself owns.
 */
#include "speech/focus_enter.h"

#include "foundation/guard.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace {
class FocusEnterFilter : public QObject {
public:
    FocusEnterFilter(QObject* parent, std::function<void()> handler)
        : QObject(parent), m_handler(std::move(handler)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        // Focus returning with window activation is skipped, so switching back to the program does
        // not run the handler again.
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            Guarded(m_handler);
        // Returning false lets the widget still handle the event itself.
        return false;
    }

private:
    std::function<void()> m_handler;
};
} // namespace

void OnFocusEnter(QWidget* control, std::function<void()> handler) {
    // The filter is parented to the control, so it is deleted along with it.
    control->installEventFilter(new FocusEnterFilter(control, std::move(handler)));
}
