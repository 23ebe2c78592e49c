/*
 * Holds the speech flags, the engine objects and the installed factory as globals. While no
 * factory is installed, the real engines' factory is built afresh on each request.
 */
#include "speech/speech_engines.h"

namespace {
SpeechState g_speech;
SpeechEngineState g_engines;
SpeechEngineFactory g_factory;
bool g_factoryInstalled = false;
} // namespace

SpeechState& Speech() {
    return g_speech;
}

SpeechEngineState& SpeechEngines() {
    return g_engines;
}

SpeechEngineFactory CurrentSpeechEngineFactory() {
    return g_factoryInstalled ? g_factory : RealSpeechEngineFactory();
}

void SetSpeechEngineFactory(SpeechEngineFactory factory) {
    // A factory whose three makers are all empty counts as not installed.
    g_factoryInstalled =
        factory.createAudioDestination || factory.createEnumerator || factory.createVoice;
    g_factory = std::move(factory);
}

void ReleaseSpeechEngines() {
    // Move out first: releasing an engine may run code that looks at the state.
    SpeechEngineState old = std::move(g_engines);
    g_engines = SpeechEngineState{};
    // The old objects are released only after g_engines is already empty, so code run by their
    // destructors sees a cleared state.
    old = SpeechEngineState{};
    Speech() = SpeechState{};
}
