#pragma once
// Ending in order on SIGTERM, SIGHUP and SIGINT. The signal handler only
// writes the signal's number into a pipe (nothing else is safe inside a
// signal); a socket notifier on the GUI thread reads it there, inside
// whatever wait is running, and ends the program: the signal exit keepers
// run, the RAM image is saved, the process ends. A second signal of the same
// kind while that runs ends the process at once (the default action).
#include <functional>

// Installs the handlers; onSignal runs on the GUI thread for each signal
// received. Without it the program ends by EndOnSignal. Call once, after the
// application object exists.
void InstallSignalExit(std::function<void(int)> onSignal = {});
// Restores the default actions and stops watching the pipe.
void RemoveSignalExit();

// The orderly end: keepers, the RAM image saved (a failure is written to
// standard error: nobody may be there to answer a question), the shut-down
// hooks, then the process ends with 128 + the signal's number.
void EndOnSignal(int signal);
