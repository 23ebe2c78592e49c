// The input dialog's keyboard without the widget: what each key plays and
// says from the line it finds, the edge flag, words, word jumps and chords.
#include "input/edit_keys.h"

#include "input/braille_state.h"
#include "input/braille_table.h"
#include "input/key_codes.h"
#include "input/key_state.h"
#include "testsupport/case_name.h"
#include "testsupport/qstring_printer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

// Everything here is local to this test file.
namespace {

// Converts a UTF-8 literal to QString, so expectations with accented text such as the empty-line
// phrase compare as characters rather than bytes.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The cues as readable words: "click", "beep", "key <c>", "say <text>",
// "review", "save and end".
QStringList Words(const KeyCues& cues) {
    // Keeps the order of the cues, so each test checks the sequence of sounds as well as which
    // ones occur; a kind the switch does not list adds no word.
    QStringList out;
    for (const KeyCue& cue : cues) {
        switch (cue.kind) {
        case KeyCue::Click:
            out << "click";
            break;
        case KeyCue::Beep:
            out << "beep";
            break;
        case KeyCue::SpeakKey:
            out << "key " + cue.text;
            break;
        case KeyCue::SpeakAndWait:
            out << "say " + cue.text;
            break;
        case KeyCue::OpenReview:
            out << "review";
            break;
        case KeyCue::SaveAndEnd:
            out << "save and end";
            break;
        }
    }
    return out;
}

// --- key down -------------------------------------------------------------

struct DownCase {
    // text and caret are the line as it stands before the key acts, braille says whether the
    // braille keyboard is on, keyText is what the key types, and cues are the expected words in
    // order.
    const char* name;
    EditKey key;
    const char* text;
    int caret;
    bool braille;
    const char* keyText;
    QStringList cues;
};

class KeyDown : public ::testing::TestWithParam<DownCase> {};

TEST_P(KeyDown, DecidesFromTheLineBeforeTheBoxEdits) {
    const DownCase& c = GetParam();
    // The last argument is the phrase for an empty line: Alt+Up on an empty box says exactly that
    // text. The line passed is the one before the edit, so Backspace at caret 2 in "ab" speaks
    // "b", the character it is about to remove.
    const KeyCues cues =
        KeyDownCues(c.key, {U(c.text), c.caret}, c.braille, U(c.keyText), U("prázdný řádek"));
    EXPECT_EQ(Words(cues), c.cues);
}

// The second EditKey field is the Alt flag and the third the Ctrl flag, as WithAlt here and Ctrl
// further down set them.
constexpr EditKey Plain(int virtualKey) {
    return {virtualKey, false, false};
}
constexpr EditKey WithAlt(int virtualKey) {
    return {virtualKey, true, false};
}

// Backspace speaks the character before the caret and beeps when there is none (caret 0 or an
// empty box); Delete speaks the one after it and beeps at the end. The braille flag silences the
// echo of a typed digit but not of Backspace. Up or Down alone opens the review in either mode,
// Alt+Down does nothing, and Alt+F4 saves and ends whether or not braille is on.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDown,
    ::testing::Values(
        DownCase{"BackspaceAtTheStart", Plain(vk::Back), "ab", 0, false, "\b", {"click", "beep"}},
        DownCase{
            "BackspaceAfterTheLast", Plain(vk::Back), "ab", 2, false, "\b", {"click", "key b"}},
        DownCase{"BackspaceInTheMiddle", Plain(vk::Back), "ab", 1, false, "\b", {"click", "key a"}},
        DownCase{"BackspaceOnAnEmptyBox", Plain(vk::Back), "", 0, false, "\b", {"click", "beep"}},
        DownCase{"BackspaceWithTheBrailleKeyboard",
                 Plain(vk::Back),
                 "ab",
                 2,
                 true,
                 "\b",
                 {"click", "key b"}},
        DownCase{"DeleteAtTheEnd", Plain(vk::Delete), "ab", 2, false, "", {"click", "beep"}},
        DownCase{"DeleteAtTheStart", Plain(vk::Delete), "ab", 0, false, "", {"click", "key a"}},
        DownCase{"AltUpOnAnEmptyBox", WithAlt(vk::Up), "", 0, false, "", {"say prázdný řádek"}},
        DownCase{"AltUpReadsTheWholeLine", WithAlt(vk::Up), "12, 3", 1, true, "", {"say 12, 3"}},
        DownCase{"ADigitIsEchoed", Plain('4'), "1", 1, false, "4", {"key 4"}},
        DownCase{"ADigitWithTheBrailleKeyboardIsSilent", Plain('4'), "1", 1, true, "4", {}},
        DownCase{"AKeyWithoutTextIsSilent", Plain(vk::Left), "1", 1, false, "", {}},
        DownCase{"UpOpensTheReview", Plain(vk::Up), "1", 1, false, "", {"review"}},
        DownCase{"DownOpensTheReview", Plain(vk::Down), "", 0, true, "", {"review"}},
        DownCase{"AltDownOpensNothing", WithAlt(vk::Down), "", 0, false, "", {}},
        DownCase{"AltF4SavesAndEnds", WithAlt(vk::F4), "1", 1, false, "", {"save and end"}},
        DownCase{"F4AloneDoesNothing", Plain(vk::F4), "1", 1, false, "", {}},
        DownCase{
            "AltF4WithTheBrailleKeyboard", WithAlt(vk::F4), "", 0, true, "", {"save and end"}}),
    CaseName());

// One or two characters pass through unchanged, three give an empty string, and an empty text
// gives an empty string. vk::Oem2 gives an empty string whatever text comes with it.
TEST(KeyToTextTest, GivesOneOrTwoCharactersAndNothingForKey191) {
    EXPECT_EQ(KeyToText('A', "a"), "a");
    EXPECT_EQ(KeyToText(222, U("ů")), U("ů"));
    EXPECT_EQ(KeyToText(220, "\xc2\xb4"
                             "e"),
              U("´e"))
        << "a dead key followed by a letter";
    EXPECT_EQ(KeyToText(vk::Oem2, "/"), QString());
    EXPECT_EQ(KeyToText(vk::Oem2, "-"), QString()) << "whatever that key produces";
    EXPECT_EQ(KeyToText(219, ""), QString()) << "a dead key alone";
    EXPECT_EQ(KeyToText('A', "abc"), QString());
}

// --- key up: the caret walk and the ends of the text -------------------------

struct Step {
    // One key release: the key, the caret where the box has already put it, and the cues expected
    // for that release.
    EditKey key;
    int caretAfter; // where the box has put the caret
    QStringList cues;
};

struct WalkCase {
    const char* name;
    const char* text;
    std::vector<Step> steps;
};

class CaretWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(CaretWalk, ReportsEachMoveAndTheEnds) {
    const WalkCase& c = GetParam();
    // The edge flag lives across all the steps of one walk, which is how a second Left at caret 0
    // can be told from the first arrival there.
    bool atedge = false;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        // The message counts steps from 1, so a failure names the step in the walk that went
        // wrong.
        EXPECT_EQ(Words(KeyUpCues(s.key, {U(c.text), s.caretAfter}, atedge)), s.cues)
            << "step " << i + 1;
    }
}

constexpr EditKey Ctrl(int virtualKey) {
    return {virtualKey, false, true};
}

// In "ab", Left to caret 1 says "b" and Left to 0 says "a" with no beep; only a further Left that
// stays at 0 adds a beep, because the arrival set the edge flag. Right to the end clicks, and a
// further Right clicks and beeps. Leaving the start clears the flag, so the next arrival at 0 is
// silent again apart from "a". End clicks and beeps even on its first press. Ctrl+Right to caret 3
// in "12 345,6" says "345", stopping at the comma, and to caret 8, the end, only clicks.
INSTANTIATE_TEST_SUITE_P(
    Walks, CaretWalk,
    ::testing::Values(
        WalkCase{"LeftFromTheEndToTheStartAndBeyond",
                 "ab",
                 {{Plain(vk::Left), 1, {"key b"}},
                  {Plain(vk::Left), 0, {"key a"}},
                  {Plain(vk::Left), 0, {"key a", "beep"}},
                  {Plain(vk::Left), 0, {"key a", "beep"}}}},
        WalkCase{"RightFromTheStartToTheEndAndBeyond",
                 "ab",
                 {{Plain(vk::Right), 1, {"key b"}},
                  {Plain(vk::Right), 2, {"click"}},
                  {Plain(vk::Right), 2, {"click", "beep"}}}},
        WalkCase{"LeavingTheStartClearsTheEdge",
                 "ab",
                 {{Plain(vk::Left), 0, {"key a"}},
                  {Plain(vk::Right), 1, {"key b"}},
                  {Plain(vk::Left), 0, {"key a"}},
                  {Plain(vk::Left), 0, {"key a", "beep"}}}},
        WalkCase{"LeftOnAnEmptyBoxBeepsAtOnce", "", {{Plain(vk::Left), 0, {"beep"}}}},
        WalkCase{"HomeSpeaksTheFirstCharacter", "xy", {{Plain(vk::Home), 0, {"key x"}}}},
        WalkCase{"HomeOnAnEmptyBoxIsSilent", "", {{Plain(vk::Home), 0, {}}}},
        WalkCase{"EndAlwaysClicksAndBeeps",
                 "xy",
                 {{Plain(vk::End), 2, {"click", "beep"}}, {Plain(vk::End), 2, {"click", "beep"}}}},
        WalkCase{"CtrlRightReadsTheWord",
                 "12 345,6",
                 {{Ctrl(vk::Right), 3, {"say 345"}}, {Ctrl(vk::Right), 8, {"click"}}}},
        WalkCase{"CtrlLeftReadsTheWord", "ab cd", {{Ctrl(vk::Left), 3, {"say cd"}}}},
        WalkCase{"OtherKeysSayNothing", "ab", {{Plain('A'), 1, {}}, {Plain(vk::Back), 0, {}}}}),
    CaseName());

struct WordCase {
    const char* name;
    const char* text;
    int caret;
    const char* word;
};

class WordReading : public ::testing::TestWithParam<WordCase> {};

// WordAtCaret reads from the caret up to the next comma, blank or carriage return, or to the end.
// It gives nothing when the caret is on a delimiter or at the end, and a period counts as part of
// the word.
TEST_P(WordReading, StopsAtTheNextDelimiter) {
    const WordCase& c = GetParam();
    EXPECT_EQ(WordAtCaret({U(c.text), c.caret}), U(c.word));
}

INSTANTIATE_TEST_SUITE_P(Words, WordReading,
                         ::testing::Values(WordCase{"UpToAComma", "12,34", 0, "12"},
                                           WordCase{"UpToABlank", "dvě slova", 0, "dvě"},
                                           WordCase{"UpToACarriageReturn", "ab\rcd", 0, "ab"},
                                           WordCase{"UpToTheEnd", "ab cd", 3, "cd"},
                                           WordCase{"BeforeADelimiterNothing", "ab, cd", 2, ""},
                                           WordCase{"AtTheEndNothing", "ab", 2, ""},
                                           WordCase{"APeriodIsPartOfTheWord", "1.5,2", 0, "1.5"}),
                         CaseName());

TEST(WordJumps, GoToTheStartsOfBlankSeparatedWords) {
    // Positions: "12," is 0-2, a blank at 3, "345" is 4-6, blanks at 7 and 8, "6" at 9; size 10.
    const QString text = U("12, 345  6");
    std::vector<int> forward{0};
    // Collects each stop from 0 until a jump reaches the text size.
    while (forward.back() < text.size())
        forward.push_back(NextWordStart(text, forward.back()));
    // Forward: 0 to 4 skips "12," and one blank, 4 to 9 skips "345" and both blanks, and 9 to 10
    // reaches the end.
    EXPECT_EQ(forward, (std::vector<int>{0, 4, 9, 10})) << "the comma stays with its word";
    std::vector<int> backward{static_cast<int>(text.size())};
    while (backward.back() > 0)
        backward.push_back(PreviousWordStart(text, backward.back()));
    EXPECT_EQ(backward, (std::vector<int>{10, 9, 4, 0}));
    EXPECT_EQ(PreviousWordStart(text, 6), 4) << "inside a word: its own start";
}

// --- braille chords ---------------------------------------------------------

// A physical chord key: its X keycode and Qt key.
struct ChordKey {
    quint32 scanCode;
    int qtKey;
};
// From the chords in the tests: F is dot 1 and D dot 2 (F with D reads b=12), L alone is dot 6,
// the capital sign, and S, J and K together with L make dots 3456, the number sign.
constexpr ChordKey F{scancode::F, Qt::Key_F}, D{scancode::D, Qt::Key_D}, L{scancode::L, Qt::Key_L},
    S{scancode::S, Qt::Key_S}, J{scancode::J, Qt::Key_J}, K{scancode::K, Qt::Key_K},
    Space{scancode::Space, Qt::Key_Space};

class BrailleChords : public ::testing::Test {
protected:
    // The tracker is one shared instance, so it is installed and emptied here and the braille
    // state and table are reset. The table is reset before loading, so it holds only these lines:
    // the prefixes #cap (dots 6) and #num (dots 3456), a and b plain, A and B under #cap, and 1
    // and 2 under #num.
    void SetUp() override {
        KeyStateTracker::instance().install();
        KeyStateTracker::instance().clear();
        Braille() = BrailleState();
        ResetBrailleTable();
        LoadBrailleTableLines({"[prefixes]", "#cap=6", "#num=3456", "[characters]", "a=1", "b=12",
                               "[#cap]", "A=1", "B=12", "[#num]", "1=1", "2=12"});
    }
    // Clears the shared tracker, table and braille state, so held keys or a saved prefix cannot
    // reach later tests.
    void TearDown() override {
        KeyStateTracker::instance().clear();
        ResetBrailleTable();
        Braille() = BrailleState();
    }

    // The key press handler's part for a key, while the tracker sees the key
    // go down; returns what it would say.
    QString Press(ChordKey key) {
        // The event is sent first, so the tracker has recorded the key as down before
        // BrailleKeyPress reads the chord.
        Send(QEvent::KeyPress, key);
        return BrailleKeyPress();
    }
    void Release(ChordKey key) {
        Send(QEvent::KeyRelease, key);
        // The release handler gets the test's line, because that is where the translation is
        // inserted and the caret moved.
        BrailleKeyRelease(line);
    }
    // One chord: all keys down, then released in the same order.
    QStringList Chord(std::initializer_list<ChordKey> keys) {
        // Gives one spoken string per press, in press order.
        QStringList spoken;
        for (ChordKey k : keys)
            spoken << Press(k);
        for (ChordKey k : keys)
            Release(k);
        return spoken;
    }

    // The line starts empty with the caret at 0; tests that need text assign it first.
    EditLine line;

private:
    void Send(QEvent::Type type, ChordKey key) {
        // Carries the scan code as the native scan code, with zero native virtual key and native
        // modifiers.
        QKeyEvent event(type, key.qtKey, Qt::NoModifier, key.scanCode, 0, 0);
        // sendEvent delivers synchronously, so the event has been handled before Send returns.
        QCoreApplication::sendEvent(&target, &event);
    }
    // A bare widget that only receives the events; it is never shown.
    QWidget target;
};

TEST_F(BrailleChords, AChordReleasedKeyByKeyIsInsertedOnce) {
    // F alone speaks "a"; adding D makes dots 12 and speaks "b". Only the full chord is inserted,
    // on release, and brlchord is empty again afterwards.
    EXPECT_EQ(Chord({F, D}), (QStringList{"a", "b"})) << "each press speaks the chord so far";
    EXPECT_EQ(line.text, "b");
    EXPECT_EQ(line.caret, 1);
    EXPECT_EQ(Braille().brlchord, QString());
}

TEST_F(BrailleChords, ReleasingInAnotherOrderChangesNothing) {
    // D goes down first and F is released first, the opposite of Chord, and the result is still
    // "b".
    Press(D);
    Press(F);
    Release(F);
    Release(D);
    EXPECT_EQ(line.text, "b");
}

TEST_F(BrailleChords, TheTranslationLandsAtTheCaret) {
    // The chord goes in at caret 1 of "aa", giving "aba" with the caret moved past the new letter
    // to 2.
    line = {"aa", 1};
    Chord({F, D});
    EXPECT_EQ(line.text, "aba");
    EXPECT_EQ(line.caret, 2);
}

TEST_F(BrailleChords, TheCapitalSignAppliesToOneLetter) {
    // Dot 6 alone is the #cap prefix: it speaks nothing, inserts nothing and is saved. The next F
    // reads A under it and clears it, so the F after that reads a again.
    EXPECT_EQ(Chord({L}), QStringList{""}) << "a prefix chord says nothing";
    EXPECT_EQ(Braille().brlsavedprefix, "#cap");
    EXPECT_EQ(Chord({F}), QStringList{"A"});
    EXPECT_EQ(Braille().brlsavedprefix, QString());
    EXPECT_EQ(Chord({F}), QStringList{"a"});
    EXPECT_EQ(line.text, "Aa");
}

TEST_F(BrailleChords, TheNumberSignLastsUntilTheSpaceChord) {
    // Dots 3456 set #num; F then reads 1 and F with D reads 2. The space chord ends the number
    // mode, so the last F reads a and the line becomes "12 a".
    Chord({S, J, K, L});
    Chord({F});
    Chord({F, D});
    EXPECT_EQ(Chord({Space}), QStringList{" "});
    Chord({F});
    EXPECT_EQ(line.text, "12 a");
}

TEST_F(BrailleChords, EachPressTranslatesFromTheSavedPrefix) {
    Chord({L});
    // The press of F translates under "#cap" and so does the press of D,
    // although the first translation would have used the capital up.
    EXPECT_EQ(Press(F), "A");
    EXPECT_EQ(Press(D), "B");
    Release(D);
    Release(F);
    // Only the translation of the full chord, B, reaches the line, not the A spoken at the first
    // press.
    EXPECT_EQ(line.text, "B");
}

TEST_F(BrailleChords, AnUnknownChordLeavesThePrefixActive) {
    Chord({L});
    // K alone matches no entry under #cap, so it speaks nothing, inserts nothing and leaves the
    // prefix saved for the next chord.
    EXPECT_EQ(Chord({K}), QStringList{""});
    EXPECT_EQ(line.text, QString());
    EXPECT_EQ(Braille().brlsavedprefix, "#cap");
}

TEST(WithheldCharacters, AreThoseFromCode32Up) {
    // Space (code 32) and every character above it are withheld, whether plain ASCII or accented;
    // the control characters checked here (backspace, carriage return, code 27) are not.
    EXPECT_TRUE(WithholdsCharacter(QChar(' ')));
    EXPECT_TRUE(WithholdsCharacter(QChar('f')));
    EXPECT_TRUE(WithholdsCharacter(QChar(0x0159))); // ř
    EXPECT_FALSE(WithholdsCharacter(QChar('\b')));
    EXPECT_FALSE(WithholdsCharacter(QChar('\r')));
    EXPECT_FALSE(WithholdsCharacter(QChar(27)));
}

} // namespace
