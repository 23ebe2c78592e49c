#pragma once
// Which part of which line the braille display shows. The focused place
// hands over its lines, the line the user's attention is on and the caret in
// it; the window, as wide as the display, follows the caret and pans along
// the line and on to the previous or next line at its ends.
#include <QString>
#include <QStringList>

// The text of the place the user's attention is on.
struct DisplayContent {
    QStringList lines;
    int line = 0;   // the line of interest
    int caret = -1; // the caret's column in that line; -1 when there is none
    bool operator==(const DisplayContent&) const = default;
};

// One display's worth of text: exactly as many characters as the display has
// cells (no control characters, no surrogates), and the cursor's cell or -1.
struct BrailleCells {
    QString text;
    int cursor = -1;
    bool operator==(const BrailleCells&) const = default;
};

// A place on a line: where a routing key sends the caret.
struct LinePosition {
    int line = 0;
    int column = 0;
};

class BrailleLineWindow {
public:
    // New content. Unchanged content keeps the window where the user panned
    // it; otherwise the window moves to the caret (the window that holds it)
    // or, with no caret, to the start of the line of interest.
    void SetContent(DisplayContent content);
    // The display's width in cells; 0 shows nothing.
    void SetWidth(int cells);
    // The display's panning keys: along the line, and past its ends to the
    // previous line's last window or the next line's start. False at the
    // first or last window of all, where the window stays.
    bool PanLeft();
    bool PanRight();
    // The start of the previous or next line.
    bool LineUp();
    bool LineDown();
    // Back to the caret, or the start of the line of interest.
    void Return();

    // The line position under a cell of the display, clamped to the line's
    // end (the caret may stand after the last character).
    LinePosition PositionAtCell(int cell) const;

    int width() const { return m_width; }
    int line() const { return m_line; }
    int start() const { return m_start; }
    const DisplayContent& content() const { return m_content; }
    BrailleCells Cells() const;

private:
    QString LineText(int line) const;
    int LineCount() const;
    // The length panning covers: the line without its trailing blanks, but
    // always including the caret's cell.
    int PanLength(int line) const;
    int LastWindowStart(int line) const;
    void Follow();

    DisplayContent m_content;
    int m_width = 0;
    int m_line = 0;
    int m_start = 0;
};

// A character the display can render in one cell: control characters become
// blanks and halves of surrogate pairs a question mark.
QChar CellCharacter(QChar c);
