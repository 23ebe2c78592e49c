// The screen review: opening and closing with their cues and announcements,
// reading by lines (with the edge click), by characters (key echo) and by
// words, the position on F2, and silence while speech is not ready.
#include "windows/tform6.h"

#include "foundation/ram_image.h"
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "input/key_echo.h"
#include "runtime/screen.h"
#include "speech/engines/tts_result.h"
#include "speech/speech_engines.h"
#include "speech/speech_output.h"
#include "testsupport/qstring_printer.h"
#include "testsupport/recording_wave_list.h"
#include "testsupport/scripted_speech.h"
#include "testsupport/test_environment.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Key echoes of the few characters the rows below hold.
const QByteArray kEchoes = "97=a\n104=ha\n111=o\n106=je\n32=mezera\n13=konec radku\n";

// A review window with the chosen voice ready, a recording wave list and a
// screen whose first rows hold the given texts (padded to 80 as written rows
// are); the other rows were never written.
class ReviewFixture : public ::testing::Test {
protected:
    // Loads a key-echo table from czech.eky and starts the engine with the first scripted voice.
    // Speech is then marked ready, with voice and sounds allowed. The edge flag is cleared and the
    // RAM image and screen reset before the form is created. The log is cleared last, so setup
    // speech is not counted.
    void SetUp() override {
        ResetKeyEcho();
        env.writeFile(QStringLiteral("czech.eky"), kEchoes);
        KeyEcho().keyechofile = QStringLiteral("czech.eky");
        LoadKeyEcho();
        InitSpeechEngine();
        SetUpVoiceDialogSpeech();
        SelectFirstScriptedVoice(script);
        Speech().SpeechReady = true;
        Settings().voiceallowed = true;
        Settings().veltrasounds = true;
        ReviewEdge() = false;
        ClearRamImage();
        Screen().Prepare();
        form.FormCreate();
        // Only "wait" and "play" calls go into the shared timeline. Other wave calls, such as
        // "rate", stay in cues.waves.calls alone.
        cues.waves.onCall = [this](const QString& call) {
            if (call.startsWith(QLatin1String("wait ")) || call.startsWith(QLatin1String("play ")))
                heard << call;
        };
        script.log.clear();
    }
    // Processing events lets timers still queued by a test run while the form and the recorders
    // exist. Speech then returns to a default SpeechState.
    void TearDown() override {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        ResetKeyEcho();
        Speech() = SpeechState();
        Screen().Prepare();
    }

    // Rows are padded to ScreenModel::kColumns, so a written row "ahoj" is spoken as 80
    // characters.
    void WriteRows(const QStringList& texts) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            Screen().rows()[i] = texts[i].leftJustified(ScreenModel::kColumns);
    }
    // Shows the review of the screen without a modal loop, caret at the start.
    void ShowReview() {
        form.SetReviewText(Screen().rows());
        form.show();
        form.virtualscrmemo->setFocus();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(form.virtualscrmemo, key, mods);
    }
    // Speech handed to the engine and cues played, in order.
    QStringList Heard() {
        QStringList all = heard;
        heard.clear();
        return all;
    }

    TestEnvironment env;
    ScriptedSpeech script;
    RecordedSoundCues cues;
    TForm6 form;
    QStringList heard;

public:
    // Records each text the engine is given into the same timeline as the cues.
    void ListenToSpeech() {
        script.duration = [this](const QString& text) {
            heard << text;
            return 1;
        };
    }
};

// Runs the action once the dialog has been shown (its opening cue waits
// before that, running timers that would otherwise come too early).
class WhenShown : public QObject {
public:
    WhenShown(QDialog& dialog, std::function<void()> action)
        : m_dialog(dialog), m_action(std::move(action)) {
        dialog.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            m_dialog.removeEventFilter(this);
            QTimer::singleShot(0, &m_dialog, m_action);
        }
        return false;
    }

private:
    QDialog& m_dialog;
    std::function<void()> m_action;
};

// Speech and cues of one row of key strokes from a caret.
struct ReadCase {
    const char* name;
    ReviewCaret from;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    std::vector<const char*> heard;
    bool edgeBefore = false;
};

// Gives gtest the case name for its messages.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReviewReading : public ReviewFixture, public ::testing::WithParamInterface<ReadCase> {};

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

// Row 2 holds a comma for the word tests, and row 3 is "ahoj" pushed to the right edge. Rows 4 and
// up are "radek 5", "radek 6" and so on. The memo text ends with a newline, so row 24 is an empty
// line.
TEST_P(ReviewReading, SpeaksWhatTheCaretCameTo) {
    const ReadCase& c = GetParam();
    ListenToSpeech();
    WriteRows({QStringLiteral("ahoj"), QStringLiteral("druhy radek"),
               QStringLiteral("x přidej, uber"),
               QStringLiteral("ahoj").rightJustified(ScreenModel::kColumns)});
    for (int i = 4; i < ScreenModel::kRows; ++i)
        Screen().rows()[i] = QStringLiteral("radek %1").arg(i + 1).leftJustified(80);
    ShowReview();
    form.SetCaret(c.from);
    ReviewEdge() = c.edgeBefore;
    for (const auto& [key, mods] : c.keys)
        Key(key, mods);
    QStringList expected;
    // An empty expectation stays empty (h[0] is zero) instead of being padded to 80 spaces.
    for (const char* h : c.heard)
        expected << (QString::fromUtf8(h).startsWith(QLatin1Char('@'))
                         ? QString::fromUtf8(h).mid(1)
                         : QString::fromUtf8(h).leftJustified(h[0] ? 80 : 0));
    EXPECT_EQ(Heard(), expected);
}

// "@" marks a text spoken as it stands; other texts are rows, padded to 80.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReviewReading,
    ::testing::Values(
        ReadCase{"DownSpeaksTheSecondRow", {0, 0}, {{Qt::Key_Down, None}}, {"druhy radek"}},
        ReadCase{"UpToTheFirstRowIsSilentThenClicks",
                 {0, 0},
                 {{Qt::Key_Down, None}, {Qt::Key_Up, None}, {Qt::Key_Up, None}},
                 {"druhy radek", "ahoj", "@wait click16", "ahoj"}},
        ReadCase{"PastTheLastRowSaysEmptyLineThenClicks",
                 {23, 0},
                 {{Qt::Key_Down, None}, {Qt::Key_Down, None}},
                 {"@prázdný řádek", "@wait click16", "@prázdný řádek"}},
        ReadCase{"TheEdgeIsRememberedFromTheLastReview",
                 {1, 0},
                 {{Qt::Key_Up, None}},
                 {"@wait click16", "ahoj"},
                 true},
        ReadCase{"AwayFromAnEdgeForgetsIt",
                 {1, 0},
                 {{Qt::Key_Down, None}, {Qt::Key_Up, None}, {Qt::Key_Up, None}},
                 {"x přidej, uber", "druhy radek", "ahoj"},
                 true},
        ReadCase{"RightSpeaksTheEchoOfEachNextCharacter",
                 {0, 0},
                 {{Qt::Key_Right, None},
                  {Qt::Key_Right, None},
                  {Qt::Key_Right, None},
                  {Qt::Key_Right, None}},
                 {"@ha", "@o", "@je", "@mezera"}},
        ReadCase{"EndSpeaksTheLineBreak", {0, 0}, {{Qt::Key_End, None}}, {"@konec radku"}},
        ReadCase{"LeftAtTheStartIsSilentOnceThenClicks",
                 {0, 0},
                 {{Qt::Key_Left, None}, {Qt::Key_Left, None}},
                 {"@a", "@wait click16", "@a"}},
        ReadCase{"RightAtTheEndOfTheTextSaysNothing",
                 {24, 0},
                 {{Qt::Key_Right, None}, {Qt::Key_Right, None}},
                 {"@wait click16"}},
        ReadCase{"CtrlRightSpeaksTheWordItLandsOn", {2, 9}, {{Qt::Key_Right, Ctrl}}, {"@uber"}},
        ReadCase{"TheCommaEndsAWord", {2, 0}, {{Qt::Key_Right, Ctrl}}, {"@přidej"}},
        ReadCase{"AWordBeforeTheLineBreakEndsThere", {3, 0}, {{Qt::Key_Right, Ctrl}}, {"@ahoj"}},
        ReadCase{"CtrlLeftGoesBackToTheWordStart", {2, 12}, {{Qt::Key_Left, Ctrl}}, {"@uber"}},
        ReadCase{"CtrlLeftFromARowStartReachesThePreviousRowsLastWord",
                 {3, 0},
                 {{Qt::Key_Left, Ctrl}},
                 {"@uber"}},
        ReadCase{"CtrlOnABlankSaysNothing", {0, 0}, {{Qt::Key_Right, Ctrl}}, {}},
        ReadCase{"CtrlEndSaysNothing", {1, 0}, {{Qt::Key_End, Ctrl}}, {"@wait click16"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The position is spoken 1-based, in the language current at each press: caret {2, 11} gives
// "řádek 3, sloupec 12". On the unwritten row 24, the requested column 79 is reported as column 1.
TEST_F(ReviewFixture, F2SaysTheCaretsLineAndColumnInTheLanguage) {
    ListenToSpeech();
    WriteRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    ShowReview();
    form.SetCaret({2, 11});
    Key(Qt::Key_F2);
    SetCurrentLanguage(2000);
    form.SetCaret({0, 0});
    Key(Qt::Key_F2);
    SetCurrentLanguage(3000);
    form.SetCaret({23, 79});
    Key(Qt::Key_F2);
    SetCurrentLanguage(1000);
    EXPECT_EQ(Heard(), (QStringList{QStringLiteral("řádek 3, sloupec 12"),
                                    QStringLiteral("line 1, column 1"),
                                    QStringLiteral("riadok 24, stĺpec 1")}));
}

// Opening plays snd15 and snd25, then says "Obrazovka". F2 then says the position, and closing
// repeats the two cues before "konec obrazovky". The memo holds the rows joined by newlines, with
// one more newline at the end.
TEST_F(ReviewFixture, OpensWithTheCueAndTheNameAndClosesWithTheCueAndEndOfScreen) {
    ListenToSpeech();
    WriteRows({QStringLiteral("prvni"), QStringLiteral("druhy")});
    QString shownText;
    WhenShown driver(form, [&] {
        shownText = form.virtualscrmemo->toPlainText();
        Key(Qt::Key_F2);
        Key(Qt::Key_Escape);
    });
    OpenVirtualScreen(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(shownText, Screen().rows().join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_EQ(Heard(), (QStringList{"play snd15", "play snd25", "Obrazovka", "řádek 1, sloupec 1",
                                    "play snd15", "play snd25", "konec obrazovky"}));
    // The cue is the two notes 300 and 450 in note set 5.
    EXPECT_EQ(cues.waves.calls.filter(QStringLiteral("rate")).mid(0, 2),
              (QStringList{"rate snd15 19200", "rate snd25 28800"}));
    // The opening announcement does not wait; every key stops the speech.
    EXPECT_FALSE(script.Calls(QStringLiteral("AudioReset")).isEmpty());
}

// Each pass needs its own WhenShown because the filter removes itself after one Show. Heard clears
// the timeline between the two ways of closing.
TEST_F(ReviewFixture, TheCloseButtonAndTheCloseBoxAlsoEndWithEndOfScreen) {
    ListenToSpeech();
    for (int way = 0; way < 2; ++way) {
        WhenShown driver(form, [&] {
            if (way == 0)
                form.closebitbtn->click();
            else
                form.close();
        });
        OpenVirtualScreen(form);
        const QStringList heardNow = Heard();
        ASSERT_FALSE(heardNow.isEmpty()) << way;
        EXPECT_EQ(heardNow.last(), QStringLiteral("konec obrazovky")) << way;
    }
}

// Escape, the Close button and the close box are the only ways out: Enter
// leaves the review open, and the Menu key opens no menu of the text box.
TEST_F(ReviewFixture, EnterAndTheMenuKeyLeaveItOpenWithNoMenu) {
    bool openAfterEnter = false;
    QWidget* menu = nullptr;
    WhenShown driver(form, [&] {
        Key(Qt::Key_Return);
        Key(Qt::Key_Enter, Qt::KeypadModifier);
        openAfterEnter = form.isVisible();
        QTimer::singleShot(0, [&] {
            menu = QApplication::activePopupWidget();
            if (menu) menu->close();
        });
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2));
        QCoreApplication::sendEvent(form.virtualscrmemo, &request);
        QCoreApplication::processEvents();
        Key(Qt::Key_Escape);
    });
    OpenVirtualScreen(form);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(menu, nullptr);
    EXPECT_FALSE(form.isVisible());
}

// Up or Down pressed right after Escape, while "end of screen" is still
// heard, opens the review again.
TEST_F(ReviewFixture, OpensAgainDuringTheClosingAnnouncement) {
    // Each Show queues an Escape, so both the first review and the reopened one close.
    struct EscapeWhenShown : QObject {
        int shown = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show) {
                ++shown;
                auto* review = static_cast<TForm6*>(watched);
                QTimer::singleShot(0, review, [review] {
                    QTest::keyClick(review->virtualscrmemo, Qt::Key_Escape);
                });
            }
            return false;
        }
    } escape;
    form.installEventFilter(&escape);
    bool asked = false;
    // The first time "konec obrazovky" is spoken, another opening is queued and the hook reports
    // 200 instead of 1. The closing announcement is therefore still going when the queued open
    // runs.
    script.duration = [&](const QString& text) {
        if (text != QStringLiteral("konec obrazovky") || asked) return 1;
        asked = true;
        QMetaObject::invokeMethod(
            qApp, [this] { OpenVirtualScreen(form); }, Qt::QueuedConnection);
        return 200;
    };
    OpenVirtualScreen(form);
    form.removeEventFilter(&escape);
    EXPECT_TRUE(asked);
    // Two Shows mean the queued open was not blocked by the announcement still in progress.
    EXPECT_EQ(escape.shown, 2);
}

// With the lock byte set, nothing happens at all: no Show, no cue, no speech and no engine call.
// If the form did show, the action would reject it.
TEST_F(ReviewFixture, ALockByteInTheRamImageKeepsItClosedAndSilent) {
    ListenToSpeech();
    RamImage()[kReviewLockAddress] = 1;
    bool shown = false;
    WhenShown driver(form, [&] {
        shown = form.isVisible();
        form.reject();
    });
    OpenVirtualScreen(form);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(Heard().isEmpty());
    EXPECT_TRUE(cues.waves.calls.isEmpty());
    EXPECT_TRUE(script.log.isEmpty());
    ClearRamImage();
}

// The nested call made while the review is open returns at once, so the action runs only once.
TEST_F(ReviewFixture, AReviewDoesNotOpenAgainWhileOneIsOpen) {
    int opened = 0;
    WhenShown driver(form, [&] {
        ++opened;
        OpenVirtualScreen(form); // returns at once
        form.reject();
    });
    OpenVirtualScreen(form);
    EXPECT_EQ(opened, 1);
}

// With speech not ready, the opening and closing texts still reach the engine hook, but none of
// the reading keys does.
TEST_F(ReviewFixture, WithoutSpeechNoKeySaysAnythingButEscapeStillCloses) {
    ListenToSpeech();
    Speech().SpeechReady = false;
    WriteRows({QStringLiteral("ahoj"), QStringLiteral("druhy")});
    WhenShown driver(form, [&] {
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_F2, Qt::Key_End})
            Key(k);
        Key(Qt::Key_Escape);
    });
    OpenVirtualScreen(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Heard(), (QStringList{"play snd15", "play snd25", "Obrazovka", "play snd15",
                                    "play snd25", "konec obrazovky"}));
}

// Calling FormCreate again after the language switch recaptions the form. The Close button never
// takes focus, so focus stays in the text box.
TEST_F(ReviewFixture, IsCaptionedInTheLanguage) {
    SetCurrentLanguage(2000);
    form.FormCreate();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Screen"));
    EXPECT_EQ(form.closebitbtn->text(), QStringLiteral("&Close"));
    EXPECT_EQ(form.closebitbtn->focusPolicy(), Qt::NoFocus);
    SetCurrentLanguage(1000);
}

} // namespace
