/*
 * Tests the settings module against a real veltrabasic.ini in a fresh TestEnvironment directory.
 * ReadSettings fills the shared Settings() object; when no file exists it returns false and
 * creates one. SaveSettings writes the general keys back, and ReadLanguage, SetCurrentLanguage and
 * WriteLanguage move the language base between the file and CurrentLanguage(). File contents are
 * compared byte for byte, so section names, key order and line ends are all part of what is
 * checked.
 */
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "testsupport/test_environment.h"

#include <gtest/gtest.h>

// Only the final dot of the file name counts: dots in directory names or earlier in the name stay,
// and a name without one gets .ini appended.
TEST(ConfigPath, ReplacesTheExtensionOrAppendsOne) {
    EXPECT_EQ(ConfigPathForExecutable("/opt/v.1/basic.exe"), QStringLiteral("/opt/v.1/basic.ini"));
    EXPECT_EQ(ConfigPathForExecutable("/opt/v.1/veltrabasic"),
              QStringLiteral("/opt/v.1/veltrabasic.ini"));
    EXPECT_EQ(ConfigPathForExecutable("/opt/my.tool.exe"), QStringLiteral("/opt/my.tool.ini"));
}

TEST(FirstRun, CreatesTheFileWithOnlyVoiceAllowed) {
    // The ReadSettings argument sets the voiceallowed value of a first-run file. Each pass gets
    // its own environment, so the second pass again starts with no file.
    for (bool enumerator : {true, false}) {
        TestEnvironment env;
        EXPECT_FALSE(ReadSettings(enumerator));
        EXPECT_EQ(Settings().voiceallowed, enumerator);
        EXPECT_EQ(env.readFile("veltrabasic.ini"),
                  QByteArray("[voice]\nvoiceallowed=") + (enumerator ? "1" : "0") + "\n");
        EXPECT_TRUE(Settings().veltrasounds);
        EXPECT_FALSE(Settings().braillekeys);
        EXPECT_FALSE(Settings().sapi5);
    }
}

struct SettingsCase {
    const char* name;
    const char* file;
    // Brace order is voiceallowed, veltrasounds, sndvolume, braillekeys, sapi5, matching the file
    // keys in the EverythingSet case.
    AppSettings expected;
};

class ReadingSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ReadingSettings, TakesEachKeyOrItsDefaultAndWritesNothing) {
    TestEnvironment env;
    env.writeFile("veltrabasic.ini", GetParam().file);
    EXPECT_TRUE(ReadSettings(false));
    const AppSettings& s = Settings();
    const AppSettings& e = GetParam().expected;
    EXPECT_EQ(s.voiceallowed, e.voiceallowed);
    EXPECT_EQ(s.veltrasounds, e.veltrasounds);
    EXPECT_EQ(s.sndvolume, e.sndvolume);
    EXPECT_EQ(s.braillekeys, e.braillekeys);
    EXPECT_EQ(s.sapi5, e.sapi5);
    // Unlike first run, reading an existing file must leave its bytes unchanged.
    EXPECT_EQ(env.readFile("veltrabasic.ini"), QByteArray(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadingSettings,
    ::testing::Values(
        SettingsCase{"EmptyFileGivesDefaultsWithVoiceAllowed", "", {true, true, 0, false, false}},
        SettingsCase{"EverythingSet",
                     "[voice]\nvoiceallowed=0\n[sounds]\nveltrasounds=0\nsndvolume=-2500\n"
                     "[keyboard]\nbraillekeys=1\n[Voice]\nSAPI5=1\n",
                     {false, false, -2500, true, true}},
        SettingsCase{"CapitalSectionAndKey", "[VOICE]\nSAPI5=1\n", {true, true, 0, false, true}},
        SettingsCase{"BadVolumeIsZero", "[sounds]\nsndvolume=abc\n", {true, true, 0, false, false}},
        SettingsCase{"HexVolume", "[sounds]\nsndvolume=0x10\n", {true, true, 16, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavingSettings, WritesTheFourGeneralKeysOnly) {
    TestEnvironment env;
    env.writeFile("veltrabasic.ini", "[voice]\nvoiceallowed=1\n");
    // sapi5 is true here, yet no SAPI5 key appears in the result, and the old file content is
    // replaced rather than merged.
    Settings() = AppSettings{false, true, -300, true, true};
    SaveSettings();
    EXPECT_EQ(env.readFile("veltrabasic.ini"),
              QByteArray("[voice]\nvoiceallowed=0\n[sounds]\nveltrasounds=1\nsndvolume=-300\n"
                         "[keyboard]\nbraillekeys=1\n"));
}

TEST(Language, ReadsTheBaseAndWritesItBack) {
    TestEnvironment env;
    ReadLanguage();
    EXPECT_EQ(CurrentLanguage(), 1000);
    env.writeFile("veltrabasic.ini", "[environment]\nlanguage=2000\n");
    ReadLanguage();
    EXPECT_EQ(CurrentLanguage(), 2000);
    SetCurrentLanguage(3000);
    WriteLanguage();
    EXPECT_EQ(env.readFile("veltrabasic.ini"), QByteArray("[environment]\nlanguage=3000\n"));
    // CurrentLanguage is process-wide, so it is put back to 1000, the value ReadLanguage gives
    // when no file exists.
    SetCurrentLanguage(1000);
}
