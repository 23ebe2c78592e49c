/*
 * Keeps the window's line and start column in step with the content and the width, and moves them
 * for the panning and line keys. SetContent, SetWidth and Return all end in Follow, which puts the
 * window on the caret. The pan methods measure lines with PanLength. Cells then cuts the current
 * window out of its line and pads it to the width.
 */
#include "braille_display/braille_line_window.h"

#include <algorithm>

void BrailleLineWindow::SetContent(DisplayContent content) {
    // Equal content returns before Follow, so a refresh with the same text leaves a panned window
    // where it is.
    if (content == m_content) return;
    m_content = std::move(content);
    Follow();
}

void BrailleLineWindow::SetWidth(int cells) {
    m_width = std::max(0, cells);
    Follow();
}

void BrailleLineWindow::Return() {
    Follow();
}

void BrailleLineWindow::Follow() {
    m_line = std::clamp(m_content.line, 0, LineCount() - 1);
    m_start = 0;
    // The start is rounded down to a multiple of the width: caret 45 on 20 cells gives start 40.
    // If the line was clamped, the caret belongs to another line and the window stays at column 0.
    if (m_width > 0 && m_content.caret > 0 && m_line == m_content.line)
        m_start = m_content.caret / m_width * m_width;
}

QString BrailleLineWindow::LineText(int line) const {
    return line >= 0 && line < m_content.lines.size() ? m_content.lines[line] : QString();
}

int BrailleLineWindow::LineCount() const {
    return std::max<int>(1, m_content.lines.size());
}

int BrailleLineWindow::PanLength(int line) const {
    const QString text = LineText(line);
    int length = static_cast<int>(text.size());
    // Trailing whitespace is not counted, so PanRight goes on to the next line instead of showing
    // blank windows.
    while (length > 0 && text[length - 1].isSpace())
        --length;
    if (line == m_content.line && m_content.caret >= 0)
        length = std::max(length, m_content.caret + 1);
    return length;
}

int BrailleLineWindow::LastWindowStart(int line) const {
    const int length = PanLength(line);
    // This is the start of the window holding the last counted column: length 41 and width 20 give
    // 40, and an empty line gives 0.
    return length > 0 ? (length - 1) / m_width * m_width : 0;
}

bool BrailleLineWindow::PanRight() {
    if (m_width <= 0) return false;
    if (m_start + m_width < PanLength(m_line)) {
        m_start += m_width;
        return true;
    }
    return LineDown();
}

bool BrailleLineWindow::PanLeft() {
    if (m_width <= 0) return false;
    if (m_start > 0) {
        m_start = std::max(0, m_start - m_width);
        return true;
    }
    if (m_line == 0) return false;
    --m_line;
    // Panning left past a line's start lands on the previous line's last window, the mirror of
    // PanRight.
    m_start = LastWindowStart(m_line);
    return true;
}

bool BrailleLineWindow::LineUp() {
    if (m_line == 0) return false;
    --m_line;
    m_start = 0;
    return true;
}

bool BrailleLineWindow::LineDown() {
    if (m_line + 1 >= LineCount()) return false;
    ++m_line;
    m_start = 0;
    return true;
}

LinePosition BrailleLineWindow::PositionAtCell(int cell) const {
    const int length = static_cast<int>(LineText(m_line).size());
    // Cell 5 of a window starting at 40 is column 45. It is clamped to the raw text length, so a
    // cell past the end routes to just after the last character.
    return {m_line, std::clamp(m_start + cell, 0, length)};
}

QChar CellCharacter(QChar c) {
    if (c.isSurrogate()) return QLatin1Char('?');
    if (c.unicode() < 32 || (c.unicode() >= 0x7f && c.unicode() < 0xa0)) return QLatin1Char(' ');
    return c;
}

BrailleCells BrailleLineWindow::Cells() const {
    BrailleCells cells;
    if (m_width <= 0) return cells;
    const QString text = LineText(m_line).mid(m_start, m_width);
    cells.text.reserve(m_width);
    for (QChar c : text)
        cells.text.append(CellCharacter(c));
    // This pads to exactly m_width characters, since mid returns fewer near or past the line's
    // end.
    cells.text.append(QString(m_width - cells.text.size(), QLatin1Char(' ')));
    // The cursor is set only when the caret lies inside this window of the line of interest.
    if (m_line == m_content.line && m_content.caret >= m_start &&
        m_content.caret < m_start + m_width)
        cells.cursor = m_content.caret - m_start;
    return cells;
}
