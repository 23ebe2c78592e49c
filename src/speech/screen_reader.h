#pragma once
// A screen reader beside the program. While one runs (as found by the top of
// the program, which asks the desktop's accessibility registry), the program
// hands over what the screen reader says itself: focus moving, controls'
// captions and values, dialog titles and the echo of typed characters. It
// keeps what only it knows (PRINT, the review's reading, braille chords, its
// sounds and messages) and says that through the desktop voice, so that the
// speech service queues the two instead of letting them talk at once.
//
// The user's choice (Settings().screenreader): automatic, always or never.
#include <QString>

// What the last look found.
bool ScreenReaderRunning();
// Records what a look found; a change is noted in the speech transcript.
void SetScreenReaderRunning(bool running);

// The screen reader says focus, captions, values, titles and typed
// characters now; the program stays silent about them.
bool HandedOverToScreenReader();

// The program's own speech goes through the desktop voice: chosen in
// Settings, or handed over while the desktop voice exists and speech is allowed.
bool DesktopVoiceSpeaks();
