#pragma once
// Delivers an action as an event during the next wait of the GUI thread (as a
// key press would arrive), and afterwards tells whether it ran inside the call
// it was meant for.
#include <QCoreApplication>
#include <QMetaObject>

#include <functional>

class DuringWait {
public:
    explicit DuringWait(std::function<void()> action) : m_action(std::move(action)) {
        QMetaObject::invokeMethod(
            qApp,
            [this] {
                m_ranInside = m_inside;
                m_action();
            },
            Qt::QueuedConnection);
    }
    // Runs the call; events still pending afterwards are delivered then.
    void call(const std::function<void()>& body) {
        m_inside = true;
        try {
            body();
        } catch (...) {
            m_inside = false;
            QCoreApplication::processEvents();
            throw;
        }
        m_inside = false;
        QCoreApplication::processEvents();
    }
    bool ranInside() const { return m_ranInside; }

private:
    std::function<void()> m_action;
    bool m_inside = false;
    bool m_ranInside = false;
};
