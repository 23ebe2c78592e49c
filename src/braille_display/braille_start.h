#pragma once
// Starting and stopping the braille display output of the whole program.
class QWidget;

// Connects (in the background) to the BrlAPI server named by BRLAPI_HOST,
// else the local one, and shows the program on its display from then on.
// mainWindow's X window lets the server hand the display to other programs
// while this one is not focused.
void StartBrailleDisplay(QWidget* mainWindow);
// Stops it; also run by the shut-down hooks. Safe to call twice.
void StopBrailleDisplay();
