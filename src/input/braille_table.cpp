#include "input/braille_table.h"

#include "foundation/text_file.h"
#include "input/entry_line.h"

#include <QStringList>

namespace {

BrailleTableState g_table;

bool IsHeader(const QString& line) {
    return line.startsWith(QLatin1Char('['));
}

// The header without its first and its last character, whatever they are.
QString SectionName(const QString& header) {
    return header.size() >= 2 ? header.mid(1, header.size() - 2) : QString();
}

void AddPrefix(const QString& line) {
    BrailleTableState& t = g_table;
    if (t.brlprefcount >= BrailleTableState::PrefixCapacity) return; // surplus prefixes are ignored
    const EntryParts parts = SplitEntryLine(line);
    brlpreftype& entry = t.brlprefixes[t.brlprefcount];
    entry.name = parts.key;
    entry.dots = parts.value;
    ++t.brlprefcount;
}

void AddRow(const QString& section, const QString& line) {
    BrailleTableState& t = g_table;
    if (t.brlcharcount >= BrailleTableState::MaxRowsInUse)
        return; // the one-byte count cannot go further; surplus rows are ignored
    const EntryParts parts = SplitEntryLine(line);
    brlchartype& row = t.brlchars[t.brlcharcount];
    row.section = section;
    row.character = parts.key;
    row.dots = parts.value;
    ++t.brlcharcount;
}

// Stores one line of a section that is read; other lines are ignored.
void TakeSectionLine(const QString& name, const QString& line) {
    if (name == QLatin1String("prefixes")) {
        if (line.startsWith(QLatin1Char('#'))) AddPrefix(line);
    } else if (line.isEmpty()) {
        return;
    } else if (name == QLatin1String("characters")) {
        AddRow(QString(), line);
    } else {
        AddRow(name, line);
    }
}

bool IsReadSection(const QString& name) {
    return name == QLatin1String("prefixes") || name == QLatin1String("characters") ||
           name.startsWith(QLatin1Char('#'));
}

} // namespace

BrailleTableState& BrailleTable() {
    return g_table;
}

void ResetBrailleTable() {
    g_table = BrailleTableState();
}

namespace {
// Takes the lines of one file in order; false once the rows are full, when
// nothing further of the file would be stored.
class TableReader {
public:
    bool Take(const QString& line) {
        if (IsHeader(line)) {
            m_section = SectionName(line);
            m_reading = IsReadSection(m_section);
            // Each prefixes section starts the prefix list afresh.
            if (m_section == QLatin1String("prefixes")) g_table.brlprefcount = 0;
            return true;
        }
        if (m_reading) TakeSectionLine(m_section, line);
        return g_table.brlcharcount < BrailleTableState::MaxRowsInUse;
    }

private:
    QString m_section;      // the section being read
    bool m_reading = false; // false before the first header and inside skipped sections
};
} // namespace

void LoadBrailleTableLines(const QStringList& lines) {
    TableReader reader;
    for (const QString& line : lines)
        if (!reader.Take(line)) break;
}

void LoadBrailleTable() {
    g_table.brlcharcount = 0;
    TableReader reader;
    ReadTextFile(g_table.brailletablefile,
                 [&reader](const QString& line) { return reader.Take(line); });
}
