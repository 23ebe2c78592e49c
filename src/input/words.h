#pragma once
// The one rule for words, shared by the input dialog and the screen review:
// which characters end a word read aloud, and where the word jumps
// (Ctrl+Right, Ctrl+Left) put the caret within a line.
#include <QString>

// The characters that end a word read aloud: carriage return, blank, comma.
bool IsWordDelimiter(QChar c);
// What separates the words the caret jumps between: blank and tab.
bool IsWordBlank(QChar c);

// The word from position on up to, not including, the next delimiter, or to
// the end of the text.
QString WordFrom(const QString& text, int position);

// The first position at or after position that holds no blank (the text's
// size when only blanks follow).
int SkipWordBlanks(const QString& text, int position);
// Where Ctrl+Right and Ctrl+Left put the caret: the start of the next or of
// the current (else the previous) blank-separated word. A caret outside the
// text counts from its nearer end.
int NextWordStart(const QString& text, int caret);
int PreviousWordStart(const QString& text, int caret);
