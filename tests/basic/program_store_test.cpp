// The program in memory: typed lines split from their numbers, stored,
// replaced, deleted, listed, renumbered with their references, and saved
// and loaded as text.
#include "basic/program/program_store.h"
#include "testsupport/case_name.h"

#include <gtest/gtest.h>

// numbered is false when the line has no leading number. number is -1 when the number is past
// 65529, and the text is still split off in that case.
struct SplitCase {
    std::string name;
    std::string line;
    bool numbered;
    int number;
    std::string text;
};

class LineNumberSplit : public ::testing::TestWithParam<SplitCase> {};

// An unnumbered line yields no value, so number and text are compared only for numbered lines.
TEST_P(LineNumberSplit, SeparatesTheNumber) {
    const SplitCase& c = GetParam();
    const std::optional<NumberedLine> split = SplitLineNumber(c.line);
    ASSERT_EQ(split.has_value(), c.numbered);
    if (!split) return;
    EXPECT_EQ(split->number, c.number);
    EXPECT_EQ(split->text, c.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, LineNumberSplit, ::testing::Values(
    SplitCase{"NumberAndStatement", "10 PRINT X", true, 10, "PRINT X"},
    SplitCase{"NoBlankAfterNumber", "10PRINT", true, 10, "PRINT"},
    SplitCase{"OnlyTheFirstBlankGoes", "10   PRINT", true, 10, "  PRINT"},
    SplitCase{"LeadingBlanks", "  20 X=1", true, 20, "X=1"},
    SplitCase{"TrailingBlanksAndReturnGo", "30 PRINT \r", true, 30, "PRINT"},
    SplitCase{"NumberAlone", "40", true, 40, ""},
    SplitCase{"LargestNumber", "65529 END", true, 65529, "END"},
    SplitCase{"NumberTooLarge", "65530 END", true, -1, "END"},
    SplitCase{"HugeNumber", "99999999999999 END", true, -1, "END"},
    SplitCase{"Statement", "PRINT 5", false, 0, ""},
    SplitCase{"Empty", "", false, 0, ""}
), CaseName{});
// clang-format on

struct RangeCase {
    std::string name;
    std::string text;
    bool ok;
    int first;
    int last;
};

// A missing end of the range stands for 0 at the start or kMaxLineNumber at the end. ok is false
// when the text is not a range at all, or its number is too large.
class LineRangeParse : public ::testing::TestWithParam<RangeCase> {};

TEST_P(LineRangeParse, ReadsBothEnds) {
    const RangeCase& c = GetParam();
    const std::optional<LineRange> range = ParseLineRange(c.text);
    ASSERT_EQ(range.has_value(), c.ok);
    if (!range) return;
    EXPECT_EQ(range->first, c.first);
    EXPECT_EQ(range->last, c.last);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, LineRangeParse, ::testing::Values(
    RangeCase{"Everything", "", true, 0, kMaxLineNumber},
    RangeCase{"OneLine", "10", true, 10, 10},
    RangeCase{"FromTo", "10-20", true, 10, 20},
    RangeCase{"FromToWithBlanks", " 10 - 20 ", true, 10, 20},
    RangeCase{"FromOnward", "10-", true, 10, kMaxLineNumber},
    RangeCase{"UpTo", "-20", true, 0, 20},
    RangeCase{"DashAlone", "-", false, 0, 0},
    RangeCase{"Word", "X", false, 0, 0},
    RangeCase{"ThreeParts", "10-20-30", false, 0, 0},
    RangeCase{"NumberTooLarge", "70000", false, 0, 0},
    RangeCase{"TrailingText", "10 X", false, 0, 0}
), CaseName{});
// clang-format on

TEST(ProgramStoreLines, AddReplaceDeleteAndTheVersion) {
    // Version rises on each change. Storing empty or blank text deletes the line, and deleting a
    // line that is not there reports NothingToDelete. Line returns nullptr for a missing number.
    ProgramStore store;
    unsigned version = store.Version();
    EXPECT_EQ(store.Store(20, "PRINT 2"), LineChange::Added);
    EXPECT_EQ(store.Store(10, "PRINT 1"), LineChange::Added);
    EXPECT_GT(store.Version(), version);
    version = store.Version();
    EXPECT_EQ(store.Store(20, "PRINT 22"), LineChange::Replaced);
    EXPECT_GT(store.Version(), version);
    EXPECT_EQ(store.ToText(), "10 PRINT 1\n20 PRINT 22\n");
    EXPECT_EQ(store.Store(10, ""), LineChange::Deleted);
    EXPECT_EQ(store.Store(10, "   "), LineChange::NothingToDelete);
    EXPECT_EQ(store.ToText(), "20 PRINT 22\n");
    ASSERT_NE(store.Line(20), nullptr);
    EXPECT_EQ(*store.Line(20), "PRINT 22");
    EXPECT_EQ(store.Line(10), nullptr);
}

// The range is inclusive and need not start on an existing line: {15, 30} removes 20 and 30. A
// range with no lines in it removes 0.
TEST(ProgramStoreLines, DeleteARange) {
    ProgramStore store;
    store.FromText("10 A\n20 B\n30 C\n40 D\n");
    EXPECT_EQ(store.Delete({15, 30}), 2);
    EXPECT_EQ(store.ToText(), "10 A\n40 D\n");
    EXPECT_EQ(store.Delete({50, 60}), 0);
}

// Lines arrive out of order and with "\r\n". Blank lines are dropped without being counted as
// skipped.
TEST(ProgramStoreText, LoadsNumberedLinesInOrderAndCountsTheOthers) {
    ProgramStore store;
    store.Store(5, "OLD");
    const int skipped = store.FromText(
        "20 PRINT \"B\"\r\n\n10 PRINT \"A\"\nHELLO\n70000 X\n  \n30 \n10 PRINT \"A2\"");
    // A line without a number, one past the largest and one with a number alone.
    EXPECT_EQ(skipped, 3);
    EXPECT_EQ(store.ToText(), "10 PRINT \"A2\"\n20 PRINT \"B\"\n");
}

// ToText and FromText round-trip: inner double blanks survive and no line is skipped.
TEST(ProgramStoreText, SavedTextLoadsBackTheSame) {
    ProgramStore store;
    store.Store(100, "REM  TWO  BLANKS");
    store.Store(5, "PRINT \"X\";:GOTO 100");
    ProgramStore copy;
    EXPECT_EQ(copy.FromText(store.ToText()), 0);
    EXPECT_EQ(copy.Lines(), store.Lines());
}

TEST(ProgramStoreRenumber, ReferencesFollowTheirLines) {
    ProgramStore store;
    store.FromText("5 REM START GOTO 10\n"
                   "10 GOTO 30\n"
                   "20 GOSUB 40:IF X THEN 10 ELSE 30\n"
                   "30 ON X GOTO 10,20,40:ON Y GOSUB 5:RESTORE 40\n"
                   "40 IF X GOTO 5\n"
                   "45 PRINT \"GOTO 10\";10:GOTO 999\n"
                   "50 IFX=1THEN20ELSE40\n"
                   "55 GOTO 1E20:GOTO 4294967306\n");
    ASSERT_TRUE(store.Renumber(100, 10));
    EXPECT_EQ(store.ToText(), "100 REM START GOTO 10\n"
                              "110 GOTO 130\n"
                              "120 GOSUB 140:IF X THEN 110 ELSE 130\n"
                              "130 ON X GOTO 110,120,140:ON Y GOSUB 100:RESTORE 140\n"
                              "140 IF X GOTO 100\n"
                              "150 PRINT \"GOTO 10\";10:GOTO 999\n"
                              "160 IFX=1THEN120ELSE140\n"
                              "170 GOTO 1E20:GOTO 4294967306\n");
}

TEST(ProgramStoreRenumber, RefusedPastTheLargestNumberChangesNothing) {
    ProgramStore store;
    store.FromText("10 GOTO 20\n20 GOTO 10\n");
    const unsigned version = store.Version();
    EXPECT_FALSE(store.Renumber(65520, 10));
    EXPECT_FALSE(store.Renumber(10, 0));
    EXPECT_EQ(store.ToText(), "10 GOTO 20\n20 GOTO 10\n");
    EXPECT_EQ(store.Version(), version);
    EXPECT_TRUE(store.Renumber(65519, 10));
    EXPECT_EQ(store.ToText(), "65519 GOTO 65529\n65529 GOTO 65519\n");
}
