// The main window's Sounds, Environment and About commands with the program's
// windows created as at start-up, and what the main window tells a screen
// reader and the desktop about itself.
#include "foundation/ini_file.h"
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "shell/app_windows.h"
#include "shell/tform1.h"
#include "testsupport/dialog_driver.h"
#include "testsupport/qstring_printer.h"
#include "testsupport/scripted_speech.h"
#include "testsupport/test_environment.h"
#include "windows/program_icon.h"
#include "windows/taboutbox.h"
#include "windows/tform3.h"
#include "windows/tform5.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// Writes the ini file and builds all program windows as at start-up; the destructor destroys them,
// so each fixture starts with none.
struct AppFixture {
    explicit AppFixture(const QByteArray& ini) {
        CopyRunFiles(env);
        env.writeFile(QStringLiteral("veltrabasic.ini"), ini);
        CreateAppWindows();
    }
    ~AppFixture() { DestroyAppWindows(); }
    // The raw bytes, for comparing the file before and after a command.
    QByteArray Ini() const { return env.readFile(QStringLiteral("veltrabasic.ini")); }

    TestEnvironment env;
    ScriptedSpeech speech;
};

TEST(MainWindowForScreenReaders, TheScreenIsNamedAndTheWindowCarriesTheProgramIcon) {
    // Each pass builds the windows afresh, with Czech (1000) and then English (2000) in the ini
    // file.
    for (auto [language, name] : {std::pair{1000, "Obrazovka"}, std::pair{2000, "Screen"}}) {
        AppFixture f("[environment]\r\nlanguage=" + QByteArray::number(language) + "\r\n");
        QAccessibleInterface* screen =
            QAccessible::queryAccessibleInterface(Windows().form1->printmemo);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->text(QAccessible::Name), QString::fromUtf8(name));
        EXPECT_EQ(screen->role(), QAccessible::EditableText);
        EXPECT_TRUE(screen->state().readOnly);
        // Both images are converted to ARGB32 first, so only the pixels are compared, not how they
        // are stored.
        const QImage icon = Windows().form1->windowIcon().pixmap(32, 32).toImage();
        EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32),
                  ProgramPixmap().toImage().convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(SettingsCommands, SoundsClosedWithEscapeWritesNothing) {
    AppFixture f("[environment]\r\nlanguage=2000\r\n[sounds]\r\nsndvolume=-2500\r\n");
    // Escape cancels the dialog, so the file must stay byte for byte as it was.
    const QByteArray before = f.Ini();
    QString title;
    WhenShown(*Windows().form5, [&] {
        title = Windows().form5->windowTitle();
        Press(*Windows().form5, Qt::Key_Escape);
    });
    Windows().form1->soundssubmenu->trigger();
    EXPECT_EQ(title, QStringLiteral("Sounds settings"));
    EXPECT_EQ(f.Ini(), before);
    // The volume read at start-up is kept.
    EXPECT_EQ(Settings().sndvolume, -2500);
}

TEST(SettingsCommands, EnvironmentChoosesEnglishAndSaysSoInEnglish) {
    AppFixture f("[environment]\r\nlanguage=1000\r\n");
    WhenShown(*Windows().form3, [&] {
        // One step down from Czech selects English.
        Press(*Windows().form3, Qt::Key_Down); // English
        Press(*Windows().form3, Qt::Key_Return);
    });
    Windows().form1->environmentsubmenu->trigger();
    // The restart notice already comes out in English.
    EXPECT_EQ(f.env.messages,
              QStringList{"Your changes will be applied after you restart the program."});
    // The choice is stored as its number, 2000.
    EXPECT_EQ(IniFile(f.env.iniPath())
                  .ReadString(QStringLiteral("environment"), QStringLiteral("language"), {}),
              QStringLiteral("2000"));
    // The menus keep the language of the start.
    EXPECT_EQ(Windows().form1->settingsmenu->title(), QString::fromUtf8("Na&stavení"));
}

// Return presses OK, so the box's result is Accepted; language 3000 gives the title checked below.
TEST(HelpCommand, AboutShowsTheBoxUntilOk) {
    AppFixture f("[environment]\r\nlanguage=3000\r\n");
    QString title;
    WhenShown(*Windows().aboutbox, [&] {
        title = Windows().aboutbox->windowTitle();
        Press(*Windows().aboutbox, Qt::Key_Return);
    });
    Windows().form1->aboutsubmenu->trigger();
    EXPECT_EQ(title, QStringLiteral("O programe"));
    EXPECT_EQ(Windows().aboutbox->result(), QDialog::Accepted);
}

// Settings > Screen reader: automatic by default; a choice is kept in the ini
// file and checked again at the next start.
struct ScreenReaderChoiceCase {
    const char* name;
    int item; // 0 automatic, 1 always, 2 never
    ScreenReaderMode mode;
    const char* kept;
};

class ScreenReaderChoice : public ::testing::TestWithParam<ScreenReaderChoiceCase> {};

// The first fixture starts with Automatic checked, triggers the chosen item and keeps the ini
// bytes; the second starts from those bytes after the first has destroyed its windows.
TEST_P(ScreenReaderChoice, IsKeptAndCheckedAtTheNextStart) {
    const ScreenReaderChoiceCase& c = GetParam();
    QByteArray ini;
    {
        AppFixture f("[environment]\r\nlanguage=2000\r\n");
        EXPECT_TRUE(Windows().form1->screenreaderitems[0]->isChecked());
        EXPECT_EQ(Settings().screenreader, ScreenReaderMode::Automatic);
        Windows().form1->screenreaderitems[c.item]->trigger();
        EXPECT_EQ(Settings().screenreader, c.mode);
        EXPECT_EQ(IniFile(f.env.iniPath())
                      .ReadString(QStringLiteral("voice"), QStringLiteral("screenreader"), {}),
                  QString::fromLatin1(c.kept));
        ini = f.Ini();
    }
    AppFixture again(ini);
    EXPECT_EQ(Settings().screenreader, c.mode);
    // Only the chosen item is checked after the restart.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Windows().form1->screenreaderitems[i]->isChecked(), i == c.item) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ScreenReaderChoice,
    ::testing::Values(ScreenReaderChoiceCase{"Automatic", 0, ScreenReaderMode::Automatic, "0"},
                      ScreenReaderChoiceCase{"Always", 1, ScreenReaderMode::Always, "1"},
                      ScreenReaderChoiceCase{"Never", 2, ScreenReaderMode::Never, "2"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
