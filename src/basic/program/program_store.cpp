/*
 * Keeps the program as a map from line number to the text after that number, and parses the line
 * numbers and ranges typed around it. SplitLineNumber and ReadNumber cut a number off a typed or
 * loaded line, and ParseLineRange reads n-m ranges. Renumber rewrites line-number references by
 * re-lexing each line with Tokenize. Store, Clear, a Delete that removes lines, and Renumber bump
 * m_version; the line-by-line filling in FromText relies on the bump from its own Clear.
 */
#include "basic/program/program_store.h"

#include "basic/program/lexer.h"

#include <string>

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return i;
}

// Reads digits at text[i]; -1 when there are none or the number is too big.
int ReadNumber(std::string_view text, std::size_t& i) {
    // Multiplication stops once the value passes kMaxLineNumber, but every digit is still
    // consumed, so the long cannot overflow and "700000000000" is read whole. The result is -1
    // when there is no digit and -2 when the number is too big.
    if (i >= text.size() || !IsDigit(text[i])) return -1;
    long value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        if (value <= kMaxLineNumber) value = value * 10 + (text[i] - '0');
        ++i;
    }
    return value > kMaxLineNumber ? -2 : static_cast<int>(value);
}

bool TakesLineNumbers(Keyword keyword) {
    return keyword == Keyword::Goto || keyword == Keyword::Gosub || keyword == Keyword::Then ||
           keyword == Keyword::Else || keyword == Keyword::Restore;
}

// The line's text with every line-number reference mapped through `map`.
std::string RenumberedText(const std::string& text, const std::map<int, int>& map) {
    const std::vector<Token> tokens = Tokenize(text);
    std::string out;
    std::size_t copied = 0;
    bool inList = false; // after GOTO/GOSUB/THEN/ELSE/RESTORE: numbers and commas
    for (const Token& token : tokens) {
        if (token.kind == TokenKind::Keyword) {
            // Every keyword resets the list: GOTO, GOSUB, THEN, ELSE and RESTORE start one, and
            // any other keyword, such as PRINT after THEN, ends it.
            inList = TakesLineNumbers(token.keyword);
            continue;
        }
        if (inList && token.kind == TokenKind::Number) {
            // Only whole numbers in the range of line numbers can name a line.
            const bool lineNumber = token.number >= 0 && token.number <= kMaxLineNumber;
            // Numbers outside 0..kMaxLineNumber are never cast, and targets missing from the map
            // stay as written.
            const auto found = lineNumber ? map.find(static_cast<int>(token.number)) : map.end();
            // Tokens carry only a start position, so the digits are scanned again in the source
            // text to find where the written number ends.
            std::size_t end = static_cast<std::size_t>(token.position);
            while (end < text.size() && IsDigit(text[end]))
                ++end;
            // Only whole numbers are replaced, so "GOTO 10.5" is left alone. The text before the
            // number is copied verbatim, keeping the line's spacing and case: with 20 mapped to
            // 110, "IF A THEN 20" becomes "IF A THEN 110".
            if (found != map.end() && token.number == static_cast<int>(token.number)) {
                out += text.substr(copied, static_cast<std::size_t>(token.position) - copied);
                out += std::to_string(found->second);
                copied = end;
            }
            continue;
        }
        // A comma keeps the list going, as in ON X GOTO 10,20,30, while anything else, such as a
        // string or ":", ends it. REM and DATA text sits inside their keyword tokens, so numbers
        // there are never changed.
        if (!(inList && token.kind == TokenKind::Symbol && token.text == ",")) inList = false;
    }
    out += text.substr(copied);
    return out;
}
} // namespace

std::optional<NumberedLine> SplitLineNumber(std::string_view line) {
    std::size_t i = SkipBlanks(line, 0);
    if (i >= line.size() || !IsDigit(line[i])) return std::nullopt;
    NumberedLine result;
    result.number = ReadNumber(line, i);
    // Both -2 from an overlong number and -1 are reported as -1; the function returns nothing only
    // when no digit starts the line.
    if (result.number < 0) result.number = -1;
    // Only one blank is removed, matching the one Listed adds, so "10  PRINT" keeps " PRINT" and a
    // listed line reads back unchanged.
    if (i < line.size() && line[i] == ' ') ++i;
    result.text = std::string(line.substr(i));
    // Trailing blanks and carriage returns are removed, so CRLF line ends leave no "\r" in the
    // stored text.
    while (!result.text.empty() && (result.text.back() == ' ' || result.text.back() == '\r'))
        result.text.pop_back();
    return result;
}

std::optional<LineRange> ParseLineRange(std::string_view text) {
    LineRange range;
    std::size_t i = SkipBlanks(text, 0);
    // Examples: "" gives 0 to kMaxLineNumber, "10" gives 10 to 10, "10-" gives 10 to the maximum,
    // and "-20" gives 0 to 20. "-" alone, "20x" or a number above kMaxLineNumber gives nothing.
    const int first = ReadNumber(text, i);
    if (first == -2) return std::nullopt;
    i = SkipBlanks(text, i);
    if (i < text.size() && text[i] == '-') {
        i = SkipBlanks(text, i + 1);
        const int last = ReadNumber(text, i);
        if (last == -2) return std::nullopt;
        if (first >= 0) range.first = first;
        if (last >= 0) range.last = last;
        if (first < 0 && last < 0) return std::nullopt;
    } else if (first >= 0) {
        range.first = range.last = first;
    }
    if (SkipBlanks(text, i) != text.size()) return std::nullopt;
    return range;
}

LineChange ProgramStore::Store(int number, std::string_view text) {
    const auto found = m_lines.find(number);
    ++m_version;
    // A text of blanks only means delete. m_version is bumped even when there was nothing to
    // delete.
    if (text.find_first_not_of(' ') == std::string_view::npos) {
        if (found == m_lines.end()) return LineChange::NothingToDelete;
        m_lines.erase(found);
        return LineChange::Deleted;
    }
    if (found != m_lines.end()) {
        found->second = std::string(text);
        return LineChange::Replaced;
    }
    m_lines.emplace(number, std::string(text));
    return LineChange::Added;
}

void ProgramStore::Clear() {
    m_lines.clear();
    ++m_version;
}

const std::string* ProgramStore::Line(int number) const {
    const auto found = m_lines.find(number);
    return found == m_lines.end() ? nullptr : &found->second;
}

int ProgramStore::Delete(const LineRange& range) {
    int count = 0;
    // Deletion starts at the first line not below range.first; when first is above last, the loop
    // removes nothing and returns 0.
    for (auto it = m_lines.lower_bound(range.first);
         it != m_lines.end() && it->first <= range.last;) {
        it = m_lines.erase(it);
        ++count;
    }
    if (count) ++m_version;
    return count;
}

std::string ProgramStore::Listed(int number, const std::string& text) {
    return std::to_string(number) + " " + text;
}

bool ProgramStore::Renumber(int start, int step) {
    if (start < 0 || step <= 0) return false;
    std::map<int, int> map;
    long next = start;
    for (const auto& [number, text] : m_lines) {
        if (next > kMaxLineNumber) return false;
        map[number] = static_cast<int>(next);
        next += step;
    }
    // Old and new numbers keep the same order, so no two lines collide in the new map. References
    // are rewritten with the finished map, so both forward and backward targets follow.
    std::map<int, std::string> renumbered;
    for (const auto& [number, text] : m_lines)
        renumbered[map[number]] = RenumberedText(text, map);
    m_lines = std::move(renumbered);
    ++m_version;
    return true;
}

std::string ProgramStore::ToText() const {
    std::string text;
    for (const auto& [number, line] : m_lines)
        text += Listed(number, line) + "\n";
    return text;
}

int ProgramStore::FromText(std::string_view text) {
    Clear();
    int skipped = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Lines made only of blanks, tabs or carriage returns are passed over and not counted as
        // skipped.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        const std::optional<NumberedLine> numbered = SplitLineNumber(line);
        // A line is skipped when it has no leading number, a number above kMaxLineNumber, or a
        // number with no text, such as "10". When a number repeats, the later line is kept.
        if (!numbered || numbered->number < 0 || numbered->text.empty()) {
            ++skipped;
            continue;
        }
        m_lines[numbered->number] = numbered->text;
    }
    return skipped;
}
