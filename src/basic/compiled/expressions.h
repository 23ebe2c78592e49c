#pragma once
// The compiled forms of BASIC expressions: numeric and string nodes.
#include "basic/compiled/machine.h"

#include <memory>
#include <vector>

using NumPtr = std::unique_ptr<NumExpr>;
using StrPtr = std::unique_ptr<StrExpr>;

enum class BinaryOp { Add, Sub, Mul, Div, Pow, Eq, Ne, Lt, Gt, Le, Ge, And, Or };
enum class NumFunction { Int, Abs, Sgn, Sqr, Rnd, Sin, Cos, Tan, Atn, Log, Exp, Peek };

NumPtr MakeNumConst(double value);
NumPtr MakeNumVar(int slot);
NumPtr MakeNumArrayElement(int slot, std::vector<NumPtr> indices);
NumPtr MakeNegate(NumPtr operand);
NumPtr MakeNot(NumPtr operand);
NumPtr MakeBinary(BinaryOp op, NumPtr left, NumPtr right);
NumPtr MakeStrCompare(BinaryOp op, StrPtr left, StrPtr right);
NumPtr MakeFunction(NumFunction function, NumPtr argument);
NumPtr MakeLen(StrPtr argument);
NumPtr MakeVal(StrPtr argument);
NumPtr MakeAsc(StrPtr argument);
NumPtr MakeFnCall(int slot, std::vector<NumPtr> arguments);

StrPtr MakeStrConst(std::string value);
StrPtr MakeStrVar(int slot);
StrPtr MakeStrArrayElement(int slot, std::vector<NumPtr> indices);
StrPtr MakeConcat(StrPtr left, StrPtr right);
StrPtr MakeLeft(StrPtr text, NumPtr count);
StrPtr MakeRight(StrPtr text, NumPtr count);
StrPtr MakeMid(StrPtr text, NumPtr start, NumPtr count); // count may be null
StrPtr MakeChr(NumPtr code);
StrPtr MakeStr(NumPtr value);

// The element of an array, made with 10 as the highest index of each
// dimension when the program uses it without DIM.
double& NumberElement(Machine& m, int slot, const std::vector<NumPtr>& indices);
std::string& StringElement(Machine& m, int slot, const std::vector<NumPtr>& indices);
// DIM: makes the array with these highest indices.
void DimensionNumbers(Machine& m, int slot, const std::vector<int>& bounds);
void DimensionStrings(Machine& m, int slot, const std::vector<int>& bounds);
