#pragma once
// The compiled forms of BASIC statements.
#include "basic/compiled/expressions.h"

#include <string>
#include <vector>

using StatementPtr = std::unique_ptr<Statement>;

// A place a value can be put: a variable or an array element.
struct Target {
    bool isString = false;
    int slot = 0;
    bool isArray = false;
    std::vector<NumPtr> indices;
    void Assign(Machine& m, double value) const;
    void Assign(Machine& m, std::string value) const;
};

// One item of PRINT and what follows it.
struct PrintItem {
    enum Kind { Number, Text, Tab, Spc, Nothing } kind = Nothing;
    NumPtr number; // Number, Tab, Spc
    StrPtr text;   // Text
    PrintMode after = kPrintEndLine;
};

// A jump to a line, resolved to a statement index once the program is compiled.
struct LineTarget {
    int line = 0;
    int index = -1; // -1: no such line
};

StatementPtr MakeLetNumber(int slot, NumPtr value);
StatementPtr MakeLetString(int slot, StrPtr value);
StatementPtr MakeLetTarget(Target target, NumPtr number, StrPtr text);
StatementPtr MakePrint(std::vector<PrintItem> items);
StatementPtr MakeInput(std::string prompt, std::vector<Target> targets);
StatementPtr MakeGoto(LineTarget*& target);
StatementPtr MakeGosub(LineTarget*& target);
StatementPtr MakeReturn();
// Goes on with the next statement when the condition holds, else to the
// statement index that `falseIndex` is later set to.
StatementPtr MakeIf(NumPtr condition, int*& falseIndex);
StatementPtr MakeJump(int*& index);
StatementPtr MakeFor(int slot, NumPtr from, NumPtr limit, NumPtr step);
StatementPtr MakeNext(std::vector<int> slots);
StatementPtr MakeEnd();
StatementPtr MakeStop();
struct DimItem {
    bool isString;
    int slot;
    std::vector<NumPtr> bounds;
};
StatementPtr MakeDim(std::vector<DimItem> items);
StatementPtr MakeOn(NumPtr selector, bool gosub, std::vector<LineTarget*>& targets, int count);
StatementPtr MakeRead(std::vector<Target> targets);
StatementPtr MakeRestore(int line); // line -1: the first DATA
StatementPtr MakeDef(int slot, std::vector<int> parameters, std::shared_ptr<NumExpr> body);
StatementPtr MakePoke(NumPtr address, NumPtr value);
StatementPtr MakeRandomize();
StatementPtr MakeFailure(BasicErrorCode code);

// The clock the generator is seeded from at RUN and RANDOMIZE.
uint64_t ClockSeedForRnd();
