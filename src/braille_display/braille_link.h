#pragma once
// The connection to a braille display, as the program's GUI thread sees it:
// never blocking, it takes the latest cells to show and reports the display's
// width and its keys back on the GUI thread. BrlapiLink is the real one.
#include "braille_display/braille_line_window.h"
#include "braille_display/display_key.h"

#include <functional>

class QObject;

class BrailleLink {
public:
    struct Events {
        // The display's width in cells; 0 while no display is connected.
        std::function<void(int cells)> widthChanged;
        std::function<void(const DisplayKey& key)> keyPressed;
    };
    virtual ~BrailleLink() = default;
    // Starts connecting; events run on the GUI thread while receiver lives.
    virtual void Start(QObject* receiver, Events events) = 0;
    // Shows these cells as soon as a display is connected, and again after
    // every reconnection. Returns at once.
    virtual void Show(const BrailleCells& cells) = 0;
};
