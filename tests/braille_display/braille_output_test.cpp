// What the display shows for each focused place and what its keys do, with a
// recording link in place of BrlAPI and ordinary Qt widgets in place of the
// program's windows (the output finds them by their kind alone).
#include "braille_display/braille_output.h"

#include "runtime/runtime_state.h"
#include "runtime/screen.h"
#include "runtime/screen_writer.h"
#include "testsupport/qstring_printer.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Takes BrlAPI's place: it keeps the callbacks the output hands to Start, so a test can report a
// width or a key press itself, and it keeps every frame passed to Show in order, the last one
// being what the display holds now.
class RecordingLink : public BrailleLink {
public:
    void Start(QObject*, Events e) override { events = std::move(e); }
    void Show(const BrailleCells& cells) override { shown.push_back(cells); }
    Events events;
    std::vector<BrailleCells> shown;
};

// Drops only trailing spaces, because frames come padded to the display's width; leading blanks
// stay, as in the " sve" frame of the routing test.
QString Trim(QString t) {
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

DisplayKey Key(DisplayKey::Kind kind, int cell = 0) {
    DisplayKey k;
    k.kind = kind;
    k.cell = cell;
    return k;
}

// The key code is that of the upper-cased character, so 'a' gives Qt::Key_A while the text keeps
// "a".
DisplayKey Typed(QChar c) {
    DisplayKey k;
    k.kind = DisplayKey::Kind::Typed;
    k.qtKey = c.toUpper().unicode();
    k.text = QString(c);
    return k;
}

// Processing events at the end lets the focus change reach the output before the test looks at the
// last frame.
void Focus(QWidget* window, QWidget* control) {
    window->show();
    QApplication::setActiveWindow(window);
    control->setFocus();
    QCoreApplication::processEvents();
}

class BrailleOutputTest : public ::testing::Test {
protected:
    // events is filled only by Start, so reporting the 40-cell width here relies on the output
    // having started its link while it was constructed; the raw pointer is taken before ownership
    // moves into the output.
    void SetUp() override {
        auto owned = std::make_unique<RecordingLink>();
        link = owned.get();
        output = std::make_unique<BrailleOutput>(std::move(owned));
        output->SetCharacterSpeakerForTesting([this](const QString& c) { spoken << c; });
        link->events.widthChanged(40);
    }
    // Destroying the output also destroys the link it owns, so link dangles from here on.
    void TearDown() override { output.reset(); }

    QString ShownText() const {
        return link->shown.empty() ? QString() : Trim(link->shown.back().text);
    }
    // -2 means nothing has been shown yet, kept apart from -1, which the tests expect where no
    // caret cell is marked.
    int ShownCursor() const { return link->shown.empty() ? -2 : link->shown.back().cursor; }
    void Press(const DisplayKey& key) {
        link->events.keyPressed(key);
        QCoreApplication::processEvents(); // posted keys reach their widget
    }

    RecordingLink* link = nullptr;
    std::unique_ptr<BrailleOutput> output;
    QStringList spoken;
};

// A review-like window: a read-only memo holding lines.
struct ReviewWindow {
    QDialog dialog;
    // dialog is declared before memo, so it exists when memo's initializer makes it the parent,
    // and the dialog later deletes the memo.
    QPlainTextEdit* memo = new QPlainTextEdit(&dialog);
    explicit ReviewWindow(const QString& text) {
        memo->setReadOnly(true);
        // Without wrapping, each text block is one line; the keyboard selection flag lets arrow
        // keys move the caret in a read-only memo.
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        memo->setPlainText(text);
        Focus(&dialog, memo);
    }
};

TEST_F(BrailleOutputTest, MainWindowShowsTheRowTheLastPrintWrote) {
    Screen().Prepare();
    Runtime().scrcursor.SetColumn(0);
    Runtime().scrcursor.SetRow(0);
    Runtime().printmode = 0;
    QMainWindow main;
    auto* memo = new QPlainTextEdit(&main);
    main.setCentralWidget(memo);
    Focus(&main, memo);

    WriteAtCursor(QStringLiteral("Hádej číslo"));
    EXPECT_EQ(ShownText(), "Hádej číslo");
    EXPECT_EQ(ShownCursor(), -1);
    WriteAtCursor(QStringLiteral("Vlož data"));
    EXPECT_EQ(ShownText(), "Vlož data");

    // The panning keys read on: past the row's end to the next row, and back.
    Press(Key(DisplayKey::Kind::LineUp));
    EXPECT_EQ(ShownText(), "Hádej číslo");
    Press(Key(DisplayKey::Kind::PanRight));
    EXPECT_EQ(ShownText(), "Vlož data");

    // At the bottom the screen scrolls: the text moves up with its row.
    Runtime().scrcursor.SetRow(23);
    WriteAtCursor(QStringLiteral("dole"));
    // Writing at row 23 scrolls the screen by one row, so the text written there is found on row
    // 22.
    EXPECT_EQ(Screen().lastWrittenRow(), 22);
    EXPECT_EQ(ShownText(), "dole");
    // A full row sends the next text to the row below.
    Runtime().printmode = 1;
    Runtime().scrcursor.SetRow(5);
    // 80 characters fill row 5, so the next write starts on row 6.
    WriteAtCursor(QString(80, QLatin1Char('x')));
    WriteAtCursor(QStringLiteral("dalsi"));
    EXPECT_EQ(Screen().lastWrittenRow(), 6);
    EXPECT_EQ(ShownText(), "dalsi");
}

TEST_F(BrailleOutputTest, ReviewShowsTheCaretLineAndFollowsEveryMove) {
    // The second line is 12 characters, 40 dashes and "konec", 57 in all, so it does not fit in 40
    // cells.
    ReviewWindow review(QStringLiteral("prvni radek\ndruhy radek ") +
                        QString(40, QLatin1Char('-')) + QStringLiteral("konec\n"));
    EXPECT_EQ(ShownText(), "prvni radek");
    EXPECT_EQ(ShownCursor(), 0);

    QTest::keyClick(review.memo, Qt::Key_Down);
    // The window starts at column 0 and shows the 12 characters and the first 28 dashes.
    EXPECT_EQ(ShownText(), "druhy radek " + QString(28, QLatin1Char('-')));
    EXPECT_EQ(ShownCursor(), 0);
    QTest::keyClick(review.memo, Qt::Key_End);
    // End puts the caret at column 57, past the first 40 cells, so the window moves to column 40
    // and shows the last 12 dashes and "konec", with the caret in cell 57 - 40 = 17.
    EXPECT_EQ(ShownText(), QString(12, QLatin1Char('-')) + "konec");
    EXPECT_EQ(ShownCursor(), 17) << "the window holds the caret after the line's last character";
}

TEST_F(BrailleOutputTest, ReviewLineKeysActAsUpAndDown) {
    ReviewWindow review(QStringLiteral("one\ntwo\nthree"));
    int downs = 0;
    // Counts Down releases reaching the memo and returns false, so the memo still handles each
    // one.
    struct Counter : QObject {
        int* downs;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyRelease &&
                static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down)
                ++*downs;
            return false;
        }
    } counter;
    counter.downs = &downs;
    review.memo->installEventFilter(&counter);

    Press(Key(DisplayKey::Kind::LineDown));
    EXPECT_EQ(downs, 1) << "the memo's own key-release handling must see the Down key";
    EXPECT_EQ(review.memo->textCursor().blockNumber(), 1);
    EXPECT_EQ(ShownText(), "two");
    Press(Key(DisplayKey::Kind::LineUp));
    EXPECT_EQ(review.memo->textCursor().blockNumber(), 0);
    EXPECT_EQ(ShownText(), "one");
}

TEST_F(BrailleOutputTest, RoutingMovesTheReviewCaretAndSpeaksTheCharacter) {
    ReviewWindow review(QStringLiteral("ahoj svete\nuber"));
    link->events.widthChanged(4);
    QTest::keyClick(review.memo, Qt::Key_Right);
    QTest::keyClick(review.memo, Qt::Key_Right);
    QTest::keyClick(review.memo, Qt::Key_Right);
    QTest::keyClick(review.memo, Qt::Key_Right);
    // With 4 cells, four Rights put the caret on column 4, past the first window, so the window
    // shows columns 4 to 7 of "ahoj svete".
    EXPECT_EQ(ShownText(), " sve");
    // Cell 2 of that window is column 4 + 2 = 6, the 'v', which is spoken.
    Press(Key(DisplayKey::Kind::Route, 2));
    EXPECT_EQ(review.memo->textCursor().position(), 6);
    EXPECT_EQ(spoken, QStringList{"v"});
    EXPECT_EQ(ShownCursor(), 2);
    // A cell after the line's end puts the caret at the end: the line break is spoken.
    Press(Key(DisplayKey::Kind::PanRight));
    // The next window holds columns 8 to 11; the line ends at 10, so only "te" is shown.
    EXPECT_EQ(ShownText(), "te");
    Press(Key(DisplayKey::Kind::Route, 3));
    EXPECT_EQ(review.memo->textCursor().position(), 10);
    EXPECT_EQ(spoken.back(), "\r");
}

TEST_F(BrailleOutputTest, InputLineShowsTheTextTypedOnTheDisplayAndRoutesItsCaret) {
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    Focus(&dialog, edit);
    Press(Typed(QLatin1Char('4')));
    Press(Typed(QLatin1Char('2')));
    EXPECT_EQ(edit->text(), "42");
    EXPECT_EQ(ShownText(), "42");
    // The caret after "42" sits in cell 2, one past the text.
    EXPECT_EQ(ShownCursor(), 2);

    // Cell 1 puts the caret before the '2', and that character is spoken.
    Press(Key(DisplayKey::Kind::Route, 1));
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_EQ(spoken, QStringList{"2"});
    EXPECT_EQ(ShownCursor(), 1);
    Press(Typed(QLatin1Char('3')));
    EXPECT_EQ(edit->text(), "432") << "typing goes in at the caret";
    // Routing beyond the text puts the caret at the end and says nothing.
    Press(Key(DisplayKey::Kind::Route, 30));
    EXPECT_EQ(edit->cursorPosition(), 3);
    EXPECT_EQ(spoken.size(), 1);
}

TEST_F(BrailleOutputTest, OtherControlsShowTheirSpokenText) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* ok = new QPushButton(QStringLiteral("&Ok"));
    auto* label = new QLabel(QStringLiteral("&Výška"));
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(50);
    label->setBuddy(slider);
    layout->addWidget(ok);
    layout->addWidget(label);
    layout->addWidget(slider);
    Focus(&dialog, ok);
    // The mnemonic mark of "&Ok" is not shown, and a button marks no caret cell.
    EXPECT_EQ(ShownText(), "Ok");
    EXPECT_EQ(ShownCursor(), -1);
    slider->setFocus();
    QCoreApplication::processEvents();
    // The slider shows its buddy label's text, without the mark, followed by its value.
    EXPECT_EQ(ShownText(), "Výška 50");
    slider->setValue(60);
    // A value change is shown while focus stays on the slider.
    EXPECT_EQ(ShownText(), "Výška 60");
    // Routing keys do nothing where there is no caret.
    Press(Key(DisplayKey::Kind::Route, 1));
    EXPECT_TRUE(spoken.isEmpty());
}

TEST_F(BrailleOutputTest, MessageBoxShowsItsMessageThenTheButton) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("veltrabasic"),
                    QStringLiteral("File not found"), QMessageBox::Ok);
    box.show();
    QApplication::setActiveWindow(&box);
    box.button(QMessageBox::Ok)->setFocus();
    QCoreApplication::processEvents();
    // The box shows its message first; LineDown moves on to the focused button's text.
    EXPECT_EQ(ShownText(), "File not found");
    Press(Key(DisplayKey::Kind::LineDown));
    EXPECT_EQ(ShownText(), "OK");
}

TEST_F(BrailleOutputTest, NothingIsShownWhileNoDisplayIsConnected) {
    // With a width of 0 nothing may be shown; the frames so far are cleared so that any later one
    // would be seen.
    link->events.widthChanged(0);
    link->shown.clear();
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    Focus(&dialog, edit);
    QTest::keyClicks(edit, "17");
    EXPECT_TRUE(link->shown.empty());
    link->events.widthChanged(12);
    ASSERT_FALSE(link->shown.empty());
    // Once 12 cells are reported, the current text is shown at once, padded to 12 cells.
    EXPECT_EQ(link->shown.back().text.size(), 12);
    EXPECT_EQ(ShownText(), "17");
}

TEST(WithoutMnemonic, DropsMarksKeepsDoubledAmpersands) {
    // A single & is dropped, a doubled one becomes one, and a lone & at the end stays.
    EXPECT_EQ(WithoutMnemonic("U&končit program"), "Ukončit program");
    EXPECT_EQ(WithoutMnemonic("A && B"), "A & B");
    EXPECT_EQ(WithoutMnemonic("end&"), "end&");
}

} // namespace
