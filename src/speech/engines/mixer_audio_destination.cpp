/*
 * Routes the mixer's speech markers back to the engine that queued them. QueueMarker stores each
 * callback under a rising id and sends that id to the mixer. The mixer's marker callback, set in
 * the constructor and cleared in the destructor, calls MarkerPassed with that id. ClearSpeech and
 * Forget remove pending entries by owner. One mutex guards the id counter and the pending map, and
 * every callback is run only after that mutex is released.
 */
#include "speech/engines/mixer_audio_destination.h"

#include "speech/audio/audio_mixer.h"
#include "speech/audio/audio_output.h"

#include <vector>

MixerAudioDestination::MixerAudioDestination(AudioMixer& mixer) : m_mixer(mixer) {
    m_mixer.SetSpeechMarkerCallback([this](uint64_t id) { MarkerPassed(id); });
}

MixerAudioDestination::~MixerAudioDestination() {
    // Waits for a callback already running, so none reaches a dead object.
    m_mixer.SetSpeechMarkerCallback(nullptr);
}

void MixerAudioDestination::QueueMarker(const void* owner, std::function<void()> passed) {
    std::lock_guard<std::mutex> g(m_lock);
    const uint64_t id = m_nextId++;
    m_pending.emplace(id, Pending{owner, std::move(passed)});
    // Queued under the lock so that the markers enter the mixer in id order.
    m_mixer.QueueSpeechMarker(id);
}

void MixerAudioDestination::MarkerPassed(uint64_t id) {
    std::function<void()> passed;
    {
        std::lock_guard<std::mutex> g(m_lock);
        auto it = m_pending.find(id);
        // An id that ClearSpeech or Forget has already removed is ignored, so each callback runs
        // at most once.
        if (it == m_pending.end()) return;
        passed = std::move(it->second.passed);
        m_pending.erase(it);
    }
    if (passed) passed();
}

void MixerAudioDestination::ClearSpeech(const void* owner) {
    std::vector<std::function<void()>> others;
    {
        std::lock_guard<std::mutex> g(m_lock);
        // The mixer is cleared while the lock is held, so a concurrent QueueMarker cannot queue a
        // marker between the clear and the sweep of the map.
        m_mixer.ClearSpeech();
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (it->second.owner != owner) others.push_back(std::move(it->second.passed));
            it = m_pending.erase(it);
        }
    }
    for (auto& passed : others)
        if (passed) passed();
}

void MixerAudioDestination::Forget(const void* owner) {
    std::lock_guard<std::mutex> g(m_lock);
    for (auto it = m_pending.begin(); it != m_pending.end();)
        it = it->second.owner == owner ? m_pending.erase(it) : std::next(it);
}

// The destination is built once, on the first call, around Audio()'s mixer, but the output is
// opened on every call.
std::shared_ptr<MixerAudioDestination> ProgramAudioDestination() {
    static std::shared_ptr<MixerAudioDestination> destination =
        std::make_shared<MixerAudioDestination>(Audio());
    OpenAudioOutput();
    return destination;
}
