/*
 * Checks ParseInteger and StrToInt against the same texts. Each valid text must give the same
 * 32-bit value from both functions. Each invalid text must give no value from ParseInteger and
 * make StrToInt throw a VeltraError whose message quotes the text. The accepted form is optional
 * leading blanks, one optional sign, then decimal digits or a $, 0x or 0X prefix followed by hex
 * digits.
 */
#include "input/integer_text.h"

#include "foundation/errors.h"

#include <gtest/gtest.h>

// Everything here is local to this test file.
namespace {

struct ValidCase {
    const char* name;
    const char* text;
    int32_t value;
};

class IntegerText : public ::testing::TestWithParam<ValidCase> {};

TEST_P(IntegerText, ReadsTheValue) {
    // Valid texts are plain ASCII, so Latin-1 decoding gives the same characters.
    const QString text = QString::fromLatin1(GetParam().text);
    EXPECT_EQ(ParseInteger(text), std::optional<int32_t>(GetParam().value));
    EXPECT_EQ(StrToInt(text), GetParam().value);
}

// Hex takes all 32 bits as two's complement, so $FFFFFFFF gives -1 and 0x80000000 gives INT32_MIN,
// while a decimal one past the range is rejected. Leading zeros do not count toward overflow, so
// the 24-character "000…012" still gives 12.
INSTANTIATE_TEST_SUITE_P(
    Valid, IntegerText,
    ::testing::Values(
        ValidCase{"Decimal", "65", 65}, ValidCase{"Zero", "0", 0},
        ValidCase{"LeadingZeros", "007", 7}, ValidCase{"LeadingSpaces", "   65", 65},
        ValidCase{"PlusSign", "+65", 65}, ValidCase{"MinusSign", "-1", -1},
        ValidCase{"SpacesThenSign", "  -300", -300}, ValidCase{"DollarHex", "$41", 0x41},
        ValidCase{"DollarHexLowerCase", "$ff", 255}, ValidCase{"ZeroXHex", "0x1A", 0x1A},
        ValidCase{"ZeroCapitalXHex", "0X1a", 0x1A}, ValidCase{"SignedHex", "-$10", -16},
        ValidCase{"SpacesSignedZeroX", " +0x7F", 127},
        ValidCase{"LargestDecimal", "2147483647", 2147483647},
        ValidCase{"SmallestDecimal", "-2147483648", INT32_MIN},
        ValidCase{"AllHexBitsAreMinusOne", "$FFFFFFFF", -1},
        ValidCase{"HexSignBit", "0x80000000", INT32_MIN},
        ValidCase{"ManyLeadingZerosDoNotOverflow", "000000000000000000000012", 12}),
    [](const auto& info) { return std::string(info.param.name); });

struct InvalidCase {
    const char* name;
    const char* text;
};

class NotAnInteger : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(NotAnInteger, IsRejectedWithTheConversionMessage) {
    // Decoded as UTF-8 so the full-width digits arrive as single characters, not as bytes.
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(ParseInteger(text), std::nullopt);
    // Handlers are tried in order, so a thrown FileError fails the test here even if the
    // VeltraError handler would also match it.
    try {
        StrToInt(text);
        FAIL() << "accepted";
    } catch (const FileError&) {
        FAIL() << "a conversion is no file error";
    } catch (const VeltraError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

// Hex digits need a prefix ("1F" fails), the sign comes before $ ("$-1" fails), a tab is not a
// leading blank, and "$100000000" needs 33 bits.
INSTANTIATE_TEST_SUITE_P(
    Invalid, NotAnInteger,
    ::testing::Values(InvalidCase{"Empty", ""}, InvalidCase{"OnlySpaces", "   "},
                      InvalidCase{"TrailingSpace", "65 "}, InvalidCase{"Word", "abc"},
                      InvalidCase{"TrailingLetter", "12a"}, InvalidCase{"OnlySign", "-"},
                      InvalidCase{"SpaceAfterSign", "- 5"}, InvalidCase{"TwoSigns", "+-5"},
                      InvalidCase{"LeadingTab", "\t5"}, InvalidCase{"DecimalPoint", "1.5"},
                      InvalidCase{"DollarAlone", "$"}, InvalidCase{"ZeroXAlone", "0x"},
                      InvalidCase{"HexDigitInDecimal", "1F"}, InvalidCase{"BadHexDigit", "$1G"},
                      InvalidCase{"SignAfterDollar", "$-1"}, InvalidCase{"SpaceAfterDollar", "$ 1"},
                      InvalidCase{"DecimalTooLarge", "2147483648"},
                      InvalidCase{"DecimalTooSmall", "-2147483649"},
                      InvalidCase{"HexTooLarge", "$100000000"},
                      InvalidCase{"HugeNumber", "99999999999999999999999999999"},
                      InvalidCase{"FullWidthDigit", "６５"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
