/*
 * Parses a line typed in the BASIC mode and turns a typed name into a program file name. A line
 * that starts with a digit is a numbered line to store. Otherwise the first command word from the
 * table that matches decides the kind. A word followed by an argument it cannot take becomes
 * Malformed, except NEW, FILES and CONT, which go on to be run as a direct statement. Any other
 * text is returned trimmed as Direct.
 */
#include "basic/mode_command.h"

#include <array>
#include <cctype>

namespace {
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // A trailing carriage return is dropped too, so lines with CRLF endings parse the same as
    // others.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Only the text is uppercased, so word must be given in capitals. "run" matches RUN and so does
// "RUN100", since a digit may follow, but "RUNNER" does not.
bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return text.size() == word.size() ||
           !std::isalpha(static_cast<unsigned char>(text[word.size()]));
}

// A whole number alone, or nothing.
std::optional<int> NumberOnly(std::string_view text) {
    text = Trim(text);
    // More than five characters are refused before summing, so the value stays at or below 99999
    // and cannot overflow an int before it is checked against kMaxLineNumber.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kMaxLineNumber) return std::nullopt;
    return value;
}
} // namespace

ModeCommand ParseModeCommand(std::string_view line) {
    ModeCommand command;
    const std::string_view text = Trim(line);
    if (text.empty()) return command;
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        const std::optional<NumberedLine> numbered = SplitLineNumber(text);
        // A line number that cannot be read or is negative is reported instead of treating the
        // line as a statement.
        if (!numbered || numbered->number < 0) {
            command.kind = ModeCommand::BadLineNumber;
            return command;
        }
        command.kind = ModeCommand::StoreLine;
        command.number = numbered->number;
        command.text = numbered->text;
        return command;
    }
    struct Word {
        std::string_view word;
        ModeCommand::Kind kind;
    };
    static constexpr std::array kWords = {
        Word{"RUN", ModeCommand::Run},       Word{"LIST", ModeCommand::List},
        Word{"NEW", ModeCommand::New},       Word{"SAVE", ModeCommand::Save},
        Word{"LOAD", ModeCommand::Load},     Word{"FILES", ModeCommand::Files},
        Word{"DELETE", ModeCommand::Delete}, Word{"RENUM", ModeCommand::Renum},
        Word{"EDIT", ModeCommand::Edit},     Word{"CONT", ModeCommand::Cont},
    };
    for (const Word& word : kWords) {
        if (!StartsWithWord(text, word.word)) continue;
        const std::string_view argument = Trim(text.substr(word.word.size()));
        command.kind = word.kind;
        switch (word.kind) {
        case ModeCommand::Run:
        case ModeCommand::Edit:
            // With no argument the number stays -1: RUN starts at the first line, and EDIT takes
            // the line of the last error.
            if (argument.empty()) return command;
            if (const std::optional<int> number = NumberOnly(argument)) {
                command.number = *number;
                return command;
            }
            break;
        case ModeCommand::List:
        case ModeCommand::Delete:
            if (const std::optional<LineRange> range = ParseLineRange(argument)) {
                // DELETE needs a range, so an empty argument makes it Malformed even where LIST
                // would take it.
                if (word.kind == ModeCommand::Delete && argument.empty()) break;
                command.range = *range;
                return command;
            }
            break;
        case ModeCommand::Save:
        case ModeCommand::Load:
            // The name is not checked here; ProgramFileName checks it later.
            command.text = std::string(argument);
            return command;
        case ModeCommand::Renum: {
            if (argument.empty()) {
                command.number = 10;
                return command;
            }
            // "RENUM 100,5" gives start 100 and step 5, and "RENUM 100" keeps step 10. "RENUM ,5"
            // has no start and a step of 0 is refused, so both become Malformed.
            const std::size_t comma = argument.find(',');
            const std::optional<int> start = NumberOnly(argument.substr(0, comma));
            std::optional<int> step = 10;
            if (comma != std::string_view::npos) step = NumberOnly(argument.substr(comma + 1));
            if (start && step && *step > 0) {
                command.number = *start;
                command.step = *step;
                return command;
            }
            break;
        }
        default:
            // Here the words that take no argument are handled: NEW, FILES and CONT.
            if (argument.empty()) return command;
            break;
        }
        // LIST, RUN ... with something they cannot take: a statement such
        // as "NEWX=1" is not meant as the command either.
        if (word.kind == ModeCommand::New || word.kind == ModeCommand::Files ||
            word.kind == ModeCommand::Cont)
            break;
        command.kind = ModeCommand::Malformed;
        return command;
    }
    command.kind = ModeCommand::Direct;
    command.text = std::string(text);
    return command;
}

std::optional<std::string> ProgramFileName(std::string_view typed) {
    std::string_view name = Trim(typed);
    // A trailing quote is removed only when a leading one was.
    if (!name.empty() && name.front() == '"') {
        name.remove_prefix(1);
        if (!name.empty() && name.back() == '"') name.remove_suffix(1);
    }
    // The ".bas" ending is matched in any case and only on names longer than four characters:
    // "game.BAS" becomes "game" and then "game.bas" again at the end.
    if (name.size() > 4) {
        std::string tail(name.substr(name.size() - 4));
        for (char& c : tail)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".bas") name.remove_suffix(4);
    }
    if (name.empty() || name == "." || name == ".." || name.size() > 200) return std::nullopt;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Control characters, DEL and path or wildcard characters are refused, so the name stays a
        // single file name.
        if (u < 32 || u == 127 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            return std::nullopt;
    }
    return std::string(name) + ".bas";
}
