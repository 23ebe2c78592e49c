#pragma once
// Keys typed while one of the program's windows is opening reach that
// window, in order. Between the moment a window is to open (or is shown
// modally) and the moment it has the keyboard, the X server still sends the
// keys to the window that had it: a main window Qt already blocks for the
// modal one drops them, and one not yet blocked takes keys meant for the new
// window. The raw key events are held back instead, and sent again, in the
// order typed, once the new window is active with a focused control; the
// time limit lets them go in any case.
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

class OpeningWindowKeys : public QObject, public QAbstractNativeEventFilter {
public:
    static OpeningWindowKeys& instance();

    // Watches the application's native events and the showing of modal
    // windows (idempotent; does nothing before the application exists).
    void install();
    // The window is about to open: keys are held for it until it has the
    // keyboard. Nothing happens where it has the keyboard already.
    void holdFor(QWidget* window);
    // Whether keys are being held or sent again now.
    bool holding() const { return m_target || m_inFlight > 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpeningWindowKeys();
    bool targetReady() const;
    // Ends the hold once the window is ready (or at once when forced).
    void checkReady(bool force);
    void sendHeld();

    QPointer<QWidget> m_target;
    // The window has been seen open (closing it then ends the hold).
    bool m_targetShown = false;
    std::vector<QByteArray> m_held;
    // Held events sent to the X server that have not come back yet.
    int m_inFlight = 0;
    QTimer m_poll;
    QTimer m_limit;
    QTimer m_returnLimit;
    bool m_installed = false;
};
