/*
 * Runs a BRLTTY server of its own for a test: its virtual driver connects to the fake display's
 * port, BrlAPI listens on a private server number, and its files go to a temporary directory.
 * UseForBrlapi points this process's BrlAPI clients at it; Freeze and Thaw stop and resume it with
 * signals, and Terminate or the destructor ends it.
 */
#include "private_brltty.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <csignal>

namespace {
// BrlAPI's port for server number n is 4101 + n.
constexpr int kBrlapiBasePort = 4101;

// A BrlAPI server number whose port is free now.
int FreeServerNumber() {
    // Tries up to 50 random numbers from 2000 to 21999; the probe closes with its scope, so the
    // port is known to be free only at the moment of the check. After 50 failures, 2999 is
    // returned unchecked.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int number = 2000 + static_cast<int>(QRandomGenerator::global()->bounded(20000));
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, static_cast<quint16>(kBrlapiBasePort + number)))
            return number;
    }
    return 2999;
}
} // namespace

QString BrlttyProgram() {
    // Debian installs it in /usr/sbin, which an ordinary user's PATH may lack.
    QString path = QStandardPaths::findExecutable(QStringLiteral("brltty"));
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(
            QStringLiteral("brltty"),
            {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")});
    return path;
}

PrivateBrltty::PrivateBrltty(quint16 displayPort, int number)
    : m_number(number > 0 ? number : FreeServerNumber()) {
    const QString dir = m_dir.path();
    m_process.setProgram(BrlttyProgram());
    // -b vr with -d client:... makes the virtual driver connect to the display, -A opens BrlAPI
    // without authentication on the chosen number, and the prefs, pid and log files go into the
    // temporary directory.
    m_process.setArguments({
        QStringLiteral("-n"), QStringLiteral("-q"),
        QStringLiteral("-b"), QStringLiteral("vr"),
        QStringLiteral("-d"), QStringLiteral("client:127.0.0.1:%1").arg(displayPort),
        QStringLiteral("-x"), QStringLiteral("no"),
        QStringLiteral("-s"), QStringLiteral("no"),
        QStringLiteral("-t"), QStringLiteral("en-nabcc"),
        QStringLiteral("-f"), QStringLiteral("/dev/null"),
        QStringLiteral("-F"), dir + QStringLiteral("/prefs"),
        QStringLiteral("-A"), QStringLiteral("auth=none,host=127.0.0.1:%1").arg(m_number),
        QStringLiteral("-U"), dir,
        QStringLiteral("-W"), dir,
        QStringLiteral("-P"), dir + QStringLiteral("/pid"),
        QStringLiteral("-L"), dir + QStringLiteral("/log"),
    });
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(dir + QStringLiteral("/out"));
    // Standard error is appended to the standard output file; Log reads that file together with
    // the log.
    m_process.setStandardErrorFile(dir + QStringLiteral("/out"), QIODevice::Append);
    m_process.start();
    m_process.waitForStarted(5000);
}

PrivateBrltty::~PrivateBrltty() {
    // A stopped process acts on SIGTERM only after SIGCONT, so thawing first keeps Terminate from
    // waiting out its 5 s and then killing.
    Thaw();
    Terminate();
}

QString PrivateBrltty::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_number);
}

bool PrivateBrltty::WaitUntilListening(int timeoutMs) const {
    QElapsedTimer timer;
    timer.start();
    // Each attempt waits up to 1 s; a process that has exited ends the wait at once.
    while (timer.elapsed() < timeoutMs) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost,
                            static_cast<quint16>(kBrlapiBasePort + m_number));
        if (probe.waitForConnected(1000)) return true;
        if (m_process.state() != QProcess::Running) return false;
        QEventLoop pause; // a refused port answers at once: wait a moment before the next try
        QTimer::singleShot(20, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return false;
}

void PrivateBrltty::UseForBrlapi() const {
    // Set in this process's environment, so BrlAPI connections opened here afterwards go to this
    // server.
    qputenv("BRLAPI_HOST", host().toUtf8());
    qputenv("BRLAPI_AUTH", "none");
}

void PrivateBrltty::Terminate() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    // SIGTERM first, then SIGKILL if the process has not ended within 5 s.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void PrivateBrltty::Freeze() {
    // SIGSTOP halts the process, while the kernel still accepts connections to its port.
    if (m_process.state() == QProcess::Running) ::kill(m_process.processId(), SIGSTOP);
}

void PrivateBrltty::Thaw() {
    if (m_process.state() == QProcess::Running) ::kill(m_process.processId(), SIGCONT);
}

QString PrivateBrltty::Log() const {
    QFile out(m_dir.filePath(QStringLiteral("out")));
    QFile log(m_dir.filePath(QStringLiteral("log")));
    out.open(QIODevice::ReadOnly);
    log.open(QIODevice::ReadOnly);
    // A file that could not be opened adds nothing.
    return QString::fromUtf8(out.readAll() + log.readAll());
}

int UseNoBrlapiServer() {
    // A port bound by no one (checked), so a connection is refused at once.
    const int number = FreeServerNumber();
    qputenv("BRLAPI_HOST", QByteArray("127.0.0.1:") + QByteArray::number(number));
    qputenv("BRLAPI_AUTH", "none");
    return number;
}
