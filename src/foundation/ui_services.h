#pragma once
// The ways the program talks to the user outside its windows: a modal
// message box with one OK button, a question with two buttons, and ending the process at once. Both
// go through replaceable handlers so tests can observe them instead of blocking or dying.
#include <QString>
#include <functional>

// Shows a modal message box with the text and one OK button.
void ShowMessage(const QString& text);

// Asks a question with two buttons, the first to go ahead and the second to
// keep things as they are. The second is the default button and Escape or
// closing the box answers it, so a stray Return changes nothing. The text
// and both buttons are told to the message listener. True for the first.
bool AskQuestion(const QString& text, const QString& goAhead, const QString& keep);

// Ends the process at once: runs the registered last-moment hooks (flush the
// speech transcript, stop audio), then leaves with _exit so that no static
// destructor runs while other threads are still alive.
[[noreturn]] void EndProcessNow(int exitCode = 0);

using MessageHandler = std::function<void(const QString&)>;
// Thrown out of EndProcessNow while a test handler is installed, so the
// "ended" code path unwinds instead of killing the test process.
struct ProcessEnded {
    int exitCode;
};
using EndProcessHandler = std::function<void(int)>;
// Answers a question instead of the user: true for the first button.
using QuestionHandler = std::function<bool(const QString& text)>;

// Told the text of every message box as it opens, before it waits for the
// user (whether a box is shown or a test handler takes it): the program
// speaks it from there, since a box alone says nothing to a blind user.
// Installed by the top of the program; an error inside it is ignored.
void SetMessageListener(MessageHandler listener);

// Test seams; an empty handler restores the real behaviour.
void SetMessageHandler(MessageHandler handler);
void SetEndProcessHandler(EndProcessHandler handler);
void SetQuestionHandler(QuestionHandler handler);

// Hooks run, last registered first, by EndProcessNow before _exit and by the
// orderly end of the program. Returns an id for RemoveShutdownHook.
int AddShutdownHook(std::function<void()> hook);
void RemoveShutdownHook(int id);
void RunShutdownHooks();
