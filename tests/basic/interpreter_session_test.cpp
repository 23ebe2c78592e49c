// RUN, CONT, breaks, STOP, statements typed directly and NEW, as the BASIC
// mode uses them.
#include "fake_basic_console.h"
#include "testsupport/case_name.h"

#include <gtest/gtest.h>

TEST(BreakAndCont, BreakInAComputingLoopKeepsTheVariablesForCont) {
    BasicRig rig;
    rig.console.breakAtLook = 2;
    RunOutcome outcome = rig.Run("10 I=I+1:IF I<100000 THEN 10\n20 PRINT I");
    ASSERT_EQ(outcome.kind, RunOutcome::Broken);
    EXPECT_EQ(outcome.line, 10);
    EXPECT_EQ(rig.console.output, "");
    EXPECT_TRUE(rig.interpreter.CanContinue());
    outcome = rig.interpreter.Continue();
    EXPECT_EQ(outcome.kind, RunOutcome::Ended);
    EXPECT_EQ(rig.console.output, " 100000 \n");
}

TEST(BreakAndCont, BreakAfterAPrintNamesTheNextLineAndContGoesOnThere) {
    BasicRig rig;
    rig.console.breakAtLook = 2;
    RunOutcome outcome = rig.Run("10 PRINT \"A\"\n20 PRINT \"B\"\n30 PRINT \"C\"");
    ASSERT_EQ(outcome.kind, RunOutcome::Broken);
    EXPECT_EQ(outcome.line, 30);
    EXPECT_EQ(rig.console.output, "A\nB\n");
    rig.interpreter.Continue();
    EXPECT_EQ(rig.console.output, "A\nB\nC\n");
}

TEST(BreakAndCont, StopThenContGoesOnWithTheNextStatement) {
    BasicRig rig;
    RunOutcome outcome = rig.Run("10 A=1:STOP:PRINT A+1\n20 STOP\n30 PRINT \"END\"");
    ASSERT_EQ(outcome.kind, RunOutcome::Stopped);
    EXPECT_EQ(outcome.line, 10);
    outcome = rig.interpreter.Continue();
    EXPECT_EQ(outcome.kind, RunOutcome::Stopped);
    EXPECT_EQ(outcome.line, 20);
    EXPECT_EQ(rig.interpreter.Continue().kind, RunOutcome::Ended);
    EXPECT_EQ(rig.console.output, " 2 \nEND\n");
}

// Direct statements read and write the stopped program's variables and leave CONT allowed.
// Continue then prints the 7 set directly, not the 5 the program stored.
TEST(BreakAndCont, DirectStatementsWhileStoppedSeeAndChangeTheVariables) {
    BasicRig rig;
    rig.Run("10 A=5:STOP\n20 PRINT A");
    EXPECT_EQ(rig.interpreter.Direct("PRINT A*2").kind, RunOutcome::Ended);
    rig.interpreter.Direct("A=7");
    EXPECT_TRUE(rig.interpreter.CanContinue());
    rig.interpreter.Continue();
    EXPECT_EQ(rig.console.output, " 10 \n 7 \n");
}

// between runs after the program and before CONT, and may change the interpreter. A plain function
// pointer lets the captureless lambdas below fit.
struct ContRefusedCase {
    std::string name;
    std::string program;
    void (*between)(Interpreter&);
};

class ContRefused : public ::testing::TestWithParam<ContRefusedCase> {};

// CanContinue and Continue are both checked, so the query and the attempt must agree on refusing.
TEST_P(ContRefused, SaysCantContinue) {
    BasicRig rig;
    rig.Run(GetParam().program);
    GetParam().between(rig.interpreter);
    EXPECT_FALSE(rig.interpreter.CanContinue());
    const RunOutcome outcome = rig.interpreter.Continue();
    EXPECT_EQ(outcome.kind, RunOutcome::Failed);
    EXPECT_EQ(outcome.error, BasicErrorCode::CantContinue);
}

// The five ways to lose CONT: nothing ran, the program ended, it failed, a line was stored, or NEW
// was given.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContRefused,
    ::testing::Values(ContRefusedCase{"AfterAnEmptyRun", "", [](Interpreter&) {}},
                      ContRefusedCase{"AfterEnd", "10 END", [](Interpreter&) {}},
                      ContRefusedCase{"AfterAnError", "10 X=1/0", [](Interpreter&) {}},
                      ContRefusedCase{"AfterTheProgramChanged", "10 STOP\n20 PRINT 1",
                                      [](Interpreter& i) { i.Program().Store(30, "PRINT 2"); }},
                      ContRefusedCase{"AfterNew", "10 STOP\n20 PRINT 1",
                                      [](Interpreter& i) { i.New(); }}),
    CaseName{});

TEST(InputEnd, EndOfInputStopsAndContAsksAgain) {
    BasicRig rig;
    RunOutcome outcome = rig.Run("10 PRINT \"Q\"\n20 INPUT A\n30 PRINT A");
    ASSERT_EQ(outcome.kind, RunOutcome::InputEnded);
    EXPECT_EQ(outcome.line, 20);
    rig.console.answers = {"4"};
    rig.console.answered = 0;
    EXPECT_EQ(rig.interpreter.Continue().kind, RunOutcome::Ended);
    EXPECT_EQ(rig.console.output, "Q\n? ? 4\n 4 \n");
}

// The ";" separator keeps items on one line, and each number brings its own blanks, which gives "
// 1  2  3 ".
TEST(Direct, RunsAtOnceWithoutAProgram) {
    BasicRig rig;
    const RunOutcome outcome = rig.interpreter.Direct("FOR I=1 TO 3:PRINT I;:NEXT:PRINT \"!\"");
    EXPECT_EQ(outcome.kind, RunOutcome::Ended);
    EXPECT_EQ(rig.console.output, " 1  2  3 !\n");
}

// Direct statements report line -1. "PRINT (" is 7 characters long, so position 7 is the end of
// the text, where an operand was expected.
TEST(Direct, ErrorsHaveNoLine) {
    BasicRig rig;
    RunOutcome outcome = rig.interpreter.Direct("PRINT 1/0");
    EXPECT_EQ(outcome.kind, RunOutcome::Failed);
    EXPECT_EQ(outcome.error, BasicErrorCode::DivisionByZero);
    EXPECT_EQ(outcome.line, -1);
    outcome = rig.interpreter.Direct("PRINT (");
    EXPECT_EQ(outcome.error, BasicErrorCode::Syntax);
    EXPECT_EQ(outcome.line, -1);
    EXPECT_EQ(outcome.position, 7);
}

// GOTO typed directly enters the stored program without clearing anything, so the A set just
// before still holds 3.
TEST(Direct, GotoGoesOnInTheProgramWithItsVariables) {
    BasicRig rig;
    rig.interpreter.Program().FromText("10 PRINT \"TEN\"\n20 PRINT \"TWENTY\";A");
    rig.interpreter.Direct("A=3");
    rig.interpreter.Direct("GOTO 20");
    EXPECT_EQ(rig.console.output, "TWENTY 3 \n");
}

// After the run, direct statements read the program's DATA from its start and call its
// subroutines. RETURN comes back to the rest of the typed line.
TEST(Direct, ReadsTheProgramsDataAndCallsItsSubroutines) {
    BasicRig rig;
    rig.Run("10 DATA 8,9\n20 END\n100 PRINT \"SUB\":RETURN");
    rig.interpreter.Direct("READ A,B:PRINT A+B");
    rig.interpreter.Direct("GOSUB 100:PRINT \"BACK\"");
    EXPECT_EQ(rig.console.output, " 17 \nSUB\nBACK\n");
}

// The second run prints the same line as the first: A, B(1) and the DATA pointer start over. DIM
// C(2) does not fail as RedimensionedArray, so arrays are dropped too.
TEST(Run, ClearsVariablesArraysAndData) {
    BasicRig rig;
    rig.Run("10 READ X:A=A+X:B(1)=B(1)+1:PRINT A;B(1)\n20 DATA 5\n30 DIM C(2)");
    rig.interpreter.Run();
    EXPECT_EQ(rig.console.output, " 5  1 \n 5  1 \n");
}

// A missing start line fails with UndefinedLine instead of starting at the next existing line.
TEST(Run, FromAGivenLineOrAMissingOne) {
    BasicRig rig;
    rig.interpreter.Program().FromText("10 PRINT 1\n20 PRINT 2");
    EXPECT_EQ(rig.interpreter.Run(20).kind, RunOutcome::Ended);
    EXPECT_EQ(rig.console.output, " 2 \n");
    const RunOutcome outcome = rig.interpreter.Run(15);
    EXPECT_EQ(outcome.kind, RunOutcome::Failed);
    EXPECT_EQ(outcome.error, BasicErrorCode::UndefinedLine);
}

TEST(Run, SeesLinesChangedSinceTheLastRun) {
    BasicRig rig;
    rig.Run("10 PRINT \"OLD\"");
    rig.interpreter.Program().Store(10, "PRINT \"NEW\":GOTO 20");
    rig.interpreter.Program().Store(20, "PRINT A$");
    rig.interpreter.Direct("A$=\"KEPT\"");
    rig.interpreter.Run();
    EXPECT_EQ(rig.console.output, "OLD\nNEW\n\n");
}

// After New, a numeric variable reads 0 and a string reads empty.
TEST(New, ForgetsTheProgramAndTheVariables) {
    BasicRig rig;
    rig.Run("10 A=5:A$=\"S\":DIM Z(3)");
    rig.interpreter.New();
    EXPECT_TRUE(rig.interpreter.Program().Empty());
    EXPECT_EQ(rig.interpreter.Direct("PRINT A;A$;\"|\"").kind, RunOutcome::Ended);
    // Z is a fresh array again: DIM works.
    EXPECT_EQ(rig.interpreter.Direct("DIM Z(3):PRINT Z(3)").kind, RunOutcome::Ended);
    EXPECT_EQ(rig.console.output, " 0 |\n 0 \n");
}

// Memory written by POKE is kept apart from the variables, so New leaves it as it was.
TEST(New, KeepsTheDevicesMemory) {
    BasicRig rig;
    rig.Run("10 POKE 200,9");
    rig.interpreter.New();
    EXPECT_EQ(rig.interpreter.Direct("PRINT PEEK(200):POKE 201,3").kind, RunOutcome::Ended);
    EXPECT_EQ(rig.console.output, " 9 \n");
}

// A long computing loop must hand control back at least once, which the fake console counts in
// eventRuns.
TEST(Events, AComputingProgramLetsTheWindowRun) {
    BasicRig rig;
    rig.Run("10 FOR I=1 TO 300000:X=X+I:NEXT");
    EXPECT_GT(rig.console.eventRuns, 0);
}
