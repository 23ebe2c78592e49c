#pragma once
// The interface texts of BASIC, by their index in the string tables.
namespace basic_text {
constexpr int kRetype = 44;
constexpr int kReady = 25;
constexpr int kInLine = 47; // "%1 in %2": an error's name and its line
constexpr int kBreak = 48;
constexpr int kFirstError = 49; // the names of BasicErrorCode, in its order
} // namespace basic_text
