/*
 * Checks IniFile against veltrabasic.ini files written in a test environment. Reads match section
 * and key names ignoring case and surrounding blanks, take the first matching key and give the
 * caller's default for anything missing, and integer and bool reads give the default for text that
 * is not a whole integer. Writes change only the one line they must, keep every other byte and the
 * file's line ending, and add the file, section or key when missing. A failed write throws
 * VeltraError with "Unable to write to " and the path, and leaves the old file as it was.
 */
#include "foundation/errors.h"
#include "foundation/ini_file.h"
#include "testsupport/file_faults.h"
#include "testsupport/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// A new IniFile for each read; the default "<absent>" cannot be mistaken for a found empty value.
QString Read(const TestEnvironment& env, const char* section, const char* key) {
    return IniFile(env.iniPath()).ReadString(section, key, QStringLiteral("<absent>"));
}
} // namespace

// file is the whole ini text; expected is what ReadString returns for section and key.
struct ReadCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    const char* expected;
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsValuesWithoutRegardToCase) {
    TestEnvironment env;
    env.writeFile("veltrabasic.ini", GetParam().file);
    EXPECT_EQ(Read(env, GetParam().section, GetParam().key),
              QString::fromUtf8(GetParam().expected));
}

// "[ voice ]" and "  person =  Czech  " still give "Czech"; of person=a and PERSON=b the first
// wins, since the names match ignoring case; "a=b" shows the line is split at its first "=".
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    ::testing::Values(
        ReadCase{"ExactNames", "[voice]\nperson=Czech\n", "voice", "person", "Czech"},
        ReadCase{"SectionInCapitals", "[VOICE]\r\nSAPI5=1\r\n", "Voice", "sapi5", "1"},
        ReadCase{"BlanksAroundNameAndValue", "[ voice ]\n  person =  Czech  \n", "voice", "person",
                 "Czech"},
        ReadCase{"KeyInAnotherSection", "[sounds]\nperson=x\n[voice]\n", "voice", "person",
                 "<absent>"},
        ReadCase{"FirstOfTwoEqualKeys", "[voice]\nperson=a\nPERSON=b\n", "voice", "person", "a"},
        ReadCase{"EqualsInValue", "[voice]\nperson=a=b\n", "voice", "person", "a=b"},
        ReadCase{"CommentLine", "[voice]\n;person=x\n", "voice", "person", "<absent>"},
        ReadCase{"NoFinalLineEnd", "[voice]\nperson=last", "voice", "person", "last"},
        ReadCase{"EmptyFile", "", "voice", "person", "<absent>"}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntegerCase {
    const char* name;
    const char* text;
    // A value no valid case reads, so it shows the default was returned.
    int expected; // -999 stands for "not an integer: the default"
};

class IniInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniInteger, ReadsDecimalAndHexadecimalElseTheDefault) {
    TestEnvironment env;
    env.writeFile("veltrabasic.ini", QByteArray("[sounds]\nsndvolume=") + GetParam().text + "\n");
    EXPECT_EQ(IniFile(env.iniPath()).ReadInteger("sounds", "sndvolume", -999), GetParam().expected);
}

// 0XfF shows the prefix and the digits are both read ignoring case; 99999999999 is too large for
// an int and gives the default; "+7" is accepted but "--1" is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniInteger,
    ::testing::Values(
        IntegerCase{"Decimal", "2000", 2000}, IntegerCase{"Negative", "-10000", -10000},
        IntegerCase{"PlusSign", "+7", 7}, IntegerCase{"HexLower", "0x10", 16},
        IntegerCase{"HexUpper", "0XfF", 255}, IntegerCase{"Word", "abc", -999},
        IntegerCase{"Empty", "", -999}, IntegerCase{"TrailingLetters", "12abc", -999},
        IntegerCase{"Fraction", "1.5", -999}, IntegerCase{"HexWithoutDigits", "0x", -999},
        IntegerCase{"TooLarge", "99999999999", -999}, IntegerCase{"DoubleSign", "--1", -999}),
    [](const auto& info) { return std::string(info.param.name); });

// -5 is non-zero and so true; "yes" is not an integer, so d gives whichever default is passed,
// true or false.
TEST(IniBool, AnyNonZeroIntegerIsTrueAndGarbageIsTheDefault) {
    TestEnvironment env;
    env.writeFile("veltrabasic.ini", "[keyboard]\na=0\nb=1\nc=-5\nd=yes\n");
    IniFile ini(env.iniPath());
    EXPECT_FALSE(ini.ReadBool("keyboard", "a", true));
    EXPECT_TRUE(ini.ReadBool("keyboard", "b", false));
    EXPECT_TRUE(ini.ReadBool("keyboard", "c", false));
    EXPECT_TRUE(ini.ReadBool("keyboard", "d", true));
    EXPECT_FALSE(ini.ReadBool("keyboard", "d", false));
    EXPECT_FALSE(ini.ReadBool("keyboard", "missing", false));
}

// before is nullptr where no file exists; after is the whole expected file.
struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyWhatItMust) {
    TestEnvironment env;
    // With no before text no file is written, so the case checks that WriteString creates one.
    if (GetParam().before) env.writeFile("veltrabasic.ini", GetParam().before);
    IniFile(env.iniPath()).WriteString(GetParam().section, GetParam().key, GetParam().value);
    EXPECT_EQ(env.readFile("veltrabasic.ini"), QByteArray(GetParam().after));
}

// A file's CRLF endings are kept for new lines too, and a last line without an end gets one before
// a new section is added. A new key in an existing section goes after its last key, ahead of blank
// lines. A replaced line keeps its bytes up to "=": "person = Old Voice " becomes "person =New".
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    ::testing::Values(
        WriteCase{"NoFileCreatesIt", nullptr, "voice", "voiceallowed", "1",
                  "[voice]\nvoiceallowed=1\n"},
        WriteCase{"ExistingKeyKeepsItsCase", "[Voice]\r\nSAPI5=0\r\n", "voice", "sapi5", "1",
                  "[Voice]\r\nSAPI5=1\r\n"},
        WriteCase{"NewKeyJoinsTheSectionInTheWritersCase", "[voice]\r\nvoiceallowed=1\r\n", "Voice",
                  "SAPI5", "1", "[voice]\r\nvoiceallowed=1\r\nSAPI5=1\r\n"},
        WriteCase{"NewKeyGoesBeforeBlankLinesOfTheSection",
                  "[voice]\nvoiceallowed=1\n\n[sounds]\nveltrasounds=1\n", "voice", "person",
                  "Czech", "[voice]\nvoiceallowed=1\nperson=Czech\n\n[sounds]\nveltrasounds=1\n"},
        WriteCase{"NewSectionAppendedAfterALastLineWithoutEnd", "[voice]\r\nvoiceallowed=1",
                  "sounds", "sndvolume", "-100",
                  "[voice]\r\nvoiceallowed=1\r\n[sounds]\r\nsndvolume=-100\r\n"},
        WriteCase{"ForeignLinesAndCommentsStayByteIdentical",
                  "; made by hand\r\n[other]\r\n  odd = spaced  \r\nnoequals\r\n[voice]\r\n"
                  "person = Old Voice \r\n# note\r\n",
                  "VOICE", "PERSON", "New",
                  "; made by hand\r\n[other]\r\n  odd = spaced  \r\nnoequals\r\n[voice]\r\n"
                  "person =New\r\n# note\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Read-only for everyone; the write runs inside a ScopedUnprivilegedUser scope, and the contents
// are compared after that scope ends.
TEST(IniWriteFailure, ReadOnlyFileReportsUnableToWriteAndStaysUnchanged) {
    TestEnvironment env;
    env.writeFile("veltrabasic.ini", "[voice]\nvoiceallowed=1\n");
    QFile::setPermissions(env.iniPath(), QFile::ReadOwner | QFile::ReadOther);
    {
        ScopedUnprivilegedUser user(env.dir().toLocal8Bit().constData());
        try {
            IniFile(env.iniPath()).WriteBool("voice", "voiceallowed", false);
            ADD_FAILURE() << "the write should have failed";
        } catch (const VeltraError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + env.iniPath());
        }
    }
    EXPECT_EQ(env.readFile("veltrabasic.ini"), QByteArray("[voice]\nvoiceallowed=1\n"));
}

TEST(IniWriteFailure, FileThatCannotBeReadIsNotRewritten) {
    // Writable but not readable: rewriting it from what could be read would
    // drop every other key.
    TestEnvironment env;
    const QByteArray before = "[voice]\nvoiceallowed=1\nperson=Czech\n";
    env.writeFile("veltrabasic.ini", before);
    // Write permission only, for owner, group and others, so the file can be written but not read.
    QFile::setPermissions(env.iniPath(), QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
    {
        ScopedUnprivilegedUser user(env.dir().toLocal8Bit().constData());
        try {
            IniFile(env.iniPath()).WriteBool("keyboard", "braillekeys", true);
            ADD_FAILURE() << "the write should have failed";
        } catch (const VeltraError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + env.iniPath());
        }
    }
    // Gives the owner read permission back so the test can check the contents.
    QFile::setPermissions(env.iniPath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(env.readFile("veltrabasic.ini"), before);
}

// The directory does not exist, so the file cannot be created.
TEST(IniWriteFailure, MissingDirectoryReportsUnableToWrite) {
    TestEnvironment env;
    const QString path = env.path("no/such/dir/veltrabasic.ini");
    try {
        IniFile(path).WriteBool("voice", "voiceallowed", true);
        FAIL() << "the write should have failed";
    } catch (const VeltraError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + path);
    }
}

// With the file size limited to 8 bytes a rewrite of the 23-byte file cannot be written; IniFile
// reports it as "Unable to write to", not as "Disk full".
TEST(IniWriteFailure, FullDiskReportsUnableToWriteAndKeepsTheOldFile) {
    TestEnvironment env;
    const QByteArray before = "[voice]\nvoiceallowed=1\n";
    env.writeFile("veltrabasic.ini", before);
    {
        ScopedFileSizeLimit limit(8);
        try {
            IniFile(env.iniPath()).WriteString("voice", "person", "A voice with a long name");
            FAIL() << "the write should have failed";
        } catch (const VeltraError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + env.iniPath());
        }
    }
    EXPECT_EQ(env.readFile("veltrabasic.ini"), before);
}
