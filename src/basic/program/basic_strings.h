#pragma once
// The interface texts of BASIC, by their index in the string tables.
namespace basic_text {
constexpr int kEnterData = 23;
constexpr int kRetype = 44;
constexpr int kReady = 25;
constexpr int kInLine = 50; // "%1 in %2": an error's name and its line
constexpr int kBreak = 51;
constexpr int kFirstError = 52; // the names of BasicErrorCode, in its order
// The BASIC mode.
constexpr int kMenuItem = 69;
constexpr int kLineReplaced = 70;
constexpr int kLineDeleted = 71;
constexpr int kNoSuchLine = 72;
constexpr int kBadFileName = 73;
constexpr int kSaved = 74;
constexpr int kLoaded = 75;
constexpr int kNoPrograms = 76;
constexpr int kLinesDeleted = 77;
constexpr int kRecoveryOffer = 78; // "%1": the LOAD command that brings it back
} // namespace basic_text
