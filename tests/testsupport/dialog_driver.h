#pragma once
// Drives a modal dialog from inside its own loop, as a user at the keyboard:
// the driver runs once the dialog is shown, active and has a focused control.
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Runs driver when the dialog is ready for keys. The driver must close the
// dialog; one left open is a failure and is closed (Cancel).
inline void WhenShown(QDialog& dialog, std::function<void()> driver) {
    QTimer::singleShot(0, &dialog, [&dialog, driver] {
        if (!dialog.isVisible()) {
            WhenShown(dialog, driver); // not shown yet: look again
            return;
        }
        // The time limit only keeps a broken dialog from hanging the tests.
        if (!QTest::qWaitFor([&] { return dialog.isActiveWindow() && dialog.focusWidget(); },
                             20000)) {
            ADD_FAILURE() << "the dialog never became active";
            dialog.reject();
            return;
        }
        driver();
        if (!QTest::qWaitFor([&] { return !dialog.isVisible(); }, 20000)) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog.reject();
        }
    });
}

inline void Press(QDialog& dialog, Qt::Key key, int times = 1,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (int i = 0; i < times; ++i)
        QTest::keyClick(dialog.focusWidget(), key, modifiers);
}
