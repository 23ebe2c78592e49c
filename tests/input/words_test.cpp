/*
 * Checks the word rules of the input code with tables of cases: which characters end the word that
 * is read and which count as blanks between words, where the next and previous word starts lie
 * from a caret, what is read as the word there, and how far blanks are skipped. The character
 * table keeps the two tests apart: a comma or carriage return ends a word but is no blank, while a
 * tab is a blank that does not end one.
 */
#include "input/words.h"

#include "testsupport/case_name.h"

#include <gtest/gtest.h>

struct DelimiterCase {
    const char* name;
    char16_t character;
    bool delimits;
    bool blank;
};

class WordCharacters : public ::testing::TestWithParam<DelimiterCase> {};

TEST_P(WordCharacters, EndWordsAndSeparateJumpsByOneRule) {
    const DelimiterCase& c = GetParam();
    EXPECT_EQ(IsWordDelimiter(QChar(c.character)), c.delimits);
    EXPECT_EQ(IsWordBlank(QChar(c.character)), c.blank);
}

INSTANTIATE_TEST_SUITE_P(Table, WordCharacters,
                         ::testing::Values(DelimiterCase{"Blank", u' ', true, true},
                                           DelimiterCase{"Comma", u',', true, false},
                                           DelimiterCase{"CarriageReturn", u'\r', true, false},
                                           DelimiterCase{"Tab", u'\t', false, true},
                                           DelimiterCase{"Letter", u'a', false, false},
                                           DelimiterCase{"Accented", u'ř', false, false},
                                           DelimiterCase{"FullStop", u'.', false, false},
                                           DelimiterCase{"Digit", u'7', false, false}),
                         CaseName());

struct JumpCase {
    const char* name;
    const char* text;
    int caret;
    int next;
    int previous;
    const char* word;
};

class WordJumps : public ::testing::TestWithParam<JumpCase> {};

TEST_P(WordJumps, LandOnWordStartsAndReadTheWord) {
    const JumpCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(NextWordStart(text, c.caret), c.next);
    EXPECT_EQ(PreviousWordStart(text, c.caret), c.previous);
    EXPECT_EQ(WordFrom(text, c.caret), QString::fromUtf8(c.word));
}

// Jumps land past the blanks and tabs after a word and are clamped to the text, so caret 9 in "ab"
// gives next 2 and caret -3 reads from 0, giving "ab". The word read runs from the caret to the
// next delimiter, so caret 2 in "print a, b" reads "int" and the tab stays inside "b\tcd".
INSTANTIATE_TEST_SUITE_P(
    Table, WordJumps,
    ::testing::Values(JumpCase{"StartOfFirstWord", "print a, b", 0, 6, 0, "print"},
                      JumpCase{"InsideAWord", "print a, b", 2, 6, 0, "int"},
                      JumpCase{"OnTheBlankAfterAWord", "print a, b", 5, 6, 0, ""},
                      JumpCase{"CommaEndsTheWordReadButNotTheJump", "a,b c", 0, 4, 0, "a"},
                      JumpCase{"TabSeparatesJumps", "ab\tcd", 1, 3, 0, "b\tcd"},
                      JumpCase{"SeveralBlanks", "ab   cd", 4, 5, 0, ""},
                      JumpCase{"BackFromAWordStartToThePrevious", "ab cd ef", 6, 8, 3, "ef"},
                      JumpCase{"AtTheEnd", "ab cd", 5, 5, 3, ""},
                      JumpCase{"CaretBeyondTheEnd", "ab", 9, 2, 0, ""},
                      JumpCase{"CaretBeforeTheStart", "ab cd", -3, 3, 0, "ab"},
                      JumpCase{"EmptyText", "", 0, 0, 0, ""},
                      JumpCase{"OnlyBlanks", "   ", 1, 3, 0, ""}),
    CaseName());

// A comma stops the skip where it starts, so index 1 in "x, y" stays 1, and blanks running to the
// end give the text length, 2.
TEST(WordBlanks, SkipsBlanksAndTabsOnly) {
    EXPECT_EQ(SkipWordBlanks(QStringLiteral(" \t x"), 0), 3);
    EXPECT_EQ(SkipWordBlanks(QStringLiteral("x, y"), 1), 1);
    EXPECT_EQ(SkipWordBlanks(QStringLiteral("  "), 0), 2);
}
