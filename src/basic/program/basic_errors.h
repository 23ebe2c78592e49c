#pragma once
// The errors a BASIC program or command can meet, and how they are told.
#include <stdexcept>
#include <string>

enum class BasicErrorCode {
    Syntax,
    UndefinedLine,
    ReturnWithoutGosub,
    NextWithoutFor,
    OutOfData,
    IllegalQuantity,
    Overflow,
    OutOfMemory,
    BadSubscript,
    RedimensionedArray,
    DivisionByZero,
    TypeMismatch,
    StringTooLong,
    FormulaTooComplex,
    UndefinedFunction,
    CantContinue,
    IllegalDirect,
};

// An error met while compiling or running: what, in which line (-1 for a
// statement typed directly) and at which character of the line's text.
class BasicError : public std::runtime_error {
public:
    BasicError(BasicErrorCode code, int position = -1);
    BasicErrorCode code;
    int line = -1;
    int position = -1;
};

// The name of the error in the interface language ("Syntax error").
std::string BasicErrorName(BasicErrorCode code);
// The whole message: "Syntax error in 40", or the name alone without a line.
std::string BasicErrorMessage(BasicErrorCode code, int line);
// "Break in 120" (the name alone without a line).
std::string BasicBreakMessage(int line);
// The request to type an INPUT answer again.
std::string BasicRetypeText();
