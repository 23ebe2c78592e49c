/*
 * Plays the braille display for BRLTTY's virtual driver over a local TCP connection. When the
 * server connects it is sent the width; its lines are read as they arrive, and a Visual line
 * followed by a Braille line becomes one recorded frame. Key commands queue in Press and are paced
 * out 40 ms apart. Waits run nested event loops that a new frame or connection ends early, so
 * their condition is rechecked as data comes in.
 */
#include "fake_braille_display.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// The quoted part of `Visual "..."`, with \" and \\ unescaped.
QString Unquoted(const QByteArray& line) {
    // Takes the text between the first and last quote; with fewer than two quotes the result is
    // empty. For example, Visual "a\"b" gives a"b.
    const int open = line.indexOf('"');
    const int close = line.lastIndexOf('"');
    if (open < 0 || close <= open) return QString();
    QByteArray raw = line.mid(open + 1, close - open - 1);
    QByteArray out;
    for (int i = 0; i < raw.size(); ++i) {
        // A backslash is dropped and the character after it kept; a backslash at the very end
        // stays.
        if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
        out.append(raw[i]);
    }
    return QString::fromUtf8(out);
}

// The cursor is the cell whose dots include 7 and 8.
int CursorCell(const QString& braille) {
    // Cells are split at '|'; the first cell holding both 7 and 8 wins, so "1|1378|2" gives 1.
    const QStringList cells = braille.split(QLatin1Char('|'));
    for (int i = 0; i < cells.size(); ++i)
        if (cells[i].contains(QLatin1Char('7')) && cells[i].contains(QLatin1Char('8'))) return i;
    return -1;
}

} // namespace

// Each round runs a nested loop that ends with the time left or with Wake; the timer belongs to
// that loop, so a quit from a finished round cannot end a later one.
bool FakeBrailleDisplay::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0) return false;
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(left), &loop, &QEventLoop::quit);
        m_waiting = &loop; // a frame or a connection ends this round
        loop.exec();
        m_waiting = nullptr;
    }
    return true;
}

void FakeBrailleDisplay::Wake() {
    if (m_waiting) m_waiting->quit();
}

QString Trimmed(const QString& text) {
    QString t = text;
    while (!t.isEmpty() && t.back() == QLatin1Char(' '))
        t.chop(1);
    return t;
}

FakeBrailleDisplay::FakeBrailleDisplay(int cells)
    : m_cells(cells), m_server(new QTcpServer(this)), m_keyPacer(new QTimer(this)) {
    m_clock.start();
    m_keyPacer->setSingleShot(true);
    m_keyPacer->setInterval(40);
    connect(m_keyPacer, &QTimer::timeout, this, [this] { SendNextKey(); });
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        QTcpSocket* s = m_server->nextPendingConnection();
        if (!s) return;
        // A new connection replaces the old one; its first line gives the width, such as "cells
        // 40".
        if (m_socket) m_socket->deleteLater();
        m_socket = s;
        connect(s, &QTcpSocket::readyRead, this, [this] { OnReadable(); });
        s->write(QByteArray("cells ") + QByteArray::number(m_cells) + "\n");
        s->flush();
        Wake();
    });
}

FakeBrailleDisplay::~FakeBrailleDisplay() = default;

quint16 FakeBrailleDisplay::port() const {
    return m_server->serverPort();
}

void FakeBrailleDisplay::Press(const QString& command) {
    m_keys.append(command);
    // With the pacer idle the key goes out at once; otherwise the pacer's timeout sends it.
    if (!m_keyPacer->isActive()) SendNextKey();
}

// The virtual driver takes one key line per read of its socket: keys go out
// one at a time, as a hand presses them.
void FakeBrailleDisplay::SendNextKey() {
    // Without a connection, keys stay queued and go out only at a later Press.
    if (m_keys.isEmpty() || !m_socket) return;
    m_socket->write(m_keys.takeFirst().toUtf8() + "\n");
    m_socket->flush();
    // Each send restarts the 40 ms pacer, so the queue drains one key per tick until it is empty.
    m_keyPacer->start();
}

void FakeBrailleDisplay::Disconnect() {
    if (m_socket) m_socket->abort();
    m_socket = nullptr;
}

void FakeBrailleDisplay::OnReadable() {
    if (!m_socket) return;
    // Bytes are buffered, so a line split across reads is handled once its newline arrives.
    m_buffer.append(m_socket->readAll());
    for (int end = m_buffer.indexOf('\n'); end >= 0; end = m_buffer.indexOf('\n')) {
        OnLine(m_buffer.left(end));
        m_buffer.remove(0, end + 1);
    }
}

void FakeBrailleDisplay::OnLine(const QByteArray& line) {
    if (line.startsWith("Visual ")) {
        m_pendingText = Unquoted(line);
    } else if (line.startsWith("Braille ")) {
        // The frame pairs the last Visual text with this Braille line's cursor, so the Visual line
        // must come first.
        m_frames.append({m_pendingText, CursorCell(Unquoted(line)), m_clock.nsecsElapsed()});
        Wake();
    }
}

int FakeBrailleDisplay::WaitForFrame(int from, const std::function<bool(const Frame&)>& condition,
                                     int timeoutMs) {
    int found = -1;
    RunUntil(
        [&] {
            // The scan starts at from in each round, so a frame recorded before the call also
            // counts.
            for (int i = from; i < m_frames.size(); ++i) {
                if (condition(m_frames[i])) {
                    found = i;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool FakeBrailleDisplay::WaitForConnection(int timeoutMs) {
    return RunUntil([this] { return m_socket != nullptr; }, timeoutMs);
}
