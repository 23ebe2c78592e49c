// Message boxes are heard: the box's text goes to the voice that exists
// without waiting, and to the speech transcript even when no voice exists.
#include "foundation/settings.h"
#include "foundation/ui_services.h"
#include "speech/audio/audio_output.h"
#include "speech/audio/speech_transcript.h"
#include "speech/engines/tts_result.h"
#include "speech/message_speech.h"
#include "speech/speech_engines.h"
#include "speech/speech_output.h"
#include "testsupport/qstring_printer.h"
#include "testsupport/scripted_speech.h"
#include "testsupport/test_environment.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Which voices exist before the box is shown; in the two Both cases, the InUse part decides which
// of them the settings mark as in use.
enum class Voices { None, ChosenOnly, DesktopOnly, BothChosenInUse, BothDesktopInUse };

// One row: the voices set up, and what the scripted engine should log for the box.
struct MessageCase {
    const char* name;
    Voices voices;
    const char* spoken;           // the engine call expected; nullptr: none
    bool desktopAnswering = true; // the desktop voice is known to be heard
    bool byMessageVoice = false;  // said by the message voice (espeak-ng), not a voice in use
};

// Prints a row by its name in failure messages.
void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class MessageSpeech : public ::testing::TestWithParam<MessageCase> {
protected:
    void SetUp() override {
        // The transcript goes into the test environment, where the test looks for the box's line.
        qputenv("VELTRA_SPEECH_LOG", env.path(QStringLiteral("speech.log")).toLocal8Bit());
    }
    void TearDown() override {
        // The listener and the voice maker are cleared before the engines are released, so no box
        // shown later reaches this test's voices; the event rounds deliver what the release
        // posted.
        SetMessageListener({});
        SetMessageVoiceMaker({});
        qunsetenv("VELTRA_SPEECH_LOG");
        CloseSpeechTranscript();
        ReleaseSpeechEngines();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // InitSpeechEngine runs in every case. The desktop voice is set up in three cases, and in
    // three cases the chosen voice is selected from the first scripted mode. The settings flag is
    // true only for BothDesktopInUse. The log is cleared so that calls made during setup are not
    // counted.
    void MakeVoices(Voices v) {
        InitSpeechEngine();
        if (v == Voices::DesktopOnly || v == Voices::BothChosenInUse ||
            v == Voices::BothDesktopInUse)
            SetUpVoiceDialogSpeech();
        if (v == Voices::ChosenOnly || v == Voices::BothChosenInUse ||
            v == Voices::BothDesktopInUse) {
            SpeechEngineState& s = SpeechEngines();
            std::shared_ptr<ITTSCentralA> engine;
            CheckResult(s.enumerator->Select(script.modes[0].id, &engine, s.audioDestination));
            s.engine = engine;
        }
        Settings().sapi5 = v == Voices::BothDesktopInUse;
        script.log.clear();
    }
    // TextData calls are cut at " speed=" so the speed does not matter; Speak calls are kept
    // whole, with their flags.
    QStringList Spoken() const {
        QStringList out;
        for (const QString& call : script.log)
            if (call.startsWith(QLatin1String("TextData ")))
                out << call.left(call.indexOf(QLatin1String(" speed=")));
            else if (call.startsWith(QLatin1String("Speak ")))
                out << call;
        return out;
    }

    TestEnvironment env;
    ScriptedSpeech script;
};

TEST_P(MessageSpeech, SpeaksTheBoxWithoutWaitingAndTranscribesIt) {
    const MessageCase& c = GetParam();
    MakeVoices(c.voices);
    script.desktopAnswering = c.desktopAnswering;
    int messageVoices = 0;
    // Counts how often a message voice is made; it is built from the current engine factory, so
    // its calls reach the scripted log.
    SetMessageVoiceMaker([&]() -> std::shared_ptr<ISpeechVoice> {
        ++messageVoices;
        return CurrentSpeechEngineFactory().createVoice();
    });
    const std::shared_ptr<ISpeechVoice> desktop = SpeechEngines().voice5;
    SetMessageListener(SpeakMessage);
    // Every utterance is held, so the box returning shows that it did not wait for the speech to
    // end.
    script.duration = [](const QString&) { return ScriptedSpeech::kHold; };
    ShowMessage(QStringLiteral("File not found"));
    EXPECT_EQ(messageVoices, c.byMessageVoice ? 1 : 0);
    // No desktop voice is made for a message: one that may not be heard is no help.
    EXPECT_EQ(SpeechEngines().voice5, desktop);
    // The box did not wait for the speech to end.
    EXPECT_EQ(env.messages, QStringList{QStringLiteral("File not found")});
    EXPECT_EQ(Spoken(), c.spoken ? QStringList{QString::fromUtf8(c.spoken)} : QStringList{});
    QFile log(env.path(QStringLiteral("speech.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("[box] message: File not found"));
    // The held speech is finished: by utterance for the chosen voice, and by stream otherwise.
    if (c.voices == Voices::ChosenOnly || c.voices == Voices::BothChosenInUse)
        script.FinishUtterance();
    else
        script.FinishStream();
}

// The rows with desktopAnswering false show that a desktop voice not known to be heard is passed
// over for the message voice, even when that desktop voice is in use.
INSTANTIATE_TEST_SUITE_P(
    Voices, MessageSpeech,
    ::testing::Values(
        MessageCase{"NoVoiceYetAsAtStartUpIsSaidByTheMessageVoice", Voices::None,
                    "Speak \"File not found\" flags=1", true, true},
        MessageCase{"ADesktopVoiceNotKnownToBeHeardLeavesItToTheMessageVoice", Voices::DesktopOnly,
                    "Speak \"File not found\" flags=1", false, true},
        MessageCase{"ADesktopVoiceInUseNotKnownToBeHeardLeavesItToTheMessageVoice",
                    Voices::BothDesktopInUse, "Speak \"File not found\" flags=1", false, true},
        MessageCase{"TheChosenVoice", Voices::ChosenOnly, "TextData \"File not found\""},
        MessageCase{"TheDesktopVoiceWhenItIsTheOnlyOne", Voices::DesktopOnly,
                    "Speak \"File not found\" flags=1"},
        MessageCase{"TheChosenVoiceWhenItIsInUse", Voices::BothChosenInUse,
                    "TextData \"File not found\""},
        MessageCase{"TheDesktopVoiceWhenItIsInUse", Voices::BothDesktopInUse,
                    "Speak \"File not found\" flags=1"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {
class MessageSpeechWithoutSound : public MessageSpeech {};

// The sound device falls back to a silent driver nobody asked for: the
// chosen voice plays into that silence, so boxes go to the message voice.
TEST_P(MessageSpeechWithoutSound, GoesToTheMessageVoiceWhenTheProgramsSoundIsLost) {
    // Reopening with a driver that does not exist leaves the output on a fallback, which counts as
    // lost sound; the dummy driver is set back afterwards.
    CloseAudioOutput();
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    OpenAudioOutput();
    qputenv("SDL_AUDIODRIVER", "dummy");
    EXPECT_TRUE(ProgramSoundLost());

    MakeVoices(GetParam().voices);
    int messageVoices = 0;
    SetMessageVoiceMaker([&]() -> std::shared_ptr<ISpeechVoice> {
        ++messageVoices;
        return CurrentSpeechEngineFactory().createVoice();
    });
    SetMessageListener(SpeakMessage);
    ShowMessage(QStringLiteral("Disk full"));
    // The message voice is made and speaks even when the chosen voice exists.
    EXPECT_EQ(messageVoices, 1);
    EXPECT_EQ(Spoken(), QStringList{QStringLiteral("Speak \"Disk full\" flags=1")});

    // The dummy driver asked for is no loss.
    CloseAudioOutput();
    // Reopened with the dummy driver that was set earlier, the output does not count as lost.
    OpenAudioOutput();
    EXPECT_FALSE(ProgramSoundLost());
    CloseAudioOutput();
}

INSTANTIATE_TEST_SUITE_P(Voices, MessageSpeechWithoutSound,
                         ::testing::Values(MessageCase{"TheChosenVoiceInUse", Voices::ChosenOnly,
                                                       nullptr},
                                           MessageCase{"NoVoiceYet", Voices::None, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
