// Every error a program can meet: it stops the program with its code and the
// line where it happened, whatever the program tried (deep GOSUB, huge DIM,
// POKE anywhere, endless string growth), and never crashes or hangs.
#include "basic/program/basic_errors.h"
#include "fake_basic_console.h"
#include "foundation/resource_localizer.h"
#include "testsupport/case_name.h"

#include <gtest/gtest.h>

namespace {
// Wraps "1" in depth pairs of parentheses, for example Nested(2) is "((1))". The suite uses it
// with depth 150, which must fail with FormulaTooComplex, and the limit test uses depth 90, which
// must run.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '(') + "1" +
           std::string(static_cast<std::size_t>(depth), ')');
}
} // namespace

// One program with the error code and the line it must stop at. The output member defaults to
// empty, so cases that print nothing before the error need not list it.
struct ErrorCase {
    std::string name;
    std::string program;
    BasicErrorCode code;
    int line;
    std::string output = ""; // printed before the error
};

class RunTimeError : public ::testing::TestWithParam<ErrorCase> {};

// The line is checked both in the outcome and through LastErrorLine, so the two records of where
// the run stopped must agree. Comparing the output shows that lines before the failing one ran and
// nothing after it printed.
TEST_P(RunTimeError, StopsTheProgramWithItsLine) {
    const ErrorCase& c = GetParam();
    BasicRig rig;
    const RunOutcome outcome = rig.Run(c.program);
    // ASSERT rather than EXPECT, so the error code and line are not compared when the run did not
    // fail at all.
    ASSERT_EQ(outcome.kind, RunOutcome::Failed);
    // On a mismatch, the name of the code actually returned is streamed into the failure message.
    EXPECT_EQ(outcome.error, c.code) << BasicErrorName(outcome.error);
    EXPECT_EQ(outcome.line, c.line);
    EXPECT_EQ(rig.interpreter.LastErrorLine(), c.line);
    EXPECT_EQ(rig.console.output, c.output);
}

using E = BasicErrorCode;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Programs, RunTimeError, ::testing::Values(
    ErrorCase{"SyntaxErrorWhenTheLineIsReached", "10 PRINT \"A\"\n20 PRINT 1+\n30 PRINT \"B\"", E::Syntax, 20, "A\n"},
    ErrorCase{"UnknownStatement", "10 FROB 5", E::Syntax, 10},
    ErrorCase{"ReadNumberFromTextDataNamesTheDataLine", "10 READ A\n20 PRINT A\n30 DATA X1", E::Syntax, 30},
    ErrorCase{"FunctionCalledWithWrongArgumentCount", "10 DEF FNA(X)=X\n20 PRINT FNA(1,2)", E::Syntax, 20},
    ErrorCase{"GotoLineNumberPastTheRange", "10 GOTO 1E20", E::Syntax, 10},
    ErrorCase{"RestoreLineNumberPastTheRange", "10 RESTORE 99999999999", E::Syntax, 10},
    ErrorCase{"GotoFractionalLine", "10 GOTO 10.5", E::Syntax, 10},
    ErrorCase{"GotoMissingLine", "10 PRINT 1\n20 GOTO 99", E::UndefinedLine, 20, " 1 \n"},
    ErrorCase{"GosubMissingLine", "10 GOSUB 15", E::UndefinedLine, 10},
    ErrorCase{"OnGotoMissingLine", "10 ON 2 GOTO 10,77", E::UndefinedLine, 10},
    ErrorCase{"ThenMissingLine", "10 IF 1 THEN 5", E::UndefinedLine, 10},
    ErrorCase{"ReturnWithoutGosub", "10 PRINT 1\n20 RETURN", E::ReturnWithoutGosub, 20, " 1 \n"},
    ErrorCase{"ReturnTwice", "10 GOSUB 30\n20 RETURN\n30 RETURN", E::ReturnWithoutGosub, 20},
    ErrorCase{"NextWithoutFor", "10 NEXT", E::NextWithoutFor, 10},
    ErrorCase{"NextOfAnotherVariable", "10 FOR I=1 TO 2\n20 NEXT J", E::NextWithoutFor, 20},
    ErrorCase{"NextAfterTheLoopEnded", "10 FOR I=1 TO 2:NEXT I\n20 NEXT I", E::NextWithoutFor, 20},
    ErrorCase{"OutOfData", "10 DATA 1\n20 READ A,B", E::OutOfData, 20},
    ErrorCase{"SquareRootOfNegative", "10 PRINT SQR(-1)", E::IllegalQuantity, 10},
    ErrorCase{"LogOfZero", "10 X=LOG(0)", E::IllegalQuantity, 10},
    ErrorCase{"MidFromZero", "10 A$=MID$(\"AB\",0,1)", E::IllegalQuantity, 10},
    ErrorCase{"LeftNegative", "10 A$=LEFT$(\"AB\",-1)", E::IllegalQuantity, 10},
    ErrorCase{"ChrPast255", "10 A$=CHR$(256)", E::IllegalQuantity, 10},
    ErrorCase{"AscOfEmpty", "10 X=ASC(\"\")", E::IllegalQuantity, 10},
    ErrorCase{"TabPast255", "10 PRINT TAB(300)", E::IllegalQuantity, 10},
    ErrorCase{"PeekPastTheImage", "10 X=PEEK(65536)", E::IllegalQuantity, 10},
    ErrorCase{"PeekNegative", "10 X=PEEK(-1)", E::IllegalQuantity, 10},
    ErrorCase{"PokePastTheImage", "10 POKE 65536,1", E::IllegalQuantity, 10},
    ErrorCase{"PokeNegativeAddress", "10 POKE -1,1", E::IllegalQuantity, 10},
    ErrorCase{"PokeHugeAddress", "10 POKE 1E300,1", E::IllegalQuantity, 10},
    ErrorCase{"PokeValuePastAByte", "10 POKE 0,256", E::IllegalQuantity, 10},
    ErrorCase{"DimNegative", "10 DIM A(-1)", E::IllegalQuantity, 10},
    ErrorCase{"NegativePowerFraction", "10 X=(-8)^(1/3)", E::IllegalQuantity, 10},
    ErrorCase{"ProductPastTheRange", "10 X=1E300\n20 X=X*1E300", E::Overflow, 20},
    ErrorCase{"PowerPastTheRange", "10 X=2^5000", E::Overflow, 10},
    ErrorCase{"ExpPastTheRange", "10 X=EXP(1000)", E::Overflow, 10},
    ErrorCase{"NumberTooBigForAnd", "10 X=1E10 AND 1", E::Overflow, 10},
    ErrorCase{"LiteralPastTheRange", "10 X=1E999:PRINT X", E::Overflow, 10},
    ErrorCase{"NegativeLiteralPastTheRange", "10 PRINT -1E999", E::Overflow, 10},
    ErrorCase{"EndlessGosub", "10 PRINT \"GO\"\n20 GOSUB 20", E::OutOfMemory, 20, "GO\n"},
    ErrorCase{"HugeDim", "10 DIM A(1E9)", E::OutOfMemory, 10},
    ErrorCase{"HugeDimOfManyDimensions", "10 DIM A(65535,65535,65535,65535)", E::OutOfMemory, 10},
    ErrorCase{"DimsTogetherPastTheLimit", "10 DIM A(999,999)\n20 DIM B$(1)", E::OutOfMemory, 20},
    ErrorCase{"AutomaticArraysPastTheLimit", "10 DIM A(999988)\n20 B(1)=1\n30 C(1)=1", E::OutOfMemory, 30},
    ErrorCase{"EndlessFunctionRecursion", "10 DEF FNA(X)=FNA(X)+1\n20 PRINT FNA(1)", E::OutOfMemory, 20},
    ErrorCase{"IndexPast10WithoutDim", "10 A(11)=1", E::BadSubscript, 10},
    ErrorCase{"IndexPastTheDim", "10 DIM A$(5)\n20 A$(6)=\"X\"", E::BadSubscript, 20},
    ErrorCase{"NegativeIndex", "10 X=A(-1)", E::BadSubscript, 10},
    ErrorCase{"WrongNumberOfIndices", "10 DIM A(3,3)\n20 X=A(1)", E::BadSubscript, 20},
    ErrorCase{"DimTwice", "10 DIM A(5)\n20 DIM A(5)", E::RedimensionedArray, 20},
    ErrorCase{"DimAfterAutomaticArray", "10 A(1)=1\n20 DIM A(20)", E::RedimensionedArray, 20},
    ErrorCase{"DivisionByZero", "10 PRINT \"X\";\n20 PRINT 1/0", E::DivisionByZero, 20, "X"},
    ErrorCase{"ZeroToANegativePower", "10 X=0^-1", E::DivisionByZero, 10},
    ErrorCase{"StringIntoNumber", "10 A=\"X\"", E::TypeMismatch, 10},
    ErrorCase{"NumberIntoString", "10 A$=5", E::TypeMismatch, 10},
    ErrorCase{"StringPlusNumber", "10 PRINT \"A\"+1", E::TypeMismatch, 10},
    ErrorCase{"StringCondition", "10 IF \"A\" THEN 10", E::TypeMismatch, 10},
    ErrorCase{"StringFunctionOfNumber", "10 X=LEN(5)", E::TypeMismatch, 10},
    ErrorCase{"StringGrowingToAMillion", "10 A$=\"X\"\n20 A$=A$+A$:GOTO 20", E::StringTooLong, 20},
    ErrorCase{"LongJoinPrintedDirectly", "10 A$=\"X\":FOR I=1 TO 7:A$=A$+A$:NEXT\n20 PRINT A$+A$",
              E::StringTooLong, 20},
    ErrorCase{"ExpressionNestedTooDeep", "10 X=1\n20 PRINT " + Nested(150), E::FormulaTooComplex, 20},
    ErrorCase{"NotNestedTooDeep", "10 X=" + [] { std::string s; for (int i = 0; i < 150; ++i) s += "NOT "; return s + "1"; }(),
              E::FormulaTooComplex, 10},
    ErrorCase{"UndefinedFunction", "10 PRINT FNZ(1)", E::UndefinedFunction, 10}
), CaseName{});
// clang-format on

TEST(RunTimeErrorLimits, NestingUpToTheLimitRuns) {
    // Ninety levels of parentheses still evaluate, so the nesting limit lies between 90 and the
    // 150 that the suite rejects. A number prints with a blank before and after it, hence " 1 ".
    BasicRig rig;
    EXPECT_EQ(rig.Run("10 PRINT " + Nested(90)).kind, RunOutcome::Ended);
    EXPECT_EQ(rig.console.output, " 1 \n");
}

TEST(RunTimeErrorLimits, GosubDepthOfTenThousandRuns) {
    BasicRig rig;
    const RunOutcome outcome = rig.Run(
        "10 D=D+1:IF D<=10000 THEN GOSUB 10\n20 IF D=10001 THEN PRINT \"DEEP\":D=0\n30 RETURN");
    // The deepest call returns through all ten thousand; the last RETURN has none left.
    EXPECT_EQ(outcome.error, BasicErrorCode::ReturnWithoutGosub);
    // DEEP appears exactly once, which shows the reset kept the unwinding passes silent.
    EXPECT_EQ(rig.console.output, "DEEP\n");
}

// Indices start at 0, so A(999,999) holds 1000 times 1000, a million elements. The suite's
// DimsTogetherPastTheLimit adds B$(1) on top of this and fails. AutomaticArraysPastTheLimit gets
// 999989 elements from A(999988) plus 11 for an undimensioned B (0 to 10), which also makes a
// million, and the next 11 for C fail.
TEST(RunTimeErrorLimits, AMillionArrayElementsFit) {
    BasicRig rig;
    EXPECT_EQ(rig.Run("10 DIM A(999,999)\n20 A(999,999)=5:PRINT A(999,999)").kind,
              RunOutcome::Ended);
    EXPECT_EQ(rig.console.output, " 5 \n");
}

TEST(RunTimeErrorLimits, RunAfterAnErrorStartsAfresh) {
    BasicRig rig;
    rig.Run("10 DIM A(999,999)\n20 GOSUB 20");
    rig.console.output.clear();
    // Arrays and GOSUBs of the failed run are gone: the same program gets as far again.
    const RunOutcome outcome = rig.interpreter.Run();
    EXPECT_EQ(outcome.error, BasicErrorCode::OutOfMemory);
    EXPECT_EQ(outcome.line, 20);
}

// The position counts from 0 in the text after the line number. "PRINT X:" takes 0 to 7, so Y is
// 8, "=" is 9, "2" is 10 and "+" is 11.
TEST(ErrorPosition, SyntaxErrorTellsWhereInTheLine) {
    BasicRig rig;
    rig.Run("10 X=1\n20 PRINT X:Y=2+*3");
    EXPECT_EQ(rig.interpreter.LastErrorLine(), 20);
    // Text after the number: "PRINT X:Y=2+*3"; the "*" is at 12.
    EXPECT_EQ(rig.interpreter.LastErrorPosition(), 12);
}

// The language is the numeric id that SetCurrentLanguage takes. A line of -1 marks a statement
// typed directly, whose message carries no line part.
struct MessageCase {
    std::string name;
    int language;
    BasicErrorCode code;
    int line;
    std::string expected;
};

class ErrorMessage : public ::testing::TestWithParam<MessageCase> {};

// The current language is global state, so it is set back to 2000 at the end for the tests that
// follow. A failing EXPECT does not return early, so the reset still runs.
TEST_P(ErrorMessage, NamesTheErrorAndItsLine) {
    const MessageCase& c = GetParam();
    SetCurrentLanguage(c.language);
    EXPECT_EQ(BasicErrorMessage(c.code, c.line), c.expected);
    SetCurrentLanguage(2000);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Languages, ErrorMessage, ::testing::Values(
    MessageCase{"EnglishWithLine", 2000, E::DivisionByZero, 10, "Division by zero in 10"},
    MessageCase{"EnglishTypedDirectly", 2000, E::Syntax, -1, "Syntax error"},
    MessageCase{"EnglishReturn", 2000, E::ReturnWithoutGosub, 65529, "RETURN without GOSUB in 65529"}
), CaseName{});
// clang-format on

TEST(ErrorMessage, EveryErrorHasANameInEveryLanguage) {
    // The inner loop covers every error code only while codes run contiguously from 0 and
    // IllegalDirect is the highest one.
    for (int language : {1000, 2000, 3000}) {
        SetCurrentLanguage(language);
        for (int code = 0; code <= static_cast<int>(BasicErrorCode::IllegalDirect); ++code)
            EXPECT_FALSE(BasicErrorName(static_cast<BasicErrorCode>(code)).empty())
                << language << " " << code;
        // Besides the error names, the retype prompt and the break message must also exist in each
        // language.
        EXPECT_FALSE(BasicRetypeText().empty());
        EXPECT_FALSE(BasicBreakMessage(5).empty());
    }
    SetCurrentLanguage(2000);
}
