// The input dialog's keyboard driven with key events that carry native scan
// codes, as real keys do: what is heard (echoes, speech, clicks, beeps, the
// capital tone), what lands in the edit box, braille chords, the review and
// Alt+F4, and fast typing whose keys arrive while an echo is being spoken.
#include "foundation/ram_image.h"
#include "foundation/ui_services.h"
#include "input/alt_key_now.h"
#include "input/braille_state.h"
#include "input/braille_table.h"
#include "input/key_echo.h"
#include "input/key_state.h"
#include "runtime/screen_review_opener.h"
#include "runtime/tform2.h"
#include "runtime_fixture.h"
#include "speech/engines/tts_result.h"
#include "speech/speech_engines.h"
#include "testsupport/case_name.h"
#include "testsupport/during_wait.h"
#include "testsupport/recording_wave_list.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <qtestspontaneevent.h>

#include <functional>
#include <vector>

namespace {

// A physical key: its Qt key, its X keycode and the text it types.
struct PhysicalKey {
    int qtKey;
    quint32 scanCode;
    const char* text;
};

const PhysicalKey k1{Qt::Key_1, 10, "1"}, k2{Qt::Key_2, 11, "2"}, k3{Qt::Key_3, 12, "3"},
    k4{Qt::Key_4, 13, "4"}, kA{Qt::Key_A, 38, "a"}, kBack{Qt::Key_Backspace, 22, "\b"},
    kDelete{Qt::Key_Delete, 119, "\x7f"}, kLeft{Qt::Key_Left, 113, ""},
    kRight{Qt::Key_Right, 114, ""}, kUp{Qt::Key_Up, 111, ""}, kDown{Qt::Key_Down, 116, ""},
    kHome{Qt::Key_Home, 110, ""}, kEnd{Qt::Key_End, 115, ""}, kF4{Qt::Key_F4, 70, ""},
    kReturn{Qt::Key_Return, 36, "\r"}, kSlash{Qt::Key_Slash, 61, "/"},
    kF{Qt::Key_F, scancode::F, "f"}, kD{Qt::Key_D, scancode::D, "d"},
    kS{Qt::Key_S, scancode::S, "s"}, kJ{Qt::Key_J, scancode::J, "j"},
    kK{Qt::Key_K, scancode::K, "k"}, kL{Qt::Key_L, scancode::L, "l"},
    kCyrillic{Qt::Key_unknown, 47, "\xd0\xb6"}; // ж from another layout

// One key stroke of a scripted case.
struct Stroke {
    PhysicalKey key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

class InputDialogKeys : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        SetInputDialogAnswererForTesting({}); // the real dialog
        KeyStateTracker::instance().install();
        KeyStateTracker::instance().clear();
        Braille() = BrailleState();
        Settings().braillekeys = false;
        Settings().veltrasounds = true;
        ResetKeyEcho();
        KeyEcho().keyechofile = QStringLiteral(VELTRA_RESOURCES_DIR "/czech.eky");
        LoadKeyEcho();
        ResetBrailleTable();
        BrailleTable().brailletablefile = QStringLiteral(VELTRA_RESOURCES_DIR "/czech.vbt");
        LoadBrailleTable();
        cues.waves.onCall = [this](const QString& call) {
            CollectSpeech(); // what was said before this sound
            if (call == QLatin1String("wait click2")) timeline << QStringLiteral("click");
            if (call == QLatin1String("wait beep")) timeline << QStringLiteral("beep");
            if (call == QLatin1String("play snd11")) timeline << QStringLiteral("tone");
        };
        dialog = new TForm2;
        dialog->FormCreate();
        SetInputDialog(dialog);
        script.log.clear();
    }
    void TearDown() override {
        SetScreenReviewOpener({});
        SetInputDialog(nullptr);
        delete dialog;
        KeyStateTracker::instance().clear();
        Braille() = BrailleState();
        Settings().braillekeys = false;
        ResetKeyEcho();
        ResetBrailleTable();
        RuntimeFixture::TearDown();
    }

    // Runs INPUT while the driver works the shown dialog; closes it with
    // Enter when the driver leaves it open. The line the box held then.
    QString Input(const std::function<void()>& driver) {
        QTimer::singleShot(0, dialog, [this, driver] {
            if (!QTest::qWaitFor([this] {
                    return dialog->isActiveWindow() && dialog->focusWidget() == dialog->inputedit;
                })) {
                ADD_FAILURE() << "the dialog did not open with the focus in the edit box";
                dialog->close();
                return;
            }
            Heard(); // opening says nothing of interest here
            timeline.clear();
            try {
                driver();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the driver failed: " << e.what();
            }
            if (dialog->isVisible()) {
                lineAtEnter = dialog->inputedit->text();
                // An empty line is a number (0): INPUT takes it without asking again.
                dialog->inputedit->clear();
                Tap(kReturn);
            }
        });
        lineAtEnter.clear();
        double variable = 0;
        InputNumber(variable, 0);
        return lineAtEnter;
    }

    void Send(QEvent::Type type, const PhysicalKey& key, Qt::KeyboardModifiers mods,
              bool autoRepeat = false) {
        QKeyEvent event(type, key.qtKey, mods, key.scanCode, 0, 0, QString::fromUtf8(key.text),
                        autoRepeat);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
        QCoreApplication::sendEvent(target, &event);
        CollectSpeech();
    }
    void Press(const PhysicalKey& key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Send(QEvent::KeyPress, key, mods);
    }
    void Release(const PhysicalKey& key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Send(QEvent::KeyRelease, key, mods);
    }
    void Tap(const PhysicalKey& key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Press(key, mods);
        Release(key, mods);
    }
    void Chord(std::initializer_list<PhysicalKey> keys) {
        for (const PhysicalKey& k : keys)
            Press(k);
        for (const PhysicalKey& k : keys)
            Release(k);
    }
    // A close event as the window system delivers it (spontaneous, which
    // sendEvent would reset), straight to the dialog's event handler.
    // A process end under the test's handler unwinds out of it.
    void CloseFromTheWindowSystem() {
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        try {
            static_cast<QObject*>(dialog)->event(&close);
        } catch (const ProcessEnded&) {
        }
    }
    // What an input method sends for a dead key and a letter: the composed
    // letter, committed, with no key press of its own.
    void Commit(const char* text) {
        QInputMethodEvent event;
        event.setCommitString(QString::fromUtf8(text));
        QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
        CollectSpeech();
    }
    void Place(const char* text, int caret) {
        dialog->inputedit->setText(QString::fromUtf8(text));
        dialog->inputedit->setCursorPosition(caret);
    }

    // Moves the speech logged since the last call into the timeline, so that
    // it stands in order with the clicks and beeps: "stop", "key <echo>" (a
    // key's echo), "say <text>".
    void CollectSpeech() {
        const QStringList heard = Heard();
        for (const QString& entry : heard)
            timeline << entry;
    }
    QStringList Heard() {
        QStringList out;
        const QString speak = QStringLiteral("Speak \"");
        for (; seen < script.log.size(); ++seen) {
            const QString& entry = script.log[seen];
            if (!entry.startsWith(speak)) continue;
            const qsizetype end = entry.lastIndexOf(QLatin1String("\" flags="));
            const QString text = entry.mid(speak.size(), end - speak.size());
            const QString flags = entry.mid(end + 8);
            if (flags == QLatin1String("2"))
                out << QStringLiteral("stop");
            else if (flags == QLatin1String("9"))
                out << QStringLiteral("key ") + text;
            else
                out << QStringLiteral("say ") + text;
        }
        return out;
    }
    // The timeline without the stops.
    QStringList Audible() {
        CollectSpeech();
        QStringList out = timeline;
        out.removeAll(QStringLiteral("stop"));
        return out;
    }

    TForm2* dialog = nullptr;
    RecordedSoundCues cues;
    QStringList timeline;
    qsizetype seen = 0;
    QString lineAtEnter;
};

// --- keys with the braille keyboard off ----------------------------------

struct KeyCase {
    const char* name;
    const char* text;
    int caret;
    std::vector<Stroke> strokes;
    QStringList heard;
    const char* lineAfter;
};

class InputDialogKeyCases : public InputDialogKeys,
                            public ::testing::WithParamInterface<KeyCase> {};

TEST_P(InputDialogKeyCases, AreHeardAndEdited) {
    const KeyCase& c = GetParam();
    QStringList heard;
    const QString line = Input([&] {
        Place(c.text, c.caret);
        for (const Stroke& s : c.strokes)
            Tap(s.key, s.mods);
        heard = Audible();
    });
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(line, QString::fromUtf8(c.lineAfter));
}

constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier, kCtrl = Qt::ControlModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, InputDialogKeyCases,
    ::testing::Values(
        KeyCase{"TypedDigitsAreEchoed", "", 0, {{k4}, {k2}}, {"key čtyři", "key dva"}, "42"},
        KeyCase{"BackspaceAtTheStart", "12", 0, {{kBack}}, {"click", "beep"}, "12"},
        KeyCase{"BackspaceAfterTheLast", "12", 2, {{kBack}}, {"click", "key dva"}, "1"},
        KeyCase{"DeleteAtTheEnd", "12", 2, {{kDelete}}, {"click", "beep"}, "12"},
        KeyCase{"DeleteAtTheStart", "12", 0, {{kDelete}}, {"click", "key jedna"}, "2"},
        KeyCase{"AltUpOnAnEmptyBox", "", 0, {{kUp, kAlt}}, {"say prázdný řádek"}, ""},
        KeyCase{"AltUpReadsTheLine", "12, 3", 1, {{kUp, kAlt}}, {"say 12, 3"}, "12, 3"},
        KeyCase{"LeftWalksToTheStartThenBeeps",
                "12",
                2,
                {{kLeft}, {kLeft}, {kLeft}},
                {"key dva", "key jedna", "key jedna", "beep"},
                "12"},
        KeyCase{"RightWalksToTheEndThenClicksAndBeeps",
                "12",
                0,
                {{kRight}, {kRight}, {kRight}},
                {"key dva", "click", "click", "beep"},
                "12"},
        KeyCase{"LeftOnAnEmptyBoxBeeps", "", 0, {{kLeft}}, {"beep"}, ""},
        KeyCase{"HomeOnAnEmptyBoxIsSilent", "", 0, {{kHome}}, {}, ""},
        KeyCase{"HomeSpeaksTheFirstCharacter", "21", 2, {{kHome}}, {"key dva"}, "21"},
        KeyCase{"EndClicksAndBeeps", "12", 0, {{kEnd}}, {"click", "beep"}, "12"},
        KeyCase{"CtrlRightReadsUpToAComma", "1 23,4", 0, {{kRight, kCtrl}}, {"say 23"}, "1 23,4"},
        KeyCase{"CtrlLeftReadsUpToABlankAndTheEnd",
                "1 23 4",
                6,
                {{kLeft, kCtrl}, {kLeft, kCtrl}},
                {"say 4", "say 23"},
                "1 23 4"},
        KeyCase{"TheSlashKeyIsNotEchoed", "", 0, {{kSlash}}, {}, "/"},
        KeyCase{"ACharacterOutsideTheCodePageIsInsertedSilently",
                "",
                0,
                {{kCyrillic}},
                {},
                "\xd0\xb6"}),
    CaseName());

// Handed over to a screen reader, the box's echoes are left to it; its
// sounds and what only the program knows (Alt+Up's line) stay.
class InputDialogHandedOver : public InputDialogKeyCases {
protected:
    void SetUp() override {
        InputDialogKeyCases::SetUp();
        Settings().screenreader = ScreenReaderMode::Always;
    }
};

TEST_P(InputDialogHandedOver, KeepsOnlyWhatTheScreenReaderCannotSay) {
    const KeyCase& c = GetParam();
    QStringList heard;
    const QString line = Input([&] {
        Place(c.text, c.caret);
        for (const Stroke& s : c.strokes)
            Tap(s.key, s.mods);
        heard = Audible();
    });
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(line, QString::fromUtf8(c.lineAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, InputDialogHandedOver,
    ::testing::Values(
        KeyCase{"ATypedDigitIsNotEchoed", "", 0, {{k1}}, {}, "1"},
        KeyCase{"BackspaceClicksWithoutTheCharacter", "12", 2, {{kBack}}, {"click"}, "1"},
        KeyCase{"BackspaceAtTheStartClicksAndBeeps", "", 0, {{kBack}}, {"click", "beep"}, ""},
        KeyCase{"LeftMovesSilently", "12", 2, {{kLeft}}, {}, "12"},
        KeyCase{"CtrlLeftMovesSilently", "1 23", 4, {{kLeft, kCtrl}}, {}, "1 23"},
        KeyCase{"RightAtTheEndStillClicks", "12", 2, {{kRight}}, {"click"}, "12"},
        KeyCase{"AltUpStillReadsTheLine", "12", 2, {{kUp, kAlt}}, {"say 12"}, "12"}),
    CaseName());

TEST_F(InputDialogKeys, HandedOverABrailleChordIsStillSaidAsItForms) {
    Settings().screenreader = ScreenReaderMode::Always;
    Settings().braillekeys = true;
    QStringList heard;
    const QString line = Input([&] {
        Press(kF);
        Press(kD);
        Release(kD);
        Release(kF);
        heard = Audible();
    });
    EXPECT_EQ(heard, (QStringList{"key á", "key bé"}));
    EXPECT_EQ(line, "b");
}

TEST_F(InputDialogKeys, EveryKeyStopsSpeechFirst) {
    QStringList heard;
    Input([&] {
        Tap(k4);
        Tap(kLeft);
        Tap(kBack);
        CollectSpeech();
        heard = timeline;
    });
    EXPECT_EQ(heard,
              (QStringList{"stop", "key čtyři", "stop", "key čtyři", "stop", "click", "beep"}));
}

TEST_F(InputDialogKeys, UpAndDownOpenTheReviewButAltUpDoesNot) {
    int opened = 0;
    SetScreenReviewOpener([&] { ++opened; });
    Input([&] {
        Tap(kUp);
        Tap(kDown);
        Tap(kUp, kAlt);
        Tap(kDown, kAlt);
    });
    EXPECT_EQ(opened, 2);
}

TEST_F(InputDialogKeys, AltF4SavesTheRamImageAndEnds) {
    RamImage()[7] = 42;
    Input([&] {
        Press({Qt::Key_Alt, 64, ""}, kAlt);
        Tap(kF4, kAlt);
    });
    EXPECT_EQ(env.endedWith, QList<int>{0});
    const QByteArray saved = env.readFile(QStringLiteral("ram.dat"));
    ASSERT_EQ(saved.size(), kRamSize);
    EXPECT_EQ(saved[7], 42);
}

TEST_F(InputDialogKeys, F4AloneEndsNothing) {
    Input([&] { Tap(kF4); });
    EXPECT_EQ(env.endedWith, QList<int>());
}

// A window manager takes Alt+F4 and closes the window: the dialog sees the
// Alt press and then a close event from the window system.
TEST_F(InputDialogKeys, TheWindowManagersAltF4SavesAndEnds) {
    Input([&] {
        Press({Qt::Key_Alt, 64, ""}, kAlt);
        CloseFromTheWindowSystem();
    });
    EXPECT_EQ(env.endedWith, QList<int>{0});
    EXPECT_EQ(env.readFile(QStringLiteral("ram.dat")).size(), kRamSize);
}

TEST_F(InputDialogKeys, TheCloseBoxWithoutAltEndsNothing) {
    Input([&] {
        Tap({Qt::Key_Alt, 64, ""}, kAlt);
        Tap(k1);
        CloseFromTheWindowSystem();
    });
    EXPECT_EQ(env.endedWith, QList<int>());
    EXPECT_FALSE(dialog->isVisible());
}

// The window system's answer to "is Alt held now" as the close request
// arrives decides, whatever key event came last; without an answer the last
// key decides as above.
struct WindowSystemCloseCase {
    const char* name;
    std::optional<bool> altHeldNow;
    bool altPressSeen; // the Alt press reached the dialog before the close
    bool ends;
};

class InputDialogWindowSystemClose : public InputDialogKeys,
                                     public ::testing::WithParamInterface<WindowSystemCloseCase> {
protected:
    void TearDown() override {
        SetAltKeyHeldQueryForTesting({});
        InputDialogKeys::TearDown();
    }
};

TEST_P(InputDialogWindowSystemClose, EndsExactlyForAltF4) {
    const WindowSystemCloseCase& c = GetParam();
    SetAltKeyHeldQueryForTesting([held = c.altHeldNow] { return held; });
    Input([&] {
        Tap(k1);
        if (c.altPressSeen) Press({Qt::Key_Alt, 64, ""}, kAlt);
        CloseFromTheWindowSystem();
    });
    EXPECT_EQ(env.endedWith, c.ends ? QList<int>{0} : QList<int>());
    if (c.ends) EXPECT_EQ(env.readFile(QStringLiteral("ram.dat")).size(), kRamSize);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputDialogWindowSystemClose,
    ::testing::Values(
        // A screen reader holds the Alt press back: the close comes first.
        WindowSystemCloseCase{"AltHeldBeforeItsPressArrives", true, false, true},
        WindowSystemCloseCase{"AltHeldAndItsPressSeen", true, true, true},
        WindowSystemCloseCase{"CloseBoxWithNoKeyHeld", false, false, false},
        WindowSystemCloseCase{"NoAnswerAndNoAltPress", std::nullopt, false, false},
        WindowSystemCloseCase{"NoAnswerAfterAnAltPress", std::nullopt, true, true}),
    CaseName());

// Keys that a button consumes after the Alt press: the close box then
// closes the dialog and ends nothing.
TEST_F(InputDialogKeys, AKeyAButtonConsumesAfterAltKeepsTheCloseBoxHarmless) {
    Input([&] {
        Tap({Qt::Key_Tab, 23, "\t"});
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(dialog->Enterbitbtn));
        Press({Qt::Key_Alt, 64, ""}, kAlt);
        Tap(kRight); // a button takes the arrow to move the focus
        CloseFromTheWindowSystem();
        // Still open only when the close ended the program (which the test
        // then sees): the closing Enter goes to the box, not a button.
        if (dialog->isVisible()) dialog->inputedit->setFocus();
    });
    EXPECT_EQ(env.endedWith, QList<int>());
}

// A dead key and a letter arrive as the composed letter alone: it stops the
// speech, is echoed and lands in the box as a typed letter does.
TEST_F(InputDialogKeys, AComposedLetterIsHeardAndInsertedAsATypedOne) {
    QStringList heard;
    const QString line = Input([&] {
        Tap(k4);
        Commit("\xc5\x88"); // ň
        Commit("\xc3\xb3"); // ó
        CollectSpeech();
        heard = timeline;
    });
    EXPECT_EQ(heard, (QStringList{"stop", "key čtyři", "stop", "key eň", "stop", "key dlouhé ó"}));
    EXPECT_EQ(line, QStringLiteral("4ňó"));
}

// --- the braille keyboard -------------------------------------------------

TEST_F(InputDialogKeys, WithTheBrailleKeyboardAComposedLetterIsNotInserted) {
    Settings().braillekeys = true;
    QStringList heard;
    const QString line = Input([&] {
        Commit("\xc5\x88"); // ň
        heard = Audible();
    });
    EXPECT_EQ(heard, QStringList());
    EXPECT_EQ(line, QString());
}

TEST_F(InputDialogKeys, WithTheBrailleKeyboardADigitKeyInsertsAndSaysNothing) {
    Settings().braillekeys = true;
    QStringList heard;
    const QString line = Input([&] {
        Tap(k4);
        heard = Audible();
    });
    EXPECT_EQ(heard, QStringList());
    EXPECT_EQ(line, QString());
}

TEST_F(InputDialogKeys, AChordReleasedKeyByKeyIsInsertedOnce) {
    Settings().braillekeys = true;
    QStringList heard;
    const QString line = Input([&] {
        Press(kF);
        Press(kD);
        Release(kD);
        Release(kF);
        heard = Audible();
    });
    // Dots 1 and 2: "a" while only F is down, "b" once both are.
    EXPECT_EQ(heard, (QStringList{"key á", "key bé"}));
    EXPECT_EQ(line, "b");
}

TEST_F(InputDialogKeys, AHeldChordKeyRepeatingIsInsertedOnce) {
    Settings().braillekeys = true;
    const QString line = Input([&] {
        Press(kF);
        for (int i = 0; i < 3; ++i) { // X repeats a held key as release and press pairs
            Send(QEvent::KeyRelease, kF, Qt::NoModifier, true);
            Send(QEvent::KeyPress, kF, Qt::NoModifier, true);
        }
        Release(kF);
    });
    EXPECT_EQ(line, "a");
}

TEST_F(InputDialogKeys, TheCapitalSignGivesOneCapital) {
    Settings().braillekeys = true;
    QStringList heard;
    const QString line = Input([&] {
        Chord({kL});
        Chord({kF});
        Chord({kF});
        heard = Audible();
    });
    EXPECT_EQ(heard, (QStringList{"tone", "key á", "key á"}))
        << "the capital with its tone at the press, the next chord without the prefix";
    EXPECT_EQ(line, "Aa");
}

TEST_F(InputDialogKeys, TheNumberSignThenADigitsChordEntersTheDigit) {
    Settings().braillekeys = true;
    const QString line = Input([&] {
        Chord({kS, kJ, kK, kL});
        Chord({kF, kJ, kK}); // 145: "d", under the number sign "4"
        Chord({kF, kD});
    });
    EXPECT_EQ(line, "42");
}

TEST_F(InputDialogKeys, AChordLandsAtTheCaret) {
    Settings().braillekeys = true;
    const QString line = Input([&] {
        Place("ac", 1);
        Chord({kF, kD});
        Chord({kF, kJ}); // "c" after the "b", before the old "c"
    });
    EXPECT_EQ(line, "abcc");
}

TEST_F(InputDialogKeys, APrefixActiveAtTheCloseIsActiveAtTheNextInput) {
    Settings().braillekeys = true;
    const QString first = Input([&] {
        Chord({kF});
        Chord({kL}); // the capital sign, not used in this input
    });
    const QString second = Input([&] { Chord({kF}); });
    EXPECT_EQ(first, "a");
    EXPECT_EQ(second, "A");
}

TEST_F(InputDialogKeys, BackspaceWorksWithTheBrailleKeyboard) {
    Settings().braillekeys = true;
    QStringList heard;
    const QString line = Input([&] {
        Chord({kF, kD});
        Tap(kBack);
        heard = Audible();
    });
    EXPECT_EQ(heard, (QStringList{"key á", "key bé", "click", "key bé"}));
    EXPECT_EQ(line, QString());
}

// --- fast typing: keys arriving while an echo is spoken ------------------------

class FastTyping : public InputDialogKeys {
protected:
    void SetUp() override {
        InputDialogKeys::SetUp();
        // The chosen voice, whose echo SpeakKey waits for.
        Settings().sapi5 = false;
        SelectFirstScriptedVoice(script);
        script.duration = [](const QString&) { return 30; };
        script.log.clear();
    }
    QStringList Echoes() const {
        QStringList out;
        for (const QString& call : script.Calls(QStringLiteral("TextData "))) {
            const qsizetype q = call.indexOf(QLatin1Char('"'));
            out << call.mid(q + 1, call.indexOf(QLatin1Char('"'), q + 1) - q - 1);
        }
        return out;
    }
};

TEST_F(FastTyping, KeysDuringAnEchoLandInTheOrderTyped) {
    bool nested = false;
    const QString line = Input([&] {
        // The second key arrives while the first one's echo is spoken.
        DuringWait second([&] { Tap(k2); });
        second.call([&] { Tap(k4); });
        nested = second.ranInside();
    });
    EXPECT_TRUE(nested);
    EXPECT_EQ(line, "42");
    EXPECT_EQ(Echoes(), (QStringList{"čtyři", "dva"}));
}

TEST_F(FastTyping, WaitsNestedThreeDeepKeepTheOrder) {
    bool secondNested = false, thirdNested = false;
    const QString line = Input([&] {
        // Each key arrives inside the wait of the one before.
        DuringWait second([&] {
            DuringWait third([&] { Tap(k3); });
            third.call([&] { Tap(k2); });
            thirdNested = third.ranInside();
        });
        second.call([&] { Tap(k1); });
        secondNested = second.ranInside();
    });
    EXPECT_TRUE(secondNested);
    EXPECT_TRUE(thirdNested);
    EXPECT_EQ(line, "123");
    EXPECT_EQ(Echoes(), (QStringList{"jedna", "dva", "tři"}));
}

TEST_F(FastTyping, BackspaceDuringAnEchoErasesTheLastTyped) {
    const QString line = Input([&] {
        DuringWait rest([&] {
            Tap(k2);
            Tap(kBack);
            Tap(k3);
        });
        rest.call([&] { Tap(k1); });
    });
    EXPECT_EQ(line, "13");
    EXPECT_EQ(Echoes(), (QStringList{"jedna", "dva", "dva", "tři"}))
        << "Backspace speaks the 2 it erases";
}

TEST_F(FastTyping, ChordKeysDuringAnEchoInsertTheChordOnce) {
    Settings().braillekeys = true;
    const QString line = Input([&] {
        DuringWait rest([&] {
            Press(kD);
            Release(kF);
            Release(kD);
        });
        rest.call([&] { Press(kF); });
        Chord({kF});
    });
    EXPECT_EQ(line, "ba");
}

} // namespace
