/*
 * Builds the factory of the real engines: the program's audio destination, the espeak-ng
 * enumerator, and a desktop voice that plays into that destination.
 */
#include "speech/engines/desktop_voice.h"
#include "speech/engines/espeak_enumerator.h"
#include "speech/engines/mixer_audio_destination.h"
#include "speech/speech_engines.h"

#include <QLocale>

SpeechEngineFactory RealSpeechEngineFactory() {
    SpeechEngineFactory factory;
    factory.createAudioDestination = []() -> std::shared_ptr<IAudioMultiMediaDevice> {
        return ProgramAudioDestination();
    };
    factory.createEnumerator = [] { return CreateEspeakEnumerator(); };
    factory.createVoice = []() -> std::shared_ptr<ISpeechVoice> {
        DesktopVoiceOptions options;
        options.destination = ProgramAudioDestination();
        // The voice follows the system locale, named as in "cs_CZ".
        options.localeName = QLocale::system().name();
        return CreateDesktopVoice(std::move(options));
    };
    return factory;
}
