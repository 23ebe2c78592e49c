// The environment dialog: its creation, the entry selected on opening, the
// captions following the selection at once, and what OK and Cancel write and say.
#include "testsupport/dialog_driver.h"

#include "foundation/guard.h"
#include "foundation/ini_file.h"
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "testsupport/case_name.h"
#include "testsupport/file_faults.h"
#include "testsupport/qstring_printer.h"
#include "testsupport/test_environment.h"
#include "windows/tform3.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// LanguageIni(2000) gives "[environment]\r\nlanguage=2000\r\n", with CRLF line ends.
QByteArray LanguageIni(int base) {
    return "[environment]\r\nlanguage=" + QByteArray::number(base) + "\r\n";
}

// A test directory whose ini file holds the language, and the dialog created
// there as at start-up (the main window has read the language before).
struct EnvironmentFixture {
    // The order matters: the ini file first, then ReadLanguage makes its language current, and
    // only then FormCreate captions the dialog in it.
    explicit EnvironmentFixture(int storedLanguage) {
        env.writeFile(QStringLiteral("veltrabasic.ini"), LanguageIni(storedLanguage));
        ReadLanguage();
        dialog.FormCreate();
    }
    // Restores 1000 so the next test does not inherit the language a test chose.
    ~EnvironmentFixture() { SetCurrentLanguage(1000); }

    // Returns an empty string when the key is missing.
    QString StoredLanguage() const {
        return IniFile(env.iniPath())
            .ReadString(QStringLiteral("environment"), QStringLiteral("language"), QString());
    }
    // The dialog's captions: title, group, OK, Cancel.
    QStringList Captions() const {
        return {dialog.windowTitle(), dialog.languagergroup->title(), dialog.okbitbtn->text(),
                dialog.cancelbitbtn->text()};
    }

    TestEnvironment env;
    TForm3 dialog;
};

// The expected captions, in the order Captions() returns them: title, group, OK, Cancel.
const QStringList kEnglishCaptions{"environment settings", "&Language", "&OK", "Cancel"};
const QStringList kSlovakCaptions{QString::fromUtf8("Nastavenie prostredia"), "&jazyk", "&Ok",
                                  QString::fromUtf8("Zrušiť")};

// LanguageOf maps the entries 0, 1 and 2 to 1000, 2000 and 3000.
TEST(EnvironmentDialog, CreationListsTheLanguagesAndKeepsTheStoredOneCurrent) {
    EnvironmentFixture f(2000);
    QStringList names;
    for (QRadioButton* b : f.dialog.languagebuttons)
        names << b->text();
    EXPECT_EQ(names, (QStringList{QString::fromUtf8("Čeština"), "English",
                                  QString::fromUtf8("Slovenčina")}));
    EXPECT_EQ(f.dialog.LanguageOf(0), 1000);
    EXPECT_EQ(f.dialog.LanguageOf(1), 2000);
    EXPECT_EQ(f.dialog.LanguageOf(2), 3000);
    // The first entry stays selected until the command selects the current language.
    EXPECT_EQ(f.dialog.ItemIndex(), 0);
    EXPECT_EQ(CurrentLanguage(), 2000);
    EXPECT_EQ(f.Captions(), kEnglishCaptions);
    EXPECT_EQ(f.dialog.size(), QSize(481, 315));
    EXPECT_TRUE(f.dialog.okbitbtn->isDefault());
}

// Opening selects the entry of the current language 2000, index 1, and focuses its radio button.
// Escape then cancels without any message.
TEST(EnvironmentDialog, OpensWithTheCurrentLanguageSelectedAndFocused) {
    EnvironmentFixture f(2000);
    int selected = -1;
    QStringList captions;
    QWidget* focus = nullptr;
    WhenShown(f.dialog, [&] {
        selected = f.dialog.ItemIndex();
        captions = f.Captions();
        focus = f.dialog.focusWidget();
        Press(f.dialog, Qt::Key_Escape);
    });
    RunEnvironmentMenu(f.dialog);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(captions, kEnglishCaptions);
    EXPECT_EQ(focus, f.dialog.languagebuttons[1]);
    EXPECT_TRUE(f.env.messages.isEmpty());
}

// Down moves from English to Slovenčina. The captions and the current language change while the
// dialog is still open.
TEST(EnvironmentDialog, SelectingALanguageRecaptionsTheOpenDialogAtOnce) {
    EnvironmentFixture f(2000);
    QStringList captions;
    int current = 0;
    WhenShown(f.dialog, [&] {
        Press(f.dialog, Qt::Key_Down); // Slovenčina
        captions = f.Captions();
        current = CurrentLanguage();
        Press(f.dialog, Qt::Key_Escape);
    });
    RunEnvironmentMenu(f.dialog);
    EXPECT_EQ(captions, kSlovakCaptions);
    EXPECT_EQ(current, 3000);
}

// One run of the dialog: the stored language, the keys pressed, and the file contents, current
// language and messages expected afterwards.
struct ChoiceCase {
    const char* name;
    int stored;
    std::vector<Qt::Key> keys; // after opening, ending with Return or Escape
    const char* storedAfter;
    int currentAfter;
    QStringList messages;
};

class EnvironmentChoice : public ::testing::TestWithParam<ChoiceCase> {};

// The driver only presses keys. Everything is checked after RunEnvironmentMenu returns.
TEST_P(EnvironmentChoice, WritesOnOkAndSaysSoOnlyWhenTheSelectionChanged) {
    const ChoiceCase& c = GetParam();
    EnvironmentFixture f(c.stored);
    WhenShown(f.dialog, [&] {
        for (Qt::Key key : c.keys)
            Press(f.dialog, key);
    });
    RunEnvironmentMenu(f.dialog);
    EXPECT_EQ(f.StoredLanguage(), QString::fromLatin1(c.storedAfter));
    EXPECT_EQ(CurrentLanguage(), c.currentAfter);
    EXPECT_EQ(f.env.messages, c.messages);
}

// The restart message comes in the newly selected language: Slovak for 3000, English for 2000. In
// the Cancel row, Up from English selects Czech, which stays current although the file keeps 2000.
INSTANTIATE_TEST_SUITE_P(
    Rows, EnvironmentChoice,
    ::testing::Values(
        ChoiceCase{
            "another language and OK",
            2000,
            {Qt::Key_Down, Qt::Key_Return},
            "3000",
            3000,
            {QString::fromUtf8("Vykonané zmeny sa prejavia až po najbližšom spustení programu.")}},
        ChoiceCase{"Czech to English",
                   1000,
                   {Qt::Key_Down, Qt::Key_Return},
                   "2000",
                   2000,
                   {"Your changes will be applied after you restart the program."}},
        ChoiceCase{"OK without a change writes the same language again",
                   3000,
                   {Qt::Key_Return},
                   "3000",
                   3000,
                   {}},
        ChoiceCase{"a change and back then OK says nothing",
                   2000,
                   {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return},
                   "2000",
                   2000,
                   {}},
        ChoiceCase{"Cancel keeps the file but not the language",
                   2000,
                   {Qt::Key_Up, Qt::Key_Escape},
                   "2000",
                   1000,
                   {}}),
    CaseName());

// Down twice from Czech reaches Slovak. After Cancel, Str(19) is taken from the Slovak texts.
TEST(EnvironmentDialog, CancelLeavesLaterTextsInTheLanguageChosenLast) {
    EnvironmentFixture f(1000);
    WhenShown(f.dialog, [&] {
        Press(f.dialog, Qt::Key_Down, 2);
        Press(f.dialog, Qt::Key_Escape);
    });
    RunEnvironmentMenu(f.dialog);
    EXPECT_EQ(f.StoredLanguage(), QStringLiteral("1000"));
    EXPECT_EQ(CurrentLanguage(), 3000);
    EXPECT_EQ(Str(19), QString::fromUtf8("Hlas vybratý."));
}

// A stored code outside the listed ones, with the entry index and the current language seen on
// opening.
struct OutOfRangeCase {
    const char* name;
    int stored;
    int selected;
    int current;
};

class EnvironmentOutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(EnvironmentOutOfRange, SelectsTheLastEntryOrNone) {
    const OutOfRangeCase& c = GetParam();
    EnvironmentFixture f(c.stored);
    int selected = -2, current = 0;
    WhenShown(f.dialog, [&] {
        selected = f.dialog.ItemIndex();
        current = CurrentLanguage();
        Press(f.dialog, Qt::Key_Escape);
    });
    RunEnvironmentMenu(f.dialog);
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(current, c.current);
    EXPECT_TRUE(f.env.messages.isEmpty());
}

// By these rows, a code above 3000 selects the last entry and makes 3000 current. 2999 falls back
// to English and makes 2000 current. A code below 1000 selects nothing (-1) and stays current as
// stored.
INSTANTIATE_TEST_SUITE_P(Rows, EnvironmentOutOfRange,
                         ::testing::Values(OutOfRangeCase{"5000 selects the last", 5000, 2, 3000},
                                           OutOfRangeCase{"2999 selects English", 2999, 1, 2000},
                                           OutOfRangeCase{"500 selects none", 500, -1, 500},
                                           OutOfRangeCase{"negative selects none", -3000, -1,
                                                          -3000}),
                         CaseName());

// With nothing selected (language 500) OK writes the language as it is and,
// the selection not having changed, says nothing.
TEST(EnvironmentDialog, NoSelectionAndOkWritesTheLanguageUnchanged) {
    EnvironmentFixture f(500);
    // The Return key is sent to the dialog itself rather than to a focused entry.
    WhenShown(f.dialog, [&] { QTest::keyClick(&f.dialog, Qt::Key_Return); });
    RunEnvironmentMenu(f.dialog);
    EXPECT_EQ(f.StoredLanguage(), QStringLiteral("500"));
    EXPECT_TRUE(f.env.messages.isEmpty());
}

// The ini file is made read-only for the duration of a scope run as an unprivileged user. The
// write failure is reported with the file's path; the Down choice, Slovak, stays current while the
// file keeps 2000.
TEST(EnvironmentDialog, AReadOnlyIniFileIsReportedAndTheChoiceStaysCurrent) {
    EnvironmentFixture f(2000);
    QFile::setPermissions(f.env.iniPath(), QFile::ReadOwner | QFile::ReadOther);
    {
        ScopedUnprivilegedUser user(f.env.dir().toLocal8Bit().constData());
        WhenShown(f.dialog, [&] {
            Press(f.dialog, Qt::Key_Down);
            Press(f.dialog, Qt::Key_Return);
        });
        Guarded([&] { RunEnvironmentMenu(f.dialog); });
    }
    EXPECT_EQ(f.env.messages, QStringList{QStringLiteral("Unable to write to ") + f.env.iniPath()});
    EXPECT_EQ(CurrentLanguage(), 3000);
    EXPECT_EQ(f.StoredLanguage(), QStringLiteral("2000"));
}

} // namespace
