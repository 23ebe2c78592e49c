// Accelerator markers in captions are not read aloud: the rendering itself,
// then the text that espeak-ng and the speech daemon actually receive, while
// the transcript keeps the caption as it was handed in.
#include "foundation/cp1250.h"
#include "speech/audio/audio_mixer.h"
#include "speech/engines/desktop_voice.h"
#include "speech/engines/espeak_engine.h"
#include "speech/engines/espeak_worker.h"
#include "speech/engines/mixer_audio_destination.h"
#include "speech/engines/spoken_accelerators.h"
#include "testsupport/case_name.h"
#include "testsupport/fake_speech_daemon.h"
#include "testsupport/qstring_printer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// One row: the caption handed in, and the text SilenceAcceleratorMarkers must return for it; the
// name labels the row's test.
struct MarkerCase {
    const char* name;
    const char16_t* text;
    const char16_t* spoken;
};

// A marker is dropped only when a letter or digit follows it, accented ones included; before a
// blank, punctuation or the end of the text it is spoken. A doubled marker turns into one literal
// marker first: in "&&&Ok" the first pair gives "&", and the third marker, standing before "O", is
// dropped, so "&Ok" is what is spoken.
const MarkerCase kMarkerCases[] = {
    {"marker at the start", u"&Ok", u"Ok"},
    {"marker inside a word", u"U&končit program", u"Ukončit program"},
    {"marker before an accented letter", u"Za&vřít", u"Zavřít"},
    {"marker before a capital accented letter", u"&Řádek", u"Řádek"},
    {"marker before a digit", u"Volba &1", u"Volba 1"},
    {"marker between blanks is spoken", u"Tom & Jerry", u"Tom & Jerry"},
    {"marker at the end is spoken", u"Tom &", u"Tom &"},
    {"marker alone is spoken", u"&", u"&"},
    {"marker before punctuation is spoken", u"a &, b", u"a &, b"},
    {"a doubled marker is one spoken marker", u"Tom && Jerry", u"Tom & Jerry"},
    {"a doubled marker before a letter stays a marker", u"&&Ok", u"&Ok"},
    {"three markers before a letter", u"&&&Ok", u"&Ok"},
    {"two accelerators", u"&a&b", u"ab"},
    {"text without markers is unchanged", u"Voice selected.", u"Voice selected."},
    {"empty text", u"", u""},
};

class MarkerRendering : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerRendering, SilencesOnlyMarkersBeforeLettersAndDigits) {
    EXPECT_EQ(SilenceAcceleratorMarkers(QString::fromUtf16(GetParam().text)),
              QString::fromUtf16(GetParam().spoken));
}

// Every row becomes its own test, named through CaseName.
INSTANTIATE_TEST_SUITE_P(Rows, MarkerRendering, ::testing::ValuesIn(kMarkerCases), CaseName());

// Records what the espeak-ng worker hands to the library.
class HandedToEspeak {
public:
    HandedToEspeak() {
        // The mutex is there because the observer and Texts can run on different threads. A text
        // sent as SSML gets " (ssml)" appended, so the expectations show which path each text
        // took.
        EspeakWorker::Instance().SetTextObserverForTesting([this](const QByteArray& t, bool ssml) {
            std::lock_guard<std::mutex> g(m_lock);
            m_texts << QString::fromUtf8(t) + (ssml ? QStringLiteral(" (ssml)") : QString());
        });
    }
    // Clearing the observer on destruction keeps the worker from calling into a destroyed recorder
    // during a later test.
    ~HandedToEspeak() { EspeakWorker::Instance().SetTextObserverForTesting({}); }
    QStringList Texts() {
        // Waiting for the worker first makes sure every text queued before this call has been
        // handed over and recorded.
        EspeakWorker::Instance().WaitIdle();
        std::lock_guard<std::mutex> g(m_lock);
        return m_texts;
    }

private:
    std::mutex m_lock;
    QStringList m_texts;
};

class SpokenCaptions : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test here needs a running worker; without the library or its data there is nothing
        // to observe.
        ASSERT_TRUE(EspeakWorker::Instance().Start()) << "espeak-ng or its data is missing";
        // The transcript is written into the temporary directory, where Transcribed reads it back.
        qputenv("VELTRA_SPEECH_LOG", dir.filePath(QStringLiteral("speech.log")).toLocal8Bit());
        destination = std::make_shared<MixerAudioDestination>(mixer);
        // The mixer plays what is spoken, so that utterances come to their end.
        renderer.setInterval(1);
        // Each 1 ms tick pulls 256 samples out of the mixer, and those samples are thrown away.
        QObject::connect(&renderer, &QTimer::timeout, [this] {
            std::vector<float> out(256);
            mixer.Render(out.data(), 256);
        });
        renderer.start();
    }
    void TearDown() override {
        // Rendering stops and the transcript variable is cleared first, then the worker drains and
        // pending events are delivered, so nothing from this test reaches the next one.
        renderer.stop();
        qunsetenv("VELTRA_SPEECH_LOG");
        EspeakWorker::Instance().WaitIdle();
        QCoreApplication::processEvents();
    }
    // The "speak" lines of the transcript, without their time stamps.
    QStringList Transcribed() const {
        // A missing log gives an empty list. The 8 characters skipped are those of " speak: ", so
        // a line ending in " speak: Tom & Jerry" gives "Tom & Jerry".
        QFile file(dir.filePath(QStringLiteral("speech.log")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList out;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype at = line.indexOf(" speak: ");
            if (at >= 0) out << QString::fromUtf8(line.mid(at + 8));
        }
        return out;
    }

    QTemporaryDir dir;
    AudioMixer mixer;
    // Shared, so that the engines and voices built in a test can hold it too; it feeds the mixer.
    std::shared_ptr<MixerAudioDestination> destination;
    QTimer renderer;
};

TEST_F(SpokenCaptions, ChosenVoiceHearsWordsAndTheTranscriptKeepsTheCaption) {
    // Created before the engine, so the recorder is in place before the first text reaches the
    // worker.
    HandedToEspeak handed;
    auto engine =
        std::make_shared<EspeakEngine>(EspeakWorker::Instance().Voices().front(), destination);
    // Captions go in as CP-1250 bytes; the accented letter in the expectation shows the text comes
    // back intact after silencing.
    engine->TextData(ToCp1250(QString::fromUtf8("U&končit program")));
    engine->TextData(ToCp1250(QStringLiteral("Tom & Jerry")));
    // SSML is passed through untouched: "&amp;" is an entity, not a marker.
    engine->SpeakUtterance(QStringLiteral("<speak>a &amp;b</speak>"), true, {});
    EXPECT_EQ(handed.Texts(),
              (QStringList{QString::fromUtf8("Ukončit program"), QStringLiteral("Tom & Jerry"),
                           QStringLiteral("<speak>a &amp;b</speak> (ssml)")}));
    // The transcript keeps each caption as it was handed in, markers included, and keeps the SSML
    // without the " (ssml)" suffix.
    EXPECT_EQ(Transcribed(),
              (QStringList{QString::fromUtf8("U&končit program"), QStringLiteral("Tom & Jerry"),
                           QStringLiteral("<speak>a &amp;b</speak>")}));
    // The engine is released inside the test, before TearDown waits for the worker.
    engine.reset();
}

// Processes events until the condition holds (false after a generous bound).
template <typename F> bool ProcessUntil(F condition) {
    // The 30 s bound keeps a voice that never goes idle from hanging the test.
    QDeadlineTimer bound(30000);
    while (!condition()) {
        if (bound.hasExpired()) return false;
        // Each round handles events for at most 5 ms before the condition is checked again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

TEST_F(SpokenCaptions, DesktopVoiceSendsTheDaemonWords) {
    DesktopVoiceOptions options;
    options.destination = destination;
    options.localeName = QStringLiteral("cs_CZ");
    // Each command to the daemon is given at most 300 ms.
    options.speechd.commandTimeout = std::chrono::milliseconds(300);
    options.speechd.socketPath = dir.filePath(QStringLiteral("speechd.sock"));
    // The fake daemon listens on a socket in the temporary directory and records the lines it
    // receives.
    FakeSpeechDaemon daemon(options.speechd.socketPath, {});
    ASSERT_TRUE(daemon.Listening());
    std::shared_ptr<StreamVoice> voice = CreateDesktopVoice(options);
    voice->SetEventInterests(SVEAllEvents);
    voice->Speak(QStringLiteral("&Ok"), SVSFlagsAsync);
    // Text flagged as XML is not silenced, and it reaches the daemon wrapped in a speak element.
    voice->Speak(QStringLiteral("a &amp;b"), SVSFlagsAsync | SVSFIsXML);
    ASSERT_TRUE(ProcessUntil([&] { return !voice->Busy(); }));
    QStringList texts;
    // Only lines that start with "text: " carry speech; mid(6) drops that prefix.
    for (const QString& line : daemon.Received())
        if (line.startsWith(QLatin1String("text: "))) texts << line.mid(6);
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Ok"), QStringLiteral("<speak>a &amp;b</speak>")}));
    EXPECT_EQ(Transcribed(), (QStringList{QStringLiteral("&Ok"), QStringLiteral("a &amp;b")}));
}

TEST_F(SpokenCaptions, DesktopVoiceOnEspeakHearsWordsToo) {
    HandedToEspeak handed;
    DesktopVoiceOptions options;
    options.destination = destination;
    options.localeName = QStringLiteral("cs_CZ");
    // Without the speech daemon, the desktop voice speaks through the espeak-ng worker, which the
    // recorder observes.
    options.useSpeechd = false;
    std::shared_ptr<StreamVoice> voice = CreateDesktopVoice(options);
    voice->SetEventInterests(SVEAllEvents);
    voice->Speak(QStringLiteral("Hel&p"), SVSFlagsAsync);
    ASSERT_TRUE(ProcessUntil([&] { return !voice->Busy(); }));
    EXPECT_EQ(handed.Texts(), QStringList{QStringLiteral("Help")});
    voice.reset();
}

} // namespace
