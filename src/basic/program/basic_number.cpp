/*
 * Formats doubles the way BASIC prints them and reads numbers from program text, typed input and
 * VAL. BasicNumberText rounds to 9 significant digits through printf's E form, then rebuilds plain
 * or E notation from the digits and exponent; PrintedNumber and StrDollar only add blanks around
 * that text. ScanNumber reads unsigned number text, and ScanSignedNumber adds leading blanks and a
 * sign. ParseBasicNumber and ValOf differ only in whether text may follow the number.
 */
#include "basic/program/basic_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kDigits = 9;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::string BasicNumberText(double value) {
    if (value == 0) return "0";
    // Programs never hold these (Overflow stops them); shown all the same
    // rather than read past the formatted text.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    // Whole numbers that show all their digits, the common case, directly.
    if (value == std::trunc(value) && std::fabs(value) < 1e9)
        return std::to_string(static_cast<long>(value));
    // Round to the shown digits first: the exponent is that of the rounded
    // value (9.999999999 shows as 10).
    char buffer[40];
    // %.8e gives 9 significant digits: 123.456 becomes "1.23456000e+02", with exponent 2 and
    // digits "123456" once the "." and the trailing zeros are dropped.
    std::snprintf(buffer, sizeof buffer, "%.*e", kDigits - 1, value);
    // buffer: [-]d.dddddddde[+-]xx
    std::string text(buffer);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    const bool negative = text[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (IsDigit(text[i])) digits += text[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    // E notation applies from exponent 9 up and below -2: 0.0025 gives "2.5E-03", and 1e9 gives
    // "1E+09" because it is not below 1e9 and so misses the whole-number path.
    if (exponent >= kDigits || exponent < -2) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        char exp[8];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + exp;
    }
    // An exponent of -1 or -2 gives a leading "." and -exponent-1 zeros, so 0.025 gives ".025".
    if (exponent < 0) {
        out += '.';
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        return out + digits;
    }
    // For exponents 0 to 8, whole is the number of digits before the point. 123.456 splits after 3
    // digits, and 9.9999999999 rounds to digits "1" with exponent 1, which is padded with one zero
    // to "10".
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string PrintedNumber(double value) {
    return (value < 0 ? "" : " ") + BasicNumberText(value) + " ";
}

std::string StrDollar(double value) {
    return (value < 0 ? "" : " ") + BasicNumberText(value);
}

std::size_t ScanNumber(std::string_view text, std::size_t pos, double& value) {
    std::size_t i = pos;
    std::string digits;
    // any counts only digits, so a lone "." is not a number and the function returns 0.
    bool any = false;
    while (i < text.size() && IsDigit(text[i])) {
        digits += text[i++];
        any = true;
    }
    if (i < text.size() && text[i] == '.') {
        digits += text[i++];
        while (i < text.size() && IsDigit(text[i])) {
            digits += text[i++];
            any = true;
        }
    }
    if (!any) return 0;
    // The exponent is taken only when a digit follows the E and its sign: "2E+5X" takes 4
    // characters, but "2EX" takes only the 2 and leaves the E to the caller.
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exp += text[j++];
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                exp += text[j++];
            digits += exp;
            i = j;
        }
    }
    // An exponent that is too large, such as 1E999, makes strtod return infinity while the count
    // stays nonzero; ScanSignedNumber turns that into no number.
    value = std::strtod(digits.c_str(), nullptr);
    return i - pos;
}

namespace {
// A signed number after blanks at the start of the text: how many characters
// it took (0 when there is none) and its value.
std::size_t ScanSignedNumber(std::string_view text, double& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    // Only one sign is taken: in "--5" no number follows the first "-", so the result is 0
    // characters.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double parsed = 0;
    const std::size_t taken = ScanNumber(text, i, parsed);
    if (taken == 0 || !std::isfinite(parsed)) return 0;
    value = negative ? -parsed : parsed;
    return i + taken;
}
} // namespace

bool ParseBasicNumber(std::string_view text, double& value) {
    double parsed = 0;
    std::size_t i = ScanSignedNumber(text, parsed);
    if (i == 0) return false;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // Only blanks may follow the number: " -2.5 " parses, but "2.5X" and "1,5" do not.
    if (i != text.size()) return false;
    value = parsed;
    return true;
}

double ValOf(std::string_view text) {
    double value = 0;
    // The count, not the value, marks a missing number: "12AB" gives 12, while "ABC" and "1E999"
    // give 0.
    return ScanSignedNumber(text, value) == 0 ? 0 : value;
}
