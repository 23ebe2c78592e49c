#include "shell/app_entry.h"

#include "braille_display/braille_start.h"
#include "foundation/guard.h"
#include "foundation/ui_services.h"
#include "input/key_state.h"
#include "shell/app_windows.h"
#include "shell/tform1.h"

int RunVeltraBasic(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    // The main window's close handler decides how the program ends; Qt must
    // not end the event loop on its own when the last window closes.
    app.setQuitOnLastWindowClosed(false);
    KeyStateTracker::instance().install();

    CreateAppWindows();
    Windows().form1->show();
    StartBrailleDisplay(Windows().form1);
    int code = app.exec();

    StopBrailleDisplay();
    RunShutdownHooks();
    DestroyAppWindows();
    return code;
}
