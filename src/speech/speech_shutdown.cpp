#include "speech/speech_shutdown.h"

#include "foundation/ui_services.h"
#include "speech/audio/audio_output.h"
#include "speech/audio/speech_transcript.h"
#include "speech/engines/espeak_worker.h"
#include "speech/speech_engines.h"

void RegisterSpeechShutdownOnce() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    AddShutdownHook(ShutdownSpeech);
}

void ShutdownSpeech() {
    // Engines first (the desktop voice closes its daemon connection, with a
    // time limit), then the thread they synthesise on, then the device that
    // plays what they queued.
    ReleaseSpeechEngines();
    EspeakWorker::Instance().Stop();
    CloseAudioOutput();
    CloseSpeechTranscript();
}
