/*
 * Tests LoadBrailleTable, which reads the file named by BrailleTable().brailletablefile into the
 * shared BrailleTableState. That state holds a prefix list (brlprefixes, brlprefcount) and a list
 * of character rows (brlchars, brlcharcount), each row tagged with the section it came from.
 * Because the state is global, the fixture resets it around every test and loads through one
 * helper that writes czech.vbt first. The helpers copy just the used slots into vectors of Prefix
 * and Row so that whole tables compare at once. Cases fix the line grammar, the two capacity
 * limits, file errors that keep earlier prefixes, and oversized input reported as "File too
 * large".
 */
#include "input/braille_table.h"

#include "foundation/errors.h"
#include "testsupport/file_faults.h"
#include "testsupport/test_environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <vector>

// Everything here is local to this test file.
namespace {

struct Prefix {
    QString name, dots;
    bool operator==(const Prefix&) const = default;
};
// section is empty for rows from [characters] and holds the prefix name, such as #cap, for rows
// from a section named after a prefix.
struct Row {
    QString section, character, dots;
    bool operator==(const Row&) const = default;
};

// gtest finds these overloads by argument-dependent lookup, so failing list comparisons print
// entries as readable text.
void PrintTo(const Prefix& p, std::ostream* os) {
    *os << p.name.toStdString() << "=" << p.dots.toStdString();
}
void PrintTo(const Row& r, std::ostream* os) {
    *os << "[" << r.section.toStdString() << "] " << r.character.toStdString() << "="
        << r.dots.toStdString();
}

// Copies only the first brlprefcount slots, so slots past the count never enter a comparison.
std::vector<Prefix> PrefixesInUse() {
    std::vector<Prefix> out;
    const BrailleTableState& t = BrailleTable();
    for (int i = 0; i < t.brlprefcount; ++i)
        out.push_back({t.brlprefixes[i].name, t.brlprefixes[i].dots});
    return out;
}

std::vector<Row> RowsInUse() {
    std::vector<Row> out;
    const BrailleTableState& t = BrailleTable();
    for (int i = 0; i < t.brlcharcount; ++i)
        out.push_back({t.brlchars[i].section, t.brlchars[i].character, t.brlchars[i].dots});
    return out;
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class BrailleTableFile : public ::testing::Test {
protected:
    // The table is global state; resetting on both sides keeps one test's rows and prefixes out of
    // the next.
    void SetUp() override { ResetBrailleTable(); }
    void TearDown() override { ResetBrailleTable(); }

    // Writes czech.vbt into the test's current directory and names it relatively, so the loader
    // resolves it there. The failure tests below reuse the same path.
    void Load(const QByteArray& bytes) {
        env.writeFile(QStringLiteral("czech.vbt"), bytes);
        BrailleTable().brailletablefile = QStringLiteral("czech.vbt");
        LoadBrailleTable();
    }

    TestEnvironment env;
};

struct LoadCase {
    const char* name;
    QByteArray file;
    std::vector<Prefix> prefixes;
    std::vector<Row> rows;
};

// Runs the grammar cases through the resetting fixture, so each file starts from an empty table.
class BrailleTableLoad : public BrailleTableFile, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(BrailleTableLoad, FillsTheTablesByTheLineRules) {
    Load(GetParam().file);
    EXPECT_EQ(PrefixesInUse(), GetParam().prefixes);
    EXPECT_EQ(RowsInUse(), GetParam().rows);
}

// The cases show the grammar. A header is a line starting with [, and its name is whatever lies
// between that bracket and the line's last character. Only exact lowercase characters or prefixes,
// or a # name, are read; any other line starting with [ ends the current section. A row splits at
// its first = and is not trimmed, and without = both parts are the whole line. [prefixes] keeps
// only # lines and restarts the list. Ctrl-Z ends the file, even mid-line, and a CR not followed
// by LF is dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, BrailleTableLoad,
    ::testing::Values(
        LoadCase{"EmptyFile", "", {}, {}},
        LoadCase{"OnlySkippedSections", "[other]\na=1\n[notes]\n#cap=6\n", {}, {}},
        LoadCase{"AllThreeKinds",
                 "[prefixes]\n#cap=6\n[characters]\na=1\n[#cap]\nA=1\n",
                 {{"#cap", "6"}},
                 {{"", "a", "1"}, {"#cap", "A", "1"}}},
        LoadCase{"SecondEqualsBelongsToTheDots", "[characters]\na=1=2\n", {}, {{"", "a", "1=2"}}},
        LoadCase{
            "LineWithoutEqualsIsCharacterAndDots", "[characters]\nabc\n", {}, {{"", "abc", "abc"}}},
        LoadCase{
            "EmptyCharacterOrDots", "[characters]\n=1\nb=\n", {}, {{"", "", "1"}, {"", "b", ""}}},
        LoadCase{"PartsAreNotTrimmed", "[characters]\n a = 1 \n", {}, {{"", " a ", " 1 "}}},
        LoadCase{"BlankLinesUseNoRowNumber",
                 "[characters]\n\na=1\n\n\nb=12\n\n",
                 {},
                 {{"", "a", "1"}, {"", "b", "12"}}},
        LoadCase{"HeaderInOtherCaseIsSkipped", "[Characters]\na=1\n[PREFIXES]\n#cap=6\n", {}, {}},
        LoadCase{"HeaderWithSpaceAfterBracketIsSkipped",
                 "[characters] \na=1\n[prefixes] \n#cap=6\n",
                 {},
                 {}},
        LoadCase{"HeaderWithSpaceInsideIsSkipped", "[ characters]\na=1\n", {}, {}},
        LoadCase{
            "HeaderLosesItsLastCharacterWhateverItIs", "[characters)\na=1\n", {}, {{"", "a", "1"}}},
        LoadCase{
            "LoneBracketIsAnUnreadSection", "[characters]\na=1\n[\nb=12\n", {}, {{"", "a", "1"}}},
        LoadCase{"TwoCharacterSectionsAddUp",
                 "[characters]\na=1\n[x]\nz=9\n[characters]\nb=12\n",
                 {},
                 {{"", "a", "1"}, {"", "b", "12"}}},
        LoadCase{"SecondPrefixesSectionReplacesTheFirst",
                 "[prefixes]\n#a=1\n#b=2\n[prefixes]\n#c=3\n",
                 {{"#c", "3"}},
                 {}},
        LoadCase{"PrefixesTakeOnlyHashLines",
                 "[prefixes]\n\ncap=6\n #num=3456\n#cap=6\nnote\n#num\n",
                 {{"#cap", "6"}, {"#num", "#num"}},
                 {}},
        LoadCase{"HashLineInCharactersIsAnOrdinaryRow",
                 "[characters]\n#=3456\n",
                 {},
                 {{"", "#", "3456"}}},
        LoadCase{"RowBeginningWithBracketEndsTheSection",
                 "[characters]\na=1\n[=2\nb=12\n",
                 {},
                 {{"", "a", "1"}}},
        LoadCase{"BracketRowCanReopenARealSection",
                 "[characters]\na=1\n[#cap]\nA=1\n",
                 {},
                 {{"", "a", "1"}, {"#cap", "A", "1"}}},
        LoadCase{"LinesBeforeTheFirstHeaderAreIgnored",
                 "a=1\n#cap=6\n\n[characters]\nb=12\n",
                 {},
                 {{"", "b", "12"}}},
        LoadCase{"LastLinesOutsideReadSections",
                 "[characters]\na=1\n[notes]\nb=12\n#c=3\n",
                 {},
                 {{"", "a", "1"}}},
        LoadCase{"PrefixSectionWithoutMatchingPrefixStillLoads",
                 "[#num]\n1=1\n",
                 {},
                 {{"#num", "1", "1"}}},
        LoadCase{"CtrlZEndsTheFile", "[characters]\na=1\n\x1A\nb=12\n", {}, {{"", "a", "1"}}},
        LoadCase{"CtrlZInsideALine",
                 "[characters]\na=1\x1A"
                 "2\nb=12\n",
                 {},
                 {{"", "a", "1"}}},
        LoadCase{"CrLfLineEnds",
                 "[prefixes]\r\n#cap=6\r\n[characters]\r\na=1\r\n",
                 {{"#cap", "6"}},
                 {{"", "a", "1"}}},
        LoadCase{"CrWithoutLfIsDropped",
                 "[characters]\na=1\r2\nb\r=12\n",
                 {},
                 {{"", "a", "12"}, {"", "b", "12"}}},
        LoadCase{"LoneCrDoesNotEndALine",
                 "[characters]\ra=1\n[characters]\nb=12\n",
                 {},
                 {{"", "b", "12"}}},
        LoadCase{"LastLineWithoutLineEnd",
                 "[characters]\na=1\nb=12",
                 {},
                 {{"", "a", "1"}, {"", "b", "12"}}},
        LoadCase{"Windows1250Text",
                 "[characters]\n\xE8=146\n[#cap]\n\xC8=146\n\x8E=2346\n",
                 {},
                 {{"", U("č"), "146"}, {"#cap", U("Č"), "146"}, {"#cap", U("Ž"), "2346"}}},
        LoadCase{"DotsOutOfOrderAreLoadedVerbatim",
                 "[characters]\nq=21\nr=1-2\n",
                 {},
                 {{"", "q", "21"}, {"", "r", "1-2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrailleTableFile, IgnoresPrefixesBeyondTen) {
    QByteArray file = "[prefixes]\n";
    // Fourteen prefixes are offered but only ten slots fill, in file order, so #p10 is the last
    // one kept.
    for (int i = 1; i <= 14; ++i)
        file += "#p" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    Load(file);
    ASSERT_EQ(BrailleTable().brlprefcount, 10);
    EXPECT_EQ(BrailleTable().brlprefixes[9].name, QStringLiteral("#p10"));
}

// There are 300 rows against a limit of 255, the most a one-byte count holds. The empty slot 255
// shows that rows 256 to 300 and the later [#cap] row are not stored.
TEST_F(BrailleTableFile, IgnoresRowsBeyondWhatTheOneByteCountHolds) {
    QByteArray file = "[characters]\n";
    for (int i = 1; i <= 300; ++i)
        file += "c" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    file += "[#cap]\nA=1\n";
    Load(file);
    ASSERT_EQ(BrailleTable().brlcharcount, 255);
    EXPECT_EQ(BrailleTable().brlchars[254].character, QStringLiteral("c255"));
    EXPECT_TRUE(BrailleTable().brlchars[255].character.isEmpty());
}

TEST_F(BrailleTableFile, TakesLinesOfAnyLength) {
    // A 1 MiB name (1,048,576 bytes) shows that lines are not cut at any fixed buffer length.
    const QByteArray longText(1 << 20, 'x');
    Load("[characters]\n" + longText + "=1\n");
    ASSERT_EQ(RowsInUse(), (std::vector<Row>{{"", QString::fromLatin1(longText), "1"}}));
}

struct FailureCase {
    const char* name;
    // fileError is the code the thrown FileError must carry. prepare runs after a good load, so
    // that load's prefixes exist when the failing load starts.
    int fileError;
    // Prepares the current directory so that reading "czech.vbt" fails; what
    // it returns stays alive while the loader runs.
    std::shared_ptr<void> (*prepare)(const TestEnvironment&);
};

class BrailleTableFailure : public BrailleTableFile,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BrailleTableFailure, RaisesTheFileErrorAndKeepsThePrefixes) {
    Load("[prefixes]\n#cap=6\n[characters]\na=1\n");
    {
        // Leaving this block destroys what prepare returned before the table is inspected.
        std::shared_ptr<void> guard = GetParam().prepare(env);
        try {
            LoadBrailleTable();
            // Reached only if LoadBrailleTable returned without throwing.
            ADD_FAILURE() << "no error raised";
        } catch (const FileError& e) {
            EXPECT_EQ(e.code(), GetParam().fileError);
            // The message must be the text FileErrorText gives for that same code.
            EXPECT_EQ(e.message(), FileErrorText(GetParam().fileError));
        }
    }
    // The row count is reset before the file is opened; nothing else is touched.
    EXPECT_EQ(PrefixesInUse(), (std::vector<Prefix>{{"#cap", "6"}}));
    EXPECT_EQ(BrailleTable().brlcharcount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrailleTableFailure,
    ::testing::Values(FailureCase{"Missing", 2,
                                  [](const TestEnvironment& env) -> std::shared_ptr<void> {
                                      QFile::remove(env.path("czech.vbt"));
                                      return nullptr;
                                  }},
                      FailureCase{"Directory", 5,
                                  [](const TestEnvironment& env) -> std::shared_ptr<void> {
                                      QFile::remove(env.path("czech.vbt"));
                                      // A directory now holds the name, so the path exists but
                                      // cannot be read as a file; this case expects the same code
                                      // as the permission case.
                                      QDir(env.dir()).mkdir(QStringLiteral("czech.vbt"));
                                      return nullptr;
                                  }},
                      FailureCase{"NoReadPermission", 5,
                                  [](const TestEnvironment& env) -> std::shared_ptr<void> {
                                      // Only the owner's write bit stays. The returned
                                      // ScopedUnprivilegedUser lives in the guard for the whole
                                      // load, so the read is attempted under it.
                                      QFile::setPermissions(env.path("czech.vbt"),
                                                            QFileDevice::WriteOwner);
                                      return std::make_shared<ScopedUnprivilegedUser>(
                                          env.dir().toLocal8Bit().constData());
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the rows are full nothing further of the file is read: a prefixes
// section after them (which would start the prefix list afresh) is not seen.
TEST_F(BrailleTableFile, StopsReadingOnceTheRowsAreFull) {
    // Exactly 255 rows fill the table; if the trailing [prefixes] section were read, it would
    // replace #cap with #late.
    QByteArray file = "[prefixes]\n#cap=6\n[characters]\n";
    for (int i = 1; i <= 255; ++i)
        file += "c" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    file += "[prefixes]\n#late=3\n";
    Load(file);
    ASSERT_EQ(BrailleTable().brlcharcount, 255);
    EXPECT_EQ(PrefixesInUse(), (std::vector<Prefix>{{"#cap", "6"}}));
}

// A file larger than any table could use is refused as damaged, at once and
// without holding it in memory; rows read before stay cleared as after any
// failed load.
struct OversizedCase {
    const char* name;
    void (*make)(const TestEnvironment&); // makes "czech.vbt"
};

void PrintTo(const OversizedCase& c, std::ostream* os) {
    *os << c.name;
}

class BrailleTableOversized : public BrailleTableFile,
                              public ::testing::WithParamInterface<OversizedCase> {};

// VeltraError is caught rather than a narrower type because only the message is compared. error
// stays empty if nothing is thrown, which fails the check.
TEST_P(BrailleTableOversized, IsReportedLikeADamagedFile) {
    Load("[prefixes]\n#cap=6\n[characters]\na=1\n");
    QFile::remove(env.path("czech.vbt"));
    GetParam().make(env);
    QString error;
    try {
        LoadBrailleTable();
    } catch (const VeltraError& e) {
        error = e.message();
    }
    EXPECT_EQ(error, QStringLiteral("File too large"));
    EXPECT_EQ(BrailleTable().brlcharcount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrailleTableOversized,
    ::testing::Values(
        // Sections the loader skips, longer than the largest file it reads.
        OversizedCase{"SkippedSectionsBeyondTheLimit",
                      [](const TestEnvironment& env) {
                          QFile f(env.path("czech.vbt"));
                          ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                          f.write("[characters]\na=1\n[other]\n");
                          const QByteArray block(1 << 20, '\n');
                          // i runs from 0 to 16, so 17 blocks of 1,048,576 newlines add 17,825,792
                          // bytes after the short header, all of them blank lines inside the
                          // unread [other] section.
                          for (int i = 0; i <= 16; ++i)
                              f.write(block);
                      }},
        // One endless line: a stream with no size to check first.
        OversizedCase{"EndlessStream",
                      [](const TestEnvironment& env) {
                          // /dev/zero yields NUL bytes forever with no line end. The expected
                          // "File too large" shows that the loader counts bytes as it reads and
                          // does not rely only on a size taken beforehand.
                          ASSERT_EQ(::symlink("/dev/zero",
                                              QFile::encodeName(env.path("czech.vbt")).constData()),
                                    0);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
