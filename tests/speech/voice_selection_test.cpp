// Listing the voices, taking the default one, selecting an engine with its
// attribute ranges, and storing and applying the choice, against the
// scripted engine.
#include "foundation/cp1250.h"
#include "foundation/ini_file.h"
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "speech/attribute_range.h"
#include "speech/audio/audio_mixer.h"
#include "speech/engines/espeak_enumerator.h"
#include "speech/engines/espeak_worker.h"
#include "speech/engines/mixer_audio_destination.h"
#include "speech/engines/tts_result.h"
#include "speech/speech_engines.h"
#include "speech/speech_output.h"
#include "speech/track_bar.h"
#include "speech/voice_preparation.h"
#include "speech/voice_selection.h"
#include "testsupport/voice_dialog_fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>

#include <cmath>
#include <iostream>

#include <gtest/gtest.h>

namespace {
// Builds a scripted mode whose id is set explicitly, so two modes with the same name can still be
// told apart by gModeID.
ScriptedMode ModeWithId(const char* name, const char* uuid) {
    ScriptedMode mode = ScriptedSpeech::Mode(QString::fromUtf8(name));
    mode.id = QUuid(QString::fromLatin1(uuid));
    return mode;
}

// Copies the list's row texts in order, so a comparison checks order and duplicates as well as
// content.
std::vector<std::string> ListItems(const TForm4& dialog) {
    std::vector<std::string> out;
    for (int i = 0; i < dialog.voicelist->count(); ++i)
        out.push_back(dialog.voicelist->item(i)->text().toStdString());
    return out;
}

// --- The default voice when the list is filled -----------------------------

struct DefaultVoiceCase {
    const char* name;
    std::vector<ScriptedMode> modes;
    // Indexes both the list rows and the modes vector, since the list is expected to mirror the
    // modes in order.
    int expectedRow;
};

class DefaultVoice : public ::testing::TestWithParam<DefaultVoiceCase> {};

// The rule under test matches the name "Jakub" exactly, case included, and takes the first match
// when it occurs more than once; with no exact match, row 0 wins.
TEST_P(DefaultVoice, IsTheFirstExactJakubElseTheFirstVoice) {
    const DefaultVoiceCase& c = GetParam();
    // Building the fixture from these voices is what fills the list; nothing else runs before the
    // checks.
    VoiceDialogFixture f(WithVoices(c.modes));

    std::vector<std::string> names;
    for (const ScriptedMode& m : c.modes)
        names.push_back(m.name.toStdString());
    EXPECT_EQ(ListItems(*f.dialog), names);
    EXPECT_EQ(f.dialog->voicelist->currentRow(), c.expectedRow);
    ASSERT_TRUE(SpeechEngines().selectedMode.has_value());
    // Comparing the id as well as the name is what separates the two identically named modes in
    // the duplicate case.
    EXPECT_EQ(SpeechEngines().selectedMode->gModeID, c.modes[c.expectedRow].id);
    EXPECT_EQ(SpeechEngines().selectedMode->szModeName, c.modes[c.expectedRow].name);
    // Taking the mode is all: no engine yet, nothing said while the dialog is hidden.
    EXPECT_EQ(SpeechEngines().engine, nullptr);
    EXPECT_FALSE(Speech().SpeechReady);
    EXPECT_TRUE(f.speech.Calls("Select").isEmpty());
    EXPECT_TRUE(SpokenTexts(f.speech).empty());
}

// Traced: Eliska, Jakub, Tom gives row 1; JAKUB then Jakub gives row 1 because the upper-case
// entry is skipped; Eliska, jakub, JAKUB has no exact match and falls back to row 0.
INSTANTIATE_TEST_SUITE_P(
    Lists, DefaultVoice,
    ::testing::Values(
        DefaultVoiceCase{
            "JakubAbsent", {ScriptedSpeech::Mode("Eliska"), ScriptedSpeech::Mode("Tom")}, 0},
        DefaultVoiceCase{"JakubOnce",
                         {ScriptedSpeech::Mode("Eliska"), ScriptedSpeech::Mode("Jakub"),
                          ScriptedSpeech::Mode("Tom")},
                         1},
        DefaultVoiceCase{"JakubTwiceTakesTheFirst",
                         {ModeWithId("Eliska", "{00000000-0000-0000-0000-000000000001}"),
                          ModeWithId("Jakub", "{00000000-0000-0000-0000-000000000002}"),
                          ModeWithId("Tom", "{00000000-0000-0000-0000-000000000003}"),
                          ModeWithId("Jakub", "{00000000-0000-0000-0000-000000000004}")},
                         1},
        DefaultVoiceCase{"OnlyCaseVariantsOfJakub",
                         {ScriptedSpeech::Mode("Eliska"), ScriptedSpeech::Mode("jakub"),
                          ScriptedSpeech::Mode("JAKUB")},
                         0},
        DefaultVoiceCase{"CaseVariantBeforeTheExactName",
                         {ScriptedSpeech::Mode("JAKUB"), ScriptedSpeech::Mode("Jakub")},
                         1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillVoiceList, WalksTheEnumeratorOnceThenOnceMoreToTheChosenMode) {
    // Selecting the row from code must not run the list's click handler as
    // well: the mode is taken exactly once.
    VoiceDialogSetup setup =
        WithVoices({ScriptedSpeech::Mode("Eliska"), ScriptedSpeech::Mode("Tom"),
                    ScriptedSpeech::Mode("Jakub")});
    VoiceDialogFixture f(setup);
    // The first walk lists all three voices with four Next calls; the second restarts with Reset
    // and needs three Next calls because Jakub is third.
    EXPECT_EQ(Std(f.speech.log), (std::vector<std::string>{"Reset", "Next", "Next", "Next", "Next",
                                                           "Reset", "Next", "Next", "Next"}));
    EXPECT_EQ(SpeechEngines().selectedMode->szModeName, QStringLiteral("Jakub"));
}

TEST(FillVoiceList, FillingAgainListsEachVoiceOnceAndRetakesTheDefault) {
    // The voice switched off and on again in the sounds dialog refills the list.
    VoiceDialogFixture f;
    // Moving the row and then calling the click handler imitates a user's click; the handler is
    // what takes the mode.
    f.dialog->SelectVoiceRow(2);
    f.dialog->voicelistClick(nullptr);
    // Tom must be the taken mode before refilling, so the final check proves the refill went back
    // to the default.
    ASSERT_EQ(SpeechEngines().selectedMode->szModeName, QStringLiteral("Tom"));

    // Both overloads run back to back; three items afterwards shows that each fill replaces the
    // rows rather than appending to them.
    FillVoiceList(*f.dialog);
    FillVoiceList();

    // The fixture's default voices, in enumerator order: Jakub at 0, Eliska at 1, Tom at 2.
    EXPECT_EQ(ListItems(*f.dialog), (std::vector<std::string>{"Jakub", "Eliska", "Tom"}));
    EXPECT_EQ(f.dialog->SelectedVoice(), QStringLiteral("Jakub"));
    EXPECT_EQ(SpeechEngines().selectedMode->szModeName, QStringLiteral("Jakub"));
}

TEST(FillVoiceList, WithoutVoicesLeavesTheListEmptyAndNoModeTaken) {
    struct Case {
        const char* name;
        bool failEnumerator;
    };
    // Both cases run in one test, and SCOPED_TRACE labels any failure with the case name.
    for (const Case c : {Case{"NoEnumerator", true}, Case{"EnumeratorListsNothing", false}}) {
        SCOPED_TRACE(c.name);
        VoiceDialogSetup setup;
        setup.failEnumerator = c.failEnumerator;
        // Engages the optional mode list as empty, so no voice is scripted even when the
        // enumerator works.
        setup.modes.emplace();
        VoiceDialogFixture f(setup);
        FillVoiceList(*f.dialog);
        EXPECT_EQ(f.dialog->voicelist->count(), 0);
        // A current row of -1 is Qt's value for no current item.
        EXPECT_EQ(f.dialog->voicelist->currentRow(), -1);
        EXPECT_EQ(f.dialog->SelectedVoice(), QString());
        EXPECT_FALSE(SpeechEngines().selectedMode.has_value());
    }
}

TEST(FillVoiceList, AVoiceThatDisappearedIsNotKeptAsTheSelectedMode) {
    VoiceDialogFixture f;
    // The voices vanish after the fixture has already taken Jakub, so the refill must drop that
    // stale mode.
    f.speech.modes.clear();
    FillVoiceList(*f.dialog);
    EXPECT_EQ(f.dialog->voicelist->count(), 0);
    EXPECT_FALSE(SpeechEngines().selectedMode.has_value());
    // With no mode taken, selecting the engine must not reach the engine's Select at all.
    SelectEngine(*f.dialog);
    EXPECT_TRUE(f.speech.Calls("Select").isEmpty());
}

TEST(FillVoiceList, AFailingEnumeratorRaisesItsCode) {
    VoiceDialogFixture f;
    // The failure map is keyed by method name; the scripted Next returns this code instead of a
    // voice.
    f.speech.failures[QStringLiteral("Next")] = E_OUTOFMEMORY;
    // try and FAIL are used instead of EXPECT_THROW so that the code carried by the exception can
    // be compared.
    try {
        FillVoiceList(*f.dialog);
        FAIL() << "no error raised";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), E_OUTOFMEMORY);
    }
}

TEST(ModeAt, WalksTheEnumeratorFromItsStart) {
    VoiceDialogFixture f;
    // The enumerator is the one the fixture installed in the global engine state.
    ITTSEnumA& e = *SpeechEngines().enumerator;
    struct Case {
        int index;
        const char* expected; // nullptr: none
    };
    // Index 2 is asked before 1, so a correct answer for 1 shows that each call restarts from the
    // first voice rather than continuing; index 3 is one past the end.
    for (const Case c : {Case{0, "Jakub"}, Case{2, "Tom"}, Case{1, "Eliska"}, Case{3, nullptr}}) {
        SCOPED_TRACE(c.index);
        std::optional<TTSMODEINFOA> mode = ModeAt(e, c.index);
        if (!c.expected) {
            EXPECT_FALSE(mode.has_value());
            continue;
        }
        ASSERT_TRUE(mode.has_value());
        EXPECT_EQ(mode->szModeName, QString::fromLatin1(c.expected));
    }
}

// --- Selecting the engine ----------------------------------------------------

TEST(SelectEngine, ReadsEachRangeByTheExtremesAndRegistersTheSink) {
    VoiceDialogFixture f;
    // Clearing the log leaves only what this SelectEngine call does.
    f.speech.log.clear();
    SelectEngine(*f.dialog);

    // Each attribute is probed as get, write-back, set to 0 and read, set to the type's maximum
    // (32-bit for speed and volume, 16-bit for pitch) and read, then restore. Volume injects once:
    // the bar's new minimum is 0, so the position is not clamped, and level 255 goes back as 255 *
    // 256 = 65280. Every tag is preceded by an AudioReset.
    const QStringList expected{
        "Select Jakub", "QueryAttributes",
        // speed: read, write back, lowest, highest, restore
        "SpeedGet", "SpeedSet 150", "SpeedSet 0", "SpeedGet", "SpeedSet 4294967295", "SpeedGet",
        "SpeedSet 150",
        // the track bar moves from 0..10 at 0: the new minimum clamps it, then the position
        "AudioReset", "Inject \"\\Spd=50\\\"", "AudioReset", "Inject \"\\Spd=150\\\"", "PitchGet",
        "PitchSet 100", "PitchSet 0", "PitchGet", "PitchSet 65535", "PitchGet", "PitchSet 100",
        "AudioReset", "Inject \"\\Pit=60\\\"", "AudioReset", "Inject \"\\Pit=100\\\"", "VolumeGet",
        "VolumeSet 65535", "VolumeSet 0", "VolumeGet", "VolumeSet 4294967295", "VolumeGet",
        "VolumeSet 65535", "AudioReset", "Inject \"\\Vol=65280\\\"", "Register key=1"};
    EXPECT_EQ(Std(f.speech.log), Std(expected));
    EXPECT_TRUE(Speech().SpeechReady);
    // The key returned by Register is kept so the sink can be unregistered from this engine later.
    EXPECT_EQ(SpeechEngines().sinkKey, 1u);
    EXPECT_NE(SpeechEngines().attributes, nullptr);
}

// One track bar's minimum, maximum, position and tick interval, as read after the engine was
// selected.
struct BarState {
    int min, max, position, ticks;
};

struct RangeCase {
    const char* name;
    ScriptedMode mode;
    BarState speed, pitch, volume;
};

// A Jakub mode with all three attribute scripts replaced, so each case controls the ranges fully.
ScriptedMode WithAttributes(ScriptedAttribute speed, ScriptedAttribute pitch,
                            ScriptedAttribute volume) {
    ScriptedMode mode = ScriptedSpeech::Mode("Jakub");
    mode.speed = speed;
    mode.pitch = pitch;
    mode.volume = volume;
    return mode;
}

// The fields are support, lowest, highest and current value; an unsupported attribute carries no
// range.
const ScriptedAttribute kMissing{false, 0, 0, 0};
// Expected ticks: speed and pitch tick every tenth of their range, (450 - 80) / 10 = 37 and 100 /
// 10 = 10, while the volume bar keeps an interval of 1.
const ScriptedAttribute kSpeed{true, 80, 450, 175};
const ScriptedAttribute kPitch{true, 0, 100, 50};
// Volume is mapped through bits 8 to 15: 0xFFFF gives 255 and 0xC000 gives 192.
const ScriptedAttribute kVolume{true, 0, 0xFFFF, 0xC000};
// The state a bar keeps when its attribute is missing: range 0 to 10, position 0, ticks 1.
const BarState kUntouched{0, 10, 0, 1};

class EngineRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(EngineRanges, GoToTheTrackBarsWhichAreAllEnabled) {
    const RangeCase& c = GetParam();
    VoiceDialogFixture f(WithVoices({c.mode}));
    SelectEngine(*f.dialog);
    const TForm4& d = *f.dialog;
    // A local table pairs each bar with its expected state so the three checks share one loop.
    const struct {
        const char* name;
        const TTrackBar* bar;
        BarState expected;
    } bars[] = {{"speed", d.speedtb, c.speed},
                {"pitch", d.pitchtb, c.pitch},
                {"volume", d.volumetb, c.volume}};
    for (const auto& b : bars) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.bar->minimum(), b.expected.min);
        EXPECT_EQ(b.bar->maximum(), b.expected.max);
        EXPECT_EQ(b.bar->Position(), b.expected.position);
        EXPECT_EQ(b.bar->tickInterval(), b.expected.ticks);
    }
    // Every bar and label is enabled, even in the case where no attribute is supported.
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             d.speedtb, d.speedstatic, d.pitchtb, d.pitchstatic, d.volumetb, d.volumestatic})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(Speech().SpeechReady);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, EngineRanges,
    ::testing::Values(RangeCase{"AllAttributes",
                                WithAttributes(kSpeed, kPitch, kVolume),
                                {80, 450, 175, 37},
                                {0, 100, 50, 10},
                                {0, 255, 192, 1}},
                      RangeCase{"NoPitch",
                                WithAttributes(kSpeed, kMissing, kVolume),
                                {80, 450, 175, 37},
                                kUntouched,
                                {0, 255, 192, 1}},
                      RangeCase{"NoSpeed",
                                WithAttributes(kMissing, kPitch, kVolume),
                                kUntouched,
                                {0, 100, 50, 10},
                                {0, 255, 192, 1}},
                      RangeCase{"NoAttributesAtAll", WithAttributes(kMissing, kMissing, kMissing),
                                kUntouched, kUntouched, kUntouched},
                      // Only bits 8 to 15 of a volume count.
                      RangeCase{"VolumeBitsEightToFifteen",
                                WithAttributes(kSpeed, kPitch, {true, 0x1234, 0xABCD, 0x8080}),
                                {80, 450, 175, 37},
                                {0, 100, 50, 10},
                                {0x12, 0xAB, 0x80, 1}},
                      RangeCase{"VolumeAboveTheLowWord",
                                WithAttributes(kSpeed, kPitch, {true, 0x10000, 0x2FF00, 0x18000}),
                                {80, 450, 175, 37},
                                {0, 100, 50, 10},
                                {0, 255, 128, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectEngine, AGetterThatFailsCountsAsAMissingAttribute) {
    VoiceDialogFixture f;
    // A failing getter removes speed, while a failing write-back removes pitch; volume is
    // untouched and keeps its full 0 to 255 range.
    f.speech.failures[QStringLiteral("SpeedGet")] = E_FAIL;
    f.speech.failures[QStringLiteral("PitchSet")] = E_NOTIMPL;
    EXPECT_NO_THROW(SelectEngine(*f.dialog));
    EXPECT_EQ(f.dialog->speedtb->maximum(), 10);
    EXPECT_EQ(f.dialog->pitchtb->maximum(), 10);
    EXPECT_EQ(f.dialog->volumetb->maximum(), 255);
    // A missing attribute leaves its bar at 0 to 10 but still enabled.
    EXPECT_TRUE(f.dialog->pitchtb->isEnabled());
    // A rejected write-back is not followed by the extremes.
    EXPECT_EQ(Std(f.speech.Calls("PitchSet")), (std::vector<std::string>{"PitchSet 100"}));
}

TEST(SelectEngine, ReplacingTheEngineUnregistersTheSinkFromTheOldOneFirst) {
    VoiceDialogFixture f;
    SelectEngine(*f.dialog);
    // Choosing Eliska through the click handler changes the mode only; the old engine stays
    // registered until the next selection.
    f.dialog->SelectVoiceRow(1);
    f.dialog->voicelistClick(nullptr);
    f.speech.log.clear();

    SelectEngine(*f.dialog);

    const QStringList& log = f.speech.log;
    // Guards the two indexed reads below against a shorter log.
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0], QStringLiteral("UnRegister key=1"));
    EXPECT_EQ(log[1], QStringLiteral("Select Eliska"));
    EXPECT_EQ(log.last(), QStringLiteral("Register key=1")); // the new engine's first key
    // The same ranges: positions already right, so no tag is injected again.
    EXPECT_TRUE(InjectedTags(f.speech).empty());
}

TEST(SelectEngine, ReplacingAnEngineThatStillSpeaksSilencesItBeforeUnregistering) {
    VoiceDialogFixture f;
    SelectEngine(*f.dialog);
    // A hold duration keeps the utterance running, so the old engine is still speaking when it is
    // replaced.
    f.speech.duration = [](const QString&) { return ScriptedSpeech::kHold; };
    SpeakNoWait(QStringLiteral("still speaking"));
    // Processing events delivers the audio-start notice that sets TtsAudioActive.
    QCoreApplication::processEvents();
    ASSERT_TRUE(Speech().TtsAudioActive);
    f.speech.log.clear();

    SelectEngine(*f.dialog);
    // Delivers the old engine's end notice, which was queued by the reset.
    QCoreApplication::processEvents();

    ASSERT_GE(f.speech.log.size(), 2);
    EXPECT_EQ(f.speech.log[0], QStringLiteral("AudioReset"));
    // UnRegister must come after AudioReset, not first.
    EXPECT_TRUE(f.speech.log.indexOf(QStringLiteral("UnRegister key=1")) > 0);
    // The old engine's end reached the sink, so no wait can hang on the flag.
    EXPECT_FALSE(Speech().TtsAudioActive);
}

TEST(SelectEngine, WithSpeechNotReadyTheOldEngineIsNotUnregistered) {
    // Switching the desktop voice off clears SpeechReady until the next selection.
    VoiceDialogFixture f;
    SelectEngine(*f.dialog);
    // Simulates the switch-off by clearing the flag directly.
    Speech().SpeechReady = false;
    f.speech.log.clear();
    SelectEngine(*f.dialog);
    EXPECT_TRUE(f.speech.Calls("UnRegister").isEmpty());
    // SelectedEngines reports only the Select calls in the log since it was cleared: exactly one.
    EXPECT_EQ(SelectedEngines(f.speech), (std::vector<std::string>{"Jakub"}));
    EXPECT_TRUE(Speech().SpeechReady);
}

TEST(SelectEngine, WithoutAModeOnlyReleasesTheEngine) {
    VoiceDialogFixture f;
    SelectEngine(*f.dialog);
    // Dropping the mode leaves SelectEngine only its release step.
    SpeechEngines().selectedMode.reset();
    f.speech.log.clear();
    SelectEngine(*f.dialog);
    EXPECT_EQ(Std(f.speech.log), (std::vector<std::string>{"UnRegister key=1"}));
    EXPECT_EQ(SpeechEngines().engine, nullptr);
    EXPECT_EQ(SpeechEngines().attributes, nullptr);
}

TEST(SelectEngine, AFailingSelectRaisesItsCodeAndLeavesNoEngine) {
    VoiceDialogFixture f;
    // Select returns this code; the exception carries it, and no engine, readiness or enabled bar
    // may be left from the attempt.
    f.speech.failures[QStringLiteral("Select")] = E_INVALIDARG;
    EXPECT_THROW(SelectEngine(*f.dialog), EngineError);
    EXPECT_EQ(SpeechEngines().engine, nullptr);
    EXPECT_FALSE(Speech().SpeechReady);
    EXPECT_FALSE(f.dialog->speedtb->isEnabled());
}

// --- Storing and applying the choice ---------------------------------------

TEST(SaveVoiceSettings, WritesTheSelectedVoiceAndTheFourPositions) {
    VoiceDialogFixture f;
    SelectEngine(*f.dialog);
    // The row is moved without the click handler, so Jakub is still the taken mode; the stored
    // person Tom therefore comes from the list's selection.
    f.dialog->SelectVoiceRow(2);
    f.dialog->pitchtb->SetPosition(120);
    f.dialog->speedtb->SetPosition(300);
    f.dialog->volumetb->SetPosition(17);
    // Positions are stored as plain decimal bar positions; volume 17 is written as 17, not shifted
    // into bits 8 to 15.
    SaveVoiceSettings();
    EXPECT_EQ(f.Stored("person"), QStringLiteral("Tom"));
    EXPECT_EQ(f.Stored("pitch"), QStringLiteral("120"));
    EXPECT_EQ(f.Stored("speed"), QStringLiteral("300"));
    EXPECT_EQ(f.Stored("volume"), QStringLiteral("17"));
}

TEST(SaveVoiceSettings, WithNoVoiceListedWritesNothing) {
    VoiceDialogSetup setup;
    setup.failEnumerator = true;
    // The ini uses CRLF line ends; comparing the file byte for byte catches even a rewrite that
    // changes nothing else.
    setup.ini = "[Voice]\r\nperson=Jakub\r\npitch=1\r\n";
    VoiceDialogFixture f(setup);
    SaveVoiceSettings(*f.dialog);
    EXPECT_EQ(f.env.readFile("veltrabasic.ini"), setup.ini);
}

struct LoadCase {
    const char* name;
    const char* ini;
    const char* voice;                // the list's selection afterwards
    std::vector<std::string> engines; // engines selected
    BarState pitch, speed, volume;    // ticks unused
    // The values the engine holds afterwards; volume is the bar level times 256, placed in bits 8
    // to 15.
    uint32_t enginePitch, engineSpeed, engineVolume;
    // Messages shown to the user during loading, compared in order.
    QStringList messages;
};

// Used only in cases where no engine is selected; those return before the bars are compared.
const BarState kAny{0, 0, 0, 0};

class LoadVoice : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadVoice, AppliesTheStoredChoice) {
    const LoadCase& c = GetParam();
    VoiceDialogSetup setup;
    setup.ini = c.ini;
    setup.language = 1000;
    VoiceDialogFixture f(setup);
    // No voiceallowed key is present in these files, so the voice counts as allowed.
    ASSERT_TRUE(Settings().voiceallowed);

    LoadVoiceSettings();

    EXPECT_EQ(f.dialog->SelectedVoice().toStdString(), c.voice);
    EXPECT_EQ(SelectedEngines(f.speech), c.engines);
    EXPECT_EQ(Std(f.env.messages), Std(c.messages));
    EXPECT_TRUE(f.env.endedWith.isEmpty());
    // Without a selected engine, the list still shows the fixture's default Jakub, but speech
    // never becomes ready.
    if (c.engines.empty()) {
        EXPECT_FALSE(Speech().SpeechReady);
        return;
    }
    EXPECT_EQ(SpeechEngines().selectedMode->szModeName.toStdString(), c.voice);
    EXPECT_EQ(f.dialog->pitchtb->Position(), c.pitch.position);
    EXPECT_EQ(f.dialog->speedtb->Position(), c.speed.position);
    EXPECT_EQ(f.dialog->volumetb->Position(), c.volume.position);
    EXPECT_EQ(f.speech.Pitch(), c.enginePitch);
    EXPECT_EQ(f.speech.Speed(), c.engineSpeed);
    EXPECT_EQ(f.speech.Volume(), c.engineVolume);
    // Nothing is written back.
    EXPECT_EQ(f.env.readFile("veltrabasic.ini"), QByteArray(c.ini));
}

// Traced: pitch 999 clamps to the highest value 200, speed -5 to the lowest value 50, and volume
// 300 to 255, sent as 255 * 256. PersonDiffersOnlyInCase shows that the section, key and stored
// voice name all match regardless of case, unlike the exact-case default rule.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadVoice,
    ::testing::Values(
        LoadCase{"AllKeys",
                 "[Voice]\r\nperson=Tom\r\npitch=120\r\nspeed=200\r\nvolume=100\r\n",
                 "Tom",
                 {"Tom"},
                 {0, 0, 120, 0},
                 {0, 0, 200, 0},
                 {0, 0, 100, 0},
                 120,
                 200,
                 100 * 256,
                 {}},
        LoadCase{"PersonDiffersOnlyInCase",
                 "[voice]\r\nPERSON=ELISKA\r\npitch=61\r\n",
                 "Eliska",
                 {"Eliska"},
                 {0, 0, 61, 0},
                 {0, 0, 50, 0},
                 {0, 0, 255, 0},
                 61,
                 50,
                 255 * 256,
                 {}},
        // Pitch and speed read as 0 and end at the lowest value; volume reads as 255.
        LoadCase{"OnlyPerson",
                 "[Voice]\r\nperson=Eliska\r\n",
                 "Eliska",
                 {"Eliska"},
                 {0, 0, 60, 0},
                 {0, 0, 50, 0},
                 {0, 0, 255, 0},
                 60,
                 50,
                 255 * 256,
                 {}},
        LoadCase{"ValuesBeyondTheRanges",
                 "[Voice]\r\nperson=Jakub\r\npitch=999\r\nspeed=-5\r\nvolume=300\r\n",
                 "Jakub",
                 {"Jakub"},
                 {0, 0, 200, 0},
                 {0, 0, 50, 0},
                 {0, 0, 255, 0},
                 200,
                 50,
                 255 * 256,
                 {}},
        LoadCase{
            "NoPerson", "[Voice]\r\npitch=120\r\n", "Jakub", {}, kAny, kAny, kAny, 0, 0, 0, {}},
        LoadCase{
            "EmptyPerson", "[Voice]\r\nperson=\r\n", "Jakub", {}, kAny, kAny, kAny, 0, 0, 0, {}},
        // A voice uninstalled since: reported, and otherwise as if none were stored.
        LoadCase{"PersonNoLongerListed",
                 "[Voice]\r\nperson=Zuzana\r\nvolume=3\r\n",
                 "Jakub",
                 {},
                 kAny,
                 kAny,
                 kAny,
                 0,
                 0,
                 0,
                 {QStringLiteral("Nelze nalézt hlas uvedený v ini souboru: Zuzana")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadVoiceSettings, WithTheVoiceNotAllowedReadsNothing) {
    VoiceDialogSetup setup;
    // With voiceallowed read as 0, loading touches neither the engine nor the list and shows
    // nothing.
    setup.ini = "[voice]\r\nvoiceallowed=0\r\n[Voice]\r\nperson=Tom\r\n";
    VoiceDialogFixture f(setup);
    ASSERT_FALSE(Settings().voiceallowed);
    LoadVoiceSettings();
    EXPECT_TRUE(f.speech.log.isEmpty());
    EXPECT_EQ(f.dialog->voicelist->count(), 0);
    EXPECT_TRUE(f.env.messages.isEmpty());
}

TEST(LoadVoiceSettings, RestoresWhatSaveStoredInANewSession) {
    QByteArray stored;
    {
        VoiceDialogFixture f;
        SelectEngine(*f.dialog);
        f.dialog->SelectVoiceRow(1);
        f.dialog->voicelistClick(nullptr);
        // Selecting again gives the engine for Eliska before the bars are moved.
        SelectEngine(*f.dialog);
        f.dialog->pitchtb->SetPosition(150);
        f.dialog->speedtb->SetPosition(75);
        f.dialog->volumetb->SetPosition(201);
        SaveVoiceSettings(*f.dialog);
        // The file is read inside the block, before the first fixture is destroyed.
        stored = f.env.readFile("veltrabasic.ini");
    }
    VoiceDialogSetup setup;
    setup.ini = stored;
    VoiceDialogFixture f(setup);
    LoadVoiceSettings(*f.dialog);
    EXPECT_EQ(f.dialog->SelectedVoice(), QStringLiteral("Eliska"));
    EXPECT_EQ(f.speech.Pitch(), 150u);
    EXPECT_EQ(f.speech.Speed(), 75u);
    // Volume 201 reaches the engine as 201 * 256.
    EXPECT_EQ(f.speech.Volume(), 201u * 256);
}
} // namespace

// --- With the real espeak-ng voices ------------------------------------------
// The engines play into a mixer the test owns and renders itself, so the
// audio of an utterance can be measured without a sound card or a clock.

namespace {
constexpr int kRate = AudioMixer::kDefaultRate;
// Frames rendered per step of the measuring loop.
constexpr int kPeriod = 256;
// Absolute sample value above which a sample counts as sound when the utterance is timed.
constexpr float kAudible = 0.01f;

// One program session on espeak-ng: the engine objects made afresh, the voice
// dialog created as at start-up, the ini file of the test directory.
class EspeakSession {
public:
    // The factory's first lambda captures this, so the destructor empties the factory before the
    // session ends. The speech-voice factory yields nullptr.
    explicit EspeakSession(AudioMixer& mixer)
        : m_destination(std::make_shared<MixerAudioDestination>(mixer)) {
        ReleaseSpeechEngines();
        SetSpeechEngineFactory(SpeechEngineFactory{
            [this]() -> std::shared_ptr<IAudioMultiMediaDevice> { return m_destination; },
            [] { return CreateEspeakEnumerator(); },
            []() -> std::shared_ptr<ISpeechVoice> { return nullptr; }});
        InitSpeechEngine();
        dialog.FormCreate();
        SetVoiceDialog(&dialog);
    }
    // Teardown runs in the reverse order of setup, then waits for the worker and delivers queued
    // events, so nothing from this session reaches the next one.
    ~EspeakSession() {
        SetVoiceDialog(nullptr);
        ReleaseSpeechEngines();
        SetSpeechEngineFactory(SpeechEngineFactory{});
        EspeakWorker::Instance().WaitIdle();
        QCoreApplication::processEvents();
    }

    TForm4 dialog;

private:
    // Shared, and the factory hands out this same destination on every call, so every engine of
    // the session plays into the one mixer.
    std::shared_ptr<MixerAudioDestination> m_destination;
};

class EspeakVoices : public ::testing::Test {
protected:
    void SetUp() override {
        // env is only emplaced after the worker has started; if the worker fails, the test stops
        // with no environment created.
        ASSERT_TRUE(EspeakWorker::Instance().Start()) << "espeak-ng or its data is missing";
        env.emplace();
        SetCurrentLanguage(2000);
    }
    void TearDown() override { SetCurrentLanguage(1000); }

    // Speaks the text with the engine held now and renders until its audio
    // has stopped; returns the time from its first to its last audible sample.
    double SpokenSeconds(const QString& text) {
        // The text is converted to code page 1250 before it reaches the engine; CheckResult fails
        // on an error result.
        CheckResult(SpeechEngines().engine->TextData(ToCp1250(text)));
        std::vector<float> all;
        bool started = false;
        // Caps the rendering at 30 * kRate samples, so an utterance that never ends stops the loop
        // after thirty seconds of audio.
        while (all.size() < 30 * kRate) {
            // Waiting for the worker before each period makes the rendered audio independent of
            // thread timing.
            EspeakWorker::Instance().WaitIdle();
            std::vector<float> period(kPeriod);
            mixer.Render(period.data(), kPeriod);
            all.insert(all.end(), period.begin(), period.end());
            // Delivers the engine's start and end notices, which set and clear TtsAudioActive.
            QCoreApplication::processEvents();
            started = started || Speech().TtsAudioActive;
            // Stops only after the flag has been seen true and then false again, so silence before
            // the start is never taken as the end.
            if (started && !Speech().TtsAudioActive) break;
        }
        EXPECT_TRUE(started);
        EXPECT_FALSE(Speech().TtsAudioActive) << "the utterance never ended";
        // Only the first and last audible samples matter, so leading and trailing silence is
        // excluded. For example, first = 0 and last = 2 * kRate gives 2.0 seconds.
        qsizetype first = -1, last = -1;
        for (size_t i = 0; i < all.size(); ++i)
            if (std::fabs(all[i]) > kAudible) {
                if (first < 0) first = static_cast<qsizetype>(i);
                last = static_cast<qsizetype>(i);
            }
        return first < 0 ? 0.0 : double(last - first) / kRate;
    }

    // Matches the exact language or a hyphenated subtag: "en" matches "en" and "en-us" but not
    // "eng". Returns an empty string when nothing matches.
    static QString FirstVoiceOf(const QString& language) {
        for (const EspeakVoiceInfo& v : EspeakWorker::Instance().Voices())
            if (v.language == language || v.language.startsWith(language + QLatin1Char('-')))
                return v.name;
        return QString();
    }

    std::optional<TestEnvironment> env;
    AudioMixer mixer{kRate};
};

TEST_F(EspeakVoices, AFirstStartTakesAndStoresTheCzechVoice) {
    EspeakSession session(mixer);
    // On a fresh ini, preparing the voice picks the Czech voice and also stores it under
    // Voice/person.
    PrepareVoiceForStart();
    const QString czech = FirstVoiceOf(QStringLiteral("cs"));
    ASSERT_FALSE(czech.isEmpty());
    EXPECT_EQ(session.dialog.SelectedVoice(), czech);
    EXPECT_EQ(IniFile(env->iniPath()).ReadString("Voice", "person", QString()), czech);
    EXPECT_TRUE(Speech().SpeechReady);
    EXPECT_GT(SpokenSeconds(QStringLiteral("Myslím si číslo od jedné do sta.")), 0.5);
}

TEST_F(EspeakVoices, AHigherSpeedOnTheTrackBarSpeaksTheSameTextInLessTime) {
    EspeakSession session(mixer);
    PrepareVoiceForStart();
    TTrackBar& speed = *session.dialog.speedtb;
    const QString text = QStringLiteral("Myslím si číslo od jedné do sta. Zkus ho uhodnout.");
    struct Measured {
        int speed;
        double seconds;
    };
    std::vector<Measured> measured;
    // The bar's own ends plus 175, asserted below to be 80 and 450, so the three runs are in
    // rising speed order.
    for (int s : {speed.minimum(), 175, speed.maximum()}) {
        speed.SetPosition(s);
        measured.push_back({s, SpokenSeconds(text)});
        // RecordProperty puts each time in the test's XML output; the console line shows it in a
        // normal run.
        RecordProperty("seconds_at_speed_" + std::to_string(s),
                       std::to_string(measured.back().seconds));
        std::cout << "[ measure  ] speed " << s << ": " << measured.back().seconds << " s\n";
    }
    ASSERT_EQ(measured.front().speed, 80);
    ASSERT_EQ(measured.back().speed, 450);
    // Each higher speed must take strictly less time than the one before it.
    for (size_t i = 1; i < measured.size(); ++i)
        EXPECT_LT(measured[i].seconds, measured[i - 1].seconds)
            << "speed " << measured[i].speed << " is not faster than " << measured[i - 1].speed;
}

TEST_F(EspeakVoices, TheChoiceSurvivesARestart) {
    QString chosen;
    GUID chosenId;
    {
        EspeakSession session(mixer);
        PrepareVoiceForStart();
        TForm4& d = session.dialog;
        // The user picks the first English voice and sets it up.
        const QString english = FirstVoiceOf(QStringLiteral("en"));
        ASSERT_FALSE(english.isEmpty());
        const auto found = d.voicelist->findItems(english, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        d.SelectVoiceRow(d.voicelist->row(found.front()));
        d.voicelistClick(nullptr);
        // Saving and then loading inside the same session checks the round trip before the bars
        // are changed and saved again.
        SaveVoiceSettings();
        LoadVoiceSettings();
        d.speedtb->SetPosition(300);
        d.pitchtb->SetPosition(70);
        d.volumetb->SetPosition(128);
        SaveVoiceSettings();
        chosen = d.SelectedVoice();
        chosenId = SpeechEngines().selectedMode->gModeID;
        ASSERT_EQ(chosen, english);
    }
    EspeakSession restarted(mixer);
    // A new session with the same ini must restore the same voice by name and by id.
    PrepareVoiceForStart();
    EXPECT_EQ(restarted.dialog.SelectedVoice(), chosen);
    EXPECT_EQ(SpeechEngines().selectedMode->gModeID, chosenId);
    // The engine's attributes are read directly, so the check proves the stored positions reached
    // the engine and not only the bars.
    ITTSAttributesA& a = *SpeechEngines().attributes;
    DWORD speed = 0, volume = 0;
    WORD pitch = 0;
    ASSERT_EQ(a.SpeedGet(&speed), S_OK);
    ASSERT_EQ(a.PitchGet(&pitch), S_OK);
    ASSERT_EQ(a.VolumeGet(&volume), S_OK);
    EXPECT_EQ(speed, 300u);
    EXPECT_EQ(pitch, 70u);
    // VolumeLevel turns the engine volume back into the bar level, so 128 must match the stored
    // position.
    EXPECT_EQ(VolumeLevel(volume), 128u);
    EXPECT_GT(SpokenSeconds(QStringLiteral("Hello again.")), 0.1);
}
} // namespace
