/*
 * Holds the one program-wide BrailleOutput and the shutdown hook that stops it. A second start
 * returns while the output exists. Stopping removes the hook and clears both globals, so a second
 * stop finds nothing to do.
 */
#include "braille_display/braille_start.h"

#include "braille_display/braille_output.h"
#include "braille_display/brlapi_link.h"
#include "foundation/ui_services.h"

#include <QGuiApplication>
#include <QWidget>

namespace {
BrailleOutput* g_output = nullptr;
int g_hook = -1;

unsigned long XWindowOf(QWidget* w) {
    // Only the xcb platform has an X window id; elsewhere 0 makes the link take the display the
    // default way.
    if (!w || QGuiApplication::platformName() != QLatin1String("xcb")) return 0;
    return static_cast<unsigned long>(w->winId());
}
} // namespace

void StartBrailleDisplay(QWidget* mainWindow) {
    if (g_output) return;
    g_output = new BrailleOutput(std::make_unique<BrlapiLink>(XWindowOf(mainWindow)));
    g_hook = AddShutdownHook([] { StopBrailleDisplay(); });
}

void StopBrailleDisplay() {
    if (g_hook >= 0) RemoveShutdownHook(g_hook);
    g_hook = -1;
    delete g_output;
    g_output = nullptr;
}
