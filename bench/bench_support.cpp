/*
 * Implements the shared benchmark helpers. PacedOutput starts a thread that renders the mixer one
 * period at a time on a fixed schedule and appends a timestamp and a loudness flag for each
 * period. WaitFor, FirstAudible and Forget read and clear that list under the same mutex. Quantile
 * and Summarise sort the samples and pick nearest-rank values. SelectVoice points the program's
 * speech engine at an espeak-ng voice, and Pause lets the event loop run for a delay.
 */
#include "bench_support.h"

#include "foundation/settings.h"
#include "speech/audio/audio_mixer.h"
#include "speech/engines/tts_result.h"
#include "speech/speech_engines.h"
#include "speech/speech_output.h"
#include "speech/tts_notify_sink.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <ctime>

// m_thread is declared last, so the mixer reference, mutex, list and stop flag are already built
// when Run starts on the new thread.
PacedOutput::PacedOutput(AudioMixer& mixer) : m_mixer(mixer), m_thread([this] { Run(); }) {}

// The loop checks m_stop once per period, so the join can wait up to one period, about 5.3 ms at
// 48 kHz.
PacedOutput::~PacedOutput() {
    m_stop = true;
    m_thread.join();
}

// Keeps polling every 200 µs until a period stamped strictly after `since` matches. Periods
// stamped at or before `since` never answer.
BenchClock::time_point PacedOutput::WaitFor(bool audible, BenchClock::time_point since) {
    for (;;) {
        {
            std::lock_guard<std::mutex> g(m_lock);
            for (const auto& [t, loud] : m_periods)
                if (t > since && loud == audible) return t;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Unlike WaitFor, this only looks at the periods already stamped and never blocks.
bool PacedOutput::FirstAudible(BenchClock::time_point since, BenchClock::time_point& at) {
    std::lock_guard<std::mutex> g(m_lock);
    for (const auto& [t, loud] : m_periods)
        if (t > since && loud) {
            at = t;
            return true;
        }
    return false;
}

void PacedOutput::Forget() {
    std::lock_guard<std::mutex> g(m_lock);
    m_periods.clear();
}

void PacedOutput::Run() {
    std::vector<float> out(kBenchPeriod);
    // With a rate of 48000, 1e9 × 256 / 48000 gives a step of 5,333,333 ns; the integer division
    // drops the fraction.
    const auto step =
        std::chrono::nanoseconds(1'000'000'000LL * kBenchPeriod / AudioMixer::kDefaultRate);
    BenchClock::time_point next = BenchClock::now();
    while (!m_stop) {
        m_mixer.Render(out.data(), kBenchPeriod);
        bool loud = false;
        for (float s : out)
            loud = loud || std::fabs(s) > kBenchAudible;
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_periods.emplace_back(BenchClock::now(), loud);
            // Keep the last few seconds: a wait only looks at recent periods.
            if (m_periods.size() > 4000)
                m_periods.erase(m_periods.begin(), m_periods.begin() + 2000);
        }
        // Sleeping until the next period's due time keeps the pace of a
        // device without drifting by the render's own cost.
        next += step;
        // When a render runs late, `next` is already past and sleep_until returns at once, so the
        // thread catches up with back-to-back periods instead of losing them.
        std::this_thread::sleep_until(next);
    }
}

namespace {
// The sample at quantile `q` of sorted samples, rounded to the nearest rank.
double AtSorted(const std::vector<double>& sorted, double q) {
    // The index is round(q × (n − 1)), clamped to the last sample; with 60 samples and q = 0.95,
    // 56.05 + 0.5 truncates to 56.
    return sorted[std::min(sorted.size() - 1,
                           static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5))];
}
} // namespace

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return AtSorted(v, q);
}

Stats Summarise(const std::vector<double>& v) {
    // Copies and sorts once, so both quantiles are read from the same sorted data.
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    return {AtSorted(sorted, 0.5), AtSorted(sorted, 0.95)};
}

double Ms(BenchClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

bool SelectVoice(BenchVoice voice) {
    InitSpeechEngine();
    SpeechEngineState& e = SpeechEngines();
    if (!e.enumerator) return false;
    e.sink = std::make_shared<TTTSNotifySink>();
    e.enumerator->Reset();
    TTSMODEINFOA mode, chosen;
    bool any = false, czech = false;
    // Stops at the first Czech voice; `chosen` keeps the first voice unless a Czech one turns up.
    // With voices en, cs, de under CzechOrFirst, en is chosen, then cs replaces it and ends the
    // loop. First breaks after a single voice.
    while (!czech && e.enumerator->Next(1, &mode, nullptr) == S_OK) {
        czech = mode.szLanguage == QLatin1String("cs");
        if (!any || czech) chosen = mode;
        any = true;
        if (voice == BenchVoice::First) break;
    }
    // CzechOnly fails when no Czech voice turned up, and every mode fails on an empty enumeration.
    if (!any || (voice == BenchVoice::CzechOnly && !czech)) return false;
    CheckResult(e.enumerator->Select(chosen.gModeID, &e.engine, e.audioDestination));
    CheckResult(e.engine->Register(e.sink, &e.sinkKey));
    Speech().SpeechReady = true;
    Settings().voiceallowed = true;
    Settings().sapi5 = false;
    return true;
}

void Pause(int ms) {
    bool waiting = true;
    // The timer clears the local flag after `ms`, and WaitWhileSet runs the event loop until then,
    // so the timer can fire while this frame still exists.
    QTimer::singleShot(ms, [&] { waiting = false; });
    WaitWhileSet(waiting);
}
