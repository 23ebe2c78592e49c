/*
 * Turns asynchronous signals into ordinary events through a self-pipe. OnSignal writes the signal
 * number as a single byte into g_pipe. A socket notifier on the read end then calls ReadSignals in
 * the GUI event loop, which hands each number to the installed callback, or to EndOnSignal when
 * there is none.
 */
#include "shell/signal_exit.h"

#include "foundation/errors.h"
#include "foundation/ram_image.h"
#include "foundation/signal_exit_keepers.h"
#include "foundation/ui_services.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
int g_pipe[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> g_notifier;
std::function<void(int)> g_onSignal;

extern "C" void OnSignal(int signal) {
    // errno is saved and restored because write may change it underneath the interrupted code.
    const int saved = errno;
    // A second signal of this kind while the first is handled ends at once.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(signal, &dfl, nullptr);
    // The three signal numbers fit in one byte; ReadSignals turns the byte back into the number.
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void ReadSignals() {
    unsigned char byte;
    // The read end is nonblocking, so the loop drains every queued byte and stops when the pipe is
    // empty instead of blocking the GUI thread.
    while (::read(g_pipe[0], &byte, 1) == 1) {
        const int signal = byte;
        if (g_onSignal)
            g_onSignal(signal);
        else
            EndOnSignal(signal);
    }
}
} // namespace

void InstallSignalExit(std::function<void(int)> onSignal) {
    g_onSignal = std::move(onSignal);
    // The pipe is made once and kept across reinstallation. Close-on-exec keeps it out of child
    // processes, and a nonblocking write end means a full pipe drops the byte rather than hanging
    // inside the handler.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("veltrabasic: no pipe for signals");
        return;
    }
    g_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(g_notifier.get(), &QSocketNotifier::activated, [] { ReadSignals(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

void RemoveSignalExit() {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int signal : kSignals)
        ::sigaction(signal, &dfl, nullptr);
    // Only the notifier is dropped; the pipe stays open for a later install.
    g_notifier.reset();
    g_onSignal = nullptr;
}

void EndOnSignal(int signal) {
    RunSignalExitKeepers();
    try {
        SaveRamImage();
    } catch (const VeltraError& e) {
        std::fprintf(stderr, "veltrabasic: %s: %s\n", qPrintable(kRamFileName),
                     qPrintable(e.message()));
    }
    // The exit status follows the shell convention: SIGTERM (15) gives 143, and SIGINT (2) gives
    // 130.
    EndProcessNow(128 + signal);
}
