// The sounds dialog: the volume mapping, the dialog as created at start-up,
// and the Sounds command driven by keys: what takes effect, what is heard,
// what is written.
#include "testsupport/dialog_driver.h"

#include "foundation/errors.h"
#include "foundation/guard.h"
#include "foundation/ini_file.h"
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "foundation/ui_services.h"
#include "speech/sound_cues.h"
#include "speech/speech_engines.h"
#include "speech/track_bar.h"
#include "testsupport/case_name.h"
#include "testsupport/file_faults.h"
#include "testsupport/recording_wave_list.h"
#include "testsupport/voice_dialog_fixture.h"
#include "windows/tform5.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <climits>

namespace {

struct PositionCase {
    const char* name;
    int volume;
    int position;
};

class VolumePosition : public ::testing::TestWithParam<PositionCase> {};

// The volume is in hundredths of a decibel and each track-bar position is 100 of them above
// -10000, cut toward zero: -2550 gives (-2550 + 10000) / 100 = 74.5, so 74, and -9901 gives 0.99,
// so 0. Anything outside -10000..0 is limited to 0 or 100, down to the int extremes.
TEST_P(VolumePosition, IsCutTowardZeroAndLimitedToTheTrackBar) {
    EXPECT_EQ(PositionOfVolume(GetParam().volume), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Rows, VolumePosition,
                         ::testing::Values(PositionCase{"loudest", 0, 100},
                                           PositionCase{"quietest", -10000, 0},
                                           PositionCase{"between two positions", -2550, 74},
                                           PositionCase{"just above the quietest", -9901, 0},
                                           PositionCase{"one position up", -9900, 1},
                                           PositionCase{"below the quietest", -10050, 0},
                                           PositionCase{"far below the quietest", -30000, 0},
                                           PositionCase{"above the loudest", 50, 100},
                                           PositionCase{"largest integer", INT_MAX, 100},
                                           PositionCase{"smallest integer", INT_MIN, 0}),
                         CaseName());

// The inverse mapping is position * 100 - 10000, so 74 gives -2600 rather than the -2550 it came
// from; the opening cases below depend on that loss.
TEST(VolumeOfPosition, EachPositionIsAHundredthsOfADecibelStep) {
    EXPECT_EQ(VolumeOfPosition(0), -10000);
    EXPECT_EQ(VolumeOfPosition(37), -6300);
    EXPECT_EQ(VolumeOfPosition(74), -2600);
    EXPECT_EQ(VolumeOfPosition(100), 0);
}

// The voice dialog and the scripted engine (for allowing speech), the sound
// cues on a recording wave list, and the sounds dialog as created at start-up.
struct SoundsFixture {
    // The members are built first, and the voice fixture has already set voiceallowed from its
    // setup, so it is saved across the reset to defaults and put back. FormCreate then prepares
    // the dialog as at start-up, and the voice menu item starts enabled exactly when speech is
    // allowed.
    explicit SoundsFixture(const VoiceDialogSetup& setup = {}) : voice(setup) {
        const bool allowed = Settings().voiceallowed; // read by the voice dialog
        ResetSettingsToDefaults();
        Settings().voiceallowed = allowed;
        dialog.FormCreate();
        voiceItem.setEnabled(allowed);
    }
    // Resetting again keeps one test's settings out of the next.
    ~SoundsFixture() { ResetSettingsToDefaults(); }

    // Raw bytes, so a test can prove the file was left byte for byte as it was.
    QByteArray Ini() const { return voice.env.readFile(QStringLiteral("veltrabasic.ini")); }
    // The "(none)" default tells a key that was never written apart from one written empty.
    QString Stored(const char* section, const char* key) const {
        return IniFile(voice.env.iniPath())
            .ReadString(QString::fromLatin1(section), QString::fromLatin1(key),
                        QStringLiteral("(none)"));
    }
    // Shows the dialog modally through the menu command, so any WhenShown handler must be
    // registered before this call to drive the keys.
    void Run() { RunSoundsMenu(dialog, &voiceItem); }

    VoiceDialogFixture voice;
    RecordedSoundCues cues;
    TForm5 dialog;
    QAction voiceItem;
};

VoiceDialogSetup Language(int language) {
    VoiceDialogSetup setup;
    setup.language = language;
    return setup;
}

// Language 1000 yields the Czech captions checked here; the size, the 0..100 range and the label
// buddy are checked as created, before any Run.
TEST(SoundsDialog, CaptionsTabOrderAndButtonsAsCreated) {
    SoundsFixture f(Language(1000));
    TForm5& d = f.dialog;
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Nastavení zvuků"));
    EXPECT_EQ(d.voicecheckbox->text(), QString::fromUtf8("Povolit &hlas"));
    EXPECT_EQ(d.veltrasoundschk->text(), QString::fromUtf8("Zvuky &Veltry"));
    EXPECT_EQ(d.sndvolstatic->text(), QString::fromUtf8("H&lasitost zvuků"));
    EXPECT_EQ(d.okbitbtn->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(d.cancelbitbtn->text(), QString::fromUtf8("Zrušit"));
    EXPECT_EQ(d.size(), QSize(398, 256));
    EXPECT_EQ(d.sndvoltrackbar->minimum(), 0);
    EXPECT_EQ(d.sndvoltrackbar->maximum(), 100);
    EXPECT_EQ(d.sndvolstatic->buddy(), d.sndvoltrackbar);
    EXPECT_TRUE(d.okbitbtn->isDefault());
    // Walks the focus chain from the voice box, skipping widgets that take no Tab focus, until it
    // comes back round; the inner loop assumes some widget in the chain takes Tab focus.
    std::vector<std::string> order;
    QWidget* w = d.voicecheckbox;
    do {
        order.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
    } while (w != d.voicecheckbox);
    EXPECT_EQ(order, (std::vector<std::string>{"voicecheckbox", "veltrasoundschk", "sndvoltrackbar",
                                               "okbitbtn", "cancelbitbtn"}));
}

// -5000 is (−5000 + 10000) / 100 = 50 on the bar, and the bar is disabled because the sounds
// setting is off.
TEST(SoundsDialog, OpensShowingTheSettingsWithTheFocusOnTheVoiceBox) {
    SoundsFixture f;
    Settings().voiceallowed = false;
    Settings().veltrasounds = false;
    Settings().sndvolume = -5000;
    bool voiceBox = true, soundsBox = true, barEnabled = true;
    int position = -1;
    QWidget* focus = nullptr;
    WhenShown(f.dialog, [&] {
        voiceBox = f.dialog.voicecheckbox->isChecked();
        soundsBox = f.dialog.veltrasoundschk->isChecked();
        barEnabled = f.dialog.sndvoltrackbar->isEnabled();
        position = f.dialog.sndvoltrackbar->Position();
        focus = f.dialog.focusWidget();
        Press(f.dialog, Qt::Key_Escape);
    });
    f.Run();
    EXPECT_FALSE(voiceBox);
    EXPECT_FALSE(soundsBox);
    EXPECT_FALSE(barEnabled);
    EXPECT_EQ(position, 50);
    EXPECT_EQ(focus, f.dialog.voicecheckbox);
}

// One row: where the bar was left, the volume set before opening, the position expected on showing
// and the volume expected once shown.
struct OpeningCase {
    const char* name;
    int positionBefore; // where the track bar stood from the last use
    int volume;
    int shown;
    int volumeWhenShown;
};

class SoundsOpening : public ::testing::TestWithParam<OpeningCase> {};

// Preparing the dialog rounds the volume to the track bar silently; Cancel
// goes back to the volume as it was after that, and writes nothing.
TEST_P(SoundsOpening, ShowsThePositionAndCancelKeepsTheRoundedVolume) {
    // Rounding happens only when preparing moves the bar: from 10 to 74 the move writes
    // VolumeOfPosition(74) = -2600, but with the bar already at 74 no move occurs and -2550 stays.
    const OpeningCase& c = GetParam();
    SoundsFixture f;
    f.dialog.sndvoltrackbar->SetPosition(c.positionBefore);
    Settings().sndvolume = c.volume;
    const QByteArray iniBefore = f.Ini();
    int shown = -1, volumeWhenShown = 1;
    QStringList soundsWhenShown;
    WhenShown(f.dialog, [&] {
        shown = f.dialog.sndvoltrackbar->Position();
        volumeWhenShown = Settings().sndvolume;
        soundsWhenShown = f.cues.waves.calls;
        // End moves the bar to 100 and so sets volume 0 at once; Escape must then undo that back
        // to the value seen when shown, and the ini must stay untouched.
        f.dialog.sndvoltrackbar->setFocus(); // the user moves the bar, then changes their mind
        Press(f.dialog, Qt::Key_End);
        Press(f.dialog, Qt::Key_Escape);
    });
    f.Run();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(volumeWhenShown, c.volumeWhenShown);
    // Preparing the dialog must not play a sample, even when it moves the bar.
    EXPECT_TRUE(soundsWhenShown.isEmpty()) << soundsWhenShown.join(", ").toStdString();
    EXPECT_EQ(Settings().sndvolume, c.volumeWhenShown);
    EXPECT_EQ(f.Ini(), iniBefore);
}

// Out-of-range volumes land on the ends: -10050 shows 0 and becomes -10000, 50 shows 100 and
// becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, SoundsOpening,
    ::testing::Values(OpeningCase{"rounded when the position changes", 10, -2550, 74, -2600},
                      OpeningCase{"kept when the position stays", 74, -2550, 74, -2550},
                      OpeningCase{"below the quietest", 50, -10050, 0, -10000},
                      OpeningCase{"above the loudest", 50, 50, 100, 0}),
    CaseName());

// Position 37 sets -6300 before Ok; the sample is the snd11 wave played at that volume and
// stopped, and nothing is heard while sounds are off, yet the volume is still stored on Ok.
TEST(SoundsDialog, MovingTheBarSetsTheVolumeAtOnceAndPlaysASampleAtIt) {
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        SoundsFixture f;
        Settings().veltrasounds = soundsOn;
        int volume = 1;
        QStringList heard;
        WhenShown(f.dialog, [&] {
            // Clearing here drops whatever was recorded before the move, so only the move's own
            // calls are compared.
            f.cues.waves.calls.clear();
            f.dialog.sndvoltrackbar->SetPosition(37);
            volume = Settings().sndvolume;
            heard = f.cues.waves.calls;
            Press(f.dialog, Qt::Key_Return);
        });
        f.Run();
        EXPECT_EQ(volume, -6300);
        if (soundsOn)
            EXPECT_EQ(heard, Texts({"looped snd11 1", "rate snd11 64000", "volume snd11 -6300",
                                    "play snd11", "stop snd11"}));
        else
            EXPECT_TRUE(heard.isEmpty());
        EXPECT_EQ(f.Stored("sounds", "sndvolume"), QStringLiteral("-6300"));
    }
}

// The sample follows the sounds setting as it was when the dialog opened.
TEST(SoundsDialog, TheSampleIgnoresTheSoundsBoxUntilOk) {
    // Tab leads from the voice box to the sounds box; unchecking it disables the bar at once, yet
    // moving the bar to 20 still plays at -8000 because the sample follows the setting from when
    // the dialog opened.
    SoundsFixture f;
    Settings().veltrasounds = true;
    bool barEnabled = true;
    QStringList heard;
    WhenShown(f.dialog, [&] {
        Press(f.dialog, Qt::Key_Tab);   // the sounds box
        Press(f.dialog, Qt::Key_Space); // unchecked
        barEnabled = f.dialog.sndvoltrackbar->isEnabled();
        f.cues.waves.calls.clear();
        f.dialog.sndvoltrackbar->SetPosition(20);
        heard = f.cues.waves.calls;
        Press(f.dialog, Qt::Key_Return);
    });
    f.Run();
    EXPECT_FALSE(barEnabled);
    EXPECT_TRUE(heard.contains(QStringLiteral("volume snd11 -8000")));
    EXPECT_FALSE(Settings().veltrasounds);
    EXPECT_EQ(f.Stored("sounds", "veltrasounds"), QStringLiteral("0"));
}

// Checking then unchecking makes sure a change is signalled whatever state FormCreate left the box
// in.
TEST(SoundsDialog, CheckingTheSoundsBoxEnablesTheBarAtOnce) {
    SoundsFixture f;
    f.dialog.veltrasoundschk->setChecked(true);
    f.dialog.veltrasoundschk->setChecked(false);
    EXPECT_FALSE(f.dialog.sndvoltrackbar->isEnabled());
    f.dialog.veltrasoundschk->setChecked(true);
    EXPECT_TRUE(f.dialog.sndvoltrackbar->isEnabled());
}

// A quick drag sends changes faster than the samples last: each change
// arrives while the previous sample sounds and is handled inside its wait.
// No sample waits for the one before it to end: they all end together with
// the one timer, the last one at the last volume, and nothing keeps sounding.
TEST(SoundsDialog, ADragFromEndToEndEndsTheSamplesTogether) {
    // Volume 0 starts the bar at 100, so 100 Left presses are needed to reach 0.
    SoundsFixture f;
    Settings().sndvolume = 0;
    int volumeAfterDrag = 1;
    QStringList soundingAfterDrag, calls;
    WhenShown(f.dialog, [&] {
        QWidget* bar = f.dialog.sndvoltrackbar;
        bar->setFocus();
        // Each play decrements this and posts one more Left press while the count stays above
        // zero: 99 posted presses plus the first click make 100 presses and 100 plays.
        int moves = 100;
        // The next move of the mouse arrives while the sample sounds.
        f.cues.waves.onCall = [&](const QString& call) {
            if (call == QLatin1String("play snd11") && --moves > 0)
                QCoreApplication::postEvent(
                    bar, new QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier));
        };
        QTest::keyClick(bar, Qt::Key_Left);
        // The hook is removed before reading the results so later calls post no further keys.
        f.cues.waves.onCall = nullptr;
        volumeAfterDrag = Settings().sndvolume;
        soundingAfterDrag = f.cues.waves.sounding();
        calls = f.cues.waves.calls;
        Press(f.dialog, Qt::Key_Escape);
    });
    f.Run();
    EXPECT_EQ(volumeAfterDrag, -10000);
    EXPECT_TRUE(soundingAfterDrag.isEmpty()) << soundingAfterDrag.join(", ").toStdString();
    const QStringList plays = calls.filter(QStringLiteral("play "));
    EXPECT_EQ(plays.size(), 100);
    const qsizetype firstStop = calls.indexOf(QStringLiteral("stop snd11"));
    const qsizetype lastPlay = calls.lastIndexOf(QStringLiteral("play snd11"));
    // If any stop came before the last play, some sample would have ended before the next one
    // began.
    EXPECT_LT(lastPlay, firstStop) << "a sample waited for the one before it";
    EXPECT_EQ(calls.filter(QStringLiteral("volume ")).last(),
              QStringLiteral("volume snd11 -10000"));
    // Escape puts back the volume of 0 the drag moved away from.
    EXPECT_EQ(Settings().sndvolume, 0); // Cancel
}

// The voice box holds the focus on opening, so Space unchecks it; Ok then forbids speech, disables
// the menu item and stores 0.
TEST(SoundsDialog, OkWithSpeechUncheckedForbidsItAndDisablesTheVoiceMenu) {
    SoundsFixture f;
    ASSERT_TRUE(Settings().voiceallowed);
    WhenShown(f.dialog, [&] {
        Press(f.dialog, Qt::Key_Space); // the voice box has the focus
        Press(f.dialog, Qt::Key_Return);
    });
    f.Run();
    EXPECT_FALSE(Settings().voiceallowed);
    EXPECT_FALSE(f.voiceItem.isEnabled());
    EXPECT_EQ(f.Stored("voice", "voiceallowed"), QStringLiteral("0"));
}

// The ini does not exist yet, so each stored value below must have been written by Ok, including
// braillekeys, which the dialog does not show.
TEST(SoundsDialog, OkWritesTheFourKeysEvenWithoutAChange) {
    SoundsFixture f;
    ASSERT_FALSE(QFile::exists(f.voice.env.iniPath()));
    Settings().braillekeys = true;
    Settings().sndvolume = -600;
    WhenShown(f.dialog, [&] { Press(f.dialog, Qt::Key_Return); });
    f.Run();
    EXPECT_EQ(f.Stored("voice", "voiceallowed"), QStringLiteral("1"));
    EXPECT_EQ(f.Stored("sounds", "veltrasounds"), QStringLiteral("1"));
    EXPECT_EQ(f.Stored("sounds", "sndvolume"), QStringLiteral("-600"));
    EXPECT_EQ(f.Stored("keyboard", "braillekeys"), QStringLiteral("1"));
    // Speech was allowed already: no voice is chosen again.
    EXPECT_TRUE(SelectedEngines(f.voice.speech).empty());
    EXPECT_TRUE(f.voiceItem.isEnabled());
}

// An ini with voiceallowed=0 starts the fixture with speech forbidden and the menu item disabled;
// allowing it selects one voice, stores it as the person and shows no message.
TEST(SoundsDialog, AllowingSpeechChoosesAndStoresTheDefaultVoice) {
    VoiceDialogSetup setup;
    setup.ini = "[voice]\r\nvoiceallowed=0\r\n";
    SoundsFixture f(setup);
    ASSERT_FALSE(Settings().voiceallowed);
    ASSERT_FALSE(f.voiceItem.isEnabled());
    WhenShown(f.dialog, [&] {
        Press(f.dialog, Qt::Key_Space);
        Press(f.dialog, Qt::Key_Return);
    });
    f.Run();
    EXPECT_TRUE(Settings().voiceallowed);
    EXPECT_TRUE(f.voiceItem.isEnabled());
    EXPECT_EQ(SelectedEngines(f.voice.speech), (std::vector<std::string>{"Jakub"}));
    EXPECT_EQ(f.voice.Stored("person"), QStringLiteral("Jakub"));
    EXPECT_EQ(f.Stored("voice", "voiceallowed"), QStringLiteral("1"));
    EXPECT_TRUE(f.voice.env.messages.isEmpty());
}

// Both languages are run; failEnumerator makes listing voices fail, so allowing speech shows
// Str(40) in that language.
TEST(SoundsDialog, AllowingSpeechWithoutVoicesSaysSoAndStillAppliesTheRest) {
    for (int language : {1000, 2000}) {
        VoiceDialogSetup setup = Language(language);
        setup.ini = "[voice]\r\nvoiceallowed=0\r\n";
        setup.failEnumerator = true;
        SoundsFixture f(setup);
        bool boxWhenMessageShown = true;
        // Records the voice box state at the moment the message appears: it must already be
        // unchecked again.
        SetMessageHandler([&](const QString& text) {
            f.voice.env.messages << text;
            boxWhenMessageShown = f.dialog.voicecheckbox->isChecked();
        });
        WhenShown(f.dialog, [&] {
            Press(f.dialog, Qt::Key_Space); // allow speech
            Press(f.dialog, Qt::Key_Tab);
            Press(f.dialog, Qt::Key_Space); // sounds off
            Press(f.dialog, Qt::Key_Return);
        });
        f.Run();
        // Exactly one message, and the sounds change still takes effect and is stored although
        // speech stays forbidden.
        EXPECT_EQ(f.voice.env.messages, QStringList{Str(40)});
        EXPECT_FALSE(boxWhenMessageShown);
        EXPECT_FALSE(Settings().voiceallowed);
        EXPECT_FALSE(f.voiceItem.isEnabled());
        EXPECT_FALSE(Settings().veltrasounds);
        EXPECT_EQ(f.Stored("voice", "voiceallowed"), QStringLiteral("0"));
        EXPECT_EQ(f.Stored("sounds", "veltrasounds"), QStringLiteral("0"));
    }
}

// As the menu command runs it: inside the error guard.
TEST(SoundsDialog, AReadOnlyIniFileIsReportedAfterTheSettingsTookEffect) {
    // Both ways the settings must take effect in memory first; only the write fails, and its error
    // reaches the guard.
    for (bool allowSpeech : {false, true}) {
        SCOPED_TRACE(allowSpeech ? "allowing speech" : "sounds only");
        VoiceDialogSetup setup;
        setup.ini = "[voice]\r\nvoiceallowed=0\r\n";
        SoundsFixture f(setup);
        // Owner and others may only read the ini, so saving it fails under the unprivileged user
        // below.
        QFile::setPermissions(f.voice.env.iniPath(), QFile::ReadOwner | QFile::ReadOther);
        {
            ScopedUnprivilegedUser user(f.voice.env.dir().toLocal8Bit().constData());
            WhenShown(f.dialog, [&] {
                if (allowSpeech) Press(f.dialog, Qt::Key_Space);
                Press(f.dialog, Qt::Key_Tab);
                Press(f.dialog, Qt::Key_Space); // sounds off
                Press(f.dialog, Qt::Key_Return);
            });
            // Guarded turns the failed write into the single message checked below instead of
            // letting it escape the test.
            Guarded([&] { f.Run(); });
        }
        EXPECT_EQ(f.voice.env.messages,
                  QStringList{QStringLiteral("Unable to write to ") + f.voice.env.iniPath()});
        EXPECT_FALSE(Settings().veltrasounds);
        EXPECT_EQ(Settings().voiceallowed, allowSpeech);
        EXPECT_EQ(f.voiceItem.isEnabled(), allowSpeech);
        // Nothing reached the file: it still holds exactly the setup text.
        EXPECT_EQ(f.Ini(), QByteArray("[voice]\r\nvoiceallowed=0\r\n"));
    }
}

} // namespace
