#pragma once
// A private BRLTTY for one test: in the foreground, as an ordinary user,
// with the virtual driver connected to a FakeBrailleDisplay's port, no
// screen driver, a fixed text table, its BrlAPI on a TCP port of its own
// with no authorization. Never the system's daemon.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateBrltty {
public:
    // number: the BrlAPI server number (port 4101 + number); 0 picks a free one.
    explicit PrivateBrltty(quint16 displayPort, int number = 0);
    ~PrivateBrltty();

    bool started() const { return m_process.state() == QProcess::Running; }
    // Waits until the server's BrlAPI port accepts connections.
    bool WaitUntilListening(int timeoutMs = 10000) const;
    // BRLAPI_HOST for clients of this server.
    QString host() const;
    // Sets BRLAPI_HOST and BRLAPI_AUTH of this process to this server.
    void UseForBrlapi() const;
    // Stops the server (as it is stopped by a user) and waits for its end.
    void Terminate();
    // Freezes or thaws it: a frozen server accepts connections but never answers.
    void Freeze();
    void Thaw();
    // The server's log, for a failing test's message.
    QString Log() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_number = 0;
};

// The brltty program's path; empty when it is not installed.
QString BrlttyProgram();

// Sets BRLAPI_HOST to a port where nothing listens; returns its server number.
int UseNoBrlapiServer();
