#include "shell/app_entry.h"

#include "braille_display/braille_start.h"
#include "foundation/file_locations.h"
#include "foundation/guard.h"
#include "foundation/ui_services.h"
#include "input/key_state.h"
#include "input/opening_window_keys.h"
#include "shell/app_windows.h"
#include "shell/screen_reader_watch.h"
#include "shell/signal_exit.h"
#include "shell/tform1.h"
#include "speech/message_speech.h"

#include <QTimer>

int RunVeltraBasic(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    // The main window's close handler decides how the program ends; Qt must
    // not end the event loop on its own when the last window closes.
    app.setQuitOnLastWindowClosed(false);
    KeyStateTracker::instance().install();
    OpeningWindowKeys::instance().install();
    // Every message box is said aloud as it opens.
    SetMessageListener(SpeakMessage);
    // A logout, a closed terminal or Ctrl+C ends the program in order.
    InstallSignalExit();
    // Before the windows: the start-up sequence reads the ini file and opens
    // the data files by bare name in the current directory.
    const QString locationProblem = SetUpFileLocations();

    CreateAppWindows();
    Windows().form1->show();
    StartBrailleDisplay(Windows().form1);
    // A screen reader beside the program takes over what it says itself.
    StartScreenReaderWatch(Windows().form1);
    // Shown once the windows exist, so the box is spoken like every other.
    if (!locationProblem.isEmpty())
        QTimer::singleShot(0, [locationProblem] { ShowMessage(locationProblem); });
    int code = app.exec();
    RemoveSignalExit();

    StopBrailleDisplay();
    RunShutdownHooks();
    DestroyAppWindows();
    return code;
}
