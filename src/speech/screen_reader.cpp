/*
 * Keeps what the last screen-reader look found. From that and the user's settings it decides
 * whether speech is handed over and whether the desktop voice speaks.
 */
#include "speech/screen_reader.h"

#include "foundation/settings.h"
#include "speech/audio/speech_transcript.h"
#include "speech/speech_engines.h"

namespace {
bool g_running = false;
}

bool ScreenReaderRunning() {
    return g_running;
}

void SetScreenReaderRunning(bool running) {
    // An unchanged value returns early, so repeated looks write no transcript line.
    if (running == g_running) return;
    g_running = running;
    TranscribeSpeech(QStringLiteral("screen reader"), QStringLiteral("note"),
                     running ? QStringLiteral("running: focus, controls and typed characters "
                                              "are left to it")
                             : QStringLiteral("not running"));
}

bool HandedOverToScreenReader() {
    switch (Settings().screenreader) {
    case ScreenReaderMode::Always:
        return true;
    case ScreenReaderMode::Never:
        return false;
    case ScreenReaderMode::Automatic:
        break;
    }
    // Only Automatic reaches here, and it follows the last look.
    return g_running;
}

bool DesktopVoiceSpeaks() {
    // Choosing the desktop voice in Settings wins outright. Otherwise it speaks only while handed
    // over, with speech allowed and voice5 existing; without voice5 the chosen voice keeps
    // speaking.
    if (Settings().sapi5) return true;
    return HandedOverToScreenReader() && Settings().voiceallowed &&
           SpeechEngines().voice5 != nullptr;
}
