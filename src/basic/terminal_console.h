#pragma once
// The console of the command-line runner: PRINT to a stream, INPUT from a
// stream, print zones and TAB counted as on the device, no speech.
#include "basic/program/basic_console.h"

#include <cstdio>

class TerminalConsole : public BasicConsole {
public:
    TerminalConsole(std::FILE* in, std::FILE* out) : m_in(in), m_out(out) {}
    void PrintText(const std::string& text, PrintMode mode) override;
    void PrintNumber(const std::string& text, PrintMode mode) override;
    int Column() const override { return m_column; }
    void MoveToColumn(int column) override;
    std::optional<std::string> ReadLine(const std::string& prompt) override;
    bool BreakRequested() override { return false; }
    void LetEventsRun() override {}

private:
    void Write(const std::string& text);
    std::FILE* m_in;
    std::FILE* m_out;
    int m_column = 0;
};

// The language of the runner's messages from the locale (LC_ALL,
// LC_MESSAGES, LANG): Czech, Slovak, otherwise English.
int LanguageFromEnvironment();

// Runs the program in the file: 0 when it ends, 1 at a BASIC error or a file
// that cannot be read, 2 when INPUT finds the end of the input. Errors go to
// `err` with their line numbers.
int RunBasicFile(const char* path, std::FILE* in, std::FILE* out, std::FILE* err);
