// The screen review as a user meets it, on the program's own speech path
// (espeak-ng on its worker, the program's mixer, the review window, the key
// echo of czech.eky):
//   1. a key press and release moving right in the review -> the first
//      audible sample of the echo of the character now right of the caret;
//   2. the GUI thread's CPU while a long PRINT is being spoken and waited for.
// The mixer is rendered by a thread paced like the audio device (256 frames
// at 48 kHz), which stamps the periods that sound.
// Usage: bench_review [presses]   (default 60)
#include "bench_support.h"
#include "input/key_echo.h"
#include "runtime/print_statement.h"
#include "runtime/screen.h"
#include "speech/audio/audio_mixer.h"
#include "speech/audio/audio_output.h"
#include "speech/engines/espeak_worker.h"
#include "speech/speech_shutdown.h"
#include "windows/tform6.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {
using Clock = BenchClock;

void Send(QWidget* target, QEvent::Type type, Qt::Key key) {
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void MeasureReviewEcho(int presses, PacedOutput& output) {
    KeyEcho().keyechofile = QStringLiteral(VELTRA_RUN_DIR "/czech.eky");
    LoadKeyEcho();
    TForm6 form;
    form.FormCreate();
    QStringList rows;
    for (int i = 0; i < ScreenModel::kRows; ++i)
        rows << QStringLiteral("myslim si cislo od jedne do sta napis je a stiskni klavesu")
                    .leftJustified(ScreenModel::kColumns);
    form.SetReviewText(rows);
    form.show();
    std::vector<double> latency;
    int missed = 0;
    for (int i = 0; i < presses + 3; ++i) { // the first presses warm the caches up
        // Start on a letter, after the previous echo has ended.
        if (form.Caret().column >= 50) form.SetCaret({0, 0});
        EspeakWorker::Instance().WaitIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        output.Forget();
        const Clock::time_point down = Clock::now();
        Send(form.virtualscrmemo, QEvent::KeyPress, Qt::Key_Right);
        Send(form.virtualscrmemo, QEvent::KeyRelease, Qt::Key_Right); // returns after the echo
        Clock::time_point heard;
        if (!output.FirstAudible(down, heard)) {
            ++missed; // a blank: its echo is a word, but check anyway
            continue;
        }
        if (i >= 3) latency.push_back(Ms(heard - down));
    }
    form.hide();
    const Stats s = Summarise(latency);
    std::printf("Review key down (press and release sent together) -> first audible sample of "
                "the echo: median %.2f ms, p95 %.2f ms (%zu presses, %d silent)\n",
                s.median, s.p95, latency.size(), missed);
}

void MeasurePrintWait(int runs) {
    Screen().Prepare();
    const QString text = QString::fromUtf8(
        "myslím si číslo od jedné do sta. tvým úkolem je uhodnout toto číslo, napsat je a "
        "stisknout klávesu nový řádek.");
    std::vector<double> percent, seconds;
    for (int i = 0; i < runs; ++i) {
        const double cpu0 = ThreadCpuSeconds();
        const Clock::time_point t0 = Clock::now();
        PrintText(text, 0);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        percent.push_back(100.0 * (ThreadCpuSeconds() - cpu0) / wall);
        seconds.push_back(wall);
    }
    const Stats p = Summarise(percent);
    const Stats w = Summarise(seconds);
    std::printf("GUI thread CPU while a long PRINT (%.1f s of speech) is waited for: median "
                "%.3f %%, p95 %.3f %% (%d runs)\n",
                w.median, p.median, p.p95, runs);
}
} // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int presses = argc > 1 ? std::max(50, std::atoi(argv[1])) : 60;
    if (!EspeakWorker::Instance().Start() || !SelectVoice(BenchVoice::CzechOrFirst)) {
        std::fprintf(stderr, "espeak-ng is not usable\n");
        return 1;
    }
    // The paced renderer stands in for the audio device and pulls from the
    // same mixer, so the device itself stays closed.
    CloseAudioOutput();
    {
        PacedOutput output(Audio());
        MeasureReviewEcho(presses, output);
        MeasurePrintWait(10);
    }
    ShutdownSpeech();
    return 0;
}
