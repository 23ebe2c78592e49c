#pragma once
// A key pressed on the braille display, as the program acts on it.
#include <QString>
#include <Qt>

#include <cstdint>

struct DisplayKey {
    enum class Kind {
        None,    // a key the program does not use
        Route,   // a routing key above a cell
        PanLeft, // the display's panning keys
        PanRight,
        LineUp, // the display's line keys
        LineDown,
        Return, // back to the caret
        Typed,  // a key of the display's own keyboard
    };
    Kind kind = Kind::None;
    int cell = 0;  // Route: the 0-based cell
    int qtKey = 0; // Typed: the Qt key code
    QString text;  // Typed: the character it types, empty for keys that type none
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The key a BrlAPI key code stands for (a command of the server, or a key
// symbol from the display's keyboard: X keysyms and Unicode characters).
DisplayKey DecodeBrlapiKey(uint64_t code);
