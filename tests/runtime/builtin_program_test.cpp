// The guessing game played through with scripted answers: every screen row,
// and everything heard in order.
#include "runtime/builtin_program.h"
#include "runtime_fixture.h"

#include <vector>

namespace {
// The third and fourth intro sentences are longer than a screen row, so the screen test expects
// each split after its first 80 characters, while speech keeps each one whole.
const QString kIntro3 = QStringLiteral(
    "myslím si číslo od jedné do sta. tvým úkolem je uhodnout toto číslo, napsat je a "
    "stisknout klávesu nový řádek.");
const QString kIntro4 = QStringLiteral(
    "po vložení čísla ti řeknu buď přidej, což znamená, že musíš číslo zvětšit, nebo uber, "
    "což znamená, že musíš číslo zmenšit.");
// In what is heard, each spoken line is "say " plus its text and each input dialog is "INPUT", in
// the order they happen.
const QStringList kHeardIntro = {"say hádání čísel.", "say vytvořil kvirotal v roce 1991.",
                                 "say " + kIntro3, "say " + kIntro4};

QStringList RoundStart() {
    return {"say napiš číslo, které si myslím"};
}
// One guess that misses: the blank line, the dialog, the hint.
QStringList Miss(const char* hint) {
    return {"say  ", "INPUT", QStringLiteral("say ") + hint};
}
// A hit follows the same blank line and dialog as a miss. The number of tries is heard as its own
// line between the two halves of the sentence, and the praise comes only when praised is set. The
// replay question and its dialog follow.
QStringList Hit(int tries, bool praised) {
    QStringList heard = {"say  ",
                         "INPUT",
                         "say uhodl jsi!",
                         "say potřeboval jsi ",
                         QStringLiteral("say %1").arg(tries),
                         "say pokusů na uhodnutí myšleného čísla."};
    if (praised) heard << "say gratuluji!!!";
    return heard << "say chceš hrát ještě jednou?"
                 << "say 0 =ano, 1 =ne"
                 << "say  "
                 << "INPUT";
}
const QStringList kEnd = {"say konec programu."};

class GameTest : public RuntimeFixture {
protected:
    // Secret numbers for the rounds, in order (each from 1 to 100).
    void Secrets(std::vector<int> secrets) {
        m_draws = std::move(secrets);
        SetRandomDrawForTesting([this] {
            if (m_draws.empty()) throw std::runtime_error("no more secret numbers");
            // Each draw gives the middle of the secret's hundredth of [0, 1). For example, 42
            // gives (41 + 0.5) / 100 = 0.415, and the end-point test checks that 0 and the largest
            // draw give 1 and 100. Drawing more numbers than were given throws, so an extra round
            // fails the test.
            const double r = (m_draws.front() - 1 + 0.5) / 100.0;
            m_draws.erase(m_draws.begin());
            return r;
        });
    }
    void Answers(std::vector<Answer> list) { answers.assign(list.begin(), list.end()); }
    // Runs the whole game on the queued answers. Answers left over mean the game showed fewer
    // dialogs than planned.
    void Play() {
        BuiltInProgram();
        EXPECT_TRUE(answers.empty()) << "the game asked fewer times than expected";
    }

private:
    std::vector<int> m_draws;
};

TEST_F(GameTest, Secret42GuessedWith50Then30Then42) {
    Secrets({42});
    Answers({Typed(u"50"), Typed(u"30"), Typed(u"42"), Typed(u"1")});
    Play();
    // 50 is above 42 and hears "uber", and 30 is below and hears "přidej". On screen the tries are
    // printed with no blank before "pokusů", and each dialog leaves a blank row.
    EXPECT_EQ(Screen().rows(),
              ExpectedScreen({"hádání čísel.", "vytvořil kvirotal v roce 1991.", kIntro3.left(80),
                              kIntro3.mid(80), kIntro4.left(80), kIntro4.mid(80),
                              "napiš číslo, které si myslím", " ", "uber", " ", "přidej", " ",
                              "uhodl jsi!", "potřeboval jsi 3pokusů na uhodnutí myšleného čísla.",
                              "gratuluji!!!", "chceš hrát ještě jednou?", "0 =ano, 1 =ne", " ",
                              "konec programu."}));
    EXPECT_EQ(Heard(),
              kHeardIntro + RoundStart() + Miss("uber") + Miss("přidej") + Hit(3, true) + kEnd);
    EXPECT_EQ(Runtime().scrcursor.GetColumn(), 0);
    // The 19 rows filled are 0 to 18, so the cursor waits at the start of row 19.
    EXPECT_EQ(Runtime().scrcursor.GetRow(), 19);
}

struct TriesCase {
    const char* name;
    int misses;
    bool praised;
};

class GameTriesTest : public GameTest, public ::testing::WithParamInterface<TriesCase> {};

// Each guess of 76 is one below the secret 77, so every miss hears "přidej", and the hit counts
// the misses plus one. Praise stops after ten tries: 9 misses still praise and 10 do not.
TEST_P(GameTriesTest, PraiseUpToTenTries) {
    const TriesCase& c = GetParam();
    Secrets({77});
    std::vector<Answer> list(static_cast<std::size_t>(c.misses), Typed(u"76"));
    list.push_back(Typed(u"77"));
    list.push_back(Typed(u"1"));
    Answers(list);
    Play();
    QStringList expected = kHeardIntro + RoundStart();
    for (int i = 0; i < c.misses; ++i)
        expected += Miss("přidej");
    EXPECT_EQ(Heard(), expected + Hit(c.misses + 1, c.praised) + kEnd);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameTriesTest,
                         ::testing::Values(TriesCase{"FirstTry", 0, true},
                                           TriesCase{"TenTries", 9, true},
                                           TriesCase{"ElevenTries", 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the answer to "play again?" does.
struct ReplayCase {
    const char* name;
    Answer answer;
    bool playsAgain;
};

class GameReplayTest : public GameTest, public ::testing::WithParamInterface<ReplayCase> {};

// An empty line and a closed dialog play again just as 0 does, while any other number, even
// 1E-300, ends the game. A new round draws the second secret, 100, and its hit again counts one
// try.
TEST_P(GameReplayTest, OnlyZeroPlaysAgain) {
    const ReplayCase& c = GetParam();
    Secrets({10, 100});
    if (c.playsAgain) {
        Answers({Typed(u"10"), c.answer, Typed(u"100"), Typed(u"1")});
        Play();
        EXPECT_EQ(Heard(),
                  kHeardIntro + RoundStart() + Hit(1, true) + RoundStart() + Hit(1, true) + kEnd)
            << "a new round with a new secret number and the tries counted afresh";
    } else {
        Answers({Typed(u"10"), c.answer});
        Play();
        EXPECT_EQ(Heard(), kHeardIntro + RoundStart() + Hit(1, true) + kEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GameReplayTest,
                         ::testing::Values(ReplayCase{"Zero", Typed(u"0"), true},
                                           ReplayCase{"EmptyLine", Typed(u""), true},
                                           ReplayCase{"ClosedDialog", Closed(), true},
                                           ReplayCase{"One", Typed(u"1"), false},
                                           ReplayCase{"Two", Typed(u"2"), false},
                                           ReplayCase{"MinusOne", Typed(u"-1"), false},
                                           ReplayCase{"TinyNumber", Typed(u"1E-300"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Guesses that are not plain numbers.
TEST_F(GameTest, EmptyAndClosedGuessesCountAsTries) {
    Secrets({5});
    Answers({Typed(u""), Closed(), Typed(u"9"), Closed(), Typed(u"xy"), Typed(u"5"), Typed(u"1")});
    Play();
    // After "xy" the retype request comes before a second dialog within the same try, with no new
    // blank line, so the first line of Hit is dropped. The five dialogs that took a value make the
    // five tries.
    const QStringList retypedHit =
        QStringList{"say  ", "INPUT", "say Prosím přepiš"} + Hit(5, true).mid(1);
    EXPECT_EQ(Heard(), kHeardIntro + RoundStart() + Miss("přidej") // empty line: 0
                           + Miss("přidej")                        // closed: still 0
                           + Miss("uber")                          // 9
                           + Miss("uber")                          // closed: still 9
                           + retypedHit // "xy" is retyped within the same try
                           + kEnd);
}

// No guess has been read yet, so the closed dialog compares 0 with the secret 1 and hears
// "přidej".
TEST_F(GameTest, ClosingTheFirstDialogComparesZero) {
    Secrets({1});
    Answers({Closed(), Typed(u"1"), Typed(u"1")});
    Play();
    EXPECT_EQ(Heard(), kHeardIntro + RoundStart() + Miss("přidej") + Hit(2, true) + kEnd);
}

TEST_F(GameTest, SecretNumbersAtBothEnds) {
    // The smallest and the largest draw give 1 and 100.
    std::vector<double> draws = {0.0, 0x1.fffffffffffffp-1};
    SetRandomDrawForTesting([&] {
        const double r = draws.front();
        draws.erase(draws.begin());
        return r;
    });
    // The first round misses with 0, below 1, and the second round misses with 101, above 100. The
    // 0 between the rounds starts the second round.
    Answers({Typed(u"0"), Typed(u"1"), Typed(u"0"), Typed(u"101"), Typed(u"100"), Typed(u"1")});
    Play();
    EXPECT_EQ(Heard(), kHeardIntro + RoundStart() + Miss("přidej") + Hit(2, true) + RoundStart() +
                           Miss("uber") + Hit(2, true) + kEnd);
}
} // namespace
