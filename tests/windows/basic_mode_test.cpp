// The BASIC mode driven line by line as the user types it, with the input
// dialog answered by a script and the speech recorded.
#include "basic/interpreter.h"
#include "foundation/ram_image.h"
#include "foundation/signal_exit_keepers.h"
#include "runtime/runtime_fixture.h"
#include "windows/basic_mode.h"
#include "windows/window_console.h"

#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

namespace {
// Each test starts with an empty BASIC session and a cleared RAM image. TearDown resets the
// session again so no program carries over into the next test.
class BasicModeTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        ResetBasicSession();
        ClearRamImage();
    }
    void TearDown() override {
        ResetBasicSession();
        RuntimeFixture::TearDown();
    }
    // Types each line as a command and returns what was heard meanwhile.
    QStringList Type(std::initializer_list<const char16_t*> lines) {
        // The log is cleared first, so Heard returns only what these lines caused. Lines run one
        // after another, in the order given.
        script.log.clear();
        for (const char16_t* line : lines)
            PerformModeLine(QString::fromUtf16(line));
        return Heard();
    }
    // Rows are padded, so trimming leaves just the printed text.
    QString Row(int row) const { return Screen().rows()[row].trimmed(); }
};

// The scripted answers are used up in order: "Jan" goes to N$, "x" is refused for A with "Prosím
// přepiš", and "21" is accepted. Then A*2 = 42 is printed as " 42 ", with the sign place and
// trailing space that numbers get.
TEST_F(BasicModeTest, AProgramPrintsAsksForATextAndANumberAndAWrongAnswerIsAskedAgain) {
    Type({u"10 INPUT \"JMENO\";N$", u"20 INPUT A", u"30 PRINT \"AHOJ \";N$;A*2"});
    answers = {Typed(u"Jan"), Typed(u"x"), Typed(u"21")};
    const QStringList heard = Type({u"RUN"});
    EXPECT_EQ(heard, (QStringList{QStringLiteral("say JMENO"), QStringLiteral("INPUT"),
                                  QStringLiteral("INPUT"), QStringLiteral("say Prosím přepiš"),
                                  QStringLiteral("INPUT"), QStringLiteral("say AHOJ "),
                                  QStringLiteral("say Jan"), QStringLiteral("say  42 ")}));
    EXPECT_EQ(Row(0), QStringLiteral("JMENO"));
    EXPECT_EQ(Row(1), QStringLiteral("Prosím přepiš"));
    EXPECT_EQ(Row(2), QStringLiteral("AHOJ Jan 42"));
}

// Storing a new line is silent. Typing a line number that already exists replaces that line and
// says so. A bare number deletes its line, and repeating the bare number reports that the line
// does not exist.
TEST_F(BasicModeTest, ANewLineIsStoredSilentlyAReplacedOrDeletedLineIsSaid) {
    EXPECT_EQ(Type({u"10 PRINT 1"}), QStringList());
    EXPECT_EQ(Type({u"10 PRINT 2"}), QStringList{QStringLiteral("say řádek 10 nahrazen")});
    EXPECT_EQ(Type({u"10"}), QStringList{QStringLiteral("say řádek 10 smazán")});
    EXPECT_EQ(Type({u"10"}), QStringList{QStringLiteral("say řádek 10 neexistuje")});
    EXPECT_TRUE(BasicSession().Program().Empty());
}

TEST_F(BasicModeTest, ListSpeaksEachLineOfItsRangeAndDirectStatementsRunAtOnce) {
    Type({u"30 PRINT 3", u"10 PRINT 1", u"20 PRINT 2"});
    EXPECT_EQ(Type({u"LIST 20-"}),
              (QStringList{QStringLiteral("say 20 PRINT 2"), QStringLiteral("say 30 PRINT 3")}));
    EXPECT_EQ(Type({u"PRINT 2+3"}), QStringList{QStringLiteral("say  5 ")});
    EXPECT_EQ(Type({u"DEF FNA(X)=X"}), QStringList{QStringLiteral("say Nelze zadat přímo")});
    Type({u"DELETE 10-20"});
    EXPECT_EQ(Type({u"LIST"}), QStringList{QStringLiteral("say 30 PRINT 3")});
}

// The caret index points at the "*" where the parse failed: index 11 of "20 PRINT 2+*3".
// PerformModeLine returns false for EDIT, and the line to edit waits in TakePendingEdit.
TEST_F(BasicModeTest, AnErrorNamesItsLineAndEditOpensThatLineWithTheCaretWhereItWasFound) {
    Type({u"10 PRINT 1", u"20 PRINT 2+*3"});
    EXPECT_EQ(Type({u"RUN"}), (QStringList{QStringLiteral("say  1 "),
                                           QStringLiteral("say Chyba syntaxe na řádku 20")}));
    EXPECT_FALSE(PerformModeLine(QStringLiteral("EDIT")));
    const PendingEdit edit = TakePendingEdit();
    EXPECT_EQ(edit.text, QStringLiteral("20 PRINT 2+*3"));
    EXPECT_EQ(edit.text.mid(edit.caret, 1), QStringLiteral("*"));

    EXPECT_FALSE(PerformModeLine(QStringLiteral("EDIT 10")));
    const PendingEdit whole = TakePendingEdit();
    EXPECT_EQ(whole.text, QStringLiteral("10 PRINT 1"));
    EXPECT_EQ(whole.caret, whole.text.size());
}

TEST_F(BasicModeTest, RenumMovesTheTargetsOfJumpsWithTheLines) {
    Type({u"5 GOSUB 7", u"6 END", u"7 PRINT 7:RETURN"});
    Type({u"RENUM 100,10"});
    EXPECT_EQ(Type({u"LIST"}),
              (QStringList{QStringLiteral("say 100 GOSUB 120"), QStringLiteral("say 110 END"),
                           QStringLiteral("say 120 PRINT 7:RETURN")}));
    EXPECT_EQ(Type({u"RUN"}), QStringList{QStringLiteral("say  7 ")});
}

// SAVE adds ".bas" to the name and writes UTF-8 text with one newline after each line. FILES says
// the name without the extension.
TEST_F(BasicModeTest, SaveNewLoadAndFilesKeepProgramsInTheWorkingDirectory) {
    Type({u"10 PRINT \"ŽLUŤOUČKÝ\""});
    EXPECT_EQ(Type({u"SAVE \"kun\""}), QStringList{QStringLiteral("say uloženo")});
    QFile saved(QStringLiteral("kun.bas"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), QStringLiteral("10 PRINT \"ŽLUŤOUČKÝ\"\n"));
    Type({u"NEW"});
    EXPECT_TRUE(BasicSession().Program().Empty());
    EXPECT_EQ(Type({u"LOAD \"kun\""}), QStringList{QStringLiteral("say nahráno")});
    EXPECT_EQ(Type({u"RUN"}), QStringList{QStringLiteral("say ŽLUŤOUČKÝ")});
    EXPECT_EQ(Type({u"FILES"}), QStringList{QStringLiteral("say kun")});
}

// A path separator, a parent reference or an empty name is refused before any file is touched. A
// missing file is reported with the ".bas" it was looked for under, and the one stored line
// survives every case.
TEST_F(BasicModeTest, BadNamesAndMissingFilesAreSaidAndTheProgramInMemoryStays) {
    Type({u"10 PRINT 1"});
    struct Case {
        const char16_t* line;
        QString heard;
    };
    const Case cases[] = {
        {u"SAVE \"../x\"", QStringLiteral("say Chybný název souboru")},
        {u"SAVE \"\"", QStringLiteral("say Chybný název souboru")},
        {u"LOAD \"a/b\"", QStringLiteral("say Chybný název souboru")},
        {u"LOAD \"nikde\"", QStringLiteral("say File not found nikde.bas")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Type({c.line}), QStringList{c.heard}) << QString::fromUtf16(c.line).toStdString();
    EXPECT_EQ(BasicSession().Program().Size(), 1u);
}

TEST_F(BasicModeTest, StopBreaksWithItsLineAndContGoesOn) {
    Type({u"10 A=5:STOP", u"20 PRINT A"});
    EXPECT_EQ(Type({u"RUN"}), QStringList{QStringLiteral("say Přerušeno na řádku 10")});
    EXPECT_EQ(Type({u"CONT"}), QStringList{QStringLiteral("say  5 ")});
    EXPECT_EQ(Type({u"CONT"}), QStringList{QStringLiteral("say Nelze pokračovat")});
}

TEST_F(BasicModeTest, CtrlCBreaksAProgramThatComputesWithoutPrintingAndContGoesOn) {
    QWidget window;
    window.show();
    Type({u"10 I=I+1:GOTO 10"});
    // Ctrl+C arrives as a real key event while the program loops.
    QTimer::singleShot(50, &window,
                       [&] { QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier); });
    // The key silences speech first, as every key does.
    const QStringList broken{QStringLiteral("stop"), QStringLiteral("say Přerušeno na řádku 10")};
    EXPECT_EQ(Type({u"RUN"}), broken);
    QTimer::singleShot(50, &window,
                       [&] { QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier); });
    EXPECT_EQ(Type({u"CONT"}), broken);
    EXPECT_EQ(Type({u"PRINT I>1000"}), QStringList{QStringLiteral("say -1 ")});
}

TEST_F(BasicModeTest, ClosingTheDialogDuringInputBreaksTheProgram) {
    Type({u"10 INPUT A", u"20 PRINT A"});
    answers = {Closed()};
    EXPECT_EQ(Type({u"RUN"}),
              (QStringList{QStringLiteral("INPUT"), QStringLiteral("say Přerušeno na řádku 10")}));
    answers = {Typed(u"7")};
    EXPECT_EQ(Type({u"CONT"}), (QStringList{QStringLiteral("INPUT"), QStringLiteral("say  7 ")}));
}

// POKE 100,42 stores byte 42 at index 100 of the RAM image, and PEEK reads the same byte back.
TEST_F(BasicModeTest, PokeWritesTheDevicesRamImage) {
    Type({u"POKE 100,42"});
    EXPECT_EQ(RamImage()[100], 42);
    EXPECT_EQ(Type({u"PRINT PEEK(100)"}), QStringList{QStringLiteral("say  42 ")});
}
} // namespace

namespace {
// RunSignalExitKeepers writes the unsaved program to recovery.bas in the working directory.
TEST_F(BasicModeTest, ASignalsEndKeepsAProgramNotSavedAndTheNextVisitOffersIt) {
    const QString recovery = QStringLiteral("recovery.bas");
    Type({u"10 PRINT 1"});
    RunSignalExitKeepers();
    QFile kept(recovery);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(kept.readAll()), QStringLiteral("10 PRINT 1\n"));
    kept.close();

    // A saved program is not kept again, nor is an empty one.
    QFile::remove(recovery);
    Type({u"SAVE \"hotovy\""});
    RunSignalExitKeepers();
    EXPECT_FALSE(QFile::exists(recovery));
    Type({u"NEW"});
    RunSignalExitKeepers();
    EXPECT_FALSE(QFile::exists(recovery));

    // The next start's first visit to the mode says how to bring it back.
    Type({u"10 PRINT 2"});
    RunSignalExitKeepers();
    // ResetBasicSession stands for the next start: the program in memory is gone, and only the
    // kept file holds it.
    ResetBasicSession();
    script.log.clear();
    // The second call says nothing, so the offer is made once per start.
    OfferRecoveredProgram();
    OfferRecoveredProgram();
    EXPECT_EQ(Heard(),
              QStringList{QStringLiteral(
                  "say Neuložený program byl uschován. Vrátíte ho příkazem LOAD \"recovery\"")});
    EXPECT_EQ(Type({u"LOAD \"recovery\"", u"LIST"}),
              (QStringList{QStringLiteral("say nahráno"), QStringLiteral("say 10 PRINT 2")}));
}
} // namespace
