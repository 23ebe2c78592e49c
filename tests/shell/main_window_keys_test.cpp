// The main window's keyboard: every key silences speech and ends a waiting
// chord (also inside a running program's waits), Up or Down alone opens the
// review once a program has been started, Alt+F4 saves and ends at once; and
// closing the window inside any wait ends the process after the save.
#include "foundation/ram_image.h"
#include "foundation/settings.h"
#include "foundation/ui_services.h"
#include "input/key_state.h"
#include "runtime/print_statement.h"
#include "runtime/run_cycle.h"
#include "runtime/screen_review_opener.h"
#include "shell/app_windows.h"
#include "shell/tform1.h"
#include "speech/engines/tts_result.h"
#include "speech/sound_cues.h"
#include "speech/speech_engines.h"
#include "speech/speech_output.h"
#include "testsupport/during_wait.h"
#include "testsupport/recording_wave_list.h"
#include "testsupport/scripted_speech.h"
#include "testsupport/test_environment.h"
#include "windows/tform6.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>
#include <qtestspontaneevent.h>

#include <memory>

namespace {

// A main window after start-up with the chosen voice ready (scripted) and an
// opener that counts the reviews instead of showing them.
class MainWindowKeys : public ::testing::Test {
protected:
    void SetUp() override {
        KeyStateTracker::instance().install();
        KeyStateTracker::instance().clear();
        CopyRunFiles(env);
        form = std::make_unique<TForm1>();
        form->FormCreate();
        form->show();
        form->printmemo->setFocus();
        Settings().voiceallowed = true;
        SetUpVoiceDialogSpeech();
        SelectFirstScriptedVoice(script);
        Speech().SpeechReady = true;
        SetScreenReviewOpener([this] { ++reviews; });
        ResetProgramStarted();
        script.log.clear();
    }
    void TearDown() override {
        SetScreenReviewOpener({});
        ResetProgramStarted();
        KeyStateTracker::instance().clear();
        form.reset();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        Speech() = SpeechState();
        ClearRamImage();
    }
    QPlainTextEdit* memo() { return form->printmemo; }

    TestEnvironment env;
    ScriptedSpeech script;
    std::unique_ptr<TForm1> form;
    int reviews = 0;
};

TEST_F(MainWindowKeys, UpOrDownAloneOpensTheReviewOnlyAfterAStart) {
    QTest::keyClick(memo(), Qt::Key_Down);
    EXPECT_EQ(reviews, 0) << "before any Start";
    SetProgramStartedForTesting();
    QTest::keyClick(memo(), Qt::Key_Down);
    QTest::keyClick(memo(), Qt::Key_Up);
    EXPECT_EQ(reviews, 2);
    QTest::keyClick(memo(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(reviews, 2) << "Shift+Up";
}

TEST_F(MainWindowKeys, AnotherArrowOrTheSpaceBarHeldKeepsTheReviewClosed) {
    SetProgramStartedForTesting();
    for (Qt::Key held : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space}) {
        QTest::keyPress(memo(), held); // Down alone opens one review here
        const int before = reviews;
        QTest::keyClick(memo(), Qt::Key_Up);
        QTest::keyRelease(memo(), held);
        EXPECT_EQ(reviews, before) << QKeySequence(held).toString().toStdString();
    }
    // Released again, Up alone opens it.
    const int before = reviews;
    QTest::keyClick(memo(), Qt::Key_Up);
    EXPECT_EQ(reviews, before + 1);
}

// With NumLock off the keypad's 8, 2, 4 and 6 are the arrows, for the review
// as for the screen.
TEST_F(MainWindowKeys, KeypadArrowsCountAsArrows) {
    SetProgramStartedForTesting();
    // X keycodes of the keypad 8, 2 and 4.
    constexpr quint32 kKeypad8 = 80, kKeypad2 = 88, kKeypad4 = 83;
    auto send = [this](QEvent::Type type, Qt::Key key, quint32 scanCode) {
        QKeyEvent event(type, key, Qt::KeypadModifier, scanCode, 0, 0);
        QCoreApplication::sendEvent(memo(), &event);
    };
    send(QEvent::KeyPress, Qt::Key_Up, kKeypad8);
    send(QEvent::KeyRelease, Qt::Key_Up, kKeypad8);
    EXPECT_EQ(reviews, 1) << "keypad Up alone";
    send(QEvent::KeyPress, Qt::Key_Down, kKeypad2);
    send(QEvent::KeyRelease, Qt::Key_Down, kKeypad2);
    EXPECT_EQ(reviews, 2) << "keypad Down alone";
    send(QEvent::KeyPress, Qt::Key_Left, kKeypad4);
    send(QEvent::KeyPress, Qt::Key_Up, kKeypad8);
    send(QEvent::KeyRelease, Qt::Key_Up, kKeypad8);
    send(QEvent::KeyRelease, Qt::Key_Left, kKeypad4);
    EXPECT_EQ(reviews, 2) << "keypad Up with keypad Left held";
}

// The Menu key silences speech like any other key and opens no menu of the
// screen's text box (its own menu is untranslated and would take the keys
// that follow).
TEST_F(MainWindowKeys, TheMenuKeyStopsSpeechAndOpensNoMenu) {
    // The key comes once the sentence is being heard (after its audio started).
    bool pressed = false;
    QWidget* menu = nullptr;
    script.duration = [&](const QString&) {
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        pressed = Speech().TtsAudioActive;
                        QTest::keyClick(memo(), Qt::Key_Menu);
                        // What the window system makes of a Menu key the
                        // text box left alone.
                        QTimer::singleShot(0, [&] {
                            menu = QApplication::activePopupWidget();
                            if (menu) menu->close();
                        });
                        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2));
                        QCoreApplication::sendEvent(memo(), &request);
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        return ScriptedSpeech::kHold;
    };
    PrintText(QStringLiteral("a very long sentence"), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(script.Calls(QStringLiteral("AudioReset")).size(), 1);
    EXPECT_FALSE(Speech().TtsAudioActive);
    EXPECT_EQ(menu, nullptr);
}

TEST_F(MainWindowKeys, TheScreenStillGetsEveryKey) {
    const int before = memo()->textCursor().blockNumber();
    QTest::keyClick(memo(), Qt::Key_Up);
    QTest::keyClick(memo(), Qt::Key_Up);
    EXPECT_EQ(memo()->textCursor().blockNumber(), std::max(0, before - 2));
}

TEST_F(MainWindowKeys, AKeyDuringASpokenPrintEndsItsSpeechAndTheProgramGoesOn) {
    // The key comes once the sentence is being heard (after its audio started).
    bool pressed = false;
    script.duration = [&](const QString&) {
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        pressed = Speech().TtsAudioActive;
                        QTest::keyClick(memo(), Qt::Key_A);
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        return ScriptedSpeech::kHold;
    };
    PrintText(QStringLiteral("a very long sentence"), 0);
    PrintText(QStringLiteral("next"), 0);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(script.Calls(QStringLiteral("TextData")).size(), 2);
    EXPECT_EQ(script.Calls(QStringLiteral("AudioReset")).size(), 2);
    EXPECT_FALSE(Speech().TtsAudioActive);
}

TEST_F(MainWindowKeys, AKeyEndsAWaitingChord) {
    RecordedSoundCues cues(&form->Timer);
    DuringWait key([this] { QTest::keyClick(memo(), Qt::Key_X); });
    key.call([] { PlayNotes({400}, 600000, 3); });
    ASSERT_TRUE(key.ranInside());
    EXPECT_FALSE(SoundCues().NotesPlaying);
    EXPECT_FALSE(form->Timer.isActive());
    EXPECT_TRUE(cues.waves.sounding().isEmpty());
}

TEST_F(MainWindowKeys, AltF4SavesAndEndsAtOnceAndF4AloneDoesNothing) {
    RamImage()[7] = 9;
    QTest::keyClick(memo(), Qt::Key_F4);
    EXPECT_TRUE(env.endedWith.isEmpty());
    QTest::keyClick(memo(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(env.endedWith, QList<int>{0});
    const QByteArray saved = env.readFile(QStringLiteral("ram.dat"));
    ASSERT_EQ(saved.size(), kRamSize);
    EXPECT_EQ(saved[7], 9);
    EXPECT_FALSE(form->wavelist);
}

// The window manager's Alt+F4 shows as an Alt press and then a close request;
// an Alt press followed by keys another window consumed (a menu, a button)
// and then the close box is a plain close.
TEST_F(MainWindowKeys, AnAltPressFollowedByKeysElsewhereIsNoAltF4) {
    QWidget elsewhere;
    auto* button = new QPushButton(QStringLiteral("b"), &elsewhere);
    elsewhere.show();
    QTest::keyPress(memo(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(button, Qt::Key_Right);
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    static_cast<QObject*>(form.get())->event(&close);
    EXPECT_TRUE(env.endedWith.isEmpty());
    QTest::keyRelease(memo(), Qt::Key_Alt);
}

TEST_F(MainWindowKeys, AltF4InsideARunningProgramsWaitEndsAtOnce) {
    script.duration = [](const QString&) { return ScriptedSpeech::kHold; };
    form->Startsubmenu->setEnabled(false);
    DuringWait key([this] {
        QTest::keyClick(memo(), Qt::Key_F4, Qt::AltModifier);
        script.FinishUtterance(); // the test's own way out of the wait
    });
    key.call([] { SpeakAndWait(QStringLiteral("long")); });
    ASSERT_TRUE(key.ranInside());
    EXPECT_EQ(env.endedWith, QList<int>{0});
    EXPECT_EQ(env.readFile(QStringLiteral("ram.dat")).size(), kRamSize);
}

// Closing the window inside each kind of wait saves, then ends the process
// instead of returning into a wait that nothing would end.
enum class Wait { Speech, Chord, ModalDialog };
struct CloseCase {
    const char* name;
    Wait wait;
};

class CloseDuringWait : public MainWindowKeys, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseDuringWait, SavesAndEndsTheProcess) {
    script.duration = [](const QString&) { return ScriptedSpeech::kHold; };
    RamImage()[3] = 5;
    QDialog dialog(form.get());
    DuringWait closing([&] {
        form->close();
        // The test's own way out of the wait it set up.
        script.FinishUtterance();
        dialog.reject();
    });
    closing.call([&] {
        switch (GetParam().wait) {
        case Wait::Speech:
            SpeakAndWait(QStringLiteral("the main window's caption"));
            break;
        case Wait::Chord:
            PlayNotes({400, 600}, 600000, 3);
            break;
        case Wait::ModalDialog:
            dialog.exec();
            break;
        }
    });
    ASSERT_TRUE(closing.ranInside());
    EXPECT_EQ(env.endedWith, QList<int>{0});
    const QByteArray saved = env.readFile(QStringLiteral("ram.dat"));
    ASSERT_EQ(saved.size(), kRamSize);
    EXPECT_EQ(saved[3], 5);
}

INSTANTIATE_TEST_SUITE_P(Waits, CloseDuringWait,
                         ::testing::Values(CloseCase{"Speech", Wait::Speech},
                                           CloseCase{"Chord", Wait::Chord},
                                           CloseCase{"ModalDialog", Wait::ModalDialog}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowKeys, ClosingWithNothingWaitingEndsTheEventLoopInOrder) {
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(env.endedWith.isEmpty());
}

} // namespace

namespace {

// The seam the input dialog opens the review through reaches the program's
// review window once the windows exist, and nothing before.
TEST(ScreenReviewOpener, OpensTheProgramsReviewWindowOnceTheWindowsExist) {
    TestEnvironment env;
    CopyRunFiles(env);
    ScriptedSpeech script;
    OpenScreenReviewFromBelow(); // no windows yet: nothing happens
    CreateAppWindows();
    ASSERT_NE(Windows().form6, nullptr);
    TForm6* review = Windows().form6;
    bool shown = false;
    struct CloseWhenShown : QObject {
        bool* shown;
        TForm6* review;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show) {
                *shown = true;
                QTimer::singleShot(0, review, [r = review] { r->reject(); });
            }
            return false;
        }
    } closer;
    closer.shown = &shown;
    closer.review = review;
    review->installEventFilter(&closer);
    OpenScreenReviewFromBelow();
    review->removeEventFilter(&closer);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(review->isVisible());
    DestroyAppWindows();
    OpenScreenReviewFromBelow(); // removed again with the windows
}

} // namespace

namespace {

// The real review window opened by the real main window's key filter: each
// time it is shown, the keys given run inside it (on its text box), and the
// review is closed with Escape.
class RealReview : public ::testing::Test {
protected:
    void SetUp() override {
        KeyStateTracker::instance().install();
        KeyStateTracker::instance().clear();
        CopyRunFiles(env);
        CreateAppWindows();
        Windows().form1->show();
        Windows().form1->printmemo->setFocus();
        Windows().form6->installEventFilter(&shows);
        SetProgramStartedForTesting();
    }
    void TearDown() override {
        ResetProgramStarted();
        KeyStateTracker::instance().clear();
        DestroyAppWindows();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        Speech() = SpeechState();
        ClearRamImage();
    }
    QPlainTextEdit* memo() { return Windows().form1->printmemo; }

    struct ShowCounter : QObject {
        int count = 0;
        std::function<void()> inside;
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() == QEvent::Show) {
                ++count;
                auto* review = static_cast<TForm6*>(watched);
                QTimer::singleShot(0, review, [this, review] {
                    if (inside) inside();
                    QTest::keyClick(review->virtualscrmemo, Qt::Key_Escape);
                });
            }
            return false;
        }
    } shows;
    TestEnvironment env;
    ScriptedSpeech script;
};

TEST_F(RealReview, UpAndDownOpenItEveryTimeWhenReleasedInsideIt) {
    // The opening arrow is let go while the review is up, as a user does.
    Qt::Key held = Qt::Key_Down;
    shows.inside = [&] { QTest::keyRelease(Windows().form6->virtualscrmemo, held); };
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}) {
        held = key;
        const int before = shows.count;
        QTest::keyPress(memo(), key);
        EXPECT_EQ(shows.count, before + 1) << QKeySequence(key).toString().toStdString();
    }
}

TEST_F(RealReview, UpAndDownOpenItEveryTimeWhenReleasedAfterIt) {
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        const int before = shows.count;
        QTest::keyClick(memo(), key);
        EXPECT_EQ(shows.count, before + 1) << QKeySequence(key).toString().toStdString();
    }
}

} // namespace
