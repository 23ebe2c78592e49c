#include "speech/message_speech.h"

#include "foundation/cp1250.h"
#include "foundation/settings.h"
#include "speech/speech_engines.h"
#include "speech/speech_output.h"
#include "speech/speech_transcript.h"

void SpeakMessage(const QString& text) {
    TranscribeSpeech(QStringLiteral("box"), QStringLiteral("message"), text);
    if (text.isEmpty()) return;
    const SpeechEngineState& s = SpeechEngines();
    try {
        // A box during start-up comes before the voice dialog has made any
        // voice: make the desktop voice now (its set-up does it once).
        if (!s.voice5 && !s.engine && !s.sink) SetUpVoiceDialogSpeech();
        // Held copies: speaking may run handlers that replace the objects.
        std::shared_ptr<ISpeechVoice> voice = s.voice5;
        std::shared_ptr<ITTSCentralA> engine = s.engine;
        if (voice && (Settings().sapi5 || !engine)) {
            voice->Speak(text, SVSFlagsAsync);
        } else if (engine) {
            engine->TextData(ToCp1250(text));
        }
    } catch (...) {
        // The box still shows the text.
    }
}
