#pragma once
// A braille display of our own for BRLTTY's virtual driver (brltty -b vr -d
// client:HOST:PORT): it listens on a local TCP port, tells the server its
// width, records every frame the server sends (the text and the cursor cell)
// and presses display keys ("ROUTE 3", "FWINRT", "LNDN", "PASSCHAR 52",
// "KEY_ENTER"). Event driven on the GUI thread: waits run the event loop.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

#include <functional>

class QEventLoop;
class QTcpServer;
class QTimer;

class FakeBrailleDisplay : public QObject {
public:
    struct Frame {
        QString text;          // the Visual line, as UTF-8 decoded, padded to the width
        int cursor = -1;       // the cell marked with dots 7 and 8, -1 for none
        qint64 receivedNs = 0; // on the display's clock (clock())
    };

    explicit FakeBrailleDisplay(int cells);
    ~FakeBrailleDisplay() override;

    quint16 port() const;
    bool connected() const { return m_socket != nullptr; }
    // Sends one key line to the server.
    void Press(const QString& command);
    // Closes the connection to the server, as a display unplugged.
    void Disconnect();

    const QList<Frame>& frames() const { return m_frames; }
    // Runs the event loop until a frame from index `from` on satisfies the
    // condition, or the time is up; the index of that frame or -1.
    int WaitForFrame(int from, const std::function<bool(const Frame&)>& condition,
                     int timeoutMs = 10000);
    // Runs the event loop until the server connected, or the time is up.
    bool WaitForConnection(int timeoutMs = 15000);
    const QElapsedTimer& clock() const { return m_clock; }

private:
    bool RunUntil(const std::function<bool()>& done, int timeoutMs);
    void Wake();
    void SendNextKey();
    void OnReadable();
    void OnLine(const QByteArray& line);

    int m_cells;
    QTcpServer* m_server;
    QTimer* m_keyPacer;
    QStringList m_keys;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_buffer;
    QString m_pendingText;
    QList<Frame> m_frames;
    QElapsedTimer m_clock;
    QEventLoop* m_waiting = nullptr;
};

// The text of a display line with its trailing blanks removed.
QString Trimmed(const QString& text);
