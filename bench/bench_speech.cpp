// Speech latency and cost, measured on this machine:
//   1. TextData of a one-word text -> first audible sample leaving the mixer;
//   2. AudioReset -> the mixer's output silent;
//   3. the GUI thread's CPU time during a SpeakAndWait of a five-second text.
// The mixer is rendered by a thread paced like the audio device (256 frames at
// 48 kHz); the third measurement uses the program's real audio output.
// Usage: bench_speech [runs]   (default 50)
#include "bench_support.h"
#include "foundation/cp1250.h"
#include "speech/audio/audio_mixer.h"
#include "speech/engines/espeak_engine.h"
#include "speech/engines/espeak_worker.h"
#include "speech/engines/mixer_audio_destination.h"
#include "speech/speech_output.h"
#include "speech/speech_shutdown.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {
using Clock = BenchClock;

// Picks the worker's first voice whose language is cs and falls back to the first voice listed, so
// the latency run still measures some voice when no Czech one is installed.
EspeakVoiceInfo Czech() {
    for (const EspeakVoiceInfo& v : EspeakWorker::Instance().Voices())
        if (v.language == QLatin1String("cs")) return v;
    return EspeakWorker::Instance().Voices().front();
}

// Builds its own mixer, destination and engine instead of using the program's speech engine, and
// the paced renderer pulls from that private mixer, so every period it stamps comes from this
// engine alone.
void MeasureLatencies(int runs) {
    AudioMixer mixer;
    auto destination = std::make_shared<MixerAudioDestination>(mixer);
    auto engine = std::make_shared<EspeakEngine>(Czech(), destination);
    PacedOutput output(mixer);
    std::vector<double> start, stop;
    const QByteArray word = ToCp1250(QStringLiteral("tečka"));
    const QByteArray sentence =
        ToCp1250(QString::fromUtf8("Toto je delší věta pro měření zastavení řeči."));
    // The loop runs runs + 3 times and records only from i = 3 on, so exactly `runs` samples are
    // kept for each measurement.
    for (int i = 0; i < runs + 3; ++i) { // the first runs warm the caches up
        // Stopping, waiting for the worker to go idle and letting 20 ms pass before Forget keeps
        // any tail of the last round's sentence from being stamped after t0 and taken for the
        // word.
        engine->AudioReset();
        EspeakWorker::Instance().WaitIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        output.Forget();
        Clock::time_point t0 = Clock::now();
        engine->TextData(word);
        // The first audible period stamped after t0; the stamp is taken when that period finished
        // rendering, so the result is rounded up to the pacing of 256-frame periods.
        Clock::time_point t1 = output.WaitFor(true, t0);
        if (i >= 3) start.push_back(Ms(t1 - t0));

        // The sentence is allowed to sound and play 30 ms more, so the reset below really
        // interrupts speech that is already coming out of the mixer.
        engine->AudioReset();
        engine->TextData(sentence);
        output.WaitFor(true, Clock::now());
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        t0 = Clock::now();
        engine->AudioReset();
        t1 = output.WaitFor(false, t0);
        if (i >= 3) stop.push_back(Ms(t1 - t0));
        QCoreApplication::processEvents();
    }
    // 1000 × 256 / 48000 gives about 5.33 ms; a stop can't read shorter than this, as silence is
    // only seen once a whole period is quiet.
    const double periodMs = 1000.0 * kBenchPeriod / AudioMixer::kDefaultRate;
    Stats s = Summarise(start);
    std::printf(
        "TextData of one word -> first audible sample: median %.2f ms, p95 %.2f ms (%d runs)\n",
        s.median, s.p95, runs);
    s = Summarise(stop);
    std::printf("AudioReset -> silence: median %.2f ms, p95 %.2f ms (one period = %.2f ms)\n",
                s.median, s.p95, periodMs);
}

// Uses the program's own engine and real audio output, so the ratio of thread CPU to wall time
// shows whether SpeakAndWait sleeps or spins; for example, 0.05 s of CPU over a 5 s wait is 1 %.
void MeasureWaitCost(int runs) {
    if (!SelectVoice(BenchVoice::First)) {
        std::printf("no espeak-ng voices: wait cost not measured\n");
        return;
    }
    const QString text = QString::fromUtf8(
        "Toto je text, který trvá přibližně pět sekund, a měří se při něm čas procesoru.");
    std::vector<double> percent, seconds;
    for (int i = 0; i < runs; ++i) {
        const double cpu0 = ThreadCpuSeconds();
        const Clock::time_point t0 = Clock::now();
        SpeakAndWait(text);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        const double cpu = ThreadCpuSeconds() - cpu0;
        percent.push_back(100.0 * cpu / wall);
        seconds.push_back(wall);
    }
    const Stats p = Summarise(percent);
    const Stats w = Summarise(seconds);
    // The first value printed is the median wall time, which is the spoken length of the text.
    std::printf("GUI thread CPU during SpeakAndWait of a %.1f s text: median %.3f %%, p95 %.3f %% "
                "(%d runs)\n",
                w.median, p.median, p.p95, runs);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A non-numeric or zero argument makes atoi return 0, which is raised to one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    if (!EspeakWorker::Instance().Start()) {
        std::fprintf(stderr, "espeak-ng is not usable\n");
        return 1;
    }
    MeasureLatencies(runs);
    MeasureWaitCost(runs);
    ShutdownSpeech();
    return 0;
}
