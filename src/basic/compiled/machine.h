#pragma once
// The state of a running BASIC program and the compiled forms it runs:
// expressions and statements as small node objects whose variables are
// resolved to slots at compile time, so running never looks a name up.
#include "basic/program/basic_console.h"
#include "basic/program/basic_errors.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Machine;

// Limits that keep any program from exhausting the machine.
constexpr std::size_t kMaxStringLength = 255;
constexpr std::size_t kMaxArrayElements = 1000000; // all arrays together
constexpr std::size_t kMaxGosubDepth = 10000;
constexpr int kMaxFunctionDepth = 1000;

class NumExpr {
public:
    virtual ~NumExpr() = default;
    virtual double Eval(Machine& m) const = 0;
};

class StrExpr {
public:
    virtual ~StrExpr() = default;
    virtual std::string Eval(Machine& m) const = 0;
};

class Statement {
public:
    virtual ~Statement() = default;
    // Runs the statement; m.pc already points at the next one.
    virtual void Exec(Machine& m) const = 0;
    int line = -1;    // its line number (-1 typed directly)
    int position = 0; // where it starts in the line's text
};

template <class T> struct Array {
    std::vector<int> bounds; // the highest index of each dimension; empty until made
    std::vector<T> data;
};

struct ForFrame {
    int variable;
    double limit;
    double step;
    int body; // the statement after the FOR
};

struct GosubFrame {
    int returnTo;
    std::size_t forDepth; // FOR loops opened inside the subroutine end with it
};

struct DefinedFunction {
    bool defined = false;
    std::vector<int> parameters; // numeric variable slots
    std::shared_ptr<NumExpr> body;
};

struct Machine {
    BasicConsole* console = nullptr;
    std::span<uint8_t> ram;

    std::vector<double> numbers;
    std::vector<std::string> strings;
    std::vector<Array<double>> numberArrays;
    std::vector<Array<std::string>> stringArrays;
    std::vector<DefinedFunction> functions;
    std::size_t arrayElements = 0;
    int functionDepth = 0;

    std::vector<ForFrame> forStack;
    std::vector<GosubFrame> gosubStack;

    // The statements of the program, then those typed directly.
    std::vector<const Statement*> code;
    int pc = 0;
    bool running = false;
    bool stopped = false; // STOP: a break the user can CONT from
    bool ioDone = false;  // a PRINT or INPUT ran: look for a break now

    // DATA items in program order, each with its line; the next to READ.
    struct DataItem {
        std::string text;
        bool quoted;
        int line;
    };
    std::vector<DataItem> data;
    std::size_t dataPointer = 0;

    // RND: the generator's state and the last number drawn.
    uint64_t rndState = 0x9E3779B97F4A7C15ull;
    double lastRnd = 0;

    // Resets every variable, array, function, stack and the DATA pointer.
    void ClearVariables();
};

// INPUT found no more lines to read (the end of the input, the dialog closed).
struct InputEnded {};

// Raises the error at the statement being run.
[[noreturn]] void Fail(BasicErrorCode code);

// Numeric helpers the nodes share.
double CheckedNumber(double value); // Overflow for inf and nan
int ToIndex(double value);          // truncates; IllegalQuantity outside int range
std::string CheckedString(std::string value);
double NextRandom(Machine& m);
void SeedRandom(Machine& m, uint64_t seed);
