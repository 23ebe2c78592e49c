#pragma once
// The interface texts of BASIC, by their index in the string tables.
namespace basic_text {
constexpr int kEnterData = 23;
constexpr int kRetype = 44;
constexpr int kReady = 25;
constexpr int kInLine = 47; // "%1 in %2": an error's name and its line
constexpr int kBreak = 48;
constexpr int kFirstError = 49; // the names of BasicErrorCode, in its order
// The BASIC mode.
constexpr int kMenuItem = 66;
constexpr int kLineReplaced = 67;
constexpr int kLineDeleted = 68;
constexpr int kNoSuchLine = 69;
constexpr int kBadFileName = 70;
constexpr int kSaved = 71;
constexpr int kLoaded = 72;
constexpr int kNoPrograms = 73;
constexpr int kLinesDeleted = 74;
} // namespace basic_text
