#include "windows/review_text.h"

#include "input/words.h"

ReviewText::ReviewText(QStringList rows) : m_rows(std::move(rows)) {}

QString ReviewText::LineText(int line) const {
    if (line < 0 || line >= LineCount()) return QString();
    return m_rows[line];
}

bool ReviewText::AtLineEdge(const ReviewCaret& caret) const {
    return caret.line == 0 || caret.line >= LineCount();
}

bool ReviewText::AtTextEdge(const ReviewCaret& caret) const {
    if (caret.line == 0 && caret.column == 0) return true;
    return caret.line >= LineCount();
}

QString ReviewText::CharacterRightOf(const ReviewCaret& caret) const {
    if (caret.line >= LineCount()) return QString();
    const QString& row = m_rows[caret.line];
    if (caret.column < row.size()) return row.mid(caret.column, 1);
    return QStringLiteral("\r");
}

QString ReviewText::WordAt(const ReviewCaret& caret) const {
    // A row holds no line break, so the word ends at the row's end at the latest.
    return WordFrom(LineText(caret.line), caret.column);
}

ReviewCaret ReviewText::NextWordStart(const ReviewCaret& caret) const {
    if (caret.line >= LineCount()) return caret;
    ReviewCaret c = caret;
    const QString& row = m_rows[c.line];
    if (c.column >= row.size()) {
        // On the line break: over it, then over the next line's leading blanks.
        c = {c.line + 1, 0};
        c.column = SkipWordBlanks(LineText(c.line), 0);
    } else {
        c.column = ::NextWordStart(row, c.column);
    }
    return c;
}

ReviewCaret ReviewText::PreviousWordStart(const ReviewCaret& caret) const {
    ReviewCaret c = caret;
    if (c.line > LineCount()) c = {LineCount(), 0};
    // Back over blanks (and one line break) to the end of a word ...
    for (;;) {
        const QString row = LineText(c.line);
        if (c.column > row.size()) c.column = static_cast<int>(row.size());
        while (c.column > 0 && IsWordBlank(row[c.column - 1]))
            --c.column;
        if (c.column > 0 || c.line == 0) break;
        c = {c.line - 1, static_cast<int>(LineText(c.line - 1).size())};
        if (c.column > 0 && !IsWordBlank(LineText(c.line)[c.column - 1])) break;
    }
    // ... then to its start.
    c.column = ::PreviousWordStart(LineText(c.line), c.column);
    return c;
}
