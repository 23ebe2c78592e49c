/*
 * Appends transcript lines to the file named by VELTRA_SPEECH_LOG, keeping one QFile open across
 * calls behind a mutex. The variable is read on each call, so a new path switches files and an
 * empty one skips writing.
 */
#include "speech/audio/speech_transcript.h"

#include <QDateTime>
#include <QFile>

#include <mutex>

namespace {
std::mutex g_lock;
QFile* g_file = nullptr; // open on the path in g_path, or null

void CloseLocked() {
    delete g_file;
    g_file = nullptr;
}
} // namespace

void TranscribeSpeech(const QString& backend, const QString& kind, const QString& text) {
    const QString path = qEnvironmentVariable("VELTRA_SPEECH_LOG");
    if (path.isEmpty()) return;
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
    const QString line =
        QStringLiteral("%1 [%2] %3: %4\n")
            .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), backend, kind, shown);
    std::lock_guard<std::mutex> g(g_lock);
    if (g_file && g_file->fileName() != path) CloseLocked();
    if (!g_file) {
        g_file = new QFile(path);
        // On failure the line is dropped and g_file is left null, so the next call tries to open
        // the file again.
        if (!g_file->open(QIODevice::WriteOnly | QIODevice::Append)) {
            CloseLocked();
            return;
        }
    }
    g_file->write(line.toUtf8());
    g_file->flush();
}

void CloseSpeechTranscript() {
    std::lock_guard<std::mutex> g(g_lock);
    CloseLocked();
}
