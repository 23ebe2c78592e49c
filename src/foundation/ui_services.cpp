/*
 * Routes messages, questions and ending the process through replaceable file-level handlers,
 * falling back to Qt message boxes and _exit when none is set. The message listener hears every
 * message or question first, with its exceptions swallowed, before the handler or box takes it.
 * Shutdown hooks live in a map keyed by increasing ids, and RunShutdownHooks empties that map
 * before calling them newest first.
 */
#include "foundation/ui_services.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <unistd.h>

namespace {
MessageHandler g_messageHandler;
MessageHandler g_messageListener;
EndProcessHandler g_endHandler;
QuestionHandler g_questionHandler;
// Ids only grow, so the map's key order is registration order and reverse iteration runs the last
// registered hook first.
std::map<int, std::function<void()>> g_hooks;
// Ids start at 1 and are not reused here, so a stale id removes nothing.
int g_nextHookId = 1;
} // namespace

void ShowMessage(const QString& text) {
    if (g_messageListener) {
        try {
            g_messageListener(text);
        } catch (...) {
        }
    }
    // The handler replaces the box entirely; the listener above has already been told either way.
    if (g_messageHandler) {
        g_messageHandler(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool AskQuestion(const QString& text, const QString& goAhead, const QString& keep) {
    if (g_messageListener) {
        try {
            // Said with its choices: the buttons alone say nothing until focused.
            g_messageListener(text + QLatin1Char('\n') + goAhead + QStringLiteral(", ") + keep);
        } catch (...) {
        }
    }
    // The test handler gets only the text, not the button labels.
    if (g_questionHandler) return g_questionHandler(text);
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* yes = box.addButton(goAhead, QMessageBox::DestructiveRole);
    QPushButton* no = box.addButton(keep, QMessageBox::RejectRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Escape or closing the box counts as the keep button, so only a click on goAhead gives true.
    return box.clickedButton() == yes;
}

void EndProcessNow(int exitCode) {
    if (g_endHandler) {
        g_endHandler(exitCode);
        // The handler returns normally, but the function never returns, so it throws; the hooks
        // are not run on this path.
        throw ProcessEnded{exitCode};
    }
    RunShutdownHooks();
    fflush(stdout);
    fflush(stderr);
    // _exit skips static destructors and stdio's own flushing, hence the explicit flushes above.
    _exit(exitCode);
}

void SetMessageListener(MessageHandler listener) {
    g_messageListener = std::move(listener);
}

void SetMessageHandler(MessageHandler handler) {
    g_messageHandler = std::move(handler);
}
void SetQuestionHandler(QuestionHandler handler) {
    g_questionHandler = std::move(handler);
}
void SetEndProcessHandler(EndProcessHandler handler) {
    g_endHandler = std::move(handler);
}

int AddShutdownHook(std::function<void()> hook) {
    int id = g_nextHookId++;
    g_hooks[id] = std::move(hook);
    return id;
}

void RemoveShutdownHook(int id) {
    g_hooks.erase(id);
}

void RunShutdownHooks() {
    // Take the hooks out first: a hook that ends the process again must not loop.
    auto hooks = std::move(g_hooks);
    // A moved-from map is only valid, not surely empty; clearing it lets hooks added during the
    // run start a fresh map.
    g_hooks.clear();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        try {
            // A throwing hook is ignored so the later ones still run.
            it->second();
        } catch (...) {
        }
    }
}
