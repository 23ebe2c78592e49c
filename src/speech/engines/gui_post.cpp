/*
 * Runs a callable on the GUI thread by queueing it on the application object's event queue.
 */
#include "speech/engines/gui_post.h"

#include <QCoreApplication>
#include <QMetaObject>

void PostToGuiThread(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}
