// The speech operations against the scripted engine: which engine calls each
// operation makes in each back-end, when it returns, how a stop from an event
// handler ends a wait, nested waits, failures.
#include "foundation/settings.h"
#include "speech/engines/tts_result.h"
#include "speech/speech_engines.h"
#include "speech/speech_output.h"
#include "testsupport/qstring_printer.h"
#include "testsupport/scripted_speech.h"
#include "testsupport/test_environment.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The calls and notifications that show what was spoken and stopped.
QStringList Spoken(const ScriptedSpeech& script) {
    // Keeps, in log order, only the entries that start with one of these prefixes, so selection
    // and property calls drop out; engine notifications are logged with a leading "->", so "->
    // StartStream 1" stays while other logged calls do not.
    QStringList out;
    for (const QString& e : script.log)
        for (const char* prefix : {"TextData", "Speak", "AudioReset", "Begin", "Cancel", "->"})
            if (e.startsWith(QLatin1String(prefix))) out << e;
    return out;
}

// One line per entry, so that a failure prints readably.
QString Lines(const QStringList& entries) {
    return entries.join(QLatin1Char('\n'));
}

class SpeechFixture : public ::testing::Test {
protected:
    // Engine start-up runs before the voice-dialog speech is set up, and the log is cleared last,
    // so each test sees only the calls it causes itself.
    void SetUp() override {
        InitSpeechEngine();
        SetUpVoiceDialogSpeech();
        script.log.clear();
    }
    // Lets timers and notifications still queued by the test run here rather than inside the next
    // test's wait.
    void TearDown() override { DrainEvents(); }

    // Selects the first scripted voice and registers the sink, as the voice
    // selection does.
    void HoldEngine() {
        SelectFirstScriptedVoice(script);
        Speech().SpeechReady = true;
        script.log.clear();
    }

    // Must run after HoldEngine, which sets SpeechReady to true unconditionally; here it is
    // recomputed: true for the desktop voice, otherwise true only if an engine is held, so
    // UseBackend(false, true) without HoldEngine leaves SpeechReady false.
    void UseBackend(bool desktop, bool voiceAllowed) {
        Settings().sapi5 = desktop;
        Settings().voiceallowed = voiceAllowed;
        Speech().SpeechReady = desktop || SpeechEngines().engine != nullptr;
    }

    // Five rounds rather than one, so events posted by handlers that ran in an earlier round are
    // delivered too.
    static void DrainEvents() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // Declared before script, so script is destroyed first and env is still there while it is torn
    // down.
    TestEnvironment env;
    ScriptedSpeech script;
};

// --- The contract of the three operations, one row per case ----------------

enum class Op { SpeakAndWait, SpeakNoWait, StopSpeech, ChosenVoiceSpeakAndWait };

// One row of the contract table; name becomes the test name through the lambda at the end of the
// instantiation.
struct ContractRow {
    const char* name;
    Op op;
    bool desktop;
    bool voiceAllowed;
    // Whether HoldEngine runs before the back-end is chosen; without it no chosen-voice engine is
    // held.
    bool engineHeld;
    const char* text;
    QStringList expected; // what Spoken() shows right when the operation returns
};

class SpeechContract : public SpeechFixture, public ::testing::WithParamInterface<ContractRow> {};

// The logged TextData call for a chosen-voice text; arg fills in the spoken text, and the other
// values are the same in every row.
const QString kTextData = QStringLiteral("TextData \"%1\" speed=150 pitch=100 volume=65535");

// Runs one operation and compares the filtered log at the moment it returns; a waiting operation
// that returned early would miss its end notification in the comparison.
TEST_P(SpeechContract, CallsAndReturn) {
    const ContractRow& row = GetParam();
    if (row.engineHeld) HoldEngine();
    UseBackend(row.desktop, row.voiceAllowed);
    const QString text = QString::fromUtf8(row.text);
    switch (row.op) {
    case Op::SpeakAndWait:
        SpeakAndWait(text);
        break;
    case Op::SpeakNoWait:
        SpeakNoWait(text);
        break;
    case Op::StopSpeech:
        StopSpeech();
        break;
    case Op::ChosenVoiceSpeakAndWait:
        ChosenVoiceSpeakAndWait(text);
        break;
    }
    EXPECT_EQ(Lines(Spoken(script)), Lines(row.expected));
    // A waiting operation must not return while either busy flag is still set; the no-wait and
    // stop rows are exempt because the audio may still be running.
    if (row.op == Op::SpeakAndWait || row.op == Op::ChosenVoiceSpeakAndWait) {
        EXPECT_FALSE(Speech().TtsAudioActive);
        EXPECT_FALSE(Speech().Sapi5Busy);
    }
}

const QString kAudioStart = QStringLiteral("-> AudioStart");
const QString kAudioStop = QStringLiteral("-> AudioStop");

INSTANTIATE_TEST_SUITE_P(
    Rows, SpeechContract,
    ::testing::Values(
        // Desktop voice: voiceallowed is not consulted.
        ContractRow{
            "DesktopWaitSpeaksAndWaitsForEnd",
            Op::SpeakAndWait,
            true,
            false,
            false,
            "Ahoj",
            {"Speak \"Ahoj\" flags=1", "-> StartStream 1", "Begin \"Ahoj\"", "-> EndStream 1"}},
        ContractRow{"DesktopWaitEmptyTextDoesNothing", Op::SpeakAndWait, true, true, true, "", {}},
        ContractRow{"DesktopNoWaitQueuesAndReturns",
                    Op::SpeakNoWait,
                    true,
                    false,
                    false,
                    "Ahoj",
                    {"Speak \"Ahoj\" flags=1"}},
        ContractRow{"DesktopNoWaitSpeaksEmptyText",
                    Op::SpeakNoWait,
                    true,
                    true,
                    false,
                    "",
                    {"Speak \"\" flags=1"}},
        ContractRow{"DesktopStopPurgesWithEmptySynchronousSpeak",
                    Op::StopSpeech,
                    true,
                    false,
                    false,
                    "",
                    {"Speak \"\" flags=2", "-> StartStream 1", "-> EndStream 1"}},
        // Chosen voice.
        ContractRow{"ChosenWaitSpeaksAndWaitsForAudioStop",
                    Op::SpeakAndWait,
                    false,
                    true,
                    true,
                    "Ahoj",
                    {kTextData.arg("Ahoj"), kAudioStart, kAudioStop}},
        ContractRow{"ChosenWaitVoiceNotAllowed", Op::SpeakAndWait, false, false, true, "Ahoj", {}},
        ContractRow{"ChosenWaitNoEngineHeld", Op::SpeakAndWait, false, true, false, "Ahoj", {}},
        ContractRow{"ChosenWaitEmptyText", Op::SpeakAndWait, false, true, true, "", {}},
        ContractRow{"ChosenNoWaitQueuesAndReturns",
                    Op::SpeakNoWait,
                    false,
                    true,
                    true,
                    "Ahoj",
                    {kTextData.arg("Ahoj"), kAudioStart}},
        ContractRow{"ChosenNoWaitVoiceNotAllowed", Op::SpeakNoWait, false, false, true, "Ahoj", {}},
        ContractRow{"ChosenNoWaitNoEngineHeld", Op::SpeakNoWait, false, true, false, "Ahoj", {}},
        ContractRow{"ChosenNoWaitEmptyText", Op::SpeakNoWait, false, true, true, "", {}},
        ContractRow{"ChosenStopWhileIdleMakesNoCall", Op::StopSpeech, false, true, true, "", {}},
        ContractRow{"ChosenStopWithoutEngine", Op::StopSpeech, false, true, false, "", {}},
        ContractRow{"KeyEchoIgnoresVoiceAllowed",
                    Op::ChosenVoiceSpeakAndWait,
                    false,
                    false,
                    true,
                    "a",
                    {kTextData.arg("a"), kAudioStart, kAudioStop}},
        ContractRow{
            "KeyEchoNoEngineHeld", Op::ChosenVoiceSpeakAndWait, false, true, false, "a", {}},
        ContractRow{"ChosenTextOutsideCodePageIsStillSpoken",
                    Op::SpeakAndWait,
                    false,
                    true,
                    true,
                    "Kč ✓",
                    {kTextData.arg(QString::fromUtf8("Kč \x1a")), kAudioStart, kAudioStop}}),
    [](const ::testing::TestParamInfo<ContractRow>& info) { return std::string(info.param.name); });

// --- Stops from event handlers during a wait ---------------------------------

// A window whose key handler stops the speech, as the main window's does.
class StoppingWidget : public QWidget {
public:
    // Stops the speech by default; tests replace it to nest further calls inside the running wait.
    std::function<void()> onKey = [] { StopSpeech(); };

protected:
    // The key and its text are ignored; any key press runs the handler.
    void keyPressEvent(QKeyEvent*) override { onKey(); }
};

// The timer fires inside the event loop that a wait runs, and the posted key press is delivered by
// that same loop, so the handler runs while SpeakAndWait has not yet returned.
void PostKeyPress(QWidget* target, int afterMs) {
    QTimer::singleShot(afterMs, target, [target] {
        // Qt takes ownership of a posted event and deletes it after delivery.
        QCoreApplication::postEvent(
            target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    });
}

class SpeechStopDuringWait : public SpeechFixture, public ::testing::WithParamInterface<bool> {};

// Expected desktop order: the stop's empty Speak and the Cancel arrive while the first stream is
// open, then the first stream ends, and the purge opens and closes a second stream before the wait
// returns.
TEST_P(SpeechStopDuringWait, KeyEventStopEndsTheWait) {
    const bool desktop = GetParam();
    HoldEngine();
    UseBackend(desktop, true);
    // Since the text never ends by itself, only the key press can end the wait; if the stop did
    // not end it, SpeakAndWait would never return.
    script.duration = [](const QString&) { return ScriptedSpeech::kHold; }; // never ends by itself
    StoppingWidget widget;
    PostKeyPress(&widget, 10);

    SpeakAndWait(QStringLiteral("dlouhý text"));

    if (desktop)
        EXPECT_EQ(Lines(Spoken(script)),
                  Lines({"Speak \"dlouhý text\" flags=1", "-> StartStream 1",
                         "Begin \"dlouhý text\"", "Speak \"\" flags=2", "Cancel", "-> EndStream 1",
                         "-> StartStream 2", "-> EndStream 2"}));
    else
        EXPECT_EQ(Lines(Spoken(script)),
                  Lines({kTextData.arg("dlouhý text"), kAudioStart, "AudioReset", kAudioStop}));
    EXPECT_FALSE(Speech().TtsAudioActive);
    EXPECT_FALSE(Speech().Sapi5Busy);
}

// A handler that stops and at once speaks again must wait for its new text,
// not return on the end of the stopped one.
TEST_P(SpeechStopDuringWait, SpeakRightAfterStopWaitsForTheNewText) {
    const bool desktop = GetParam();
    HoldEngine();
    UseBackend(desktop, true);
    // Only the first text is held; the second ends on its own, so the inner wait must end on its
    // own end rather than on the stopped first text.
    script.duration = [](const QString& t) {
        return t == QString::fromUtf8("první") ? ScriptedSpeech::kHold : 5;
    };
    StoppingWidget widget;
    QStringList seenWhenInnerReturned;
    widget.onKey = [&] {
        StopSpeech();
        SpeakAndWait(QStringLiteral("druhý"));
        // Snapshot taken the moment the inner wait returns, before control goes back to the outer
        // wait.
        seenWhenInnerReturned = Spoken(script);
    };
    PostKeyPress(&widget, 5);

    SpeakAndWait(QStringLiteral("první"));

    // QList::value gives an empty string for an out-of-range index, so if the handler never ran
    // the comparison fails instead of reading past the list.
    const QString lastEvent = seenWhenInnerReturned.value(seenWhenInnerReturned.size() - 1);
    if (desktop) {
        EXPECT_TRUE(seenWhenInnerReturned.contains("Begin \"druhý\""))
            << seenWhenInnerReturned.join('|').toStdString();
        // Stream 3 follows the first text's stream and the purge's stream; ending on it shows the
        // inner wait lasted until the new text was done.
        EXPECT_EQ(lastEvent, "-> EndStream 3");
    } else {
        // Chosen voice: the reset ends the first text with an AudioStop, then the new text has its
        // own start and stop before the inner wait returns.
        EXPECT_EQ(Lines(seenWhenInnerReturned),
                  Lines({kTextData.arg("první"), kAudioStart, "AudioReset", kAudioStop,
                         kTextData.arg("druhý"), kAudioStart, kAudioStop}));
    }
}

// A handler that speaks inside a wait waits on the same flag; the outer wait
// ends no later than the inner one.
TEST_P(SpeechStopDuringWait, NestedWaitsBothEnd) {
    const bool desktop = GetParam();
    HoldEngine();
    UseBackend(desktop, true);
    // The outer text is held, so it ends only through the timer below, while the inner text ends
    // on its own.
    script.duration = [](const QString& t) {
        return t == QLatin1String("venku") ? ScriptedSpeech::kHold : 5;
    };
    QStringList order;
    StoppingWidget widget;
    widget.onKey = [&] {
        // The outer text ends while the inner wait runs.
        QTimer::singleShot(5, [&] {
            if (desktop)
                script.FinishStream();
            else
                script.FinishUtterance();
        });
        SpeakAndWait(QStringLiteral("uvnitř"));
        order << QStringLiteral("inner returned");
    };
    PostKeyPress(&widget, 5);

    SpeakAndWait(QStringLiteral("venku"));
    order << QStringLiteral("outer returned");

    // The inner call returns first because it runs nested inside the outer wait; the outer one
    // then finds its wait already over.
    EXPECT_EQ(Lines(order), Lines({"inner returned", "outer returned"}));
    EXPECT_FALSE(Speech().TtsAudioActive);
    EXPECT_FALSE(Speech().Sapi5Busy);
}

// A stop from a handler that runs inside a nested wait ends both waits.
TEST_P(SpeechStopDuringWait, StopInsideNestedWaitEndsBothWaits) {
    const bool desktop = GetParam();
    HoldEngine();
    UseBackend(desktop, true);
    script.duration = [](const QString&) { return ScriptedSpeech::kHold; };
    QStringList order;
    StoppingWidget outerKey, innerKey;
    outerKey.onKey = [&] {
        // The second key press arrives during the inner wait and runs the default handler, which
        // stops the speech.
        PostKeyPress(&innerKey, 5);
        SpeakAndWait(QStringLiteral("uvnitř"));
        order << QStringLiteral("inner returned");
    };
    PostKeyPress(&outerKey, 5);

    SpeakAndWait(QStringLiteral("venku"));
    order << QStringLiteral("outer returned");

    EXPECT_EQ(Lines(order), Lines({"inner returned", "outer returned"}));
    // Desktop: both texts were spoken and exactly one purge was made; chosen voice: exactly one
    // reset, so the single stop from the inner handler ended the outer wait too without a second
    // stop.
    EXPECT_EQ(Lines(script.Calls(desktop ? "Speak" : "AudioReset")),
              desktop ? Lines({"Speak \"venku\" flags=1", "Speak \"uvnitř\" flags=1",
                               "Speak \"\" flags=2"})
                      : Lines({"AudioReset"}));
    EXPECT_FALSE(Speech().TtsAudioActive);
    EXPECT_FALSE(Speech().Sapi5Busy);
}

INSTANTIATE_TEST_SUITE_P(Backends, SpeechStopDuringWait, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two instances after the back-end under test.
                             return std::string(info.param ? "DesktopVoice" : "ChosenVoice");
                         });

// After the desktop voice is switched off, SpeechReady is false until the next
// engine selection: a stop does nothing while speaking still uses the engine.
TEST_F(SpeechFixture, StopDoesNothingInChosenVoiceUntilEngineSelected) {
    // With SpeechReady false, StopSpeech makes no engine call and the held text keeps playing,
    // while SpeakNoWait still hands the second text to the engine.
    HoldEngine();
    UseBackend(false, true);
    script.duration = [](const QString&) { return ScriptedSpeech::kHold; };
    SpeakNoWait(QStringLiteral("jedna"));
    // Lets the AudioStart notification arrive, so TtsAudioActive is set before the assertion and
    // before the stop.
    DrainEvents();
    ASSERT_TRUE(Speech().TtsAudioActive);

    Speech().SpeechReady = false; // the desktop voice was switched off
    StopSpeech();
    SpeakNoWait(QStringLiteral("dva"));

    EXPECT_EQ(Lines(Spoken(script)),
              Lines({kTextData.arg("jedna"), kAudioStart, kTextData.arg("dva")}));
    EXPECT_TRUE(Speech().TtsAudioActive);
}

// --- Failures -------------------------------------------------------------

struct FailureRow {
    const char* name;
    bool desktop;
    const char* failingCall;
    Op op;
};

class SpeechFailure : public SpeechFixture, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(SpeechFailure, RaisesEngineErrorWithCodeAndText) {
    const FailureRow& row = GetParam();
    HoldEngine();
    UseBackend(row.desktop, true);
    // A chosen-voice stop makes no call while idle, as the contract rows show, so a text is held
    // first to make the stop reach AudioReset.
    if (row.op == Op::StopSpeech && !row.desktop) {
        script.duration = [](const QString&) { return ScriptedSpeech::kHold; };
        SpeakNoWait(QStringLiteral("hold"));
        DrainEvents();
    }
    // A code with no entry in ResultText, so the message must fall back to the hex form checked
    // below.
    const HRESULT code = static_cast<HRESULT>(0x80040201u);
    // The scripted engine makes the call with this name return the code instead of succeeding.
    script.failures[QString::fromLatin1(row.failingCall)] = code;
    try {
        switch (row.op) {
        case Op::SpeakAndWait:
            SpeakAndWait(QStringLiteral("x"));
            break;
        case Op::SpeakNoWait:
            SpeakNoWait(QStringLiteral("x"));
            break;
        case Op::StopSpeech:
            StopSpeech();
            break;
        case Op::ChosenVoiceSpeakAndWait:
            ChosenVoiceSpeakAndWait(QStringLiteral("x"));
            break;
        }
        // Reached only if the operation returned normally instead of throwing.
        ADD_FAILURE() << "no error raised";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), code);
        EXPECT_EQ(e.message(), QStringLiteral("Error 0x80040201"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SpeechFailure,
    ::testing::Values(FailureRow{"ChosenTextData", false, "TextData", Op::SpeakAndWait},
                      FailureRow{"ChosenNoWaitTextData", false, "TextData", Op::SpeakNoWait},
                      FailureRow{"ChosenAudioReset", false, "AudioReset", Op::StopSpeech},
                      FailureRow{"DesktopSpeak", true, "Speak", Op::SpeakAndWait},
                      FailureRow{"DesktopPurge", true, "Speak", Op::StopSpeech}),
    [](const ::testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

// Known codes map to fixed texts, an unknown one falls back to "Error 0x" and its hex digits;
// CheckResult throws an EngineError carrying the same code for each failing row.
TEST(ResultTextTest, KnownAndUnknownCodes) {
    const struct {
        HRESULT code;
        const char* text;
    } rows[] = {
        {E_NOTIMPL, "Not implemented"},
        {E_FAIL, "Unspecified error"},
        {E_INVALIDARG, "The parameter is incorrect"},
        {static_cast<HRESULT>(0x80040201u), "Error 0x80040201"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ResultText(row.code), QString::fromLatin1(row.text)) << row.text;
        try {
            CheckResult(row.code);
            ADD_FAILURE() << "no error for " << row.text;
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code(), row.code);
        }
    }
    // S_FALSE is a success code, so CheckResult passes it back unchanged instead of throwing.
    EXPECT_EQ(CheckResult(S_FALSE), S_FALSE);
}

// --- Start-up ----------------------------------------------------------------

struct InitRow {
    const char* name;
    bool failAudio;
    bool failEnumerator;
    bool enumeratorExists;
};

class SpeechInit : public ::testing::TestWithParam<InitRow> {};

// Each row makes one of the two start-up objects fail and checks that the enumerator exists only
// when neither failed.
TEST_P(SpeechInit, EnumeratorExistsOnlyWhenBothObjectsCouldBeMade) {
    TestEnvironment env;
    ScriptedSpeech script;
    script.failAudioDestination = GetParam().failAudio;
    script.failEnumerator = GetParam().failEnumerator;
    InitSpeechEngine();
    EXPECT_EQ(VoiceEnumeratorExists(), GetParam().enumeratorExists);
    // The audio destination is missing exactly when its creation was made to fail; a failing
    // enumerator leaves it in place.
    EXPECT_EQ(SpeechEngines().audioDestination != nullptr, !GetParam().failAudio);
}

INSTANTIATE_TEST_SUITE_P(Rows, SpeechInit,
                         ::testing::Values(InitRow{"BothMade", false, false, true},
                                           InitRow{"NoAudioDestination", true, false, false},
                                           InitRow{"NoEnumerator", false, true, false}),
                         [](const ::testing::TestParamInfo<InitRow>& info) {
                             return std::string(info.param.name);
                         });

// A second InitSpeechEngine clears what a voice selection left behind: engine, attributes and the
// mode record.
TEST_F(SpeechFixture, InitReleasesTheHeldEngineAndModeRecord) {
    HoldEngine();
    // The mode record is set by hand from the first scripted mode, so the test can check that init
    // clears it.
    SpeechEngines().selectedMode = TTSMODEINFOA{script.modes[0].id, script.modes[0].name, {}};
    InitSpeechEngine();
    EXPECT_EQ(SpeechEngines().engine, nullptr);
    EXPECT_EQ(SpeechEngines().attributes, nullptr);
    EXPECT_FALSE(SpeechEngines().selectedMode.has_value());
    EXPECT_TRUE(VoiceEnumeratorExists());
    // The sink and the desktop voice are not the chosen-voice objects: they stay.
    EXPECT_NE(SpeechEngines().sink, nullptr);
    EXPECT_NE(SpeechEngines().voice5, nullptr);
}

// Without a desktop voice the desktop back-end is silent and never hangs.
TEST(SpeechWithoutDesktopVoice, SpeakAndStopReturnAtOnce) {
    // With the desktop voice failing to be made, all three operations must return without any
    // Speak call and without leaving Sapi5Busy set.
    TestEnvironment env;
    ScriptedSpeech script;
    script.failVoice = true;
    // The sink is still made although the desktop voice is not.
    InitSpeechEngine();
    SetUpVoiceDialogSpeech();
    EXPECT_EQ(SpeechEngines().voice5, nullptr);
    EXPECT_NE(SpeechEngines().sink, nullptr);
    Settings().sapi5 = true;
    SpeakAndWait(QStringLiteral("Ahoj"));
    SpeakNoWait(QStringLiteral("Ahoj"));
    StopSpeech();
    EXPECT_FALSE(Speech().Sapi5Busy);
    EXPECT_TRUE(script.Calls("Speak").isEmpty());
}

} // namespace
