/*
 * Keeps the screen rows in a singleton created on first use, and on each change tells the view
 * first and then the watcher.
 */
#include "runtime/screen.h"

ScreenModel& Screen() {
    static ScreenModel screen;
    return screen;
}

void ScreenModel::Prepare() {
    m_rows.clear();
    m_lastWrittenRow = 0;
    EnsureRows();
    Changed();
}

void ScreenModel::Changed() const {
    if (m_view) m_view();
    if (m_watcher) m_watcher();
}

void ScreenModel::EnsureRows() {
    while (m_rows.size() < kRows)
        m_rows.append(QString());
}

void ScreenModel::PutAt(int row, int column, QStringView text) {
    QString& line = m_rows[row];
    // Padding first turns a never-written row into 80 blanks, so text put at column 40 replaces
    // characters instead of landing past the end.
    if (line.size() < kColumns) line.append(QString(kColumns - line.size(), QLatin1Char(' ')));
    line.replace(column, text.size(), text.data(), text.size());
}

void ScreenModel::ScrollUp() {
    m_rows.removeFirst();
    m_rows.append(QString());
    // Keeps the last written row pointing at the same text after it moves up; a value of 0 stays
    // 0.
    if (m_lastWrittenRow > 0) --m_lastWrittenRow;
}
