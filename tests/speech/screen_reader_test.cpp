// Handing over to a screen reader: when the program leaves focus, captions,
// values and titles to it (the user's choice and whether one runs), which
// voice says the rest, and the transcript's note of a change.
#include "foundation/settings.h"
#include "speech/audio/speech_transcript.h"
#include "speech/screen_reader.h"
#include "speech/speech_engines.h"
#include "speech/speech_output.h"
#include "testsupport/case_name.h"
#include "testsupport/scripted_speech.h"
#include "testsupport/test_environment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

struct HandOverCase {
    const char* name;
    ScreenReaderMode mode;
    bool running;
    bool handedOver;
};

class HandOver : public ::testing::TestWithParam<HandOverCase> {
protected:
    void SetUp() override {
        InitSpeechEngine();
        SetUpVoiceDialogSpeech();
        SelectFirstScriptedVoice(script);
        Settings().voiceallowed = true;
        Speech().SpeechReady = true;
        script.log.clear();
    }
    void TearDown() override {
        SetScreenReaderRunning(false);
        ReleaseSpeechEngines();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // The engine calls that carried text.
    QStringList Said() const {
        QStringList out;
        for (const QString& e : script.log)
            if (e.startsWith(QLatin1String("TextData")) || e.startsWith(QLatin1String("Speak \"")))
                out << e.section(QLatin1Char(' '), 0, 0);
        return out;
    }

    TestEnvironment env;
    ScriptedSpeech script;
};

TEST_P(HandOver, DecidesWhatIsSaidAndByWhichVoice) {
    const HandOverCase& c = GetParam();
    Settings().screenreader = c.mode;
    SetScreenReaderRunning(c.running);
    EXPECT_EQ(HandedOverToScreenReader(), c.handedOver);

    // A control's caption: nothing while handed over.
    SpeakControlAndWait(QStringLiteral("&Pitch 50"));
    EXPECT_EQ(Said(), c.handedOver ? QStringList() : QStringList{"TextData"});
    script.log.clear();

    // What only the program knows: the desktop voice while handed over (so
    // that the speech service queues it with the screen reader), the chosen
    // voice otherwise.
    SpeakNoWait(QStringLiteral("PRINT line"));
    EXPECT_EQ(Said(), QStringList{c.handedOver ? "Speak" : "TextData"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOver,
    ::testing::Values(
        HandOverCase{"AutomaticWithoutAScreenReader", ScreenReaderMode::Automatic, false, false},
        HandOverCase{"AutomaticBesideAScreenReader", ScreenReaderMode::Automatic, true, true},
        HandOverCase{"AlwaysWithoutAScreenReader", ScreenReaderMode::Always, false, true},
        HandOverCase{"NeverBesideAScreenReader", ScreenReaderMode::Never, true, false}),
    CaseName());

TEST(ScreenReaderNote, TheTranscriptNotesEachChangeOnce) {
    TestEnvironment env;
    const QString log = env.path(QStringLiteral("speech.log"));
    qputenv("VELTRA_SPEECH_LOG", log.toLocal8Bit());
    SetScreenReaderRunning(true);
    SetScreenReaderRunning(true);
    SetScreenReaderRunning(false);
    SetScreenReaderRunning(false);
    qunsetenv("VELTRA_SPEECH_LOG");
    CloseSpeechTranscript();
    const QStringList lines = QString::fromUtf8(env.readFile(QStringLiteral("speech.log")))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QLatin1String("[screen reader] note: running")));
    EXPECT_TRUE(lines[1].contains(QLatin1String("[screen reader] note: not running")));
}

} // namespace
