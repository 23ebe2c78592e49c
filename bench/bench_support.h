// Helpers the benchmarks share: a mixer renderer paced like the audio device
// that records which periods sounded, the median and p95 of a set of samples,
// the GUI thread's CPU clock, voice selection and an event-loop pause.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class AudioMixer;

using BenchClock = std::chrono::steady_clock;

// The audio device's period (frames at the mixer's default rate).
constexpr int kBenchPeriod = 256;
// A sample above this magnitude counts as heard.
constexpr float kBenchAudible = 0.01f;

// Renders the mixer in real time, one device period at a time, and stamps
// each period as audible or silent. It stands in for the sound card, so a
// latency is the time until the first period that a listener would hear.
class PacedOutput {
public:
    explicit PacedOutput(AudioMixer& mixer);
    ~PacedOutput();
    PacedOutput(const PacedOutput&) = delete;
    PacedOutput& operator=(const PacedOutput&) = delete;

    // Waits for the first period after `since` whose samples are audible (or
    // silent) and returns when it was rendered.
    BenchClock::time_point WaitFor(bool audible, BenchClock::time_point since);
    // The first audible period after `since` already rendered, if one came.
    bool FirstAudible(BenchClock::time_point since, BenchClock::time_point& at);
    // Drops the stamps so far, so an earlier sound cannot answer a later wait.
    void Forget();

private:
    void Run();

    AudioMixer& m_mixer;
    std::mutex m_lock;
    std::vector<std::pair<BenchClock::time_point, bool>> m_periods;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The value at quantile `q` (0..1) of the samples, rounded to the nearest rank.
double Quantile(std::vector<double> v, double q);

struct Stats {
    double median, p95;
};

// Median and 95th percentile: the typical case and the slow tail a user meets.
Stats Summarise(const std::vector<double>& v);

double Ms(BenchClock::duration d);

// CPU time the calling thread has used: what the GUI thread spends while it
// waits shows whether its wait sleeps or spins.
double ThreadCpuSeconds();

// Which voice SelectVoice puts the chosen-voice engine on.
enum class BenchVoice {
    First,        // the enumerator's first voice
    CzechOrFirst, // the Czech voice, else the first
    CzechOnly,    // the Czech voice, or none
};

// Selects the chosen-voice engine on a voice as the voice dialog would,
// registers the program's notify sink and turns speech on (SpeechReady,
// voiceallowed, not SAPI 5). False when espeak-ng offers no such voice.
bool SelectVoice(BenchVoice voice);

// Runs the event loop for `ms` milliseconds (the gap between two key presses).
void Pause(int ms);
