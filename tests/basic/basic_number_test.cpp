// Numbers as programs print and read them: 9 significant digits, E notation
// below 0.01 and from 1E9, "." as the decimal point.
#include "basic/program/basic_number.h"
#include "testsupport/case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// One value and the three texts expected for it. PRINT puts a blank or a minus sign before the
// digits and a blank after; STR$ keeps that leading slot and drops the trailing blank: 5 gives
// "5", " 5 " and " 5", while -5 gives "-5", "-5 " and "-5".
struct TextCase {
    std::string name;
    double value;
    std::string bare;    // BasicNumberText
    std::string printed; // PrintedNumber
    std::string str;     // STR$
};

// Each TextCase runs as its own test, named through CaseName.
class NumberText : public ::testing::TestWithParam<TextCase> {};

// All three forms are checked on the same value, so they cannot drift apart: 999999999.6 rounded
// to nine digits carries into a tenth, and every form shows 1E+09.
TEST_P(NumberText, HasTheClassicForm) {
    const TextCase& c = GetParam();
    EXPECT_EQ(BasicNumberText(c.value), c.bare);
    EXPECT_EQ(PrintedNumber(c.value), c.printed);
    EXPECT_EQ(StrDollar(c.value), c.str);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, NumberText, ::testing::Values(
    TextCase{"Zero", 0, "0", " 0 ", " 0"},
    TextCase{"NegativeZero", -0.0, "0", " 0 ", " 0"},
    TextCase{"Whole", 5, "5", " 5 ", " 5"},
    TextCase{"NegativeWhole", -5, "-5", "-5 ", "-5"},
    TextCase{"HalfWithoutLeadingZero", 0.5, ".5", " .5 ", " .5"},
    TextCase{"NegativeQuarter", -0.25, "-.25", "-.25 ", "-.25"},
    TextCase{"Fraction", 2.5, "2.5", " 2.5 ", " 2.5"},
    TextCase{"NineDigits", 999999999, "999999999", " 999999999 ", " 999999999"},
    TextCase{"OneE9", 1e9, "1E+09", " 1E+09 ", " 1E+09"},
    TextCase{"RoundedUpToOneE9", 999999999.6, "1E+09", " 1E+09 ", " 1E+09"},
    TextCase{"TenDigitsRounded", 1234567891, "1.23456789E+09", " 1.23456789E+09 ", " 1.23456789E+09"},
    TextCase{"RoundedCarryToNextPower", 9999999999.0, "1E+10", " 1E+10 ", " 1E+10"},
    TextCase{"BigNegative", -1.5e20, "-1.5E+20", "-1.5E+20 ", "-1.5E+20"},
    TextCase{"ThreeDigitExponent", 1e100, "1E+100", " 1E+100 ", " 1E+100"},
    TextCase{"OneHundredth", 0.01, ".01", " .01 ", " .01"},
    TextCase{"BelowOneHundredth", 0.0099, "9.9E-03", " 9.9E-03 ", " 9.9E-03"},
    TextCase{"OneThousandth", 0.001, "1E-03", " 1E-03 ", " 1E-03"},
    TextCase{"TinyNegative", -1.5e-10, "-1.5E-10", "-1.5E-10 ", "-1.5E-10"},
    TextCase{"OneThird", 1.0 / 3, ".333333333", " .333333333 ", " .333333333"},
    TextCase{"TwoThirdsRounded", 2.0 / 3, ".666666667", " .666666667 ", " .666666667"},
    TextCase{"SumWithBinaryNoise", 0.1 + 0.2, ".3", " .3 ", " .3"},
    TextCase{"RoundedWhole", 123456789.4, "123456789", " 123456789 ", " 123456789"},
    TextCase{"ManyDigitsFraction", 3.14159265358979, "3.14159265", " 3.14159265 ", " 3.14159265"},
    // Never held by a program (Overflow stops it) but shown without harm.
    TextCase{"Infinity", std::numeric_limits<double>::infinity(), "Inf", " Inf ", " Inf"},
    TextCase{"LargestDouble", std::numeric_limits<double>::max(), "1.79769313E+308", " 1.79769313E+308 ",
             " 1.79769313E+308"}
), CaseName{});
// clang-format on

struct ParseCase {
    std::string name;
    std::string text;
    // Whether ParseBasicNumber must accept the whole text; blanks are allowed only around the
    // number, so "1 2" and "12A" fail.
    bool ok;
    // The expected number, compared only when ok is true.
    double value;
};

class NumberParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NumberParse, TakesOnlyWholeNumbers) {
    const ParseCase& c = GetParam();
    // A marker value: a failed parse must leave the output as it was, so even "1E400", beyond the
    // range of a double, still leaves -777 here.
    double value = -777;
    EXPECT_EQ(ParseBasicNumber(c.text, value), c.ok);
    // EXPECT_DOUBLE_EQ allows differences of a few units in the last place rather than demanding
    // identical bits.
    EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -777);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, NumberParse, ::testing::Values(
    ParseCase{"Whole", "12", true, 12},
    ParseCase{"BlanksAndSign", "  -3.5 ", true, -3.5},
    ParseCase{"PlusSign", "+2", true, 2},
    ParseCase{"LeadingPoint", ".5", true, 0.5},
    ParseCase{"TrailingPoint", "5.", true, 5},
    ParseCase{"Exponent", "1E3", true, 1000},
    ParseCase{"NegativeExponent", "25E-1", true, 2.5},
    ParseCase{"LowerCaseExponent", "2e2", true, 200},
    ParseCase{"Empty", "", false, 0},
    ParseCase{"Word", "ABC", false, 0},
    ParseCase{"TwoPoints", "1.2.3", false, 0},
    ParseCase{"TrailingLetters", "12A", false, 0},
    ParseCase{"CommaIsNoDecimalPoint", "1,5", false, 0},
    ParseCase{"SignAlone", "-", false, 0},
    ParseCase{"ExponentAlone", "E5", false, 0},
    ParseCase{"BeyondTheRange", "1E400", false, 0},
    ParseCase{"InnerBlank", "1 2", false, 0}
), CaseName{});
// clang-format on

struct ValCase {
    std::string name;
    std::string text;
    double value;
};

class Val : public ::testing::TestWithParam<ValCase> {};

// Unlike ParseBasicNumber, ValOf takes the number at the start of the text and ignores the rest,
// and gives 0 when the text starts with no number: "12.5X" gives 12.5, "1.5.5" stops at the second
// point with 1.5, and "X12" and "" give 0.
TEST_P(Val, TakesTheNumberAtTheStart) {
    EXPECT_DOUBLE_EQ(ValOf(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, Val,
                         ::testing::Values(ValCase{"Number", "42", 42},
                                           ValCase{"FollowedByText", "12.5X", 12.5},
                                           ValCase{"LeadingBlanks", "   7", 7},
                                           ValCase{"Text", "X12", 0}, ValCase{"Empty", "", 0},
                                           ValCase{"SignedExponent", "-3E2Z", -300},
                                           ValCase{"SecondPointEnds", "1.5.5", 1.5}),
                         CaseName{});
