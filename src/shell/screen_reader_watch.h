#pragma once
// Finds out whether a screen reader runs, through the desktop's accessibility
// registry (AT-SPI over D-Bus): the session bus tells the address of the
// accessibility bus, whose registry lists the event listeners its clients
// have registered. A screen reader registers dozens; without one there are
// none. Qt's "accessibility is active" is only a reason to look again (it
// stays on after a screen reader has quit).
//
// Every call is asynchronous; the answer goes to SetScreenReaderRunning
// (speech/screen_reader.h). Under a platform no screen reader can read (the
// offscreen one of the tests) nothing is asked and none is running.
class QWidget;

// Looks now, at every activation of the main window and whenever Qt's
// accessibility turns on or off.
void StartScreenReaderWatch(QWidget* mainWindow);
// One look; a look asked for while one is under way follows it.
void LookForScreenReader();
