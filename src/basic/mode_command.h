#pragma once
// What a line typed in the BASIC mode asks for: a numbered line to store, a
// command of the mode, or statements to run at once.
#include "basic/program/program_store.h"

#include <optional>
#include <string>
#include <string_view>

struct ModeCommand {
    enum Kind {
        StoreLine, // number, text (empty text: delete the line)
        BadLineNumber,
        Run,  // number (-1: from the start)
        List, // range
        New,
        Save, // name
        Load, // name
        Files,
        Delete, // range
        Renum,  // number (start), step
        Edit,   // number (-1: the line of the last error)
        Cont,
        Direct,    // text
        Malformed, // a command with an argument it cannot take
        Nothing,   // an empty line
    } kind = Nothing;
    int number = -1;
    int step = 10;
    LineRange range;
    std::string text;
};

ModeCommand ParseModeCommand(std::string_view line);

// "name" or name as typed after SAVE/LOAD -> the file name "name.bas";
// nothing when the name is empty or holds a character a file name cannot
// hold here (a path separator, a control character, * ? " < > | :), or is
// "." or "..".
std::optional<std::string> ProgramFileName(std::string_view typed);
