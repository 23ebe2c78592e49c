// The display's window over the focused place's lines: following the caret,
// panning along and across lines, what the cells hold.
#include "braille_display/braille_line_window.h"

#include "testsupport/case_name.h"
#include "testsupport/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// line is the focused line's index and caret its column, with -1 meaning no caret. cursor is the
// expected cell of the caret inside the window, or -1.
struct CellsCase {
    const char* name;
    QStringList lines;
    int line;
    int caret;
    int width;
    QString text; // expected, trailing blanks removed
    int cursor;
};

// Gives gtest the case name for failure messages.
void PrintTo(const CellsCase& c, std::ostream* os) {
    *os << c.name;
}

class CellsTest : public ::testing::TestWithParam<CellsCase> {};

// Cells always returns exactly width characters, padded with blanks, so the padding is trimmed
// before the text is compared.
TEST_P(CellsTest, ShowsTheWindowThatHoldsTheCaret) {
    const CellsCase& c = GetParam();
    BrailleLineWindow window;
    window.SetWidth(c.width);
    window.SetContent({c.lines, c.line, c.caret});
    const BrailleCells cells = window.Cells();
    EXPECT_EQ(cells.text.size(), c.width);
    QString trimmed = cells.text;
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    EXPECT_EQ(trimmed, c.text);
    EXPECT_EQ(cells.cursor, c.cursor);
}

const QString kAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

// Windows start at multiples of the width. Caret 13 with width 10 opens the window at 10 and puts
// the cursor at 13-10=3. A caret right after a 10-character line opens an empty window at 10.
// Caret 6 with width 4 gives window 4, " sve", cursor 2. Each UTF-16 surrogate becomes its own
// "?".
INSTANTIATE_TEST_SUITE_P(
    Window, CellsTest,
    ::testing::Values(
        CellsCase{"caret_in_first_window", {kAlphabet}, 0, 3, 10, "abcdefghij", 3},
        CellsCase{"caret_in_second_window", {kAlphabet}, 0, 13, 10, "klmnopqrst", 3},
        CellsCase{"caret_after_the_last_character_opens_an_empty_window",
                  {"abcdefghij"},
                  0,
                  10,
                  10,
                  "",
                  0},
        CellsCase{"no_caret_shows_the_line_start_without_cursor",
                  {"first", "second row"},
                  1,
                  -1,
                  10,
                  "second row",
                  -1},
        CellsCase{"narrower_than_a_word", {"ahoj svete"}, 0, 6, 4, " sve", 2},
        CellsCase{"wider_than_a_row_pads_with_blanks", {"ahoj"}, 0, 4, 100, "ahoj", 4},
        CellsCase{"czech_text_keeps_its_letters", {"řádek čtyři"}, 0, 0, 12, "řádek čtyři", 0},
        CellsCase{"control_characters_become_blanks",
                  {QStringLiteral("a\x01"
                                  "b\tc")},
                  0,
                  -1,
                  10,
                  "a b c",
                  -1},
        CellsCase{"surrogates_become_one_question_mark_each",
                  {QString::fromUcs4(U"a\U0001F600b")},
                  0,
                  -1,
                  10,
                  "a??b",
                  -1},
        CellsCase{"line_out_of_range_shows_the_last", {"one", "two"}, 7, -1, 10, "two", -1},
        CellsCase{"no_lines_at_all", {}, 0, -1, 10, "", -1}),
    CaseName());

// Width was never set, so it is zero, and no cells are shown and nothing pans.
TEST(BrailleLineWindow, ZeroWidthShowsNothing) {
    BrailleLineWindow window;
    window.SetContent({{"text"}, 0, 1});
    EXPECT_TRUE(window.Cells().text.isEmpty());
    EXPECT_FALSE(window.PanRight());
}

// lastMoved is the result of the last key only. endLine and endStart give the window after all the
// keys.
struct PanCase {
    const char* name;
    QStringList lines;
    int line;
    int caret;
    const char* keys; // R L U D: pan right, pan left, line up, line down
    bool lastMoved;
    int endLine;
    int endStart;
};

void PrintTo(const PanCase& c, std::ostream* os) {
    *os << c.name;
}

class PanTest : public ::testing::TestWithParam<PanCase> {};

// Earlier results are overwritten, so only the final key's success is checked.
TEST_P(PanTest, MovesAlongAndAcrossLines) {
    const PanCase& c = GetParam();
    BrailleLineWindow window;
    window.SetWidth(10);
    window.SetContent({c.lines, c.line, c.caret});
    bool moved = false;
    for (const char* k = c.keys; *k; ++k) {
        switch (*k) {
        case 'R':
            moved = window.PanRight();
            break;
        case 'L':
            moved = window.PanLeft();
            break;
        case 'U':
            moved = window.LineUp();
            break;
        case 'D':
            moved = window.LineDown();
            break;
        }
    }
    EXPECT_EQ(moved, c.lastMoved);
    EXPECT_EQ(window.line(), c.endLine);
    EXPECT_EQ(window.start(), c.endStart);
}

// The first line's 16 characters give windows at 0 and 10, and the second line fits in one window.
// kPaddedRow is "ab" followed by 78 blanks.
const QStringList kTwoLines = {QStringLiteral("0123456789abcdef"), QStringLiteral("xyz")};
const QString kPaddedRow = QStringLiteral("ab") + QString(78, QLatin1Char(' '));

// R from window 10 of the first line goes to start 0 of the next line. L from a line start goes to
// the previous line's last window, 10. A row's trailing blanks get no windows, but a caret
// standing among them is still reached: window 20 for caret 25.
INSTANTIATE_TEST_SUITE_P(
    Window, PanTest,
    ::testing::Values(
        PanCase{"right_along_the_line", kTwoLines, 0, -1, "R", true, 0, 10},
        PanCase{"right_at_the_end_goes_to_the_next_line", kTwoLines, 0, -1, "RR", true, 1, 0},
        PanCase{"right_at_the_last_window_of_all_stays", kTwoLines, 0, -1, "RRR", false, 1, 0},
        PanCase{"left_at_a_line_start_goes_to_the_previous_lines_end", kTwoLines, 1, -1, "L", true,
                0, 10},
        PanCase{"left_at_the_first_window_of_all_stays", kTwoLines, 0, -1, "L", false, 0, 0},
        PanCase{"left_within_the_line", kTwoLines, 0, 12, "L", true, 0, 0},
        PanCase{
            "trailing_blanks_of_a_row_are_not_panned", {kPaddedRow, "cd"}, 0, -1, "R", true, 1, 0},
        PanCase{"a_caret_beyond_the_text_is_reached",
                {"ab" + QString(28, QLatin1Char(' '))},
                0,
                25,
                "LR",
                true,
                0,
                20},
        PanCase{"line_down_and_up", kTwoLines, 0, 12, "DU", true, 0, 0},
        PanCase{"line_up_at_the_top_stays", kTwoLines, 0, -1, "U", false, 0, 0},
        PanCase{"line_down_at_the_bottom_stays", kTwoLines, 1, -1, "D", false, 1, 0}),
    CaseName());

// Equal content keeps the user's pan. Moving the caret to 3 brings the window back to 0 with the
// cursor on cell 3.
TEST(BrailleLineWindow, UnchangedContentKeepsThePanChangedContentFollowsTheCaret) {
    BrailleLineWindow window;
    window.SetWidth(10);
    const DisplayContent content{kTwoLines, 0, 2};
    window.SetContent(content);
    ASSERT_TRUE(window.PanRight());
    window.SetContent(content);
    EXPECT_EQ(window.start(), 10) << "the same content again must not undo the user's panning";
    window.SetContent({kTwoLines, 0, 3});
    EXPECT_EQ(window.start(), 0);
    EXPECT_EQ(window.Cells().cursor, 3);
}

TEST(BrailleLineWindow, RoutingPositionsAreOnTheShownLineAndClampedToItsEnd) {
    BrailleLineWindow window;
    window.SetWidth(10);
    window.SetContent({kTwoLines, 0, 0});
    window.PanRight();
    EXPECT_EQ(window.PositionAtCell(3).line, 0);
    EXPECT_EQ(window.PositionAtCell(3).column, 13);
    EXPECT_EQ(window.PositionAtCell(9).column, 16); // the caret may stand after the last character
    window.PanRight();
    EXPECT_EQ(window.PositionAtCell(1).line, 1);
    EXPECT_EQ(window.PositionAtCell(1).column, 1);
}

} // namespace
