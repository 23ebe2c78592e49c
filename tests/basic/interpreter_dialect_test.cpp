// Small programs of each kind of statement, run through the interpreter with
// a fake console: what they print, including INPUT's prompts and answers.
#include "fake_basic_console.h"
#include "foundation/resource_localizer.h"
#include "testsupport/case_name.h"

#include <gtest/gtest.h>

// One program with the answers its INPUT statements get and the exact text the fake console
// collects for it.
struct DialectCase {
    std::string name;
    // Numbered lines separated by "\n", loaded through the rig's Program().FromText before each
    // run.
    std::string program;
    // Handed out one per ReadLine call, in order; once all are used, ReadLine returns no line.
    std::vector<std::string> answers;
    std::string expected; // "\t": the console was asked for the next zone
};

class Dialect : public ::testing::TestWithParam<DialectCase> {
protected:
    // Each case runs after SetCurrentLanguage(2000); messages the interpreter prints itself, such
    // as "Please retype", are expected as that setting gives them.
    void SetUp() override { SetCurrentLanguage(2000); }
};

TEST_P(Dialect, PrintsWhatTheProgramSays) {
    const DialectCase& c = GetParam();
    // A fresh rig for each case: an empty console, a zeroed 64 KiB image and the fixed RND seed,
    // so no case sees another's variables, output or random sequence.
    BasicRig rig;
    // In SemicolonStaysCommaMovesToZone "B" is printed with the next-zone mode, so the fake writes
    // "\t" and moves its column from 2 to (2 / 8 + 1) * 8 = 8 before "C".
    const RunOutcome outcome = rig.Run(c.program, c.answers);
    // Every case must run to its last line or an END; on failure the message gives the error code
    // and the line it stopped in. SyntaxErrorNotReachedIsHarmless shows that a bad line which is
    // never reached does not keep a program from ending.
    EXPECT_EQ(outcome.kind, RunOutcome::Ended)
        << "error " << static_cast<int>(outcome.error) << " in " << outcome.line;
    // The whole output is compared, blanks included. In TabIsOneBased "AB" leaves the column at 2,
    // TAB(5) pads to column 4 counting from 0, "C" brings it to 5, and TAB(1) asks for a column
    // already passed and writes nothing, giving "AB  CD"; the line then ends because the last item
    // has no separator.
    EXPECT_EQ(rig.console.output, c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, Dialect, ::testing::Values(
    DialectCase{"KeywordsWithoutBlanks",
        "10 FORI=1TO3:PRINTI;:NEXTI\n20 IFI>3THEN40\n30 PRINT\"NO\"\n40 PRINT\"YES\"", {},
        " 1  2  3 YES\n"},
    DialectCase{"IfGotoWithoutThen", "10 X=3:IFX=3GOTO30\n20 PRINT\"NO\"\n30 PRINT\"YES\"", {}, "YES\n"},
    DialectCase{"LowerCaseProgram", "10 for i=1 to 2:print \"a\";i;:next\n20 print", {}, "a 1 a 2 \n"},
    DialectCase{"LongNamesKeepTwoCharacters", "10 COUNT=5:COUNTER=7:PRINT CO;COUNT", {}, " 7  7 \n"},
    DialectCase{"NumberAndStringVariablesApart", "10 A=1:A$=\"S\":PRINT A;A$", {}, " 1 S\n"},
    DialectCase{"ColonAfterPrint", "10 PRINT:X=1:PRINT X", {}, "\n 1 \n"},
    DialectCase{"QuestionMarkIsPrint", "10 ?\"HI\"", {}, "HI\n"},
    DialectCase{"ArithmeticPrecedence", "10 PRINT 2+3*4;(2+3)*4;10-4-3;12/4/3;-3+5", {},
        " 14  20  3  1  2 \n"},
    DialectCase{"NumericComparisons", "10 PRINT 1<2;2<1;2<=2;3>=4;1<>1;1=1;2><1", {},
        "-1  0 -1  0  0 -1 -1 \n"},
    DialectCase{"GotoSkipsLines", "10 GOTO 30\n20 PRINT \"NO\"\n30 PRINT \"YES\"", {}, "YES\n"},
    DialectCase{"LastLineEndsTheProgram", "10 PRINT 1\n20 PRINT 2", {}, " 1 \n 2 \n"},
    DialectCase{"EndStopsBeforeLaterLines", "10 PRINT 1:END:PRINT 2\n20 PRINT 3", {}, " 1 \n"},
    DialectCase{"SyntaxErrorNotReachedIsHarmless", "10 END\n20 PRINT (", {}, ""},
    DialectCase{"IfThenRunsTheRestOfTheLine",
        "10 X=3:IF X>2 THEN PRINT \"BIG\":PRINT \"ALSO\"\n20 IF X<2 THEN PRINT \"NO\":PRINT \"NO2\"\n"
        "30 PRINT \"END\"", {}, "BIG\nALSO\nEND\n"},
    DialectCase{"IfElse", "10 IF 0 THEN PRINT \"A\" ELSE PRINT \"B\"\n20 IF 1 THEN 40 ELSE 50\n"
        "40 PRINT \"C\":END\n50 PRINT \"D\"", {}, "B\nC\n"},

    // PRINT and its separators
    DialectCase{"SemicolonStaysCommaMovesToZone", "10 PRINT \"A\";\"B\",\"C\"", {}, "AB\tC\n"},
    DialectCase{"ItemsWithoutSeparator", "10 X=5:PRINT \"X=\"X\"!\"", {}, "X= 5 !\n"},
    DialectCase{"TrailingSemicolonJoinsLines", "10 PRINT \"A\";\n20 PRINT \"B\"", {}, "AB\n"},
    DialectCase{"TrailingCommaMovesToZone", "10 PRINT \"A\",\n20 PRINT \"B\"", {}, "A\tB\n"},
    DialectCase{"LeadingAndDoubleCommas", "10 PRINT ,\"A\",,\"B\"", {}, "\tA\t\tB\n"},
    DialectCase{"PrintAloneEndsTheLine", "10 PRINT \"A\";:PRINT:PRINT \"B\"", {}, "A\nB\n"},
    DialectCase{"NumbersWithTheirBlanks", "10 PRINT \"YOU HAVE\";100;\"DOLLARS\";-5;\"!\"", {},
        "YOU HAVE 100 DOLLARS-5 !\n"},
    DialectCase{"TabIsOneBased", "10 PRINT \"AB\";TAB(5);\"C\";TAB(1);\"D\"", {}, "AB  CD\n"},
    DialectCase{"TabToAPassedColumnDoesNothing", "10 PRINT \"ABCDEF\";TAB(3);\"G\"", {}, "ABCDEFG\n"},
    DialectCase{"TabWithComputedColumn", "10 FOR I=1 TO 3:PRINT TAB(I*2);\"*\":NEXT", {},
        " *\n   *\n     *\n"},
    DialectCase{"TabAtTheEndEndsTheLine", "10 PRINT \"A\";TAB(4)\n20 PRINT \"B\"", {}, "A  \nB\n"},
    DialectCase{"SpcWritesBlanks", "10 PRINT \"A\";SPC(3);\"B\"", {}, "A   B\n"},

    // INPUT
    DialectCase{"InputWithPrompt", "10 INPUT \"NAME\";N$:PRINT \"HI \";N$", {"EVA"}, "NAME? EVA\nHI EVA\n"},
    DialectCase{"InputSeveralValuesOnOneLine", "10 INPUT A,B$,C(2):PRINT A;B$;C(2)", {"1, X ,3"},
        "? 1, X ,3\n 1 X 3 \n"},
    DialectCase{"InputTooFewValuesAsksAgain", "10 INPUT \"TWO\";A,B:PRINT A+B", {"1", "2"},
        "TWO? 1\n?? 2\n 3 \n"},
    DialectCase{"InputWrongNumberIsAskedAgain", "10 INPUT \"N\";N:PRINT N*2", {"ABC", "1.5.2", "21"},
        "N? ABC\nPlease retype\nN? 1.5.2\nPlease retype\nN? 21\n 42 \n"},
    DialectCase{"InputWrongValueAsksForAllAgain", "10 A=7:INPUT A,B:PRINT A;B", {"1,X", "2,3"},
        "? 1,X\nPlease retype\n? 2,3\n 2  3 \n"},
    DialectCase{"InputQuotedStringHoldsComma", "10 INPUT A$,B$:PRINT A$;\"|\";B$", {"\"X, Y\", Z "},
        "? \"X, Y\", Z \nX, Y|Z\n"},
    DialectCase{"InputNumbersWithSignAndExponent", "10 INPUT A,B,C:PRINT A;B;C", {" -2.5 ,1E3,.5"},
        "?  -2.5 ,1E3,.5\n-2.5  1000  .5 \n"},
    DialectCase{"InputEmptyNumberIsZero", "10 A=5:INPUT A:PRINT A", {""}, "? \n 0 \n"},
    DialectCase{"InputIntoArrayElements", "10 FOR I=1 TO 2:INPUT X(I),N$(I):NEXT\n20 PRINT X(1)+X(2);N$(2)",
        {"3,A", "4,B"}, "? 3,A\n? 4,B\n 7 B\n"},

    // functions
    DialectCase{"IntAbsSgn", "10 PRINT INT(2.7);INT(-2.5);ABS(-3);SGN(-2);SGN(0);SGN(5)", {},
        " 2 -3  3 -1  0  1 \n"},
    DialectCase{"SqrSinCosTanAtn", "10 PRINT SQR(16);SIN(0);COS(0);TAN(0);ATN(1)*4", {},
        " 4  0  1  0  3.14159265 \n"},
    DialectCase{"LogExp", "10 PRINT LOG(EXP(2));EXP(1);EXP(0);LOG(1)", {}, " 2  2.71828183  1  0 \n"},
    DialectCase{"RndInRangeAndZeroRepeats",
        "10 FOR I=1 TO 200:R=RND(1):IF R<0 OR R>=1 THEN PRINT \"OUT\"\n"
        "20 IF RND(0)<>R THEN PRINT \"DIFFERS\"\n30 NEXT:PRINT \"OK\"", {}, "OK\n"},
    DialectCase{"RndNegativeReseedsTheSameWay",
        "10 X=RND(-3):A=RND(1):B=RND(1):Y=RND(-3):C=RND(1):D=RND(1)\n"
        "20 PRINT A=C;B=D;A=B;X=Y\n30 Z=RND(-4):E=RND(1):PRINT E=A", {}, "-1 -1  0 -1 \n 0 \n"},
    DialectCase{"RndReseedsFromAHugeNegative",
        "10 X=RND(-1E300):A=RND(1):Y=RND(-1E300):B=RND(1):PRINT A=B;A>=0 AND A<1", {}, "-1 -1 \n"},
    DialectCase{"LeftMidRightLen", "10 A$=\"HELLO\":PRINT LEFT$(A$,2);MID$(A$,2,3);MID$(A$,4);RIGHT$(A$,3);LEN(A$)",
        {}, "HEELLLOLLO 5 \n"},
    DialectCase{"SubstringsPastTheEnds",
        "10 A$=\"AB\":PRINT \"[\"LEFT$(A$,5)\"|\"RIGHT$(A$,9)\"|\"MID$(A$,3)\"|\"LEFT$(A$,0)\"|\"MID$(A$,1,0)\"]\"",
        {}, "[AB|AB|||]\n"},
    DialectCase{"ChrAscStrVal", "10 PRINT CHR$(65);ASC(\"B\");\"[\"STR$(5)\"][\"STR$(-2.5)\"]\";VAL(\"12.5X\");VAL(\"ABC\");VAL(\" -3E2\")",
        {}, "A 66 [ 5][-2.5] 12.5  0 -300 \n"},
    DialectCase{"CharactersAreBytesOfTheCodePage", "10 A$=\"\xE8\":PRINT LEN(A$);ASC(A$);CHR$(200)=A$", {},
        " 1  232  0 \n"},

    // strings
    DialectCase{"JoinAndCompareStrings",
        "10 A$=\"AB\":B$=A$+\"C\":PRINT B$;A$<B$;A$=\"AB\";\"B\">\"AB\";A$<>\"AB\";\"\"<\"A\"", {},
        "ABC-1 -1 -1  0 -1 \n"},
    DialectCase{"StringUpTo255Characters",
        "10 A$=\"\":FOR I=1 TO 255:A$=A$+CHR$(48+I-INT(I/10)*10):NEXT:PRINT LEN(A$);RIGHT$(A$,5)", {},
        " 255 12345\n"},
    DialectCase{"StringArrayStartsEmpty", "10 PRINT \"[\"S$(3)\"]\";LEN(T$)", {}, "[] 0 \n"},

    // FOR ... NEXT
    DialectCase{"ForBodyRunsOnce", "10 FOR I=5 TO 1:PRINT \"BODY\";I:NEXT I:PRINT I", {}, "BODY 5 \n 6 \n"},
    DialectCase{"ForNegativeStepAndNextAlone", "10 FOR I=10 TO 1 STEP -3:PRINT I;:NEXT:PRINT", {},
        " 10  7  4  1 \n"},
    DialectCase{"ForFractionalStep", "10 FOR X=0 TO 1 STEP .25:PRINT X;:NEXT X:PRINT", {},
        " 0  .25  .5  .75  1 \n"},
    DialectCase{"NextWithTwoVariables", "10 FOR I=1 TO 2:FOR J=1 TO 2:PRINT I*10+J;:NEXT J,I:PRINT", {},
        " 11  12  21  22 \n"},
    DialectCase{"ForOverSeveralLines", "10 FOR I=1 TO 3\n20 S=S+I\n30 NEXT I\n40 PRINT S;I", {}, " 6  4 \n"},
    DialectCase{"ForLimitComputedOnce", "10 N=3:FOR I=1 TO N:N=10:C=C+1:NEXT:PRINT C", {}, " 3 \n"},
    DialectCase{"JumpingOutOfALoopAndReentering",
        "10 FOR I=1 TO 10:IF I=2 THEN 30\n20 NEXT I\n30 FOR I=1 TO 2:PRINT I;:NEXT:PRINT", {}, " 1  2 \n"},

    // arrays
    DialectCase{"DimWithComputedSize", "10 N=3:DIM A(N*2):FOR I=0 TO 6:A(I)=I*I:NEXT:PRINT A(6);A(0)", {},
        " 36  0 \n"},
    DialectCase{"DimTwoDimensionsOfStrings",
        "10 DIM B$(2,3),C(4,1):B$(2,3)=\"Z\":B$(0,0)=\"A\":C(4,1)=9:PRINT B$(0,0);B$(2,3);B$(1,1);C(4,1)", {},
        "AZ 9 \n"},
    DialectCase{"ArraysWithoutDimGoTo10", "10 C(10)=7:D$(0)=\"X\":E(10,10)=3:PRINT C(10);C(0);D$(0);E(10,10)",
        {}, " 7  0 X 3 \n"},
    DialectCase{"ArrayAndVariableOfOneNameApart", "10 A=1:A(1)=2:PRINT A;A(1)", {}, " 1  2 \n"},
    DialectCase{"ArrayIndexRoundsDown", "10 A(2)=5:PRINT A(2.9)", {}, " 5 \n"},

    // subroutines and jumps
    DialectCase{"GosubReturnsToTheNextStatement",
        "10 GOSUB 50:PRINT \"A\";:GOSUB 50:PRINT \"B\":END\n50 PRINT \"S\";:RETURN", {}, "SASB\n"},
    DialectCase{"NestedGosub",
        "10 GOSUB 100:PRINT \"BACK\":END\n100 PRINT \"SUB\";:GOSUB 200:RETURN\n200 PRINT \"2\";:RETURN", {},
        "SUB2BACK\n"},
    DialectCase{"OnGotoOutOfRangeGoesOn",
        "10 FOR K=0 TO 3\n20 ON K GOTO 100,200\n30 PRINT \"N\";\n40 NEXT K\n50 PRINT:END\n"
        "100 PRINT \"A\";:GOTO 40\n200 PRINT \"B\";:GOTO 40", {}, "NABN\n"},
    DialectCase{"OnGotoTruncates", "10 ON 2.9 GOTO 20,30\n20 PRINT \"A\":END\n30 PRINT \"B\"", {}, "B\n"},
    DialectCase{"OnGosub", "10 ON 2 GOSUB 100,200:PRINT \"E\":END\n100 PRINT \"1\";:RETURN\n200 PRINT \"2\";:RETURN",
        {}, "2E\n"},
    DialectCase{"RemIgnoresTheRestOfTheLine", "10 REM PRINT \"NO\":PRINT \"X\"\n20 PRINT \"Y\"", {}, "Y\n"},
    DialectCase{"Let", "10 LET A=2:LET B$=\"S\":LET C(1)=3:PRINT A;B$;C(1)", {}, " 2 S 3 \n"},

    // DATA, READ, RESTORE
    DialectCase{"DataReadRestore",
        "10 READ A,B$,C\n20 PRINT A;B$;C\n30 RESTORE\n40 READ D:PRINT D\n50 RESTORE 90\n60 READ E$:PRINT E$\n"
        "80 DATA 1,\" X,Y \",-2.5E1\n90 DATA HELLO WORLD", {}, " 1  X,Y -25 \n 1 \nHELLO WORLD\n"},
    DialectCase{"DataAnywhereAndEmptyItems", "10 DATA 5,,7\n20 READ A,B,C:PRINT A;B;C:DATA 8\n30 READ D:PRINT D",
        {}, " 5  0  7 \n 8 \n"},

    // DEF FN
    DialectCase{"DefFnWithParameters",
        "10 X=7:DEF FNA(X)=X*X+1:DEF FNB(X,Y)=FNA(X)+Y:PRINT FNA(3);FNB(2,10);X", {}, " 10  15  7 \n"},
    DialectCase{"DefFnSeesOtherVariables", "10 K=100:DEF FNK(X)=X+K:K=200:PRINT FNK(1)", {}, " 201 \n"},

    // logic, powers and numbers
    DialectCase{"AndOrNotOnBits", "10 PRINT 5 AND 3;5 OR 3;NOT 0;NOT -1;(1<2) AND (2<3);1=2 OR 3=3;NOT 5", {},
        " 1  7 -1  0 -1 -1 -6 \n"},
    DialectCase{"Powers", "10 PRINT 2^10;2^-1;-2^2;2^3^2;9^.5", {}, " 1024  .5 -4  64  3 \n"},
    DialectCase{"NumbersWithE",
        "10 A=1.5E3:B=2E-3:PRINT A;B;1E9;123456789;1234567891;.1+.2;-1/4;1/3", {},
        " 1500  2E-03  1E+09  123456789  1.23456789E+09  .3 -.25  .333333333 \n"},
    DialectCase{"PeekAndPokeOverTheWholeImage",
        "10 POKE 0,1:POKE 65535,255:POKE 32768,7\n20 PRINT PEEK(0);PEEK(65535);PEEK(32768);PEEK(1)", {},
        " 1  255  7  0 \n"}
), CaseName{});
// clang-format on

TEST(DialectOutput, NumbersAndTextsReachTheConsoleAsSuch) {
    // Checks the separate print calls behind one PRINT line, which the collected text cannot show:
    // which items are numbers, each item's mode and the column it started at.
    BasicRig rig;
    // Three items: "A" followed by ";", 5 followed by ",", and -2 with nothing after it.
    rig.Run("10 PRINT \"A\";5,-2");
    // ASSERT stops the test here, so the indexing below never runs past the end of the vector.
    ASSERT_EQ(rig.console.printed.size(), 3u);
    EXPECT_FALSE(rig.console.printed[0].number);
    // A semicolon after an item gives kPrintStay, which leaves the next item right after this one.
    EXPECT_EQ(rig.console.printed[0].mode, kPrintStay);
    EXPECT_TRUE(rig.console.printed[1].number);
    // A number reaches the console already formatted, with its sign slot and trailing blank.
    EXPECT_EQ(rig.console.printed[1].text, " 5 ");
    EXPECT_EQ(rig.console.printed[1].mode, kPrintNextZone);
    // Columns count from 0: "A" took column 0, so the number starts at 1.
    EXPECT_EQ(rig.console.printed[1].column, 1);
    EXPECT_TRUE(rig.console.printed[2].number);
    // The minus sign takes the place of the leading blank.
    EXPECT_EQ(rig.console.printed[2].text, "-2 ");
    // The last item, with no separator after it, ends the line.
    EXPECT_EQ(rig.console.printed[2].mode, kPrintEndLine);
}

// ReadLine gets the program's prompt without the "? " the console adds, and an INPUT without a
// prompt passes an empty one.
TEST(DialectOutput, InputShowsItsPromptWithoutTheQuestionMark) {
    BasicRig rig;
    rig.Run("10 INPUT \"AGE\";A:INPUT B", {"1", "2"});
    EXPECT_EQ(rig.console.prompts, (std::vector<std::string>{"AGE", ""}));
}

// POKE and PEEK address the 64 KiB array the rig owns; PeekAndPokeOverTheWholeImage above covers
// addresses 0 to 65535.
TEST(DialectMemory, PokeAndPeekUseTheDevicesRamImage) {
    BasicRig rig;
    // Set before the run: PEEK must read the very array the rig passed to the interpreter.
    rig.ram[40000] = 77;
    rig.Run("10 POKE 100,42:PRINT PEEK(40000)");
    // After the run the rig's own array holds the poked byte, so writes reach that array rather
    // than a copy.
    EXPECT_EQ(rig.ram[100], 42);
    EXPECT_EQ(rig.console.output, " 77 \n");
}

// Runs the same program twice on one rig. Each Run starts the RND sequence from the seed fixed in
// the rig's constructor, so the second run prints the same two numbers as the first.
TEST(DialectRandom, RunStartsFromTheFixedSeedEachTime) {
    BasicRig rig;
    rig.Run("10 PRINT RND(1);RND(1)");
    const std::string first = rig.console.output;
    // Only the collected text is cleared; the console's column is already 0 because the PRINT line
    // ended.
    rig.console.output.clear();
    // The program stays loaded, so the interpreter is run directly without loading it again.
    rig.interpreter.Run();
    EXPECT_EQ(rig.console.output, first);
}
