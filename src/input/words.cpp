/*
 * Finds word boundaries for reading aloud and for caret jumps. WordFrom ends a word at a carriage
 * return, a blank or a comma. The jump functions treat only blank and tab as separators, so a
 * comma stays inside a word the caret jumps over.
 */
#include "input/words.h"

#include <algorithm>

bool IsWordDelimiter(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char(' ') || c == QLatin1Char(',');
}

bool IsWordBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The start is clamped into the text, so a position past the end gives an empty word.
QString WordFrom(const QString& text, int position) {
    const qsizetype start = std::clamp<qsizetype>(position, 0, text.size());
    qsizetype end = start;
    while (end < text.size() && !IsWordDelimiter(text[end]))
        ++end;
    return text.mid(start, end - start);
}

int SkipWordBlanks(const QString& text, int position) {
    int i = std::clamp(position, 0, static_cast<int>(text.size()));
    while (i < text.size() && IsWordBlank(text[i]))
        ++i;
    return i;
}

int NextWordStart(const QString& text, int caret) {
    int i = std::clamp(caret, 0, static_cast<int>(text.size()));
    while (i < text.size() && !IsWordBlank(text[i]))
        ++i;
    return SkipWordBlanks(text, i);
}

// Example: in "ab  cd" with the caret at 4, the first loop backs over both blanks to 2 and the
// second backs over "ab" to 0. With the caret at 5, inside "cd", the result is 4.
int PreviousWordStart(const QString& text, int caret) {
    int i = std::clamp(caret, 0, static_cast<int>(text.size()));
    while (i > 0 && IsWordBlank(text[i - 1]))
        --i;
    while (i > 0 && !IsWordBlank(text[i - 1]))
        --i;
    return i;
}
