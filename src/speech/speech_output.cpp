/*
 * Implements the speech operations. Each call asks DesktopVoiceSpeaks which back-end speaks.
 * Waiting calls queue text and then run the event loop until a flag drops: voice5EndStream clears
 * Sapi5Busy, and the sink's AudioStop clears TtsAudioActive. InitSpeechEngine provides the
 * enumerator, and SetUpVoiceDialogSpeech connects the desktop voice's stream events.
 */
#include "speech/speech_output.h"

#include "foundation/cp1250.h"
#include "foundation/settings.h"
#include "speech/engines/tts_result.h"
#include "speech/screen_reader.h"
#include "speech/speech_engines.h"
#include "speech/speech_shutdown.h"
#include "speech/tts_notify_sink.h"

#include <QCoreApplication>

namespace {
int g_activeWaits = 0;

template <typename T>
std::shared_ptr<T> MakeQuietly(const std::function<std::shared_ptr<T>()>& make) {
    // An empty maker, or one that throws, yields null, which callers read as "could not be
    // created".
    if (!make) return nullptr;
    try {
        return make();
    } catch (...) {
        return nullptr;
    }
}

// TextData of the chosen-voice engine held now (a handler may replace it later).
void ChosenVoiceTextData(const QString& text) {
    // The held copy keeps the engine alive even if code run during TextData replaces
    // SpeechEngines().engine.
    std::shared_ptr<ITTSCentralA> engine = SpeechEngines().engine;
    CheckResult(engine->TextData(ToCp1250(text)));
}
} // namespace

int ActiveWaits() {
    return g_activeWaits;
}

void WaitWhile(const std::function<bool()>& condition) {
    // Counts nested waits; the destructor decrements the count even when the condition or a
    // handler throws.
    struct Depth {
        Depth() { ++g_activeWaits; }
        ~Depth() { --g_activeWaits; }
    } depth;
    // This first pass handles what is already posted, such as the AudioStart that TextData posted,
    // before the flag is tested.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void WaitWhileSet(const bool& flag) {
    // The flag is captured by reference, so each test sees its current value.
    WaitWhile([&flag] { return flag; });
}

void InitSpeechEngine() {
    RegisterSpeechShutdownOnce();
    SpeechEngineState& s = SpeechEngines();
    s.engine.reset();
    s.attributes.reset();
    s.enumerator.reset();
    s.audioDestination.reset();
    s.selectedMode.reset();

    const SpeechEngineFactory factory = CurrentSpeechEngineFactory();
    s.audioDestination = MakeQuietly(factory.createAudioDestination);
    // Without a destination no enumerator is made, and VoiceEnumeratorExists then reports false.
    if (!s.audioDestination) return;
    s.enumerator = MakeQuietly(factory.createEnumerator);
}

bool VoiceEnumeratorExists() {
    return SpeechEngines().enumerator != nullptr;
}

void SpeakControlAndWait(const QString& text) {
    if (!HandedOverToScreenReader()) SpeakAndWait(text);
}

void SpeakAndWait(const QString& text) {
    if (DesktopVoiceSpeaks()) {
        if (text.isEmpty()) return;
        // The flag is set before Speak, so the wait lasts until EndStream. When no desktop voice
        // exists, DesktopVoiceSpeak clears the flag and the wait ends at once.
        Speech().Sapi5Busy = true;
        DesktopVoiceSpeak(text, SVSFlagsAsync);
        WaitWhileSet(Speech().Sapi5Busy);
        return;
    }
    if (!Settings().voiceallowed) return;
    ChosenVoiceSpeakAndWait(text);
}

void SpeakNoWait(const QString& text) {
    if (DesktopVoiceSpeaks()) {
        DesktopVoiceSpeak(text, SVSFlagsAsync);
        return;
    }
    if (!Settings().voiceallowed || text.isEmpty() || !SpeechEngines().engine) return;
    ChosenVoiceTextData(text);
}

void StopSpeech() {
    if (DesktopVoiceSpeaks()) {
        // An empty Speak with the purge flag ends every queued and speaking stream. Their
        // EndStream events clear Sapi5Busy and so end any SpeakAndWait.
        DesktopVoiceSpeak(QString(), SVSFPurgeBeforeSpeak);
        // Handed over to a screen reader, the chosen voice may still be
        // finishing what it said before: it stops too.
        if (Settings().sapi5) return;
    }
    // Reset only while audio plays; on an idle engine nothing would be stopped and no AudioStop
    // posted.
    if (Speech().SpeechReady && Speech().TtsAudioActive && SpeechEngines().engine) {
        std::shared_ptr<ITTSCentralA> engine = SpeechEngines().engine;
        CheckResult(engine->AudioReset());
    }
}

void ChosenVoiceSpeakAndWait(const QString& text) {
    if (text.isEmpty() || !SpeechEngines().engine) return;
    ChosenVoiceTextData(text);
    // Without the waiting pass's first round, a flag still unset before AudioStart is handled
    // would end the wait at once.
    WaitWhileSet(Speech().TtsAudioActive);
}

void DesktopVoiceSpeak(const QString& text, int flags) {
    std::shared_ptr<ISpeechVoice> voice = SpeechEngines().voice5;
    if (!voice) {
        // No desktop voice could be made: nothing will ever end a stream.
        Speech().Sapi5Busy = false;
        return;
    }
    CheckResult(voice->Speak(text, flags));
}

void SetUpVoiceDialogSpeech() {
    SpeechEngineState& s = SpeechEngines();
    if (!s.voice5) {
        const SpeechEngineFactory factory = CurrentSpeechEngineFactory();
        s.voice5 = MakeQuietly(factory.createVoice);
    }
    if (s.voice5) {
        s.voice5->SetStreamHandlers(voice5StartStream, voice5EndStream);
        // A voice whose events cannot be requested is dropped, since a wait on Sapi5Busy would
        // then never end.
        if (Failed(s.voice5->SetEventInterests(SVEAllEvents))) s.voice5.reset();
    }
    if (!s.voice5) qWarning("The desktop voice is not available; it stays silent.");
    // Each call replaces the sink; registering it with an engine happens elsewhere.
    s.sink = std::make_shared<TTTSNotifySink>();
}

void voice5StartStream(long, long long) {
    Speech().Sapi5Busy = true;
}

void voice5EndStream(long, long long) {
    Speech().Sapi5Busy = false;
}
