#pragma once
// BASIC programs on the device's window: PRINT through the device's PRINT
// (screen, zones, wrapping, scrolling, speech at the program's pace), INPUT
// in the input dialog with its whole keyboard, Ctrl+C as a break.
#include "basic/program/basic_console.h"

#include <QObject>
#include <QString>

class WindowConsole : public BasicConsole {
public:
    void PrintText(const std::string& text, PrintMode mode) override;
    void PrintNumber(const std::string& text, PrintMode mode) override;
    int Column() const override;
    void MoveToColumn(int column) override;
    std::optional<std::string> ReadLine(const std::string& prompt) override;
    bool BreakRequested() override;
    void LetEventsRun() override;
};

// Ctrl+C, wherever the program's windows have the focus, while an object of
// this class lives: speech stops, a waiting input dialog closes, and the
// running program breaks at its next statement.
class BreakKeyWatch : public QObject {
public:
    BreakKeyWatch();
    ~BreakKeyWatch() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// BASIC's one-byte Windows-1250 text and the window's Unicode; characters
// the code page lacks become "?".
QString FromDeviceText(const std::string& text);
std::string ToDeviceText(const QString& text);

// The break flag the watch sets; tests set it too.
void RequestBasicBreak();
bool TakeBasicBreak();
void ClearBasicBreak();
