/*
 * Tests the main window as it comes up in a test directory holding the data files: its title, its
 * menu captions in each language and its fixed shortcuts, the 24-line screen, the menu ticks taken
 * from the ini file, the toggles that write that file back, and the exits that save ram.dat or
 * offer to end without it. Each window is built by MainWindowFixture, which runs FormCreate under
 * Guarded so a start-up error lands in env.messages instead of failing the test. The current
 * language and the RAM image outlive each test, so tests that change them put them back.
 */
#include "foundation/errors.h"
#include "foundation/guard.h"
#include "foundation/ram_image.h"
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "foundation/ui_services.h"
#include "input/key_codes.h"
#include "runtime/runtime_state.h"
#include "runtime/screen.h"
#include "runtime/screen_writer.h"
#include "shell/tform1.h"
#include "speech/speech_output.h"
#include "testsupport/file_faults.h"
#include "testsupport/test_environment.h"

#include "speech/audio/audio_output.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <memory>

namespace {
// A main window created as at start-up, in a test directory with the data
// files in place and the given ini content (nullptr: no ini file).
struct MainWindowFixture {
    // A null ini writes no file at all, while an empty string writes an empty one; the EmptyFile
    // start state relies on the second.
    explicit MainWindowFixture(const char* ini) {
        CopyRunFiles(env);
        if (ini) env.writeFile("veltrabasic.ini", ini);
        form = std::make_unique<TForm1>();
        // As at start-up: an error ends the sequence and is shown.
        Guarded([this] { form->FormCreate(); });
    }
    // Declared before form, so the form is destroyed first, while the test directory still exists.
    TestEnvironment env;
    std::unique_ptr<TForm1> form;
};
} // namespace

// The name is cut at its first dot, so /opt/my.tool.exe gives my; dots in directory names, as in
// v1.2, do not count. The suffix follows the current language.
TEST(MainWindowTitle, IsTheExecutableNameUpToItsFirstDotAndTheProductName) {
    SetCurrentLanguage(1000);
    EXPECT_EQ(MainWindowTitle("/home/u/v1.2/basic.exe"),
              QStringLiteral("basic - Překladač Veltra Basicu"));
    EXPECT_EQ(MainWindowTitle("/opt/my.tool.exe"), QStringLiteral("my - Překladač Veltra Basicu"));
    EXPECT_EQ(MainWindowTitle("/usr/bin/veltrabasic"),
              QStringLiteral("veltrabasic - Překladač Veltra Basicu"));
    SetCurrentLanguage(2000);
    EXPECT_EQ(MainWindowTitle("/x/veltrabasic"),
              QStringLiteral("veltrabasic - Veltra Basic Interpreter"));
    SetCurrentLanguage(1000);
}

struct MenuCase {
    const char* name;
    const char* ini;
    std::vector<const char*> menus;    // Program, Settings, Help
    std::vector<const char*> items;    // in menu order
    std::vector<const char*> messages; // shown during start-up
};

class MainMenu : public ::testing::TestWithParam<MenuCase> {};

// Menu titles come from the menu bar's actions and items from the three menus in turn, so a
// missing or reordered item shows up as a list mismatch.
TEST_P(MainMenu, IsCaptionedInTheConfiguredLanguage) {
    MainWindowFixture f(GetParam().ini);
    QStringList menus;
    for (QAction* a : f.form->menuBar()->actions())
        menus << a->text();
    QStringList items;
    for (QMenu* m : {f.form->Programmenu, f.form->settingsmenu, f.form->helpmenu})
        for (QAction* a : m->actions())
            items << a->text();
    QStringList expectedMenus, expectedItems;
    for (const char* t : GetParam().menus)
        expectedMenus << QString::fromUtf8(t);
    for (const char* t : GetParam().items)
        expectedItems << QString::fromUtf8(t);
    EXPECT_EQ(menus, expectedMenus);
    EXPECT_EQ(items, expectedItems);
    QStringList expectedMessages;
    for (const char* t : GetParam().messages)
        expectedMessages << QString::fromUtf8(t);
    EXPECT_EQ(f.env.messages, expectedMessages);
    // Start-up may have taken another language from the ini file; 1000 is set back for the tests
    // that follow.
    SetCurrentLanguage(1000);
}

// The 1500 case names a language with no texts: captions come out empty, but the three items
// ending in ... keep those dots, so they are added outside the looked-up text.
INSTANTIATE_TEST_SUITE_P(
    Languages, MainMenu,
    ::testing::Values(
        MenuCase{"Czech",
                 nullptr,
                 {"&Program", "Na&stavení", "Ná&pověda"},
                 {"&Spustit", "&BASIC", "Kon&ec", "&Braillská klávesnice", "&Zvuky...", "&Hlas...",
                  "Používat hlas SA&PI5", "Prostř&edí...", "Čtečka &obrazovky", "O progr&amu"},
                 {}},
        MenuCase{"English",
                 "[environment]\nlanguage=2000\n",
                 {"&Program", "&Settings", "Hel&p"},
                 {"&Start", "&BASIC", "&Exit", "&Braille keyboard", "&Sounds...", "&Voice...",
                  "Use SA&PI5 voice", "&Environment...", "Screen &reader", "&About"},
                 {}},
        MenuCase{"AbsentLanguageGivesEmptyCaptions",
                 "[environment]\nlanguage=1500\n",
                 {"", "", ""},
                 {"", "", "", "", "...", "...", "", "...", "", ""},
                 // The key echo file is named after an empty text: ".eky".
                 {"File not found"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Exit and About have no shortcut; every other item has a fixed Ctrl key.
TEST(MainMenuShortcuts, AreFixed) {
    MainWindowFixture f(nullptr);
    TForm1& w = *f.form;
    const std::pair<QAction*, QKeySequence> expected[] = {
        {w.Startsubmenu, QKeySequence("Ctrl+S")},
        {w.exitsubmenu, QKeySequence()},
        {w.braillekeyboarditem, QKeySequence("Ctrl+B")},
        {w.soundssubmenu, QKeySequence("Ctrl+D")},
        {w.Voicesubmenu, QKeySequence("Ctrl+H")},
        {w.usesapi5submenu, QKeySequence("Ctrl+P")},
        {w.environmentsubmenu, QKeySequence("Ctrl+E")},
        {w.aboutsubmenu, QKeySequence()},
    };
    for (const auto& [action, keys] : expected)
        EXPECT_EQ(action->shortcut(), keys) << action->objectName().toStdString();
    // Start-up leaves the main window's timer stopped.
    EXPECT_FALSE(w.Timer.isActive());
}

TEST(MainWindowScreen, HoldsExactlyTwentyFourEmptyLines) {
    MainWindowFixture f(nullptr);
    QPlainTextEdit* memo = f.form->printmemo;
    EXPECT_TRUE(memo->isReadOnly());
    // Twenty-four blocks hold 23 line breaks and no text.
    EXPECT_EQ(memo->document()->blockCount(), 24);
    EXPECT_EQ(memo->toPlainText(), QString(23, QLatin1Char('\n')));
}

TEST(MainWindowScreen, ShowsWhatIsWrittenWhileTheWindowLives) {
    // The screen is global state, so it is reset before and after.
    ResetRuntimeState();
    {
        MainWindowFixture f(nullptr);
        WriteAtCursor(QStringLiteral("first"));
        // Rows are padded with spaces to 80 columns.
        EXPECT_EQ(f.form->printmemo->document()->findBlockByNumber(0).text(),
                  QStringLiteral("first").leftJustified(80));
    }
    // The screen goes on without a window to show it.
    WriteAtCursor(QStringLiteral("second"));
    // The first write moved the cursor on to the next row, so the second text lands in row 1 even
    // with no window.
    EXPECT_EQ(Screen().rows()[1], QStringLiteral("second").leftJustified(80));
    ResetRuntimeState();
}

struct StartStateCase {
    const char* name;
    const char* ini;
    bool sapi5Checked;
    bool brailleChecked;
    bool voiceEnabled;
};

class StartState : public ::testing::TestWithParam<StartStateCase> {};

TEST_P(StartState, FollowsTheSettings) {
    MainWindowFixture f(GetParam().ini);
    EXPECT_EQ(f.form->usesapi5submenu->isChecked(), GetParam().sapi5Checked);
    EXPECT_EQ(f.form->braillekeyboarditem->isChecked(), GetParam().brailleChecked);
    EXPECT_EQ(f.form->Voicesubmenu->isEnabled(), GetParam().voiceEnabled);
    // The desktop voice tick, the speech back end and the stored setting must all agree.
    EXPECT_EQ(Speech().SpeechReady, GetParam().sapi5Checked);
    EXPECT_EQ(Settings().sapi5, GetParam().sapi5Checked);
}

// The [Voice] section is read despite its capital, and either a desktop voice or voiceallowed=0
// leaves the Voice item disabled.
INSTANTIATE_TEST_SUITE_P(
    Files, StartState,
    ::testing::Values(
        StartStateCase{"EmptyFile", "", false, false, true},
        StartStateCase{"DesktopVoiceDisablesTheVoiceItem", "[Voice]\nsapi5=1\n", true, false,
                       false},
        StartStateCase{"VoiceNotAllowed", "[voice]\nvoiceallowed=0\n", false, false, false},
        StartStateCase{"BrailleKeyboardOn", "[keyboard]\nbraillekeys=1\n", false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopVoiceToggle, SwitchesTheBackEndAndStoresIt) {
    MainWindowFixture f("[voice]\nvoiceallowed=0\n");
    // Switching on appends SAPI5=1 to the existing [voice] section and disables the Voice item.
    f.form->usesapi5submenuClick();
    EXPECT_TRUE(f.form->usesapi5submenu->isChecked());
    EXPECT_TRUE(Settings().sapi5);
    EXPECT_TRUE(Speech().SpeechReady);
    EXPECT_FALSE(f.form->Voicesubmenu->isEnabled());
    EXPECT_EQ(f.env.readFile("veltrabasic.ini"), QByteArray("[voice]\nvoiceallowed=0\nSAPI5=1\n"));

    // Switching it off enables the Voice item even though the voice is not allowed.
    f.form->usesapi5submenu->trigger();
    EXPECT_FALSE(f.form->usesapi5submenu->isChecked());
    EXPECT_FALSE(Speech().SpeechReady);
    EXPECT_TRUE(f.form->Voicesubmenu->isEnabled());
    EXPECT_EQ(f.env.readFile("veltrabasic.ini"), QByteArray("[voice]\nvoiceallowed=0\nSAPI5=0\n"));
}

// One switch writes the sound keys too, so a [sounds] section with veltrasounds=1 and sndvolume=0
// appears before the new [keyboard] section.
TEST(BrailleKeyboardToggle, WritesAllFourGeneralKeys) {
    MainWindowFixture f("[voice]\nvoiceallowed=1\n");
    f.form->braillekeyboarditem->trigger();
    EXPECT_TRUE(f.form->braillekeyboarditem->isChecked());
    EXPECT_TRUE(Settings().braillekeys);
    EXPECT_EQ(f.env.readFile("veltrabasic.ini"),
              QByteArray("[voice]\nvoiceallowed=1\n[sounds]\nveltrasounds=1\nsndvolume=0\n"
                         "[keyboard]\nbraillekeys=1\n"));
    // The direct handler turns it back off.
    f.form->braillekeyboarditemClick();
    EXPECT_FALSE(f.form->braillekeyboarditem->isChecked());
    EXPECT_FALSE(Settings().braillekeys);
}

TEST(Exit, WithNoProgramRunningSavesAndClosesTheWindow) {
    MainWindowFixture f(nullptr);
    f.form->show();
    // A marked byte shows that the saved file is the live RAM image.
    RamImage()[5] = 42;
    f.form->exitsubmenuClick();
    EXPECT_FALSE(f.form->isVisible());
    // No process end: with no program running, exit only closes the window.
    EXPECT_TRUE(f.env.endedWith.isEmpty());
    QByteArray saved = f.env.readFile("ram.dat");
    ASSERT_EQ(saved.size(), kRamSize);
    EXPECT_EQ(saved[5], 42);
    // The RAM image is global, so it is cleared for later tests.
    ClearRamImage();
}

TEST(Exit, WhileAProgramRunsSavesAndEndsTheProcess) {
    for (bool byCloseBox : {false, true}) {
        MainWindowFixture f(nullptr);
        f.form->show();
        // A disabled Start item marks a running program, so exit must end the process.
        f.form->Startsubmenu->setEnabled(false); // as during a run
        // The close box returns normally, while the Exit item throws ProcessEnded; both save first
        // and end with code 0.
        if (byCloseBox)
            f.form->close();
        else
            EXPECT_THROW(f.form->exitsubmenuClick(), ProcessEnded);
        EXPECT_EQ(f.env.endedWith, QList<int>{0}) << byCloseBox;
        EXPECT_EQ(f.env.readFile("ram.dat").size(), kRamSize);
    }
}

// Every orderly end that cannot save says why and asks whether to quit
// without saving, aloud and in the box; the default answer keeps the program
// (and its memory) open, the other ends it without touching ram.dat.
struct UnsavedEndCase {
    const char* name;
    void (*end)(TForm1&);
    bool quit;        // the answer: quit without saving
    bool endsProcess; // the end goes through EndProcessNow (Alt+F4)
};

// Lets gtest print a case by its name instead of its raw bytes, which include a function pointer.
void PrintTo(const UnsavedEndCase& c, std::ostream* os) {
    *os << c.name;
}

class EndWithoutSaving : public ::testing::TestWithParam<UnsavedEndCase> {};

TEST_P(EndWithoutSaving, IsOfferedWhenTheSaveFailsAndKeepsTheProgramByDefault) {
    const UnsavedEndCase& c = GetParam();
    MainWindowFixture f(nullptr);
    f.form->show();
    // A read-only ram.dat holding old makes the save fail with access denied.
    f.env.writeFile("ram.dat", "old");
    QFile::setPermissions(f.env.path("ram.dat"), QFile::ReadOwner | QFile::ReadOther);
    f.env.answer = c.quit;
    QStringList heard;
    SetMessageListener([&heard](const QString& text) { heard.append(text); });
    {
        // The end runs as an unprivileged user, so the read-only permission applies to the save.
        ScopedUnprivilegedUser user(f.env.dir().toLocal8Bit().constData());
        try {
            // An Alt+F4 quit throws ProcessEnded; it is caught so the checks below still run.
            c.end(*f.form);
        } catch (const ProcessEnded&) {
        }
    }
    SetMessageListener({});
    const QString question =
        QStringLiteral("File access denied\n") +
        QStringLiteral("Paměť programu (ram.dat) nelze uložit. Ukončit program "
                       "bez uložení?");
    EXPECT_EQ(f.env.questions, QStringList{question});
    // The spoken text adds the two answers' captions after the question.
    EXPECT_EQ(heard,
              QStringList{question + QStringLiteral("\nUkončit bez uložení, Zůstat v programu")});
    // The failure is only asked about, never also shown as a plain message.
    EXPECT_EQ(f.env.messages, QStringList());
    // An end through EndProcessNow leaves the window to the process's end.
    EXPECT_EQ(f.form->isVisible(), !c.quit || c.endsProcess);
    EXPECT_EQ(f.env.endedWith, c.quit && c.endsProcess ? QList<int>{0} : QList<int>{});
    // Neither answer changes the old contents.
    EXPECT_EQ(f.env.readFile("ram.dat"), QByteArray("old"));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndWithoutSaving,
    ::testing::Values(
        UnsavedEndCase{"CloseBoxStays", [](TForm1& f) { f.close(); }, false, false},
        UnsavedEndCase{"CloseBoxQuits", [](TForm1& f) { f.close(); }, true, false},
        UnsavedEndCase{"ExitMenuStays", [](TForm1& f) { f.exitsubmenuClick(); }, false, false},
        UnsavedEndCase{"ExitMenuQuits", [](TForm1& f) { f.exitsubmenuClick(); }, true, false},
        UnsavedEndCase{"AltF4Stays", [](TForm1& f) { f.FormKeyDown(vk::F4, Qt::AltModifier); },
                       false, true},
        UnsavedEndCase{"AltF4Quits", [](TForm1& f) { f.FormKeyDown(vk::F4, Qt::AltModifier); },
                       true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A write-only ram.dat cannot be read at start-up.
TEST(StartUp, AnUnreadableRamImageIsReportedAndTheWindowStillOpens) {
    TestEnvironment env;
    CopyRunFiles(env);
    env.writeFile("ram.dat", "x");
    QFile::setPermissions(env.path("ram.dat"), QFile::WriteOwner);
    auto form = std::make_unique<TForm1>();
    {
        ScopedUnprivilegedUser user(env.dir().toLocal8Bit().constData());
        EXPECT_THROW(form->FormCreate(), FileError);
    }
    // FormCreate threw FileError, yet the screen already holds its 24 lines, so the window can
    // still open.
    EXPECT_EQ(form->printmemo->document()->blockCount(), 24);
}

// With no sound device the program's own voice is silent: start-up says so
// in a box, which the desktop's speech service reads.
TEST(MainWindowStartUp, SaysWhenNoSoundDeviceCouldBeOpened) {
    // Closing the shared output makes start-up open the device itself, and an unknown SDL driver
    // makes that fail.
    CloseAudioOutput();
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    MainWindowFixture f(nullptr);
    // Back to the dummy driver for the tests that follow.
    qputenv("SDL_AUDIODRIVER", "dummy");
    EXPECT_TRUE(f.env.messages.contains(
        QStringLiteral("Zvukové zařízení nelze otevřít. Zvuky a hlas programu nejsou slyšet.")))
        << f.env.messages.join(QLatin1Char('|')).toStdString();
}
