/*
 * Runs the whole BrlAPI connection on one worker thread, which shares a Shared block with the GUI
 * side. Show stores the latest cells under the lock and writes a byte into a wake pipe. The thread
 * loops: it opens the connection, retrying on a timer, writes the wanted cells when they differ
 * from what it last wrote, and drains keys. It then polls the pipe and the BrlAPI socket. Width
 * changes and keys go back through Post as queued calls on the receiver. The destructor sets
 * stopping, clears the receiver and waits briefly for the thread to finish.
 */
#include "braille_display/brlapi_link.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <brlapi.h>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

struct BrlapiLink::Shared {
    unsigned long windowId = 0;
    std::chrono::milliseconds retryInterval;
    // The wake pipe's ends stay -1 when pipe2 failed, and Start then never starts the thread.
    int wakeRead = -1;
    int wakeWrite = -1;

    std::mutex lock;
    // This is signalled when finished becomes true, for the destructor's bounded wait.
    std::condition_variable finishedChanged;
    bool stopping = false;
    bool finished = false;
    std::optional<BrailleCells> wanted; // the latest cells asked for
    QObject* receiver = nullptr;        // cleared under the lock before it goes
    Events events;                      // set before the thread starts, then only read

    ~Shared() {
        if (wakeRead >= 0) close(wakeRead);
        if (wakeWrite >= 0) close(wakeWrite);
    }

    void Wake() const {
        const char byte = 1;
        // The result is ignored: on the non-blocking pipe a failed write means the pipe is full,
        // so a wake-up is already pending.
        [[maybe_unused]] ssize_t n = write(wakeWrite, &byte, 1);
    }

    // Runs fn on the GUI thread, unless the link is being stopped; under the
    // lock, so no call is queued for a receiver the destructor is removing.
    void Post(std::function<void(Events&)> fn) {
        std::lock_guard<std::mutex> g(lock);
        if (stopping || !receiver) return;
        QMetaObject::invokeMethod(
            receiver, [events = events, fn = std::move(fn)]() mutable { fn(events); },
            Qt::QueuedConnection);
    }
};

namespace {
// The connection thread's own state; BrlAPI reports late errors of a
// request through the exception handler, on the thread that reads them.
thread_local bool t_exception = false;
// This flag limits a run of exceptions to one message per connection attempt; Open resets both
// flags.
thread_local bool t_exceptionReported = false;

void OnBrlapiException(brlapi_handle_t* handle, int error, brlapi_packetType_t type,
                       const void* packet, size_t size) {
    // BrlAPI's own handler aborts the process. Here the connection is
    // dropped and made again.
    t_exception = true;
    if (t_exceptionReported) return;
    t_exceptionReported = true;
    char text[256];
    // BrlAPI's description of the error is written into the buffer for the message.
    brlapi__strexception(handle, text, sizeof text, error, type, packet, size);
    std::fprintf(stderr, "veltrabasic: braille display error: %s\n", text);
}

QByteArray Padded(const BrailleCells& cells, int width, int& cursor) {
    QString text = cells.text.left(width);
    text.append(QString(width - text.size(), QLatin1Char(' ')));
    // The cursor goes from DisplayKey's 0-based cell to BrlAPI's 1-based one: cell 0 becomes 1. A
    // cursor outside the width turns the cursor off.
    cursor = cells.cursor >= 0 && cells.cursor < width ? cells.cursor + 1 : BRLAPI_CURSOR_OFF;
    return text.toUtf8();
}

class Connection {
public:
    explicit Connection(BrlapiLink::Shared& shared)
        : m_shared(shared),
          m_handle(static_cast<brlapi_handle_t*>(std::malloc(brlapi_getHandleSize()))) {}
    ~Connection() {
        Close();
        std::free(m_handle);
    }

    void Run() {
        using Clock = std::chrono::steady_clock;
        // The first attempt is made at once.
        auto nextAttempt = Clock::now();
        for (;;) {
            if (Stopping()) return;
            if (!m_open) {
                // A failed open schedules the next try one interval ahead. Until that time,
                // wake-ups from Show do not cause extra attempts.
                if (Clock::now() >= nextAttempt && !Open())
                    nextAttempt = Clock::now() + m_shared.retryInterval;
                if (Stopping()) return; // Open may have waited long for a hung server
                if (!m_open) {
                    // While closed, only the wake pipe is polled, for the rest of the retry wait.
                    // The wait is rounded up to whole milliseconds, so a sub-millisecond remainder
                    // does not become a zero timeout that spins.
                    WaitForWake(std::chrono::ceil<std::chrono::milliseconds>(
                        std::max(nextAttempt - Clock::now(), Clock::duration::zero())));
                    continue;
                }
            }
            // Cells are written first, then keys are read; either step may drop the connection
            // through Lost.
            WriteWanted();
            if (m_open) ReadKeys();
            if (!m_open) {
                // After a break, the next open waits one full interval.
                nextAttempt = Clock::now() + m_shared.retryInterval;
                continue;
            }
            // While open and up to date, the thread blocks until Show wakes it or the server sends
            // data.
            WaitForWake(std::chrono::milliseconds(-1));
        }
    }

private:
    bool Stopping() {
        std::lock_guard<std::mutex> g(m_shared.lock);
        return m_shared.stopping;
    }

    bool Open() {
        // The flags are reset on each attempt, so an exception from an earlier connection does not
        // fail this one, and a new one is reported again.
        t_exception = false;
        t_exceptionReported = false;
        m_fd = brlapi__openConnection(m_handle, nullptr, nullptr);
        if (m_fd < 0) {
            // A failure is reported once; m_failureReported clears only when an open fully
            // succeeds.
            if (!m_failureReported)
                std::fprintf(stderr,
                             "veltrabasic: no braille display (BrlAPI: %s); trying again "
                             "every few seconds\n",
                             brlapi_strerror(brlapi_error_location()));
            m_failureReported = true;
            return false;
        }
        m_open = true;
        // The handler is installed right after opening, so later errors set t_exception instead of
        // reaching BrlAPI's default handler.
        brlapi__setExceptionHandler(m_handle, OnBrlapiException);
        // A server still starting, or one with no display, has 0 x 0 cells:
        // leave it alone (taking its display then has crashed brltty 6.5)
        // and ask again later.
        QueryWidth();
        if (m_width == 0) {
            Close();
            return false;
        }
        int window = static_cast<int>(m_shared.windowId);
        // With a window id, tty mode is first asked for that window. If that fails, or there is no
        // id, the default path is tried.
        bool entered =
            window != 0 && brlapi__enterTtyModeWithPath(m_handle, &window, 1, nullptr) >= 0;
        if (!entered) entered = brlapi__enterTtyModeWithPath(m_handle, nullptr, 0, nullptr) >= 0;
        // An exception raised during enterTtyMode counts as a failure even when the call itself
        // returned success.
        if (!entered || t_exception) {
            Lost("could not take the display");
            return false;
        }
        m_failureReported = false;
        // What was written is forgotten, so the first pass after each open writes the wanted cells
        // again.
        m_written.reset();
        return true;
    }

    void Lost(const char* why) {
        if (!m_failureReported)
            std::fprintf(stderr, "veltrabasic: braille display connection %s; trying again\n", why);
        m_failureReported = true;
        Close();
    }

    void Close() {
        if (m_open) brlapi__closeConnection(m_handle);
        m_open = false;
        m_fd = -1;
        // Width 0 tells the GUI side that no display is connected.
        SetWidth(0);
    }

    void SetWidth(int width) {
        if (width == m_width) return;
        m_width = width;
        // A new width means the last written text no longer fits, so the cells are written again.
        m_written.reset();
        m_shared.Post([width](BrailleLink::Events& e) {
            if (e.widthChanged) e.widthChanged(width);
        });
    }

    void QueryWidth() {
        unsigned int x = 0, y = 0;
        if (brlapi__getDisplaySize(m_handle, &x, &y) < 0 || t_exception) {
            // Any failure or exception counts as a display of no cells.
            x = y = 0;
        }
        // A display of several lines is used as one long line.
        const unsigned long cells = static_cast<unsigned long>(x) * y;
        // A display of 40 x 2 cells gives 80; the total is capped at 4096.
        SetWidth(cells > 4096 ? 4096 : static_cast<int>(cells));
    }

    void WriteWanted() {
        if (!m_open || m_width == 0) return;
        std::optional<BrailleCells> wanted;
        {
            std::lock_guard<std::mutex> g(m_shared.lock);
            // The cells are copied under the lock, so Show can replace them while this thread
            // writes.
            wanted = m_shared.wanted;
        }
        // If nothing is wanted yet, or these cells are already on the display, no write is made.
        if (!wanted || wanted == m_written) return;
        int cursor = BRLAPI_CURSOR_OFF;
        const QByteArray text = Padded(*wanted, m_width, cursor);
        brlapi_writeArguments_t args = BRLAPI_WRITEARGUMENTS_INITIALIZER;
        // The region runs from the first cell over the full width, since Padded made the text
        // exactly that long.
        args.regionBegin = 1;
        args.regionSize = m_width;
        args.text = text.constData();
        args.textSize = static_cast<int>(text.size());
        args.cursor = cursor;
        args.charset = "UTF-8";
        if (brlapi__write(m_handle, &args) < 0 || t_exception) {
            Lost("broke");
            return;
        }
        // The cells are recorded only after a successful write, so a failed write is repeated
        // after reconnecting.
        m_written = wanted;
    }

    void ReadKeys() {
        for (;;) {
            brlapi_keyCode_t code = 0;
            // The wait is 0, so the read does not block: a result of 0 means no key is waiting,
            // and the loop drains every queued key.
            const int got = brlapi__readKey(m_handle, 0, &code);
            if (got < 0 || t_exception) {
                Lost("broke");
                return;
            }
            if (got == 0) return;
            const DisplayKey key = DecodeBrlapiKey(code);
            // Keys that decode to None are dropped without a post.
            if (key.kind == DisplayKey::Kind::None) continue;
            m_shared.Post([key](BrailleLink::Events& e) {
                if (e.keyPressed) e.keyPressed(key);
            });
        }
    }

    // Waits for a key from the server, a wake-up from the GUI thread, or the
    // time (negative: no time limit).
    void WaitForWake(std::chrono::milliseconds timeout) {
        pollfd fds[2] = {{m_shared.wakeRead, POLLIN, 0}, {m_fd, POLLIN, 0}};
        // The BrlAPI socket is polled only while open; otherwise m_fd is -1.
        const int count = m_open ? 2 : 1;
        // A timeout, error or interrupt returns to the loop, which checks the state again.
        if (poll(fds, count, static_cast<int>(timeout.count())) <= 0) return;
        if (fds[0].revents & POLLIN) {
            char buffer[64];
            // Every pending wake byte is drained; the read stops once the non-blocking pipe is
            // empty.
            while (read(m_shared.wakeRead, buffer, sizeof buffer) > 0) {
            }
        }
    }

    BrlapiLink::Shared& m_shared;
    brlapi_handle_t* m_handle;
    int m_fd = -1;
    bool m_open = false;
    bool m_failureReported = false;
    int m_width = 0;
    std::optional<BrailleCells> m_written;
};

void RunConnection(const std::shared_ptr<BrlapiLink::Shared>& shared) {
    // A server that went away would kill the process with SIGPIPE on the next
    // write; blocked on this thread, the write fails instead.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // Only this thread's signal mask changes.
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    {
        // The connection is destroyed, and so closed, before finished is set, so the destructor's
        // join comes after the close.
        Connection connection(*shared);
        connection.Run();
    }
    std::lock_guard<std::mutex> g(shared->lock);
    shared->finished = true;
    shared->finishedChanged.notify_all();
}
} // namespace

BrlapiLink::BrlapiLink(unsigned long windowId, std::chrono::milliseconds retryInterval)
    : m_shared(std::make_shared<Shared>()) {
    m_shared->windowId = windowId;
    m_shared->retryInterval = retryInterval;
    int fds[2];
    // O_CLOEXEC keeps the pipe out of child processes, and O_NONBLOCK keeps Wake and the drain
    // from blocking.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_shared->wakeRead = fds[0];
        m_shared->wakeWrite = fds[1];
    }
}

BrlapiLink::~BrlapiLink() {
    // A link that was never started has no thread to stop.
    if (!m_thread.joinable()) return;
    std::unique_lock<std::mutex> g(m_shared->lock);
    m_shared->stopping = true;
    // The receiver is cleared under the lock, so any later Post finds none and queues nothing.
    m_shared->receiver = nullptr;
    m_shared->Wake();
    // Waits at most 300 ms. The wait releases the lock, so the thread can see stopping and finish.
    if (m_shared->finishedChanged.wait_for(g, std::chrono::milliseconds(300),
                                           [&] { return m_shared->finished; })) {
        g.unlock();
        m_thread.join();
    } else {
        g.unlock();
        m_thread.detach(); // it holds its own reference to the shared state
    }
}

void BrlapiLink::Start(QObject* receiver, Events events) {
    // Start runs only once, and never when the wake pipe could not be made.
    if (m_thread.joinable() || m_shared->wakeRead < 0) return;
    m_shared->receiver = receiver;
    m_shared->events = std::move(events);
    // The thread takes its own copy of the shared pointer.
    m_thread = std::thread(RunConnection, m_shared);
}

void BrlapiLink::Show(const BrailleCells& cells) {
    std::lock_guard<std::mutex> g(m_shared->lock);
    // Equal cells neither replace the stored ones nor wake the thread.
    if (m_shared->wanted == cells) return;
    m_shared->wanted = cells;
    m_shared->Wake();
}
