// Start-up that stops early and the commands after it, the desktop voice
// switch's cues, and Exit saving twice with the same content.
#include "foundation/guard.h"
#include "foundation/ram_image.h"
#include "foundation/settings.h"
#include "foundation/ui_services.h"
#include "input/braille_table.h"
#include "input/key_echo.h"
#include "runtime/run_cycle.h"
#include "shell/tform1.h"
#include "speech/sound_cues.h"
#include "testsupport/file_faults.h"
#include "testsupport/recording_wave_list.h"
#include "testsupport/test_environment.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace {

// Where start-up stops, and what the user is told.
struct EarlyStopCase {
    const char* name;
    void (*arrange)(TestEnvironment& env);
    const char* message; // "%1" stands for bin/veltrabasic.ini in the test directory
    bool soundObjects;   // the wave list was created before the stop
    bool asOtherUser;    // start as an unprivileged user (permissions count)
};

void PrintTo(const EarlyStopCase& c, std::ostream* os) {
    *os << c.name;
}

class EarlyStop : public ::testing::TestWithParam<EarlyStopCase> {};

TEST_P(EarlyStop, IsReportedTheWindowOpensAndLaterCommandsOnlyReportErrors) {
    const EarlyStopCase& c = GetParam();
    TestEnvironment env;
    // A complete set of run files first, so that each case breaks exactly one thing.
    CopyRunFiles(env);
    c.arrange(env);
    ResetKeyEcho();
    ResetProgramStarted();
    auto form = std::make_unique<TForm1>();
    {
        // The user switch is optional so that only the permission case runs as an unprivileged
        // user, and it ends with the block before Exit writes ram.dat.
        std::optional<ScopedUnprivilegedUser> user;
        if (c.asOtherUser) user.emplace(env.dir().toLocal8Bit().constData());
        // Guarded turns the start-up error into an entry in env.messages instead of letting it
        // leave the test.
        Guarded([&] { form->FormCreate(); });
    }
    QString message = QString::fromUtf8(c.message);
    message.replace(QStringLiteral("%1"), env.path(QStringLiteral("bin/veltrabasic.ini")));
    EXPECT_EQ(env.messages, QStringList{message});
    // Even after an early stop the memo holds its full 24 rows.
    EXPECT_EQ(form->printmemo->document()->blockCount(), 24);
    EXPECT_EQ(form->wavelist != nullptr, c.soundObjects);
    EXPECT_TRUE(KeyEcho().echokeys[0].text.isEmpty());
    EXPECT_EQ(KeyEcho().echokeys[0].code, 0);
    form->show();

    // Keys, the switches and Exit after the stop: at worst an error box.
    env.messages.clear();
    // Marks a program as started so that the keys and commands below take the path they take after
    // a run; it is reset at the end so that later tests begin unstarted.
    SetProgramStartedForTesting();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Down, Qt::Key_Up, Qt::Key_F4})
        QTest::keyClick(form->printmemo, key);
    form->braillekeyboarditem->trigger();
    // Triggered twice so the desktop voice switch ends where it began; the setting is still reset
    // at the end.
    form->usesapi5submenu->trigger();
    form->usesapi5submenu->trigger();
    form->exitsubmenu->trigger();
    EXPECT_FALSE(form->isVisible());
    // Exit still writes a full-size RAM image after the stopped start-up.
    EXPECT_EQ(env.readFile(QStringLiteral("ram.dat")).size(), kRamSize);
    ResetProgramStarted();
    Settings().sapi5 = false;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, EarlyStop,
    ::testing::Values(
        EarlyStopCase{"MissingBrailleTable",
                      [](TestEnvironment& env) { QFile::remove(env.path("czech.vbt")); },
                      "File not found", true, false},
        EarlyStopCase{"UnwritableIniAtFirstStart",
                      [](TestEnvironment& env) {
                          // An ini file beside a program in a directory nobody may write to.
                          QDir(env.dir()).mkdir(QStringLiteral("bin"));
                          SetConfigFilePathForTesting(env.path("bin/veltrabasic.ini"));
                          // Read and execute only, for the owner and for others, so the
                          // unprivileged user cannot create the ini file inside bin.
                          QFile::setPermissions(env.path("bin"),
                                                QFile::ReadOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther);
                      },
                      "Unable to write to %1", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopVoiceToggle, PlaysTheRisingCueWhenOnAndTheFallingWhenOff) {
    TestEnvironment env;
    TForm1 form;
    RecordedSoundCues cues(&form.Timer);
    // The first click turns the desktop voice on and the second turns it off.
    form.usesapi5submenuClick();
    form.usesapi5submenuClick();
    // Each click gives two rate calls on the same sound: 25600 then 38400 going on (rising), 38400
    // then 25600 going off (falling).
    EXPECT_EQ(
        cues.waves.calls.filter(QStringLiteral("rate")),
        Texts({"rate snd13 25600", "rate snd13 38400", "rate snd13 38400", "rate snd13 25600"}));
    Settings().sapi5 = false;
}

TEST(Exit, WithNoProgramRunningSavesTwiceWithTheSameContent) {
    TestEnvironment env;
    CopyRunFiles(env);
    auto form = std::make_unique<TForm1>();
    form->FormCreate();
    form->show();
    // Every whole save writes a new temporary file beside ram.dat first.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, env.dir().toLocal8Bit().constData(), IN_CREATE), 0);
    RamImage()[100] = 17;
    form->exitsubmenuClick();
    // Aligned for inotify_event so that the records in the buffer can be read through that type.
    alignas(inotify_event) char buffer[4096];
    int saves = 0;
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            // Events of length 0 carry no name and are skipped.
            if (e->len && QByteArray(e->name).startsWith("ram.dat.tmp-")) ++saves;
            // Each record is its header followed by len bytes of name, so this step walks the
            // variable-length records in order.
            p += sizeof(inotify_event) + e->len;
        }
    ::close(watch);
    EXPECT_EQ(saves, 2);
    const QByteArray saved = env.readFile(QStringLiteral("ram.dat"));
    ASSERT_EQ(saved.size(), kRamSize);
    EXPECT_EQ(saved[100], 17);
    // Exit does not end the process through the path that records an exit status.
    EXPECT_TRUE(env.endedWith.isEmpty());
    ClearRamImage();
}

} // namespace
