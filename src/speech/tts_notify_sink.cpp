/*
 * Receives the chosen-voice engine's notifications; only audio start and stop matter, setting and
 * clearing Speech().TtsAudioActive, the rest answer S_OK.
 */
#include "speech/tts_notify_sink.h"

#include "speech/speech_engines.h"

HRESULT TTTSNotifySink::AttribChanged(DWORD) {
    return S_OK;
}

HRESULT TTTSNotifySink::AudioStart(QWORD) {
    Speech().TtsAudioActive = true;
    return S_OK;
}

HRESULT TTTSNotifySink::AudioStop(QWORD) {
    Speech().TtsAudioActive = false;
    return S_OK;
}

HRESULT TTTSNotifySink::Visual(QWORD, char, char, DWORD, const void*) {
    return S_OK;
}
