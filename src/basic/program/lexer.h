#pragma once
// Splits one line of BASIC into tokens the way the BASICs of the late 1970s
// read it: keywords are recognised wherever they start, even without blanks
// around them ("FORI=1TO9", "IFX>5THEN20"), so a name ends where a keyword
// begins. Blanks outside strings only separate.
#include <string>
#include <string_view>
#include <vector>

enum class Keyword {
    None,
    // statements
    Print,
    Input,
    Let,
    Goto,
    Gosub,
    Return,
    If,
    Then,
    Else,
    For,
    To,
    Step,
    Next,
    End,
    Stop,
    Rem,
    Dim,
    On,
    Data,
    Read,
    Restore,
    Def,
    Poke,
    Randomize,
    // functions and operators written as words
    Fn,
    Tab,
    Spc,
    And,
    Or,
    Not,
    Int,
    Abs,
    Sgn,
    Sqr,
    Rnd,
    Sin,
    Cos,
    Tan,
    Atn,
    Log,
    Exp,
    Peek,
    Len,
    Val,
    Asc,
    LeftS,
    MidS,
    RightS,
    ChrS,
    StrS,
};

enum class TokenKind {
    Number,  // number
    String,  // text (without the quotes)
    Name,    // text: the name as written, upper case, with its "$"
    Keyword, // keyword; for REM and DATA, text holds the rest as written
    Symbol,  // text: + - * / ^ = < > <= >= <> ( ) , ; :
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    Keyword keyword = Keyword::None;
    std::string text;
    double number = 0;
    int position = 0; // index of the token's first character in the line
};

// The tokens of one line's text (without its line number), ending with End.
// Never fails: a character that fits nowhere becomes a Symbol of its own.
std::vector<Token> Tokenize(std::string_view text);

// The keyword as it is written ("GOSUB", "LEFT$").
std::string_view KeywordText(Keyword keyword);
