#pragma once
// The program in memory: numbered lines, each kept as typed (after its
// number), in line-number order.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int kMaxLineNumber = 65529;

// A typed line split into its number and the rest, when it starts with one.
struct NumberedLine {
    int number = 0;
    std::string text; // after the number, its first blank removed
};
// Nothing when the line does not start with a digit; a number above
// kMaxLineNumber gives number -1.
std::optional<NumberedLine> SplitLineNumber(std::string_view line);

// What storing a numbered line did.
enum class LineChange { Added, Replaced, Deleted, NothingToDelete };

// A range of line numbers, both ends included.
struct LineRange {
    int first = 0;
    int last = kMaxLineNumber;
};
// "", "n", "n-m", "n-", "-m" (blanks allowed); nothing when malformed.
std::optional<LineRange> ParseLineRange(std::string_view text);

class ProgramStore {
public:
    // Stores, replaces or (with an empty text) deletes line `number`.
    LineChange Store(int number, std::string_view text);
    void Clear();
    bool Empty() const { return m_lines.empty(); }
    // For tests: the number of lines.
    std::size_t Size() const { return m_lines.size(); }
    const std::map<int, std::string>& Lines() const { return m_lines; }
    const std::string* Line(int number) const;
    // Deletes the lines in the range; how many went.
    int Delete(const LineRange& range);
    // A line as listed: "10 PRINT X".
    static std::string Listed(int number, const std::string& text);
    // Numbers the lines start, start+step, ...; the targets of GOTO, GOSUB,
    // THEN, ELSE, ON ... GOTO/GOSUB, RESTORE and RUN follow. False (nothing
    // changed) when the new numbers would pass kMaxLineNumber.
    bool Renumber(int start, int step);
    // Increases whenever the lines change (a compiled program knows its age).
    unsigned Version() const { return m_version; }

    // The whole program as text, one listed line each, "\n" after each.
    std::string ToText() const;
    // Replaces the program with the numbered lines of the text; lines
    // without a number are skipped. Returns how many were skipped.
    int FromText(std::string_view text);

private:
    std::map<int, std::string> m_lines;
    unsigned m_version = 0;
};
