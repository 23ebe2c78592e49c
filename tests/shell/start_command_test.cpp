// Program/Start: the menu during and after a run, the reset before it, the
// data file, "ready" in each language, a second run, and errors that end a run.
#include "foundation/resource_localizer.h"
#include "runtime/run_cycle.h"
#include "runtime/runtime_fixture.h"
#include "shell/tform1.h"
#include "speech/sound_cues.h"
#include "speech/tform4.h"
#include "testsupport/file_faults.h"
#include "testsupport/voice_dialog_fixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Whether the process holds the file open (its descriptors, as the system lists them).
bool IsOpen(const QString& path) {
    // canonicalFilePath resolves links and relative parts so the target matches the absolute paths
    // that readlink reports for descriptors; a file that does not exist gives an empty target,
    // which no link of positive length can equal.
    const QByteArray target = QFileInfo(path).canonicalFilePath().toLocal8Bit();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // readlink does not add a terminating zero, so the link text is built from the returned
        // length; a result of -1 or 0 is skipped rather than compared.
        char link[4096];
        const ssize_t n = ::readlink(fds.filePath(fd).toLocal8Bit().constData(), link, sizeof link);
        if (n > 0 && QByteArray(link, n) == target) return true;
    }
    return false;
}

class RunCycleTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        ResetProgramStarted();
        // A fixed draw makes every game deterministic, so the two answers of AnswerShortGame are
        // enough to finish a run.
        SetRandomDrawForTesting([] { return 0.0; }); // secret number 1
    }

    // The six items that a run disables, then Exit and the braille switch.
    QList<bool> MenuState() const {
        // The order here is the order kRunning and kIdle are compared against, so an item added to
        // this list needs a matching entry in both constants.
        return {form.Startsubmenu->isEnabled(),       form.soundssubmenu->isEnabled(),
                form.environmentsubmenu->isEnabled(), form.Voicesubmenu->isEnabled(),
                form.usesapi5submenu->isEnabled(),    form.helpmenu->isEnabled(),
                form.exitsubmenu->isEnabled(),        form.braillekeyboarditem->isEnabled()};
    }
    // A game of one round won at once: guess 1, answer "no".
    void AnswerShortGame() { answers = {Typed(u"1"), Typed(u"1")}; }

    // Constructed with the fixture, before SetUp runs, so each test gets its own main window.
    TForm1 form;
};

// Six disabled items, then Exit and the braille switch still enabled while a program runs.
const QList<bool> kRunning = {false, false, false, false, false, false, true, true};
const QList<bool> kIdle = {true, true, true, true, true, true, true, true};

TEST_F(RunCycleTest, TheMenuIsLockedDuringTheRunAndFreeAfterIt) {
    // Disabling the voice item first shows that the end of a run enables it, rather than putting
    // back its earlier state.
    form.Voicesubmenu->setEnabled(false); // as with the desktop voice selected
    form.usesapi5submenu->setChecked(true);
    QList<QList<bool>> seen;
    bool startedWhileRunning = false;
    // The answerer runs each time the game asks for input, so it samples the menu and
    // ProgramStarted in the middle of the run; the two answers give two samples.
    SetInputDialogAnswererForTesting([&] {
        seen << MenuState();
        startedWhileRunning = ProgramStarted();
        return NextAnswer();
    });
    AnswerShortGame();
    EXPECT_FALSE(ProgramStarted());
    form.Startsubmenu->trigger(); // Program/Start
    EXPECT_EQ(seen, (QList<QList<bool>>{kRunning, kRunning}));
    EXPECT_TRUE(startedWhileRunning);
    // ProgramStarted stays true once the run has ended, so it does not mean that a run is in
    // progress.
    EXPECT_TRUE(ProgramStarted());
    EXPECT_EQ(MenuState(), kIdle) << "the voice item too, whatever it was before";
    EXPECT_EQ(env.messages, QStringList());
}

struct ReadyCase {
    const char* name;
    int language;
    const char* ready;
};

class RunReadyTest : public RunCycleTest, public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(RunReadyTest, TheRunEndsWithTheLocalizedReady) {
    SetCurrentLanguage(GetParam().language);
    AnswerShortGame();
    RunStartCommand(form);
    // Restores Czech for later tests; the line before "ready" is the program's own Czech text in
    // every language, and only the ready word changes.
    SetCurrentLanguage(1000);
    const QString ready = QString::fromUtf8(GetParam().ready);
    EXPECT_EQ(Heard().mid(Heard().size() - 2),
              (QStringList{"say konec programu.", "say " + ready}));
    // The short game leaves its end line on row 14, so rows 14 to 16 hold that line, the ready
    // word and an empty row.
    EXPECT_EQ(Screen().rows().mid(14, 3), ExpectedScreen({"konec programu.", ready, ""}).mid(0, 3));
}

INSTANTIATE_TEST_SUITE_P(Languages, RunReadyTest,
                         ::testing::Values(ReadyCase{"Czech", 1000, "hotovo"},
                                           ReadyCase{"English", 2000, "ready"},
                                           ReadyCase{"Slovak", 3000, "hotovo"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunCycleTest, EachRunStartsAtTheLeftOfTheCursorRowWithNothingPending) {
    Screen().rows()[0] = QStringLiteral("earlier output");
    SetCursor(30, 1);
    // If the pending input were kept it would be taken as the first guess and one typed answer
    // would be left over, which the last check rules out.
    Runtime().pendinginput = QStringLiteral("1"); // would be the first guess if kept
    SoundCues().LastNoteSet = 3;
    SoundCues().LastNoteDuration = 250;
    bool resetSeen = false;
    SetInputDialogAnswererForTesting([&] {
        // Checked inside the answerer, so these are the values after Start's reset and during the
        // run, not the values set above.
        resetSeen = SoundCues().LastNoteSet == 1 && SoundCues().LastNoteDuration == 1;
        return NextAnswer();
    });
    AnswerShortGame();
    RunStartCommand(form);
    EXPECT_TRUE(resetSeen) << "the remembered note set and duration are forgotten";
    EXPECT_EQ(Screen().rows()[0], QStringLiteral("earlier output")) << "the screen is not cleared";
    // The cursor's column 30 is ignored: the title starts at the left of row 1 and is padded to
    // the 80 columns of a row.
    EXPECT_EQ(Screen().rows()[1], QStringLiteral("hádání čísel.").leftJustified(80));
    EXPECT_TRUE(answers.empty()) << "the pending value was dropped, the dialog asked";
}

TEST_F(RunCycleTest, ASecondRunContinuesBelowTheFirst) {
    AnswerShortGame();
    RunStartCommand(form);
    const QStringList firstRun = Screen().rows();
    // The first run starts at row 0 of a fresh screen, so the cursor row it leaves equals the
    // number of rows it used.
    const int firstRows = Runtime().scrcursor.GetRow(); // rows the first run wrote
    SetRandomDrawForTesting([] { return 0.5; });        // a new secret number: 51
    // Guess 1 is wrong and 51 is right, then "1" answers no; the extra wrong guess is what gives
    // the second run two more rows than the first.
    answers = {Typed(u"1"), Typed(u"51"), Typed(u"1")};
    RunStartCommand(form);

    // The second run wrote firstRows + 2 rows below the first run's: the screen
    // scrolled so that its last row is the empty row under "hotovo".
    const int secondRows = firstRows + 2;
    // The second run ends on row firstRows + secondRows - 1, which scrolling moves to row 22 so
    // that row 23 is the empty row; for example, with firstRows 16 and secondRows 18 the screen
    // scrolled 11 rows.
    const int scrolled = firstRows + secondRows - 23;
    ASSERT_GT(scrolled, 0);
    const QStringList rows = Screen().rows();
    // Rows of the first run that survive the scroll sit at the top, moved up by the scrolled
    // count.
    EXPECT_EQ(rows.mid(0, firstRows - scrolled), firstRun.mid(scrolled, firstRows - scrolled));
    EXPECT_EQ(rows[firstRows - scrolled], QStringLiteral("hádání čísel.").leftJustified(80));
    EXPECT_EQ(rows[22], QStringLiteral("hotovo").leftJustified(80));
    EXPECT_EQ(rows[23], QString());
    EXPECT_EQ(rows.size(), 24);
    EXPECT_TRUE(rows.contains(QStringLiteral("přidej").leftJustified(80)));
}

TEST_F(RunCycleTest, ThePresentDataFileIsOpenDuringTheRunAndClosedAfterIt) {
    env.writeFile(QStringLiteral("data.dta"), "anything at all\n");
    bool openDuringRun = false;
    SetInputDialogAnswererForTesting([&] {
        // Checked from inside the answerer, while the game waits for input with the file in use.
        openDuringRun = IsOpen(env.path(QStringLiteral("data.dta")));
        return NextAnswer();
    });
    AnswerShortGame();
    RunStartCommand(form);
    EXPECT_TRUE(openDuringRun);
    EXPECT_FALSE(IsOpen(env.path(QStringLiteral("data.dta"))));
    EXPECT_EQ(env.readFile(QStringLiteral("data.dta")), "anything at all\n") << "never written";
    EXPECT_EQ(env.messages, QStringList());
}

TEST_F(RunCycleTest, WithoutADataFileTheRunGoesOn) {
    // A directory with the data file's name counts as no data file: there is no message and the
    // run reaches "hotovo".
    QDir(env.dir()).mkdir(QStringLiteral("data.dta")); // a folder is no data file
    AnswerShortGame();
    RunStartCommand(form);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Heard().last(), "say hotovo");
    EXPECT_EQ(env.messages, QStringList());
}

TEST_F(RunCycleTest, AnUnopenableDataFileIsReportedAndTheMenuStaysUsable) {
    env.writeFile(QStringLiteral("data.dta"), "locked");
    ::chmod(env.path(QStringLiteral("data.dta")).toLocal8Bit().constData(), 0);
    AnswerShortGame();
    {
        // The unprivileged user applies only inside this block and ends before the checks, so
        // root's ability to bypass the mode bits does not hide the failure.
        ScopedUnprivilegedUser user(env.dir().toLocal8Bit().constData());
        RunStartCommand(form);
    }
    EXPECT_EQ(env.messages, QStringList{"File access denied"});
    EXPECT_EQ(Heard(), QStringList()) << "the program did not run";
    EXPECT_EQ(Screen().rows(), ExpectedScreen({}));
    // When the data file cannot be opened the flag stays false, unlike after a run that starts.
    EXPECT_FALSE(ProgramStarted());
    EXPECT_EQ(MenuState(), kIdle);
}

TEST_F(RunCycleTest, ASpeechFailureEndsTheRunAndTheMenuStaysUsable) {
    env.writeFile(QStringLiteral("data.dta"), "");
    // The scripted engine's E_FAIL on Speak is reported with the system's text for that code.
    script.failures[QStringLiteral("Speak")] = E_FAIL;
    AnswerShortGame();
    RunStartCommand(form);
    EXPECT_EQ(env.messages, QStringList{"Unspecified error"});
    // The title reaches the screen before the failing speech call ends the run, so nothing after
    // the first print appears.
    EXPECT_EQ(Screen().rows()[0], QStringLiteral("hádání čísel.").leftJustified(80))
        << "the run ended at its first print";
    EXPECT_FALSE(Heard().contains("INPUT"));
    EXPECT_EQ(MenuState(), kIdle);
    EXPECT_FALSE(IsOpen(env.path(QStringLiteral("data.dta"))));

    script.failures.clear();
    env.messages.clear();
    RunStartCommand(form); // Start works again
    // The failed run stopped before any prompt, so both answers set earlier are still queued and
    // this second run uses them.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(env.messages, QStringList());
}
} // namespace

namespace {
// The chosen voice is made ready at Start only when the desktop voice is not in use.
struct VoiceCase {
    const char* name;
    bool desktopVoice;
    bool selectsVoice;
};

class RunVoiceTest : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(RunVoiceTest, TheChosenVoiceIsPreparedOnlyWithoutTheDesktopVoice) {
    VoiceDialogSetup setup;
    setup.language = 1000;
    VoiceDialogFixture voices(setup);
    SetVoiceDialog(voices.dialog.get());
    ResetRuntimeState();
    Screen().Prepare();
    SetRandomDrawForTesting([] { return 0.0; });
    std::deque<QString> lines = {QStringLiteral("1"), QStringLiteral("1")};
    // When the lines run out the answerer throws instead of returning, so an extra prompt cannot
    // be answered silently.
    SetInputDialogAnswererForTesting([&]() -> std::optional<QString> {
        if (lines.empty()) throw NoMoreAnswers();
        const QString line = lines.front();
        lines.pop_front();
        return line;
    });
    Settings().voiceallowed = true;
    // The setting, the engine's ready flag and the menu check are all driven by the same parameter
    // so that Start sees one consistent state.
    Settings().sapi5 = GetParam().desktopVoice;
    Speech().SpeechReady = GetParam().desktopVoice;
    TForm1 form;
    form.usesapi5submenu->setChecked(GetParam().desktopVoice);
    // Clearing the log leaves in it only what Start does, which is what SelectedEngines inspects.
    voices.speech.log.clear();

    RunStartCommand(form);

    SetInputDialogAnswererForTesting({});
    SetRandomDrawForTesting({});
    SetVoiceDialog(nullptr);
    EXPECT_EQ(voices.env.messages, QStringList());
    EXPECT_TRUE(lines.empty()) << "the game ran";
    // A non-empty list of selected engines means Start made the chosen voice ready.
    EXPECT_EQ(!SelectedEngines(voices.speech).empty(), GetParam().selectsVoice);
}

INSTANTIATE_TEST_SUITE_P(Backends, RunVoiceTest,
                         ::testing::Values(VoiceCase{"ChosenVoice", false, true},
                                           VoiceCase{"DesktopVoice", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
