// The input dialog driven for real: shown modally by INPUT, typed into with
// keys, its focus speech, Escape, the close box and the exit button.
#include "foundation/ram_image.h"
#include "foundation/resource_localizer.h"
#include "input/braille_state.h"
#include "runtime/tform2.h"
#include "runtime_fixture.h"
#include "testsupport/file_faults.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
class InputDialogTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        SetInputDialogAnswererForTesting({}); // the real dialog
        dialog = new TForm2;
        dialog->FormCreate();
        SetInputDialog(dialog);
        // The log is cleared after FormCreate so each test hears only the speech its own keys
        // cause.
        script.log.clear();
    }
    void TearDown() override {
        // The dialog is unregistered before it is deleted, so INPUT is never left holding a
        // pointer to a destroyed dialog.
        SetInputDialog(nullptr);
        delete dialog;
        RuntimeFixture::TearDown();
    }

    // Runs INPUT while the driver works the shown dialog like a user.
    double Input(uint8_t mode, double before, std::function<void()> driver) {
        // The driver is queued on a zero timer because InputNumber below does not return while the
        // dialog is shown modally; the timer fires inside that modal wait.
        QTimer::singleShot(0, dialog, [this, driver] {
            // This polls until the dialog is active with the focus in its edit box. On timeout the
            // dialog is closed, so InputNumber returns instead of hanging.
            if (!QTest::qWaitFor([this] {
                    return dialog->isActiveWindow() && dialog->focusWidget() == dialog->inputedit;
                })) {
                ADD_FAILURE() << "the dialog did not open with the focus in the edit box";
                dialog->close();
                return;
            }
            driver();
            // A dialog the driver left open is closed here, so the modal wait still ends and the
            // test reports the failure rather than hanging.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the driver left the dialog open";
                dialog->close();
            }
        });
        // The variable starts at the given value, so a result equal to it (5 in the close-box
        // test) shows that INPUT left the variable unchanged.
        double variable = before;
        InputNumber(variable, mode);
        return variable;
    }

    void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(target, key, mods);
    }
    QWidget* Focused() const { return dialog->focusWidget(); }

    TForm2* dialog = nullptr;
};

TEST_F(InputDialogTest, CreationSetsTheCaptionsAndForgetsTheSavedPrefix) {
    // The saved prefix is set before FormCreate runs again, so the test can see creation clear it.
    Braille().brlsavedprefix = QStringLiteral("#cap");
    SetCurrentLanguage(2000);
    dialog->FormCreate();
    EXPECT_EQ(dialog->windowTitle(), "Enter data");
    EXPECT_EQ(dialog->Enterbitbtn->text(), "&OK");
    EXPECT_EQ(dialog->exitprogrambtn->text(), "E&xit program");
    EXPECT_EQ(Braille().brlsavedprefix, QString());
    // The language is set back so later tests get the captions and speech they expect.
    SetCurrentLanguage(1000);
}

TEST_F(InputDialogTest, TypedLineConfirmedWithEnterIsTheNumber) {
    const double value = Input(0, 5, [this] {
        // The comma splits the line. With "1,7" the first field gives the number 1, and "7"
        // remains in pendinginput.
        QTest::keyClicks(dialog->inputedit, QStringLiteral("1,7"));
        Key(dialog->inputedit, Qt::Key_Return);
    });
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Runtime().pendinginput, "7");
    EXPECT_FALSE(dialog->isVisible());
    // Three characters were typed, so there are three stops; Return adds nothing.
    EXPECT_EQ(Heard(), (QStringList{"stop", "stop", "stop"}))
        << "opening and confirming say nothing; each typed key stops speech";
}

TEST_F(InputDialogTest, EachShowingStartsWithAnEmptyBoxAndTheFocusInIt) {
    Input(0, 5, [this] {
        QTest::keyClicks(dialog->inputedit, QStringLiteral("99"));
        // The first showing leaves "99" in the box, so the second showing can prove that the box
        // starts empty again.
        Key(dialog->inputedit, Qt::Key_Tab); // focus left on the OK button
        Key(Focused(), Qt::Key_Space);       // pressing it
    });
    // The log is cleared so the expected speech covers only the second showing.
    script.log.clear();
    QString textAtOpening = QStringLiteral("unset");
    const double value = Input(0, 5, [&] {
        textAtOpening = dialog->inputedit->text();
        QTest::keyClicks(dialog->inputedit, QStringLiteral("4"));
        Key(dialog->inputedit, Qt::Key_Enter);
    });
    EXPECT_EQ(textAtOpening, QString());
    EXPECT_EQ(value, 4);
    EXPECT_EQ(Heard(), QStringList{"stop"}) << "the second opening is silent too";
}

TEST_F(InputDialogTest, EscapeDoesNotCloseTheDialog) {
    bool visibleAfterEscape = false;
    const double value = Input(0, 5, [&] {
        QTest::keyClicks(dialog->inputedit, QStringLiteral("3"));
        Key(dialog->inputedit, Qt::Key_Escape);
        // Escape goes both to the edit box and to the dialog itself, so neither path closes it.
        Key(dialog, Qt::Key_Escape);
        visibleAfterEscape = dialog->isVisible();
        Key(dialog->inputedit, Qt::Key_Return);
    });
    EXPECT_TRUE(visibleAfterEscape);
    EXPECT_EQ(value, 3) << "the typed line survives Escape";
}

TEST_F(InputDialogTest, TheCloseBoxDeliversNoNumber) {
    Braille().brlprefix = QStringLiteral("#cap");
    Braille().brlsavedprefix = QStringLiteral("#num");
    QString prefixWhileOpen = QStringLiteral("unset");
    const double value = Input(0, 5, [&] {
        prefixWhileOpen = Braille().brlprefix;
        QTest::keyClicks(dialog->inputedit, QStringLiteral("8"));
        // The prefix is set again after the box was entered, so the later check proves that
        // closing clears it, not the earlier entry.
        Braille().brlprefix = QStringLiteral("#cap");
        // Calling close() stands in for the close box, which delivers no number: the variable
        // keeps 5 and nothing is left in pendinginput.
        dialog->close();
    });
    EXPECT_EQ(value, 5);
    EXPECT_EQ(Runtime().pendinginput, QString());
    EXPECT_EQ(prefixWhileOpen, QString()) << "entering the edit box forgets the prefix";
    EXPECT_EQ(Braille().brlprefix, QString()) << "closing forgets the prefix";
    EXPECT_EQ(Braille().brlsavedprefix, "#num") << "the dialog's saved prefix survives";
    EXPECT_FALSE(Runtime().dialogentered);
    EXPECT_EQ(Heard(), QStringList{"stop"}) << "only the typed key stopped speech";
}

TEST_F(InputDialogTest, MovingTheFocusSpeaksEachControl) {
    Input(0, 5, [this] {
        Key(dialog->inputedit, Qt::Key_Tab);
        Key(Focused(), Qt::Key_Tab);
        // Three Tabs go from the edit box to OK, to exit, and back to the edit box. Each move
        // gives "stop" then the control's caption, and the empty edit box is spoken as an empty
        // line.
        Key(Focused(), Qt::Key_Tab); // round to the empty edit box
        QTest::keyClicks(dialog->inputedit, QStringLiteral("12"));
        Key(dialog->inputedit, Qt::Key_Backtab);
        Key(Focused(), Qt::Key_Backtab);
        // The Backtabs walk the controls in reverse, and the edit box now speaks its text "12".
        Key(Focused(), Qt::Key_Backtab); // back to the edit box with text
        Key(dialog->inputedit, Qt::Key_Return);
    });
    EXPECT_EQ(Heard(), (QStringList{"stop", "say &Ok", "stop", "say U&končit program", "stop",
                                    "say prázdný řádek", "stop", "stop", "stop",
                                    "say U&končit program", "stop", "say &Ok", "stop", "say 12"}));
    EXPECT_FALSE(Runtime().dialogentered) << "closing resets it for the next opening";
}

TEST_F(InputDialogTest, ReactivatingTheWindowIsNotAnEnter) {
    QStringList heardAfterReactivation = {QStringLiteral("unset")};
    Input(0, 5, [&] {
        Key(dialog->inputedit, Qt::Key_Tab); // on the OK button
        // The log is cleared after the Tab so that the later list holds only what the reactivation
        // focus events caused.
        script.log.clear();
        // A FocusIn event with ActiveWindowFocusReason imitates the window regaining activation.
        // It must stay silent, while the mouse focus sent afterwards to the exit button is spoken.
        QFocusEvent reactivated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(dialog->Enterbitbtn, &reactivated);
        QCoreApplication::sendEvent(dialog->inputedit, &reactivated);
        heardAfterReactivation = Heard();
        QFocusEvent clicked(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(dialog->exitprogrambtn, &clicked);
        dialog->close();
    });
    EXPECT_EQ(heardAfterReactivation, QStringList());
    EXPECT_EQ(Heard(), (QStringList{"stop", "say U&končit program"}));
}

TEST_F(InputDialogTest, TheExitButtonSavesTheRamImageAndEndsTheProgram) {
    // Byte 100 is marked so it can be found in the saved ram.dat.
    RamImage()[100] = 7;
    Input(0, 5, [this] {
        Key(dialog->inputedit, Qt::Key_Tab);
        Key(Focused(), Qt::Key_Tab);
        Key(Focused(), Qt::Key_Space);
        dialog->close(); // what the test sees after the process "ended"
    });
    EXPECT_EQ(env.endedWith, QList<int>{0});
    const QByteArray saved = env.readFile(QStringLiteral("ram.dat"));
    ASSERT_EQ(saved.size(), kRamSize);
    EXPECT_EQ(saved[100], 7);
    EXPECT_EQ(env.messages, QStringList());
}

TEST_F(InputDialogTest, AFailedSaveIsReportedAndTheDialogStays) {
    bool visibleAfterClick = false;
    double value = 0;
    {
        // The file size is capped at 100 bytes, so saving the RAM image fails with "Disk full".
        // The cap ends with the scope, before the checks.
        ScopedFileSizeLimit full(100);
        value = Input(0, 5, [&] {
            QTest::mouseClick(dialog->exitprogrambtn, Qt::LeftButton);
            visibleAfterClick = dialog->isVisible();
            QTest::keyClicks(dialog->inputedit, QStringLiteral("6"));
            // After the failed exit the dialog still works: typing 6 and clicking OK returns 6 and
            // does not end the program.
            QTest::mouseClick(dialog->Enterbitbtn, Qt::LeftButton);
        });
    }
    EXPECT_EQ(env.messages, QStringList{"Disk full"});
    EXPECT_EQ(env.endedWith, QList<int>());
    EXPECT_TRUE(visibleAfterClick);
    EXPECT_EQ(value, 6);
}
} // namespace
