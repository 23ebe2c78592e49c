#pragma once
// The review's copy of the screen as plain text: the rows, each followed by
// a line break, so there is one empty line after the last row. A caret is a
// (line, column) pair; column 0 stands before the line's first character
// and a column equal to the line's length stands on its line break.
#include <QString>
#include <QStringList>

struct ReviewCaret {
    int line = 0;
    int column = 0;
    bool operator==(const ReviewCaret&) const = default;
};

class ReviewText {
public:
    explicit ReviewText(QStringList rows = {});

    const QStringList& rows() const { return m_rows; }
    // The rows; the empty line after the last line break is not counted.
    int LineCount() const { return static_cast<int>(m_rows.size()); }
    // The line's text; the line after the last line break is empty.
    QString LineText(int line) const;
    bool IsEmpty() const { return m_rows.isEmpty(); }

    // First line, or the empty line after the last line break.
    bool AtLineEdge(const ReviewCaret& caret) const;
    // The very start or the very end of the whole text.
    bool AtTextEdge(const ReviewCaret& caret) const;

    // The character right of the caret: a carriage return on a line break,
    // nothing at the end of the text.
    QString CharacterRightOf(const ReviewCaret& caret) const;
    // From the caret on up to (not including) a carriage return, a blank or
    // a comma, or the end of the text.
    QString WordAt(const ReviewCaret& caret) const;

    // Word jumps over blank-separated words (input/words.h): to the start of
    // the next word (a line break counts as a blank) and back to the start of
    // this or the previous one.
    ReviewCaret NextWordStart(const ReviewCaret& caret) const;
    ReviewCaret PreviousWordStart(const ReviewCaret& caret) const;

private:
    QStringList m_rows;
};
