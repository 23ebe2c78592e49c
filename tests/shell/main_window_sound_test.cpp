// The main window's sound objects: the device and the bank opened at
// start-up and released on close, and the cue timer that ends a chord's wait.
#include "foundation/errors.h"
#include "foundation/resource_localizer.h"
#include "foundation/ui_services.h"
#include "shell/tform1.h"
#include "speech/audio/audio_output.h"
#include "speech/audio/mixer_wave_list.h"
#include "speech/audio/sound_device.h"
#include "speech/sound_cues.h"
#include "testsupport/during_wait.h"
#include "testsupport/recording_wave_list.h"
#include "testsupport/test_environment.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// PlayNotes takes the notes, a wait in ms, then a last argument; the stop names below pair each
// note's position with that last argument.
TEST(ChordWait, EndsWhenTheMainWindowTimerExpiresAndStopsEveryNote) {
    TestEnvironment env;
    TForm1 form;
    // Records every wave call and gives the cue code the form's own timer, so the chord's wait can
    // end only through that timer.
    RecordedSoundCues cues(&form.Timer);
    // A 1 ms chord of three notes: the timer expires almost at once, and the wait returns only
    // after it has stopped all three.
    PlayNotes({400, 600, 800}, 1, 3);
    // The first twelve recorded calls start the chord; only the stops follow, one per note, in
    // note order.
    EXPECT_EQ(cues.waves.calls.mid(12), Texts({"stop snd13", "stop snd23", "stop snd33"}));
    EXPECT_TRUE(cues.waves.sounding().isEmpty());
    // With the flag cleared and the timer stopped, the next chord finds nothing left over from
    // this one.
    EXPECT_FALSE(SoundCues().NotesPlaying);
    EXPECT_FALSE(form.Timer.isActive());
}

TEST(ChordWait, AChordPlayedDuringAnotherSharesItsFlagAndTimer) {
    TestEnvironment env;
    TForm1 form;
    RecordedSoundCues cues(&form.Timer);
    // The inner chord restarts the shared timer at 1 ms; its expiry ends both waits.
    DuringWait handler([] { PlayNotes({600}, 1, 1); });
    // The outer chord alone would wait ten minutes; the test ends promptly only because the inner
    // chord's 1 ms restart of the same timer ends both waits.
    handler.call([] { PlayNotes({400}, 600000, 3); });
    ASSERT_TRUE(handler.ranInside());
    // The inner chord's note stops first, then the outer one's.
    EXPECT_EQ(cues.waves.calls.filter(QStringLiteral("stop")), Texts({"stop snd11", "stop snd13"}));
    EXPECT_TRUE(cues.waves.sounding().isEmpty());
    EXPECT_FALSE(form.Timer.isActive());
}

TEST(ChordWait, ClosingTheMainWindowDuringAChordEndsTheWait) {
    TestEnvironment env;
    CopyRunFiles(env);
    auto form = std::make_unique<TForm1>();
    form->FormCreate();
    // Only keeps a wait that never ends from hanging the test: it ends the
    // chord as a key would, long after the close.
    bool rescued = false;
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        rescued = true;
        SoundCues().NotesPlaying = false;
    });
    rescue.start(20000);
    // Ten minutes: the close releases the timer that would have ended it.
    DuringWait close([&] { form->close(); });
    close.call([] { PlayNotes({400, 600}, 600000, 3); });
    ASSERT_TRUE(close.ranInside());
    // Still false means the close ended the wait, not the 20 s rescue.
    EXPECT_FALSE(rescued);
    EXPECT_FALSE(form->wavelist);
}

TEST(ChordWait, SwitchingTheBrailleKeyboardPlaysTheRisingThenTheFallingCue) {
    TestEnvironment env;
    TForm1 form;
    RecordedSoundCues cues(&form.Timer);
    // The first click switches the keyboard on and the second switches it off; each switch plays
    // two rate changes on snd13, rising for on and falling for off.
    form.braillekeyboarditemClick();
    form.braillekeyboarditemClick();
    EXPECT_EQ(
        cues.waves.calls.filter(QStringLiteral("rate")),
        Texts({"rate snd13 25600", "rate snd13 38400", "rate snd13 38400", "rate snd13 25600"}));
    EXPECT_EQ(SoundCues().LastNoteDuration, 50);
}

TEST(MainWindowSound, StartUpOpensTheDeviceLoadsTheBankAndCloseReleasesThem) {
    TestEnvironment env;
    CopyRunFiles(env);
    auto form = std::make_unique<TForm1>();
    form->FormCreate();
    ASSERT_TRUE(form->sounddevice);
    EXPECT_TRUE(form->sounddevice->IsOpen());
    auto* waves = dynamic_cast<MixerWaveList*>(form->wavelist.get());
    ASSERT_NE(waves, nullptr);
    for (const char* name :
         {"snd11", "snd13", "snd15", "snd25", "snd89", "beep", "click2", "click16"})
        EXPECT_TRUE(waves->Names().contains(QString::fromLatin1(name))) << name;
    // The cue code points at the form's own wave list and timer; close clears both pointers, so no
    // cue reaches a released wave list.
    EXPECT_EQ(SoundCues().waves, form->wavelist.get());
    EXPECT_EQ(SoundCues().timer, &form->Timer);

    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->sounddevice);
    EXPECT_FALSE(AudioOutput().IsOpen());
    EXPECT_FALSE(form->wavelist);
    EXPECT_EQ(SoundCues().waves, nullptr);
    EXPECT_EQ(SoundCues().timer, nullptr);
}

TEST(MainWindowSound, AMissingBankEndsTheStartUp) {
    TestEnvironment env;
    CopyRunFiles(env);
    QFile::remove(env.path(QStringLiteral("sounds.dat")));
    // The language is set both for now and in the ini file, so the missing-file message comes out
    // in English.
    SetCurrentLanguage(2000);
    env.writeFile(QStringLiteral("veltrabasic.ini"), "[environment]\nlanguage=2000\n");
    auto form = std::make_unique<TForm1>();
    EXPECT_THROW(form->FormCreate(), ProcessEnded);
    // Back to 1000 after the throw, for the tests that follow.
    SetCurrentLanguage(1000);
    EXPECT_EQ(env.messages, QStringList{QStringLiteral("Can't find the file sounds.dat")});
    EXPECT_EQ(env.endedWith, QList<int>{0});
}

} // namespace
