// The voice dialog's opening announcement: a close during it leaves the
// dialog unannounced, and it is made again only when the dialog becomes the
// program's active window, not when the user comes back from another program.
#include "foundation/resource_localizer.h"
#include "speech/voice_menu.h"
#include "testsupport/case_name.h"
#include "testsupport/voice_dialog_fixture.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
const QString kMainCaption = QStringLiteral("veltrabasic - Veltra Basic Interpreter");

// Runs action inside the opening announcement, while the text is being said.
void WhileSaying(VoiceDialogFixture& f, const QString& text, std::function<void()> action) {
    QTimer::singleShot(0, f.dialog.get(), [&f, text, action] {
        const std::vector<std::string> said = SpokenTexts(f.speech);
        if (!f.dialog->isVisible() ||
            std::find(said.begin(), said.end(), text.toStdString()) == said.end()) {
            WhileSaying(f, text, action);
            return;
        }
        action();
    });
}

struct CloseCase {
    const char* name;
    Qt::Key key;
    const char* said; // what is said once the dialog has closed
};

class CloseDuringAnnouncement : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseDuringAnnouncement, LeavesTheDialogUnannouncedAndTheNextOpeningStartsWithTheTitle) {
    for (const char* held : {"Voice settings", "&Voices Jakub"}) {
        SCOPED_TRACE(held);
        VoiceDialogFixture f;
        const QString heldText = QString::fromLatin1(held);
        f.speech.duration = [heldText](const QString& text) {
            return text == heldText ? ScriptedSpeech::kHold : 5;
        };
        WhileSaying(f, heldText, [&] {
            QTest::keyClick(f.dialog->focusWidget(), GetParam().key);
            f.speech.duration = [](const QString&) { return 5; };
            f.speech.FinishUtterance();
        });
        RunVoiceMenu(*f.dialog, kMainCaption);
        EXPECT_FALSE(f.dialog->VoiceDialogAnnounced);
        std::vector<std::string> expected{"Voice settings"};
        if (heldText != QStringLiteral("Voice settings")) expected.push_back(held);
        expected.push_back(GetParam().said);
        EXPECT_EQ(SpokenTexts(f.speech), expected);

        // The next opening: the title first, then the list; the list's own
        // focus adds nothing before that.
        f.speech.log.clear();
        WhenAnnounced(*f.dialog, [&] { QTest::keyClick(f.dialog->focusWidget(), Qt::Key_Escape); });
        RunVoiceMenu(*f.dialog, kMainCaption);
        EXPECT_EQ(SpokenTexts(f.speech),
                  (std::vector<std::string>{"Voice settings", "&Voices Jakub",
                                            kMainCaption.toStdString()}));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, CloseDuringAnnouncement,
                         ::testing::Values(CloseCase{"Escape", Qt::Key_Escape,
                                                     "veltrabasic - Veltra Basic Interpreter"},
                                           CloseCase{"Enter", Qt::Key_Return, "Voice selected."}),
                         CaseName());

// Qt deactivates a window after naming the new active one: none when the
// user went to another program, another window of this program otherwise.
void Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

TEST(VoiceDialogActivation, ComingBackFromAnotherProgramIsNotAnnouncedAgain) {
    VoiceDialogFixture f;
    std::vector<std::string> afterReturn, afterMessageBox;
    bool announcedAfterReturn = false;
    WhenAnnounced(*f.dialog, [&] {
        f.speech.log.clear();
        Activate(nullptr);        // Alt+Tab to another program
        Activate(f.dialog.get()); // and back
        afterReturn = SpokenTexts(f.speech);
        announcedAfterReturn = f.dialog->VoiceDialogAnnounced;

        // A window of this program (a message box) comes and goes.
        QDialog box(f.dialog.get());
        box.setModal(true);
        box.show();
        Activate(&box);
        box.hide();
        Activate(f.dialog.get());
        afterMessageBox = SpokenTexts(f.speech);
        QTest::keyClick(f.dialog->focusWidget(), Qt::Key_Escape);
    });
    RunVoiceMenu(*f.dialog, kMainCaption);
    EXPECT_TRUE(afterReturn.empty());
    EXPECT_TRUE(announcedAfterReturn);
    EXPECT_EQ(afterMessageBox, (std::vector<std::string>{"Voice settings", "&Voices Jakub"}));
}

TEST(VoiceDialogActivation, AnOpeningAfterLeavingForAnotherProgramIsAnnounced) {
    VoiceDialogFixture f;
    WhenAnnounced(*f.dialog, [&] {
        Activate(nullptr); // the user leaves, and closes the dialog on return
        QTest::keyClick(f.dialog->focusWidget(), Qt::Key_Escape);
    });
    RunVoiceMenu(*f.dialog, kMainCaption);
    f.speech.log.clear();
    WhenAnnounced(*f.dialog, [&] { QTest::keyClick(f.dialog->focusWidget(), Qt::Key_Escape); });
    RunVoiceMenu(*f.dialog, kMainCaption);
    EXPECT_EQ(SpokenTexts(f.speech), (std::vector<std::string>{"Voice settings", "&Voices Jakub",
                                                               kMainCaption.toStdString()}));
}

} // namespace
