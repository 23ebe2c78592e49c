#pragma once
// Numbers as BASIC programs print and read them: "." as the decimal point
// everywhere, 9 significant digits, E notation below 0.01 and from 1E9 on,
// as the home computer BASICs of the late 1970s printed them.
#include <string>
#include <string_view>

// The bare form: "5", "-2.5", ".25", "1E+09", "1.5E-03".
std::string BasicNumberText(double value);
// The form PRINT gives: a blank before a number that is not negative and a
// blank after every number (" 5 ", "-2.5 ").
std::string PrintedNumber(double value);
// STR$: the blank before a number that is not negative, none after.
std::string StrDollar(double value);

// A whole typed or DATA value: optional blanks, sign, digits with one ".",
// an optional exponent with "E", optional blanks. False (value unchanged)
// for anything else and for values beyond the range of a double.
bool ParseBasicNumber(std::string_view text, double& value);
// VAL: the longest number at the start of the text after blanks; 0 if none.
double ValOf(std::string_view text);
// The number starting at text[pos] in program text: digits, ".", exponent.
// Returns how many characters it took (0 when there is no number there).
std::size_t ScanNumber(std::string_view text, std::size_t pos, double& value);
