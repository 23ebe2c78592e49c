/*
 * Drives the sound cues and checks them through a wave list that logs each call as text and tracks
 * which waves are sounding. PlayNotes starts one looped wave per note, named from the note's
 * position and the set, at a rate from its pitch and at the volume from the settings. It then
 * waits until its timer or a key ends the wait, and stops every wave it started; DuringWait runs
 * code inside that wait in place of the key. SoundCues() holds the state shared between calls:
 * NotesPlaying and the remembered set and duration. The beep, the clicks and loading the bank are
 * checked the same way, the bank for a missing, a present and a damaged file.
 */
#include "speech/sound_cues.h"

#include "foundation/errors.h"
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "foundation/ui_services.h"
#include "speech/audio/audio_mixer.h"
#include "speech/audio/audio_output.h"
#include "speech/audio/mixer_wave_list.h"
#include "speech/audio/sound_device.h"
#include "testsupport/during_wait.h"
#include "testsupport/recording_wave_list.h"
#include "testsupport/test_environment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// What the main window's key-down does to a chord in progress.
void EndChordLikeAKey(QTimer& timer) {
    SoundCues().NotesPlaying = false;
    timer.stop();
}

} // namespace

// --- PlayNotes, one call per row, observed through the recording wave list.

struct ChordCase {
    const char* name;
    bool soundsOn;
    int volume;
    // This is a uint8_t, so a set of -1 is remembered as 255.
    uint8_t rememberedSet; // LastNoteSet before the call
    int rememberedDuration;
    bool resetFirst; // ResetNoteMemory before the call
    std::vector<double> notes;
    double duration;
    double set;
    std::vector<const char*> calls; // "(waiting)" marks the wait
    // Whether the timer ran at the wait; nullopt skips that check.
    std::optional<bool> timerRunsDuringWait;
    int intervalAfter; // 777 = the timer was not touched
    // LastNoteSet and LastNoteDuration as expected after the call.
    int setAfter;
    int durationAfter;
};

class Chord : public ::testing::TestWithParam<ChordCase> {};

// The sounds setting, the volume and the remembered values are set before PlayNotes; afterwards
// the calls, the timer interval and the remembered values are compared with the row.
TEST_P(Chord, PlaysItsItemsWaitsAndStopsThem) {
    const ChordCase& c = GetParam();
    TestEnvironment env;
    // Installs the recording wave list and the timer; its logged calls are what the rows list.
    RecordedSoundCues cues;
    Settings().veltrasounds = c.soundsOn;
    Settings().sndvolume = c.volume;
    SoundCues().LastNoteSet = c.rememberedSet;
    SoundCues().LastNoteDuration = c.rememberedDuration;
    if (c.resetFirst) ResetNoteMemory();
    // A value no row produces, so a timer left untouched can be told apart.
    cues.timer().setInterval(777);

    std::optional<bool> timerRan;
    QStringList soundingDuringWait;
    // Runs inside the chord's wait: it marks the wait in the call log, notes the timer and the
    // sounding waves, and then ends the chord as a key would.
    DuringWait key([&] {
        cues.waves.calls << QStringLiteral("(waiting)");
        timerRan = cues.timer().isActive();
        soundingDuringWait = cues.waves.sounding();
        EndChordLikeAKey(cues.timer());
    });
    key.call([&] { PlayNotes(c.notes, c.duration, c.set); });

    // When PlayNotes returns without waiting, as it does with sounds off, no marker is expected
    // among the calls.
    if (key.ranInside()) {
        if (c.timerRunsDuringWait) {
            EXPECT_EQ(timerRan, c.timerRunsDuringWait);
        }
        // All notes of the chord sounded together during the wait.
        QStringList started;
        // The names after "play " are the waves started; all of them must be sounding together
        // during the wait.
        for (const QString& call : Texts(c.calls))
            if (call.startsWith(QStringLiteral("play "))) started << call.mid(5);
        EXPECT_EQ(soundingDuringWait, started);
    } else {
        cues.waves.calls.removeAll(QStringLiteral("(waiting)"));
    }
    EXPECT_EQ(cues.waves.calls, Texts(c.calls));
    // After the call every wave is stopped and NotesPlaying is cleared, whatever ended the wait.
    EXPECT_TRUE(cues.waves.sounding().isEmpty());
    EXPECT_FALSE(SoundCues().NotesPlaying);
    EXPECT_EQ(cues.timer().interval(), c.intervalAfter);
    EXPECT_EQ(SoundCues().LastNoteSet, c.setAfter);
    EXPECT_EQ(SoundCues().LastNoteDuration, c.durationAfter);
}

// A note's rate is its whole part times 64, so 440 and 440.9 both give 28160 and 300 gives 19200;
// a note below 1 gives 128. Waves are named snd, then the note position, then the set: set 5 with
// two notes gives snd15 and snd25. Sets 10 and 9.5 fall back to the remembered set, 9 is kept, and
// -1 keeps its sign and is remembered as 255. A duration of -1 or NaN reuses the remembered one;
// below 1 ms no timer starts and 0 is remembered.
INSTANTIATE_TEST_SUITE_P(
    Cases, Chord,
    ::testing::Values(ChordCase{"OneNote",
                                true,
                                0,
                                1,
                                1,
                                false,
                                {440},
                                100,
                                2,
                                {"looped snd12 1", "rate snd12 28160", "volume snd12 0",
                                 "play snd12", "(waiting)", "stop snd12"},
                                true,
                                100,
                                2,
                                100},
                      ChordCase{"ReviewWindowChordAtLowerVolume",
                                true,
                                -600,
                                1,
                                1,
                                false,
                                {300, 450},
                                100,
                                5,
                                {"looped snd15 1", "rate snd15 19200", "volume snd15 -600",
                                 "play snd15", "looped snd25 1", "rate snd25 28800",
                                 "volume snd25 -600", "play snd25", "(waiting)", "stop snd15",
                                 "stop snd25"},
                                true,
                                100,
                                5,
                                100},
                      ChordCase{"SoundsOffTouchesNothingAndKeepsTheRememberedValues",
                                false,
                                0,
                                4,
                                30,
                                false,
                                {440},
                                100,
                                2,
                                {},
                                std::nullopt,
                                777,
                                4,
                                30},
                      ChordCase{"SetTenUsesTheRememberedSet",
                                true,
                                0,
                                7,
                                30,
                                false,
                                {440},
                                100,
                                10,
                                {"looped snd17 1", "rate snd17 28160", "volume snd17 0",
                                 "play snd17", "(waiting)", "stop snd17"},
                                true,
                                100,
                                7,
                                100},
                      ChordCase{"SetNineIsKept",
                                true,
                                0,
                                7,
                                30,
                                false,
                                {440},
                                100,
                                9,
                                {"looped snd19 1", "rate snd19 28160", "volume snd19 0",
                                 "play snd19", "(waiting)", "stop snd19"},
                                true,
                                100,
                                9,
                                100},
                      ChordCase{"SetJustAboveNineUsesTheRememberedSet",
                                true,
                                0,
                                6,
                                30,
                                false,
                                {440},
                                100,
                                9.5,
                                {"looped snd16 1", "rate snd16 28160", "volume snd16 0",
                                 "play snd16", "(waiting)", "stop snd16"},
                                true,
                                100,
                                6,
                                100},
                      ChordCase{"DurationMinusOneUsesTheRememberedDuration",
                                true,
                                0,
                                2,
                                30,
                                false,
                                {440},
                                -1,
                                2,
                                {"looped snd12 1", "rate snd12 28160", "volume snd12 0",
                                 "play snd12", "(waiting)", "stop snd12"},
                                true,
                                30,
                                2,
                                30},
                      ChordCase{"DurationNotANumberUsesTheRememberedDuration",
                                true,
                                0,
                                2,
                                30,
                                false,
                                {440},
                                std::nan(""),
                                2,
                                {"looped snd12 1", "rate snd12 28160", "volume snd12 0",
                                 "play snd12", "(waiting)", "stop snd12"},
                                true,
                                30,
                                2,
                                30},
                      ChordCase{"NegativeSetKeepsItsMinusSign",
                                true,
                                0,
                                1,
                                1,
                                false,
                                {440},
                                50,
                                -1,
                                {"looped snd1-1 1", "rate snd1-1 28160", "volume snd1-1 0",
                                 "play snd1-1", "(waiting)", "stop snd1-1"},
                                true,
                                50,
                                255,
                                50},
                      ChordCase{"SetAndDurationTruncateTowardZero",
                                true,
                                0,
                                1,
                                1,
                                false,
                                {440.9},
                                99.9,
                                3.9,
                                {"looped snd13 1", "rate snd13 28160", "volume snd13 0",
                                 "play snd13", "(waiting)", "stop snd13"},
                                true,
                                99,
                                3,
                                99},
                      ChordCase{"SmallNegativeSetTruncatesToZero",
                                true,
                                0,
                                1,
                                1,
                                false,
                                {440},
                                50,
                                -0.5,
                                {"looped snd10 1", "rate snd10 28160", "volume snd10 0",
                                 "play snd10", "(waiting)", "stop snd10"},
                                true,
                                50,
                                0,
                                50},
                      ChordCase{"AfterTheResetOutOfRangeValuesGiveSetOneAndOneMillisecond",
                                true,
                                0,
                                7,
                                30,
                                true,
                                {440},
                                -5,
                                12,
                                {"looped snd11 1", "rate snd11 28160", "volume snd11 0",
                                 "play snd11", "(waiting)", "stop snd11"},
                                std::nullopt,
                                1,
                                1,
                                1},
                      ChordCase{"EmptyChordStillWaits",
                                true,
                                0,
                                1,
                                1,
                                false,
                                {},
                                40,
                                1,
                                {"(waiting)"},
                                true,
                                40,
                                1,
                                40},
                      ChordCase{"NoteZeroPlaysAtRate128",
                                true,
                                0,
                                1,
                                1,
                                false,
                                {0},
                                20,
                                1,
                                {"looped snd11 1", "rate snd11 128", "volume snd11 0", "play snd11",
                                 "(waiting)", "stop snd11"},
                                true,
                                20,
                                1,
                                20},
                      ChordCase{"NoteBelowOneCountsAsZero",
                                true,
                                0,
                                1,
                                1,
                                false,
                                {0.7},
                                20,
                                1,
                                {"looped snd11 1", "rate snd11 128", "volume snd11 0", "play snd11",
                                 "(waiting)", "stop snd11"},
                                true,
                                20,
                                1,
                                20},
                      ChordCase{"CapitalLetterTone",
                                true,
                                0,
                                1,
                                1,
                                false,
                                {2000},
                                20,
                                1,
                                {"looped snd11 1", "rate snd11 128000", "volume snd11 0",
                                 "play snd11", "(waiting)", "stop snd11"},
                                true,
                                20,
                                1,
                                20},
                      ChordCase{"DurationZeroStartsNoTimer",
                                true,
                                0,
                                1,
                                1,
                                false,
                                {440},
                                0,
                                1,
                                {"looped snd11 1", "rate snd11 28160", "volume snd11 0",
                                 "play snd11", "(waiting)", "stop snd11"},
                                false,
                                777,
                                1,
                                0},
                      ChordCase{"DurationBelowOneMillisecondStartsNoTimer",
                                true,
                                0,
                                1,
                                1,
                                false,
                                {440},
                                0.5,
                                1,
                                {"looped snd11 1", "rate snd11 28160", "volume snd11 0",
                                 "play snd11", "(waiting)", "stop snd11"},
                                false,
                                777,
                                1,
                                0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- how a chord's wait ends

TEST(ChordWait, AKeyDuringALongChordEndsItEarlyAndStopsItsNotes) {
    TestEnvironment env;
    RecordedSoundCues cues;
    QStringList soundingAtKey;
    // The key ends the chord from inside its wait, after recording which waves are sounding.
    DuringWait key([&] {
        soundingAtKey = cues.waves.sounding();
        EndChordLikeAKey(cues.timer());
    });
    // Ten minutes: only the key can end it within the test.
    key.call([] { PlayNotes({300, 450}, 600000, 5); });
    ASSERT_TRUE(key.ranInside());
    EXPECT_EQ(soundingAtKey, Texts({"snd15", "snd25"}));
    EXPECT_TRUE(cues.waves.sounding().isEmpty());
    // The first 8 calls set up and start the two notes, 4 calls each; only the two stops follow
    // them.
    EXPECT_EQ(cues.waves.calls.mid(8), Texts({"stop snd15", "stop snd25"}));
    EXPECT_FALSE(cues.timer().isActive());
}

TEST(ChordWait, AMissingItemStopsTheNotesAlreadyStartedAndRaisesItsName) {
    TestEnvironment env;
    RecordedSoundCues cues;
    // Only the waves of the first two notes exist, so the third note's wave, snd31, is missing.
    cues.waves.knownNames = Texts({"snd11", "snd21"});
    try {
        PlayNotes({400, 500, 600}, 50, 1);
        FAIL() << "no error";
    } catch (const VeltraError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Wave 'snd31' not found"));
    }
    // The two notes started before the failure are stopped before the error leaves PlayNotes, and
    // no timer is left running.
    EXPECT_TRUE(cues.waves.sounding().isEmpty());
    EXPECT_EQ(cues.waves.calls.filter(QStringLiteral("stop")), Texts({"stop snd11", "stop snd21"}));
    EXPECT_FALSE(cues.timer().isActive());
}

// --- beep and clicks

struct ShortCueCase {
    const char* name;
    bool soundsOn;
    int volume;
    // The cue call under test.
    std::function<void()> play;
    std::vector<const char*> calls;
};

class ShortCue : public ::testing::TestWithParam<ShortCueCase> {};

TEST_P(ShortCue, SetsTheVolumeAndPlaysToTheEnd) {
    TestEnvironment env;
    RecordedSoundCues cues;
    Settings().veltrasounds = GetParam().soundsOn;
    Settings().sndvolume = GetParam().volume;
    GetParam().play();
    EXPECT_EQ(cues.waves.calls, Texts(GetParam().calls));
}

// The beep and the clicks set the volume from the settings and then wait for the wave to end. The
// click number is truncated toward zero: 16.9 names click16 and -2.5 names click-2. With sounds
// off nothing is called.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortCue,
    ::testing::Values(
        ShortCueCase{"Beep", true, -300, [] { PlayBeep(); }, {"volume beep -300", "wait beep"}},
        ShortCueCase{"BeepWithSoundsOff", false, 0, [] { PlayBeep(); }, {}},
        ShortCueCase{
            "CaretClick", true, 0, [] { PlayClick(2); }, {"volume click2 0", "wait click2"}},
        ShortCueCase{"ReviewClickTruncated",
                     true,
                     -1000,
                     [] { PlayClick(16.9); },
                     {"volume click16 -1000", "wait click16"}},
        ShortCueCase{"NegativeClickKeepsItsSign",
                     true,
                     0,
                     [] { PlayClick(-2.5); },
                     {"volume click-2 0", "wait click-2"}},
        ShortCueCase{"ClickWithSoundsOff", false, 0, [] { PlayClick(2); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShortCue, AClickTheBankLacksRaisesItsName) {
    TestEnvironment env;
    RecordedSoundCues cues;
    // click3 is not among the known names.
    cues.waves.knownNames = Texts({"beep", "click2", "click16"});
    try {
        PlayClick(3);
        FAIL() << "no error";
    } catch (const VeltraError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Wave 'click3' not found"));
    }
}

// --- loading the bank

struct MissingBankCase {
    const char* name;
    int language;
    bool directoryInstead;
    const char* message;
};

class MissingBank : public ::testing::TestWithParam<MissingBankCase> {};

TEST_P(MissingBank, IsReportedAndEndsTheProcessWithoutLoading) {
    TestEnvironment env;
    RecordedSoundCues cues;
    // The row's language is set for the load and set back to 1000 right after the call.
    SetCurrentLanguage(GetParam().language);
    // A directory with the bank's name counts as a missing bank too.
    if (GetParam().directoryInstead) QDir(env.dir()).mkdir(QStringLiteral("sounds.dat"));
    // A missing bank shows one message and ends the process with code 0, which surfaces here as
    // ProcessEnded; nothing is loaded.
    EXPECT_THROW(LoadSoundBank(), ProcessEnded);
    SetCurrentLanguage(1000);
    EXPECT_EQ(env.messages, QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_EQ(env.endedWith, QList<int>{0});
    EXPECT_TRUE(cues.waves.calls.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingBank,
                         ::testing::Values(MissingBankCase{"English", 2000, false,
                                                           "Can't find the file sounds.dat"},
                                           MissingBankCase{"DirectoryOfThatName", 2000, true,
                                                           "Can't find the file sounds.dat"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bank is found in the test environment's directory, which serves as the current one.
TEST(LoadBank, LoadsTheFileOfTheCurrentDirectory) {
    TestEnvironment env;
    RecordedSoundCues cues;
    // The contents do not matter to the recording wave list, which only logs the load.
    env.writeFile(QStringLiteral("sounds.dat"), QByteArray("anything"));
    LoadSoundBank();
    EXPECT_EQ(cues.waves.calls, Texts({"load sounds.dat"}));
    EXPECT_TRUE(env.messages.isEmpty());
}

TEST(LoadBank, ADamagedBankRaisesAnErrorNamingTheFileAndTheFault) {
    TestEnvironment env;
    // A real mixer and wave list, so that the bank's header is actually read.
    AudioMixer mixer;
    MixerWaveList waves(mixer);
    // The cue state is reset both before and after, so the pointer to this local wave list does
    // not outlive it.
    SoundCues() = SoundCueState();
    SoundCues().waves = &waves;
    // Only 10 bytes, fewer than the 16 the header needs.
    env.writeFile(QStringLiteral("sounds.dat"), QByteArray("VLTSNDBK\x01\x00", 10));
    try {
        LoadSoundBank();
        ADD_FAILURE() << "no error";
    } catch (const VeltraError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The sound bank sounds.dat is damaged: the header "
                                              "is truncated (10 of 16 bytes)."));
    }
    SoundCues() = SoundCueState();
    // A damaged bank raises an error instead of ending the process.
    EXPECT_TRUE(env.endedWith.isEmpty());
}

// --- the main window's sound objects
