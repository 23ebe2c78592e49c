#include "runtime/print_statement.h"

#include "runtime/number_text.h"
#include "runtime/runtime_state.h"
#include "runtime/screen_writer.h"
#include "speech/speech_output.h"

#include <chrono>
#include <thread>

namespace {
PauseFunction g_pause;

void Pause(int milliseconds) {
    if (g_pause) {
        g_pause(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool IsPausingMark(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char(';') ||
           c == QLatin1Char('?');
}

// Pauses once for each punctuation mark that leads a printed text and
// returns what is left to speak: when the first visible character is a
// punctuation mark, the blanks before it and the run of marks that follows
// directly are not spoken; each mark waits kPunctuationPauseMs instead.
QString PauseForLeadingMarks(const QString& text) {
    qsizetype first = 0;
    while (first < text.size() && text[first].unicode() <= 32)
        ++first;
    if (first == text.size() || !IsPausingMark(text[first])) return text;
    qsizetype end = first;
    while (end < text.size() && IsPausingMark(text[end])) {
        Pause(kPunctuationPauseMs);
        ++end;
    }
    return text.sliced(end);
}
} // namespace

void PrintText(const QString& text, uint8_t mode) {
    Runtime().printmode = mode;
    WriteAtCursor(text);
    if (text.isEmpty()) return;
    const QString spoken = PauseForLeadingMarks(text);
    if (!spoken.isEmpty()) SpeakAndWait(spoken);
}

void PrintNumber(uint8_t mode, double value) {
    PrintNumberText(mode, NumberText(value));
}

void PrintNumberText(uint8_t mode, const QString& text) {
    Runtime().printmode = mode;
    WriteAtCursor(text);
    SpeakAndWait(text);
}

void MoveCursorToColumn(int column) {
    const int now = Runtime().scrcursor.GetColumn();
    if (column <= now) return;
    Runtime().printmode = 1;
    WriteAtCursor(QString(column - now, QLatin1Char(' ')));
}

void SetPauseFunctionForTesting(PauseFunction pause) {
    g_pause = std::move(pause);
}
