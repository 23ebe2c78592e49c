/*
 * Runs a compiled BASIC program on one shared Machine, for RUN, CONT and statements typed
 * directly. EnsureCompiled recompiles only when the store's version has changed. SizeVariables
 * then grows the variable vectors to the symbol table and rebuilds one flat code list: program
 * statements first, then direct statements from index base. Execute steps through that list until
 * the machine stops running, and turns errors and ended input into a RunOutcome instead of letting
 * them escape. It records where CONT may resume only for program statements, tagged with the
 * store's version so that editing the program cancels it.
 */
#include "basic/interpreter.h"

#include "basic/compiled/statements.h"

namespace {
// A program that computes without printing still lets the window handle
// keys this often.
constexpr auto kEventInterval = std::chrono::milliseconds(10);
// Statements between two looks at the clock.
constexpr unsigned kClockEvery = 256;
} // namespace

Interpreter::Interpreter(BasicConsole& console, std::span<uint8_t> ram) : m_console(console) {
    m_machine.console = &console;
    m_machine.ram = ram;
}

void Interpreter::EnsureCompiled() {
    if (m_compiled && m_program.version == m_store.Version()) return;
    m_program = CompileProgram(m_store, m_symbols);
    m_compiled = true;
    // A recompile also resets the DATA pointer, so READ starts over at the first DATA after the
    // program is edited.
    m_machine.data = m_program.data;
    m_machine.dataPointer = 0;
    SizeVariables();
}

// Runs again after each compile of direct text, since that may add symbols; resize keeps the
// existing values, so a direct statement sees the program's variables as they were left.
void Interpreter::SizeVariables() {
    Machine& m = m_machine;
    m.numbers.resize(m_symbols.numbers.size());
    m.strings.resize(m_symbols.strings.size());
    m.numberArrays.resize(m_symbols.numberArrays.size());
    m.stringArrays.resize(m_symbols.stringArrays.size());
    m.functions.resize(m_symbols.functions.size());
    // The code list holds raw pointers into m_program and m_direct, so it must be rebuilt whenever
    // either of them is replaced, or it would point at statements that no longer exist.
    m.code.clear();
    for (const StatementPtr& statement : m_program.statements)
        m.code.push_back(statement.get());
    for (const StatementPtr& statement : m_direct)
        m.code.push_back(statement.get());
}

RunOutcome Interpreter::Run(std::optional<int> line) {
    m_direct.clear();
    EnsureCompiled();
    SizeVariables();
    m_machine.ClearVariables();
    m_continueAt = -1;
    // With a fixed seed set, every RUN draws the same RND sequence.
    SeedRandom(m_machine, m_fixedSeed ? *m_fixedSeed : ClockSeedForRnd());
    m_machine.lastRnd = 0;
    int from = 0;
    if (line) {
        // A negative index means no such line exists; nothing runs, and the error carries no line.
        from = m_program.StatementOfLine(*line);
        if (from < 0) {
            RunOutcome outcome;
            outcome.kind = RunOutcome::Failed;
            outcome.error = BasicErrorCode::UndefinedLine;
            m_lastErrorLine = -1;
            return outcome;
        }
    }
    return Execute(from);
}

bool Interpreter::CanContinue() const {
    // Refused after NEW, after any edit of the store (its version differs), or when the saved
    // index lies beyond the program's statements.
    return m_continueAt >= 0 && m_compiled && m_continueVersion == m_store.Version() &&
           m_continueAt < static_cast<int>(m_program.statements.size());
}

RunOutcome Interpreter::Continue() {
    if (!CanContinue()) {
        RunOutcome outcome;
        outcome.kind = RunOutcome::Failed;
        outcome.error = BasicErrorCode::CantContinue;
        return outcome;
    }
    m_direct.clear();
    SizeVariables();
    return Execute(m_continueAt);
}

RunOutcome Interpreter::Direct(const std::string& text) {
    EnsureCompiled();
    // Direct statements are numbered from here, just after the program's statements, so a GOTO
    // they compile can jump into the program.
    const int base = static_cast<int>(m_program.statements.size());
    try {
        m_direct = CompileDirect(text, m_symbols, m_program, base);
    } catch (const BasicError& error) {
        m_direct.clear();
        RunOutcome outcome;
        outcome.kind = RunOutcome::Failed;
        outcome.error = error.code;
        outcome.position = error.position;
        m_lastErrorLine = -1;
        m_lastErrorPosition = error.position;
        return outcome;
    }
    SizeVariables();
    // A direct statement may break into a program that CONT resumes; what
    // was pending before stays pending unless the statement ran the program.
    const int pendingContinue = m_continueAt;
    RunOutcome outcome = Execute(base);
    // Execute clears m_continueAt on entry. Example: after STOP left 12 pending, PRINT X ends with
    // -1, and 12 is put back so CONT still works; a STOP or break inside the statement keeps the
    // new position instead.
    if (outcome.kind == RunOutcome::Ended && m_continueAt < 0) m_continueAt = pendingContinue;
    return outcome;
}

void Interpreter::New() {
    m_store.Clear();
    m_direct.clear();
    m_symbols = {};
    m_program = {};
    m_compiled = false;
    // The memory stays the device's: only the program's state starts anew.
    const std::span<uint8_t> ram = m_machine.ram;
    m_machine = Machine{};
    m_machine.console = &m_console;
    m_machine.ram = ram;
    m_continueAt = -1;
}

RunOutcome Interpreter::Execute(int from) {
    Machine& m = m_machine;
    m.pc = from;
    m.running = true;
    m.stopped = false;
    m_continueAt = -1;
    const int base = static_cast<int>(m_program.statements.size());
    RunOutcome outcome;
    auto lastEvents = std::chrono::steady_clock::now();
    unsigned counter = 0;
    const Statement* current = nullptr;
    try {
        while (m.running) {
            // pc advances before Exec, so a jump simply overwrites it, and after a STOP or break
            // pc already names the next statement, which CONT then runs.
            current = m.code[static_cast<std::size_t>(m.pc++)];
            current->Exec(m);
            // Breaks are looked for after every PRINT and INPUT (where the
            // user hears the program and reacts) and every few hundred
            // statements otherwise.
            if (++counter % kClockEvery == 0 || m.ioDone) {
                m.ioDone = false;
                if (counter % kClockEvery == 0) {
                    const auto now = std::chrono::steady_clock::now();
                    if (now - lastEvents >= kEventInterval) {
                        m_console.LetEventsRun();
                        lastEvents = now;
                    }
                }
                // A statement that has just ended the program is not reported as a break.
                if (!m.running || !m_console.BreakRequested()) continue;
                outcome.kind = RunOutcome::Broken;
                outcome.line = m.code[static_cast<std::size_t>(m.pc)]->line;
                // A break inside direct statements (pc at or past base) leaves nothing for CONT.
                if (m.pc < base) {
                    m_continueAt = m.pc;
                    m_continueVersion = m_store.Version();
                }
                return outcome;
            }
        }
    } catch (const BasicError& error) {
        outcome.kind = RunOutcome::Failed;
        outcome.error = error.code;
        outcome.line = error.line >= 0 ? error.line : (current ? current->line : -1);
        outcome.position =
            error.position >= 0 ? error.position : (current ? current->position : -1);
        if (error.line >= 0 && error.line != (current ? current->line : -1)) outcome.position = 0;
        m_lastErrorLine = outcome.line;
        m_lastErrorPosition = outcome.position;
        return outcome;
    } catch (const InputEnded&) {
        // Ctrl+C while INPUT waits is a break like any other.
        outcome.kind = m_console.BreakRequested() ? RunOutcome::Broken : RunOutcome::InputEnded;
        outcome.line = current ? current->line : -1;
        // INPUT runs again on CONT.
        if (m.pc - 1 < base) {
            m_continueAt = m.pc - 1;
            m_continueVersion = m_store.Version();
        }
        return outcome;
    }
    if (m.stopped) {
        outcome.kind = RunOutcome::Stopped;
        outcome.line = current ? current->line : -1;
        if (m.pc < base) {
            m_continueAt = m.pc;
            m_continueVersion = m_store.Version();
        }
        return outcome;
    }
    outcome.kind = RunOutcome::Ended;
    return outcome;
}
