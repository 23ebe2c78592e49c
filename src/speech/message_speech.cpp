#include "speech/message_speech.h"

#include "foundation/cp1250.h"
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "foundation/ui_services.h"
#include "speech/audio/audio_output.h"
#include "speech/audio/speech_transcript.h"
#include "speech/engines/desktop_voice.h"
#include "speech/engines/mixer_audio_destination.h"
#include "speech/engines/stream_voice.h"
#include "speech/screen_reader.h"
#include "speech/speech_engines.h"
#include "speech/speech_output.h"

namespace {
std::function<std::shared_ptr<ISpeechVoice>()> g_maker;
std::shared_ptr<ISpeechVoice> g_messageVoice;
int g_releaseHook = 0;

// espeak-ng straight away, with the voice of the interface language.
std::shared_ptr<ISpeechVoice> MakeEspeakMessageVoice() {
    DesktopVoiceOptions options;
    // Where the program's own sound is gone, the desktop's speech service
    // plays through the desktop's sound instead.
    options.useSpeechd = ProgramSoundLost();
    options.destination = ProgramAudioDestination();
    switch (CurrentLanguage()) {
    case 2000:
        options.localeName = QStringLiteral("en_GB");
        break;
    case 3000:
        options.localeName = QStringLiteral("sk_SK");
        break;
    default:
        options.localeName = QStringLiteral("cs_CZ");
        break;
    }
    auto voice = CreateDesktopVoice(std::move(options));
    voice->SetTranscriptName(QStringLiteral("message voice"));
    return voice;
}

ISpeechVoice* MessageVoice() {
    if (!g_messageVoice) {
        g_messageVoice = g_maker ? g_maker() : MakeEspeakMessageVoice();
        // Released before the espeak-ng worker stops (hooks run last first).
        if (g_messageVoice && !g_releaseHook)
            g_releaseHook = AddShutdownHook([] {
                g_releaseHook = 0;
                g_messageVoice.reset();
            });
    }
    return g_messageVoice.get();
}

bool IsHeard(const std::shared_ptr<ISpeechVoice>& voice) {
    auto stream = std::dynamic_pointer_cast<StreamVoice>(voice);
    return !stream || stream->Answering();
}
} // namespace

void SpeakMessage(const QString& text) {
    TranscribeSpeech(QStringLiteral("box"), QStringLiteral("message"), text);
    if (text.isEmpty()) return;
    const SpeechEngineState& s = SpeechEngines();
    try {
        // Held copies: speaking may run handlers that replace the objects.
        std::shared_ptr<ISpeechVoice> voice = s.voice5;
        std::shared_ptr<ITTSCentralA> engine = s.engine;
        if (ProgramSoundLost() && !(voice && DesktopVoiceSpeaks() && IsHeard(voice))) {
            // The chosen voice plays into a silent device.
        } else if (voice && (DesktopVoiceSpeaks() || !engine)) {
            if (IsHeard(voice)) {
                voice->Speak(text, SVSFlagsAsync);
                return;
            }
        } else if (engine) {
            engine->TextData(ToCp1250(text));
            return;
        }
        // No voice yet, or one that may not be heard: a message must not be lost.
        if (ISpeechVoice* fallback = MessageVoice()) fallback->Speak(text, SVSFlagsAsync);
    } catch (...) {
        // The box still shows the text.
    }
}

void SetMessageVoiceMaker(std::function<std::shared_ptr<ISpeechVoice>()> maker) {
    g_maker = std::move(maker);
    ReleaseMessageVoice();
}

void ReleaseMessageVoice() {
    if (g_releaseHook) RemoveShutdownHook(std::exchange(g_releaseHook, 0));
    g_messageVoice.reset();
}
