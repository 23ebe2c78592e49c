// Key echo latency in the input dialog: from a typed digit's key press to the
// first audible sample of its echo, on the program's own path (the dialog's
// key handler, SpeakKey, espeak-ng on its worker, the mixer, SDL's audio
// callback). SDL plays into its disk driver, which paces the callback like a
// sound card; a thread stamps each advance of the mixer's render clock, and
// the recorded samples show which period first sounded.
// Usage: bench_key_echo [presses]   (default 60)
#include "bench_support.h"
#include "foundation/settings.h"
#include "input/key_echo.h"
#include "runtime/tform2.h"
#include "speech/audio/audio_mixer.h"
#include "speech/audio/audio_output.h"
#include "speech/engines/espeak_worker.h"
#include "speech/speech_shutdown.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {
using Clock = BenchClock;

// Stamps every advance of the mixer's frame count.
class RenderClock {
public:
    RenderClock() : m_thread([this] { Run(); }) {}
    ~RenderClock() {
        m_stop = true;
        m_thread.join();
    }
    // When the mixer had rendered past the frame (the end of the callback
    // that produced it).
    Clock::time_point RenderedPast(uint64_t frame) {
        std::lock_guard<std::mutex> g(m_lock);
        for (const auto& [t, frames] : m_stamps)
            if (frames > frame) return t;
        return Clock::time_point::max();
    }

private:
    void Run() {
        uint64_t last = Audio().FramesRendered();
        while (!m_stop) {
            const uint64_t now = Audio().FramesRendered();
            if (now != last) {
                std::lock_guard<std::mutex> g(m_lock);
                m_stamps.emplace_back(Clock::now(), now);
                last = now;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    std::mutex m_lock;
    std::vector<std::pair<Clock::time_point, uint64_t>> m_stamps;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Press {
    Clock::time_point at;
    uint64_t frame;
};

} // namespace

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    QTemporaryDir dir;
    const QString samples = dir.filePath(QStringLiteral("samples.raw"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", samples.toLocal8Bit());
    QApplication app(argc, argv);

    if (!EspeakWorker::Instance().Start() || !SelectVoice(BenchVoice::CzechOnly)) {
        std::fprintf(stderr, "espeak-ng with a Czech voice is not usable\n");
        return 1;
    }
    OpenAudioOutput();
    Settings().braillekeys = false;
    KeyEcho().keyechofile = QStringLiteral(VELTRA_RESOURCES_DIR "/czech.eky");
    LoadKeyEcho();

    TForm2 dialog;
    dialog.FormCreate();
    dialog.show();
    dialog.inputedit->setFocus();

    RenderClock renderClock;
    Pause(200);
    // Digits 1..9 and 0 with their X keycodes 10..19; the first presses warm up.
    constexpr int kWarmUp = 5;
    std::vector<Press> stamps;
    for (int i = 0; i < presses + kWarmUp; ++i) {
        const int digit = (i % 10 + 1) % 10;
        const int qtKey = Qt::Key_0 + digit;
        const quint32 scanCode = 10 + static_cast<quint32>((digit + 9) % 10);
        const QString text = QString::number(digit);
        if (dialog.inputedit->text().size() > 40) dialog.inputedit->clear();
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, scanCode, 0, 0, text);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, scanCode, 0, 0, text);
        const Press stamp{Clock::now(), Audio().FramesRendered()};
        QCoreApplication::sendEvent(dialog.inputedit, &press); // returns after the echo
        QCoreApplication::sendEvent(dialog.inputedit, &release);
        if (i >= kWarmUp) stamps.push_back(stamp);
        Pause(40); // the echo's tail has died away before the next key
    }
    Pause(50);
    CloseAudioOutput();

    QFile file(samples);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no samples recorded\n");
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const auto* sample = reinterpret_cast<const float*>(bytes.constData());
    const uint64_t count = static_cast<uint64_t>(bytes.size()) / sizeof(float);

    std::vector<double> latencies;
    int silent = 0;
    for (size_t p = 0; p < stamps.size(); ++p) {
        const uint64_t end = p + 1 < stamps.size() ? stamps[p + 1].frame : count;
        uint64_t s = stamps[p].frame;
        while (s < end && s < count && std::fabs(sample[s]) <= kBenchAudible)
            ++s;
        if (s >= end || s >= count) {
            ++silent;
            continue;
        }
        latencies.push_back(Ms(renderClock.RenderedPast(s) - stamps[p].at));
    }
    ShutdownSpeech();
    if (latencies.empty()) {
        std::fprintf(stderr, "no echo was heard\n");
        return 1;
    }
    std::printf("Input dialog key press -> first audible sample of its echo (espeak-ng, SDL disk "
                "driver): median %.2f ms, p95 %.2f ms, max %.2f ms (%zu presses, %d silent)\n",
                Quantile(latencies, 0.5), Quantile(latencies, 0.95),
                *std::max_element(latencies.begin(), latencies.end()), latencies.size(), silent);
    return 0;
}
