// The braille output through the real BRLTTY server and its virtual driver,
// connected to a fake display of ours: what the display receives, its keys,
// and a server that is missing, hung, dies or has no display.
#include "braille_display/braille_output.h"
#include "braille_display/brlapi_link.h"

#include "fake_braille_display.h"
#include "private_brltty.h"
#include "testsupport/qstring_printer.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr auto kRetry = std::chrono::milliseconds(200);

void Focus(QWidget* window, QWidget* control) {
    window->show();
    QApplication::setActiveWindow(window);
    control->setFocus();
    QCoreApplication::processEvents();
}

// Matches a frame whose text, with trailing blanks removed, equals text; the default cursor -2
// accepts any cursor cell, since a frame's own cursor is never below -1. For example, Showing("=",
// 1) accepts "=" padded to 40 cells with dots 7 and 8 under cell 1.
auto Showing(const QString& text, int cursor = -2) {
    return [text, cursor](const FakeBrailleDisplay::Frame& f) {
        return Trimmed(f.text) == text && (cursor == -2 || f.cursor == cursor);
    };
}

// Lists every frame received as "[text] cursor", one per line, for failure messages.
std::string Frames(const FakeBrailleDisplay& d) {
    std::string out;
    for (const auto& f : d.frames())
        out += "[" + f.text.toStdString() + "] " + std::to_string(f.cursor) + "\n";
    return out;
}

// Accepts any frame; waiting for one tells that the virtual driver is up and drawing.
bool Anything(const FakeBrailleDisplay::Frame&) {
    return true;
}

// With spoken given, each character the output would speak is appended to it; every test below
// makes the output only after the BrlAPI environment has been set.
std::unique_ptr<BrailleOutput> MakeOutput(QStringList* spoken = nullptr) {
    auto output = std::make_unique<BrailleOutput>(std::make_unique<BrlapiLink>(0, kRetry));
    if (spoken) output->SetCharacterSpeakerForTesting([spoken](const QString& c) { *spoken << c; });
    return output;
}

class RealServerTest : public ::testing::Test {
protected:
    // The order matters: the display listens first so the server can be given its port, and
    // BRLAPI_HOST is set only once the driver has drawn a first frame. The whole fixture is
    // skipped where brltty is missing.
    void SetUp() override {
        if (BrlttyProgram().isEmpty()) GTEST_SKIP() << "brltty is not installed";
        display = std::make_unique<FakeBrailleDisplay>(40);
        server = std::make_unique<PrivateBrltty>(display->port());
        ASSERT_TRUE(server->started());
        ASSERT_TRUE(display->WaitForConnection()) << server->Log().toStdString();
        ASSERT_GE(display->WaitForFrame(0, Anything), 0) << "the driver is up";
        server->UseForBrlapi();
    }
    std::unique_ptr<FakeBrailleDisplay> display;
    std::unique_ptr<PrivateBrltty> server;
};

TEST_F(RealServerTest, InputLineTypedAndRoutedFromTheDisplay) {
    QStringList spoken;
    QDialog dialog;
    auto* edit = new QLineEdit(QStringLiteral("="), &dialog);
    Focus(&dialog, edit);
    auto output = MakeOutput(&spoken);
    // Keys pressed before the program has taken the display would go elsewhere.
    ASSERT_GE(display->WaitForFrame(0, Showing("=", 1)), 0) << "the edit with its caret";

    // Only frames from mark on count, so the "=" frames already received cannot satisfy the wait.
    int mark = display->frames().size();
    // 52 and 50 are the character codes of '4' and '2'; Press paces them out one at a time.
    display->Press("PASSCHAR 52");
    display->Press("PASSCHAR 50");
    // After "=42" the caret is in cell 3, one past the text.
    ASSERT_GE(display->WaitForFrame(mark, Showing("=42", 3)), 0)
        << Frames(*display) << edit->text().toStdString();
    EXPECT_EQ(edit->text(), "=42");

    mark = display->frames().size();
    // Routing to cell 2 puts the caret before the '2', which is spoken.
    display->Press("ROUTE 2");
    ASSERT_GE(display->WaitForFrame(mark, Showing("=42", 2)), 0);
    EXPECT_EQ(edit->cursorPosition(), 2);
    EXPECT_EQ(spoken, QStringList{"2"});
}

TEST_F(RealServerTest, ReviewLineAfterLineDownWithItsCursor) {
    QDialog dialog;
    auto* memo = new QPlainTextEdit(&dialog);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    memo->setPlainText(QStringLiteral("Myslím si číslo\nřádek druhý\n"));
    Focus(&dialog, memo);
    auto output = MakeOutput();
    ASSERT_GE(display->WaitForFrame(0, Showing("Myslím si číslo", 0)), 0);

    int mark = display->frames().size();
    // LNDN moves the memo's caret down one line, to column 0 of the second line.
    display->Press("LNDN");
    ASSERT_GE(display->WaitForFrame(mark, Showing("řádek druhý", 0)), 0);
    EXPECT_EQ(memo->textCursor().blockNumber(), 1);

    mark = display->frames().size();
    // Right moves the caret to column 1, and the next frame marks cell 1.
    QTest::keyClick(memo, Qt::Key_Right);
    ASSERT_GE(display->WaitForFrame(mark, Showing("řádek druhý", 1)), 0);
}

TEST_F(RealServerTest, TextOutsideTheCodePageArrivesCellForCell) {
    QDialog dialog;
    // Greek, an arrow, Japanese and a character outside the 16-bit range.
    auto* edit = new QLineEdit(QString::fromUcs4(U"Ωmega → 日本 \U0001F600 ř"), &dialog);
    Focus(&dialog, edit);
    auto output = MakeOutput();
    // The character outside the 16-bit range is two UTF-16 units and arrives as two '?' cells; the
    // others arrive as themselves.
    const int got = display->WaitForFrame(0, Showing(QString::fromUcs4(U"Ωmega → 日本 ?? ř")));
    ASSERT_GE(got, 0) << Frames(*display);
    EXPECT_EQ(display->frames()[got].text.size(), 40);
    // The caret starts after the text: 11 units up to the emoji, 2 for it, then a blank and 'ř'
    // make 15.
    EXPECT_EQ(display->frames()[got].cursor, 15);
}

// A display of one word or of more than a row: the text is cut or padded
// and the window pans.
class DisplayWidthTest : public ::testing::TestWithParam<int> {};

TEST_P(DisplayWidthTest, ShowsWhatFitsAndPans) {
    if (BrlttyProgram().isEmpty()) GTEST_SKIP() << "brltty is not installed";
    const int cells = GetParam();
    FakeBrailleDisplay display(cells);
    PrivateBrltty server(display.port());
    ASSERT_TRUE(display.WaitForConnection()) << server.Log().toStdString();
    ASSERT_GE(display.WaitForFrame(0, Anything), 0) << "the driver is up";
    server.UseForBrlapi();
    const QString line = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QDialog dialog;
    auto* edit = new QLineEdit(line, &dialog);
    Focus(&dialog, edit);
    // With the caret at 0, the window stays at the line's start and the caret is in cell 0.
    edit->setCursorPosition(0);
    auto output = MakeOutput();
    const int first = display.WaitForFrame(0, Showing(line.left(cells), 0));
    ASSERT_GE(first, 0);
    // The frame keeps the display's width whether the text is cut or padded.
    EXPECT_EQ(display.frames()[first].text.size(), cells);
    // With 12 cells the 36-character line is cut to "abcdefghijkl" and FWINRT shows
    // "mnopqrstuvwx"; with 100 cells it is padded and no pan is needed.
    if (cells < line.size()) {
        const int mark = display.frames().size();
        display.Press("FWINRT");
        EXPECT_GE(display.WaitForFrame(mark, Showing(line.mid(cells, cells))), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, DisplayWidthTest, ::testing::Values(12, 100),
                         [](const auto& info) { return "cells_" + std::to_string(info.param); });

TEST(NoServerTest, WorksWithoutAndShowsOnceAServerAppears) {
    if (BrlttyProgram().isEmpty()) GTEST_SKIP() << "brltty is not installed";
    // No server is bound to this number's port, so the link's first connection is refused.
    const int number = UseNoBrlapiServer();
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    Focus(&dialog, edit);
    auto output = MakeOutput();
    QTest::keyClicks(edit, "17");
    EXPECT_EQ(edit->text(), "17");
    // The width is 0 while no server answers, yet typing works.
    EXPECT_EQ(output->window().width(), 0);

    FakeBrailleDisplay display(40);
    // The server is started on the same number the link was refused on; the output catches up with
    // "17" and its caret without another key.
    PrivateBrltty server(display.port(), number);
    ASSERT_TRUE(display.WaitForConnection()) << server.Log().toStdString();
    EXPECT_GE(display.WaitForFrame(0, Showing("17", 2)), 0) << server.Log().toStdString();
}

TEST(DyingServerTest, TheProgramGoesOnAfterItsServerDies) {
    if (BrlttyProgram().isEmpty()) GTEST_SKIP() << "brltty is not installed";
    FakeBrailleDisplay display(40);
    PrivateBrltty server(display.port());
    ASSERT_TRUE(display.WaitForConnection());
    ASSERT_GE(display.WaitForFrame(0, Anything), 0) << "the driver is up";
    server.UseForBrlapi();
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    Focus(&dialog, edit);
    auto output = MakeOutput();
    QTest::keyClicks(edit, "5");
    ASSERT_GE(display.WaitForFrame(0, Showing("5", 1)), 0);

    server.Terminate();
    // The link notices (its width drops to 0); typing goes on as before.
    EXPECT_TRUE(QTest::qWaitFor([&] { return output->window().width() == 0; }, 5000));
    QTest::keyClicks(edit, "01");
    EXPECT_EQ(edit->text(), "501");
}

TEST(HungServerTest, NeverHoldsUpTheProgramAndCatchesUpWhenItAnswers) {
    if (BrlttyProgram().isEmpty()) GTEST_SKIP() << "brltty is not installed";
    FakeBrailleDisplay display(40);
    PrivateBrltty server(display.port());
    ASSERT_TRUE(display.WaitForConnection());
    ASSERT_GE(display.WaitForFrame(0, Anything), 0) << "the driver is up";
    server.UseForBrlapi();
    // The port is open before the server is stopped, so the later connection attempts are accepted
    // by the kernel.
    ASSERT_TRUE(server.WaitUntilListening());
    server.Freeze(); // accepts connections (the kernel does) but never answers
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    Focus(&dialog, edit);
    {
        // Starting, typing and ending with a hung server all return.
        auto output = MakeOutput();
        QTest::keyClicks(edit, "99");
        // qWait runs the event loop for 300 ms while the server answers nothing.
        QTest::qWait(300);
        EXPECT_EQ(edit->text(), "99");
    }
    // The first output was destroyed with the server still stopped; this one is made before Thaw
    // and must connect once the server answers.
    auto output = MakeOutput();
    server.Thaw();
    EXPECT_GE(display.WaitForFrame(0, Showing("99", 2)), 0) << server.Log().toStdString();

    // Hung while connected: typing goes on, the display catches up afterwards.
    server.Freeze();
    QTest::keyClicks(edit, "123");
    QTest::qWait(300);
    EXPECT_EQ(edit->text(), "99123");
    server.Thaw();
    // Waiting from frame 0 still proves the catch-up, since no earlier frame held "99123".
    EXPECT_GE(display.WaitForFrame(0, Showing("99123", 5)), 0) << server.Log().toStdString();
}

TEST(NoDisplayTest, AServerWithAZeroSizeDisplayGetsNothingAndNoCrash) {
    if (BrlttyProgram().isEmpty()) GTEST_SKIP() << "brltty is not installed";
    quint16 closedPort = 0;
    {
        FakeBrailleDisplay unplugged(40); // its port, closed again: no display answers there
        closedPort = unplugged.port();
    }
    // The server starts with no display behind its driver's port.
    PrivateBrltty server(closedPort);
    ASSERT_TRUE(server.started());
    server.UseForBrlapi();
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    Focus(&dialog, edit);
    auto output = MakeOutput();
    QTest::keyClicks(edit, "3");
    QTest::qWait(1500); // the server answers meanwhile, with no display
    QTest::keyClicks(edit, "4");
    EXPECT_EQ(edit->text(), "34");
    // The width stays 0 after the server has answered, since it has no display to report.
    EXPECT_EQ(output->window().width(), 0);
}

} // namespace
