#pragma once
// A BasicConsole for tests: keeps what a terminal would show (a move to the
// next print zone written as "\t"), every print with its mode and column,
// answers INPUT from a list and can ask for a break at its Nth look.
#include "basic/interpreter.h"
#include "basic/program/basic_console.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class FakeBasicConsole : public BasicConsole {
public:
    struct Printed {
        std::string text;
        PrintMode mode;
        bool number;
        int column; // where the item started
    };

    void PrintText(const std::string& text, PrintMode mode) override { Put(text, mode, false); }
    void PrintNumber(const std::string& text, PrintMode mode) override { Put(text, mode, true); }
    int Column() const override { return m_column; }
    void MoveToColumn(int column) override {
        while (m_column < column) {
            output += ' ';
            ++m_column;
        }
    }
    std::optional<std::string> ReadLine(const std::string& prompt) override {
        prompts.push_back(prompt);
        output += prompt + "? ";
        if (answered >= answers.size()) return std::nullopt;
        const std::string& answer = answers[answered++];
        output += answer + "\n";
        m_column = 0;
        return answer;
    }
    bool BreakRequested() override { return ++breakLooks == breakAtLook; }
    void LetEventsRun() override { ++eventRuns; }

    std::string output;
    std::vector<Printed> printed;
    std::vector<std::string> answers;
    std::size_t answered = 0;
    std::vector<std::string> prompts;
    int breakAtLook = -1; // the look at BreakRequested that answers yes
    int breakLooks = 0;
    int eventRuns = 0;

private:
    void Put(const std::string& text, PrintMode mode, bool number) {
        printed.push_back({text, mode, number, m_column});
        output += text;
        m_column += static_cast<int>(text.size());
        if (mode == kPrintEndLine) {
            output += '\n';
            m_column = 0;
        } else if (mode == kPrintNextZone) {
            output += '\t';
            m_column = (m_column / 8 + 1) * 8;
        }
    }
    int m_column = 0;
};

// An interpreter on the fake console with its own 64 KiB RAM image, its
// RND seed fixed.
struct BasicRig {
    BasicRig() { interpreter.SetRunSeedForTesting(12345); }
    // Loads the program text (numbered lines) and runs it.
    RunOutcome Run(const std::string& program, std::vector<std::string> answers = {}) {
        interpreter.Program().FromText(program);
        console.answers = std::move(answers);
        return interpreter.Run();
    }
    FakeBasicConsole console;
    std::array<uint8_t, 65536> ram{};
    Interpreter interpreter{console, ram};
};
