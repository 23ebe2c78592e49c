#pragma once
// The one seam between a running BASIC program and the world around it: the
// device's window (screen, speech, input dialog) or a terminal. Every text
// crossing it is in the device's code page, Windows-1250, one byte a
// character, so LEN, MID$ and ASC count characters as the device shows them.
#include <cstdint>
#include <optional>
#include <string>

// What a print does after its text, as the device's PRINT modes.
enum PrintMode : uint8_t {
    kPrintEndLine = 0,  // no separator after the item: the line ends
    kPrintStay = 1,     // ";" or an item directly following: stay behind the text
    kPrintNextZone = 2, // ",": on to the next print zone of 8 columns
};

class BasicConsole {
public:
    virtual ~BasicConsole() = default;
    // A string item of PRINT (also the INPUT retype request and similar texts).
    virtual void PrintText(const std::string& text, PrintMode mode) = 0;
    // A number item of PRINT, already in its printed form (" 5 ", "-2.5 ").
    virtual void PrintNumber(const std::string& text, PrintMode mode) = 0;
    // The column (0-based) the next character goes to.
    virtual int Column() const = 0;
    // TAB(n): on to that column of the same line, writing blanks.
    virtual void MoveToColumn(int column) = 0;
    // INPUT: shows the prompt ("" for none) and reads one line; nothing when
    // no line can come (the end of the input, the dialog closed).
    virtual std::optional<std::string> ReadLine(const std::string& prompt) = 0;
    // Whether the user asked to break the program (Ctrl+C); true once for
    // each request.
    virtual bool BreakRequested() = 0;
    // Lets the outside world handle what is waiting (keys, window events);
    // called at least every few milliseconds while a program computes.
    virtual void LetEventsRun() = 0;
};
