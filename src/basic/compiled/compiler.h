#pragma once
// Turns the program's lines (and lines typed directly) into statements.
#include "basic/compiled/statements.h"
#include "basic/program/program_store.h"

#include <map>
#include <string>
#include <vector>

// Variables, arrays and functions by name, each with its slot. Names keep
// their first two characters (and "$"), so COUNT and CO are one variable.
struct SymbolTable {
    std::map<std::string, int> numbers, strings, numberArrays, stringArrays, functions;
};

struct CompiledProgram {
    std::vector<StatementPtr> statements;        // the program, then an End
    std::vector<std::pair<int, int>> lineStarts; // line number, first statement
    std::vector<Machine::DataItem> data;
    unsigned version = 0;
    // The first statement of the line, or -1.
    int StatementOfLine(int line) const;
    // The line number of a statement index, -1 for a statement typed directly.
    int LineOfStatement(int index) const;
};

// Compiles every line; a line that does not compile becomes a statement
// that raises its error (with the position found) when the program gets there.
CompiledProgram CompileProgram(const ProgramStore& store, SymbolTable& symbols);

// Compiles a line typed directly, to run after the program's statements
// (`base` is the index its first statement will have). Raises BasicError
// when it does not compile.
std::vector<StatementPtr> CompileDirect(const std::string& text, SymbolTable& symbols,
                                        const CompiledProgram& program, int base);
