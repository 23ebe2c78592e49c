#pragma once
// A BASIC program with its variables, run through a console: RUN, CONT and
// statements typed directly, as the BASIC mode and the command-line runner
// use them.
#include "basic/compiled/compiler.h"
#include "basic/compiled/machine.h"
#include "basic/program/basic_console.h"
#include "basic/program/basic_errors.h"
#include "basic/program/program_store.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// How a run ended.
struct RunOutcome {
    enum Kind {
        Ended,      // END, the last line, or a direct statement done
        Stopped,    // STOP: CONT goes on
        Broken,     // Ctrl+C: CONT goes on
        Failed,     // a BASIC error
        InputEnded, // INPUT found no line to read
    } kind = Ended;
    int line = -1;     // where it stopped, broke or failed (-1: typed directly)
    int position = -1; // for an error: the character of the line where it was found
    BasicErrorCode error = BasicErrorCode::Syntax;
};

class Interpreter {
public:
    Interpreter(BasicConsole& console, std::span<uint8_t> ram);

    ProgramStore& Program() { return m_store; }
    const ProgramStore& Program() const { return m_store; }

    // RUN: variables cleared, from the first line or `line`.
    RunOutcome Run(std::optional<int> line = std::nullopt);
    // CONT: on after a break or STOP, when the program was not changed since.
    RunOutcome Continue();
    // A line without a number: its statements run at once, with the
    // program's variables (a GOTO goes on into the program).
    RunOutcome Direct(const std::string& text);
    // NEW: no program, no variables.
    void New();
    // Whether CONT could go on now.
    bool CanContinue() const;

    // Where the last error was found (for EDIT): line and character.
    int LastErrorLine() const { return m_lastErrorLine; }
    int LastErrorPosition() const { return m_lastErrorPosition; }

    // Reseeds RND from the clock at each RUN; tests fix the seed instead.
    void SetRunSeedForTesting(std::optional<uint64_t> seed) { m_fixedSeed = seed; }

private:
    void EnsureCompiled();
    void SizeVariables();
    RunOutcome Execute(int from);

    BasicConsole& m_console;
    ProgramStore m_store;
    SymbolTable m_symbols;
    CompiledProgram m_program;
    bool m_compiled = false;
    std::vector<StatementPtr> m_direct;
    Machine m_machine;
    int m_continueAt = -1;
    unsigned m_continueVersion = 0;
    int m_lastErrorLine = -1;
    int m_lastErrorPosition = -1;
    std::optional<uint64_t> m_fixedSeed;
};
