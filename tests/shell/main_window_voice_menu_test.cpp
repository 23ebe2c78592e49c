// The Voice menu item of the main window opens the program's voice dialog.
#include "foundation/guard.h"
#include "shell/tform1.h"
#include "speech/speech_output.h"
#include "speech/voice_selection.h"
#include "testsupport/voice_dialog_fixture.h"

#include <QAction>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {
std::vector<std::string> Tail(const std::vector<std::string>& all, size_t n) {
    return std::vector<std::string>(all.end() - std::min(n, all.size()), all.end());
}

TEST(VoiceMenu, TheMainWindowsMenuItemOpensTheDialogAndEscapeSaysItsCaption) {
    VoiceDialogFixture f;
    CopyRunFiles(f.env);
    TForm1 main;
    ASSERT_TRUE(Guarded([&] { main.FormCreate(); })) << Std(f.env.messages).front();
    // The main window's start-up made the engine objects afresh; list them again.
    FillVoiceList(*f.dialog);
    bool opened = false;
    WhenAnnounced(*f.dialog, [&] {
        opened = true;
        PressKey(*f.dialog, Qt::Key_Escape);
    });
    main.Voicesubmenu->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(Tail(SpokenTexts(f.speech), 1),
              (std::vector<std::string>{main.windowTitle().toStdString()}));
}
} // namespace
