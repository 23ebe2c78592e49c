/*
 * Exposes the espeak-ng voices as TTS modes. Next copies voices into the caller's array from a
 * cursor that Reset rewinds. Select recomputes each voice's mode id to find the requested one,
 * then builds an EspeakEngine on a mixer destination. Mode ids are version-5 UUIDs of the
 * identifier in a fixed namespace, so the same identifier always gives the same id.
 */
#include "speech/engines/espeak_enumerator.h"

#include "speech/engines/espeak_engine.h"
#include "speech/engines/mixer_audio_destination.h"

namespace {
// Changing this namespace changes every mode id.
const QUuid kEspeakModeNamespace(QStringLiteral("{0b8f5e3a-6c2d-4f1e-9a47-3d5c8e21b6f0}"));
}

GUID EspeakModeId(const QByteArray& identifier) {
    return QUuid::createUuidV5(kEspeakModeNamespace, identifier);
}

EspeakEnumerator::EspeakEnumerator(std::vector<EspeakVoiceInfo> voices)
    : m_voices(std::move(voices)) {}

HRESULT EspeakEnumerator::Reset() {
    m_index = 0;
    return S_OK;
}

HRESULT EspeakEnumerator::Next(uint32_t count, TTSMODEINFOA* modes, uint32_t* fetched) {
    // A count of 0 may pass null modes. With three voices, Next(2) yields 2 and S_OK, then 1 and
    // S_FALSE, then 0 and S_FALSE.
    if (count > 0 && !modes) return E_POINTER;
    uint32_t n = 0;
    while (n < count && m_index < m_voices.size()) {
        const EspeakVoiceInfo& v = m_voices[m_index++];
        modes[n++] = TTSMODEINFOA{EspeakModeId(v.identifier), v.name, v.language};
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

HRESULT EspeakEnumerator::Select(const GUID& modeId, std::shared_ptr<ITTSCentralA>* engine,
                                 std::shared_ptr<IAudioMultiMediaDevice> destination) {
    if (!engine) return E_POINTER;
    auto mixerDestination = std::dynamic_pointer_cast<MixerAudioDestination>(destination);
    // A null destination or one of another type fails here, before any voice is matched.
    if (!mixerDestination) return E_INVALIDARG;
    for (const EspeakVoiceInfo& v : m_voices) {
        if (EspeakModeId(v.identifier) == modeId) {
            *engine = std::make_shared<EspeakEngine>(v, mixerDestination);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

std::shared_ptr<ITTSEnumA> CreateEspeakEnumerator() {
    EspeakWorker& worker = EspeakWorker::Instance();
    if (!worker.Start()) return nullptr;
    // The enumerator keeps this snapshot of the worker's voice list.
    std::vector<EspeakVoiceInfo> voices = worker.Voices();
    if (voices.empty()) return nullptr;
    return std::make_shared<EspeakEnumerator>(std::move(voices));
}
