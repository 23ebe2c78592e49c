/*
 * Turns one line of BASIC text into tokens in a single left-to-right scan. At each position it
 * tries, in order: blanks, a quoted string, a number through ScanNumber, a keyword from kKeywords
 * by longest case-insensitive match, a name, and finally a one- or two-character symbol. KeywordAt
 * is also checked inside names, which is how a keyword can start in the middle of a word. REM and
 * DATA take raw text into their own token, and the token list always ends with an End token.
 */
#include "basic/program/lexer.h"

#include "basic/program/basic_number.h"

#include <array>
#include <cctype>

namespace {
struct KeywordEntry {
    std::string_view text;
    Keyword keyword;
};

// TAB( and SPC( are spelled with their parenthesis, so "TAB" without one lexes as part of a name;
// KeywordText strips the parenthesis off again.
constexpr std::array kKeywords = {
    KeywordEntry{"PRINT", Keyword::Print},     KeywordEntry{"INPUT", Keyword::Input},
    KeywordEntry{"LET", Keyword::Let},         KeywordEntry{"GOTO", Keyword::Goto},
    KeywordEntry{"GOSUB", Keyword::Gosub},     KeywordEntry{"RETURN", Keyword::Return},
    KeywordEntry{"IF", Keyword::If},           KeywordEntry{"THEN", Keyword::Then},
    KeywordEntry{"ELSE", Keyword::Else},       KeywordEntry{"FOR", Keyword::For},
    KeywordEntry{"TO", Keyword::To},           KeywordEntry{"STEP", Keyword::Step},
    KeywordEntry{"NEXT", Keyword::Next},       KeywordEntry{"END", Keyword::End},
    KeywordEntry{"STOP", Keyword::Stop},       KeywordEntry{"REM", Keyword::Rem},
    KeywordEntry{"DIM", Keyword::Dim},         KeywordEntry{"ON", Keyword::On},
    KeywordEntry{"DATA", Keyword::Data},       KeywordEntry{"READ", Keyword::Read},
    KeywordEntry{"RESTORE", Keyword::Restore}, KeywordEntry{"DEF", Keyword::Def},
    KeywordEntry{"POKE", Keyword::Poke},       KeywordEntry{"RANDOMIZE", Keyword::Randomize},
    KeywordEntry{"FN", Keyword::Fn},           KeywordEntry{"TAB(", Keyword::Tab},
    KeywordEntry{"SPC(", Keyword::Spc},        KeywordEntry{"AND", Keyword::And},
    KeywordEntry{"OR", Keyword::Or},           KeywordEntry{"NOT", Keyword::Not},
    KeywordEntry{"INT", Keyword::Int},         KeywordEntry{"ABS", Keyword::Abs},
    KeywordEntry{"SGN", Keyword::Sgn},         KeywordEntry{"SQR", Keyword::Sqr},
    KeywordEntry{"RND", Keyword::Rnd},         KeywordEntry{"SIN", Keyword::Sin},
    KeywordEntry{"COS", Keyword::Cos},         KeywordEntry{"TAN", Keyword::Tan},
    KeywordEntry{"ATN", Keyword::Atn},         KeywordEntry{"LOG", Keyword::Log},
    KeywordEntry{"EXP", Keyword::Exp},         KeywordEntry{"PEEK", Keyword::Peek},
    KeywordEntry{"LEN", Keyword::Len},         KeywordEntry{"VAL", Keyword::Val},
    KeywordEntry{"ASC", Keyword::Asc},         KeywordEntry{"LEFT$", Keyword::LeftS},
    KeywordEntry{"MID$", Keyword::MidS},       KeywordEntry{"RIGHT$", Keyword::RightS},
    KeywordEntry{"CHR$", Keyword::ChrS},       KeywordEntry{"STR$", Keyword::StrS},
};

// Case folding covers ASCII only. Code-page bytes above 127 are neither letters nor digits, so
// each one becomes a Symbol of its own.
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsLetter(char c) {
    const char u = Upper(c);
    return u >= 'A' && u <= 'Z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest keyword written at text[pos], case-insensitively.
const KeywordEntry* KeywordAt(std::string_view text, std::size_t pos) {
    const KeywordEntry* best = nullptr;
    for (const KeywordEntry& entry : kKeywords) {
        // Entries that would run past the end of the text are skipped.
        if (pos + entry.text.size() > text.size()) continue;
        // Entries no longer than the current best are skipped, so the longest match wins; between
        // entries of equal length, the earlier one in the table wins.
        if (best && entry.text.size() <= best->text.size()) continue;
        bool match = true;
        for (std::size_t i = 0; i < entry.text.size() && match; ++i)
            match = Upper(text[pos + i]) == entry.text[i];
        if (match) best = &entry;
    }
    return best;
}
} // namespace

std::string_view KeywordText(Keyword keyword) {
    for (const KeywordEntry& entry : kKeywords) {
        if (entry.keyword != keyword) continue;
        std::string_view text = entry.text;
        // Drops the "(" of TAB( and SPC(, so Tab gives "TAB". A keyword not in the table, such as
        // None, gives an empty view.
        if (text.back() == '(') text.remove_suffix(1);
        return text;
    }
    return {};
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        Token token;
        token.position = static_cast<int>(i);
        if (c == '"') {
            // An unclosed string runs to the end of the line; the token text excludes both quotes.
            const std::size_t close = text.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            token.kind = TokenKind::String;
            token.text = std::string(text.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? text.size() : close + 1;
        } else if (IsDigit(c) || (c == '.' && i + 1 < text.size() && IsDigit(text[i + 1]))) {
            token.kind = TokenKind::Number;
            // Because a digit starts the number here, ScanNumber always takes at least one
            // character, so the scan always moves forward.
            i += ScanNumber(text, i, token.number);
        } else if (const KeywordEntry* keyword = IsLetter(c) ? KeywordAt(text, i) : nullptr) {
            token.kind = TokenKind::Keyword;
            token.keyword = keyword->keyword;
            i += keyword->text.size();
            if (keyword->text.back() == '(') {
                // TAB( and SPC( carry their parenthesis.
                tokens.push_back(token);
                // The keyword token is pushed and then replaced by a "(" symbol placed at the
                // parenthesis, so the parser sees TAB ( like any other function call.
                token = Token{TokenKind::Symbol, Keyword::None, "(", 0, static_cast<int>(i - 1)};
            } else if (keyword->keyword == Keyword::Rem) {
                // REM keeps the rest of the line verbatim, including its leading blank, and ends
                // the scan.
                token.text = std::string(text.substr(i));
                i = text.size();
            } else if (keyword->keyword == Keyword::Data) {
                // DATA keeps its items as written, up to a ":" outside quotes.
                std::size_t end = i;
                bool quoted = false;
                // The ":" is left for the next token, so statements after DATA are still split
                // off. An unclosed quote carries the items to the end of the line.
                while (end < text.size() && (quoted || text[end] != ':')) {
                    if (text[end] == '"') quoted = !quoted;
                    ++end;
                }
                token.text = std::string(text.substr(i, end - i));
                i = end;
            }
        } else if (IsLetter(c)) {
            token.kind = TokenKind::Name;
            token.text += Upper(c);
            ++i;
            // A name stops before any letter where a keyword starts: "SCORE" gives the name SC,
            // the keyword OR and the name E, and "TOTAL" gives TO followed by the name TAL.
            while (i < text.size() && (IsLetter(text[i]) || IsDigit(text[i])) &&
                   !(IsLetter(text[i]) && KeywordAt(text, i)))
                token.text += Upper(text[i++]);
            // A trailing "$" belongs to the name, and digits may follow the first letter, as in
            // A1$.
            if (i < text.size() && text[i] == '$') token.text += text[i++];
        } else {
            token.kind = TokenKind::Symbol;
            token.text = std::string(1, c);
            ++i;
            if (i < text.size()) {
                const char d = text[i];
                // Only the pairs <=, <>, >=, ><, =< and => are joined; "==" or "<<" stay as two
                // symbols. The reversed forms are then renamed to the usual ones.
                if ((c == '<' && (d == '=' || d == '>')) || (c == '>' && (d == '=' || d == '<')) ||
                    (c == '=' && (d == '<' || d == '>'))) {
                    token.text += d;
                    ++i;
                }
            }
            if (token.text == "><") token.text = "<>";
            if (token.text == "=<") token.text = "<=";
            if (token.text == "=>") token.text = ">=";
            if (token.text == "?") {
                // "?" is the usual short form of PRINT.
                token.kind = TokenKind::Keyword;
                token.keyword = Keyword::Print;
            }
        }
        tokens.push_back(std::move(token));
    }
    // The End token's position is the line's length, one past its last character.
    Token end;
    end.position = static_cast<int>(text.size());
    tokens.push_back(end);
    return tokens;
}
