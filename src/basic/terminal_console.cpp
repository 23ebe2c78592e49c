/*
 * Connects the interpreter to standard streams. Output text is converted from the device code page
 * to UTF-8 and input lines back, while m_column counts the device characters written since the
 * last line end. RunBasicFile loads a UTF-8 program file into an Interpreter over this console,
 * runs it once, and maps the outcome to a message and an exit code.
 */
#include "basic/terminal_console.h"

#include "basic/interpreter.h"
#include "basic/program/basic_text.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

void TerminalConsole::Write(const std::string& text) {
    const std::string utf8 = DeviceToUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), m_out);
    // Columns count device bytes, not UTF-8 bytes, so a character with a multi-byte UTF-8 form
    // still moves the column by one.
    m_column += static_cast<int>(text.size());
}

void TerminalConsole::PrintText(const std::string& text, PrintMode mode) {
    Write(text);
    if (mode == kPrintEndLine) {
        std::fputc('\n', m_out);
        m_column = 0;
    } else if (mode == kPrintNextZone) {
        // The device's zones: a new line from column 73 on; one column on
        // from a zone's first column, otherwise to the next multiple of 8.
        if (m_column >= 73) {
            std::fputc('\n', m_out);
            m_column = 0;
            return;
        }
        // Worked examples: after " 5 " printed from column 0 the column is 3, giving 5 blanks to
        // reach 8; at column 9 one blank reaches 10; at column 0 or 8 no blanks are written.
        const int k = m_column % 8;
        const int blanks = k == 0 ? 0 : (k == 1 ? 1 : 8 - k);
        Write(std::string(static_cast<std::size_t>(blanks), ' '));
    }
}

void TerminalConsole::PrintNumber(const std::string& text, PrintMode mode) {
    PrintText(text, mode);
}

void TerminalConsole::MoveToColumn(int column) {
    // Moves only forward: a column at or left of the current one writes nothing and starts no new
    // line.
    if (column > m_column) Write(std::string(static_cast<std::size_t>(column - m_column), ' '));
}

std::optional<std::string> TerminalConsole::ReadLine(const std::string& prompt) {
    // "? " follows every prompt, so an empty prompt shows just "? ".
    Write(prompt + "? ");
    std::fflush(m_out);
    std::string line;
    int c;
    bool any = false;
    while ((c = std::fgetc(m_in)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    // Returns nothing only when the input ends before any byte is read; a last line without "\n"
    // is still returned.
    if (!any) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The typed line ended the output line, as it does on a terminal.
    m_column = 0;
    return Utf8ToDevice(line);
}

int LanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        // The first variable that is set and not empty decides. Values other than cs or sk, and no
        // variable at all, give 2000.
        if (std::strncmp(value, "cs", 2) == 0) return 1000;
        if (std::strncmp(value, "sk", 2) == 0) return 3000;
        return 2000;
    }
    return 2000;
}

namespace {
void Report(std::FILE* err, const std::string& deviceText) {
    const std::string utf8 = DeviceToUtf8(deviceText);
    std::fprintf(err, "%s\n", utf8.c_str());
}
} // namespace

int RunBasicFile(const char* path, std::FILE* in, std::FILE* out, std::FILE* err) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    if (file) content << file.rdbuf();
    if (!file || file.bad()) {
        std::fprintf(err, "veltrabasic-run: %s: %s\n", path, std::strerror(errno ? errno : ENOENT));
        return 1;
    }
    std::string text = content.str();
    // A UTF-8 byte order mark at the start is dropped before conversion.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);

    // Because the array is static, it serves every call in the process and keeps whatever earlier
    // runs left in it.
    static std::array<uint8_t, 65536> ram{};
    TerminalConsole console(in, out);
    Interpreter interpreter(console, ram);
    const int skipped = interpreter.Program().FromText(Utf8ToDevice(text));
    if (skipped > 0)
        std::fprintf(err, "veltrabasic-run: %s: %d line(s) without a line number skipped\n", path,
                     skipped);
    const RunOutcome outcome = interpreter.Run();
    std::fflush(out);
    // Exit codes: 0 for a normal end, STOP or break (the last two with a message on err), 1 for a
    // failed run or an unreadable file, and 2 when the run ended with the input at its end.
    switch (outcome.kind) {
    case RunOutcome::Ended:
        return 0;
    case RunOutcome::Stopped:
    case RunOutcome::Broken:
        Report(err, BasicBreakMessage(outcome.line));
        return 0;
    case RunOutcome::Failed:
        Report(err, BasicErrorMessage(outcome.error, outcome.line));
        return 1;
    case RunOutcome::InputEnded:
        return 2;
    }
    return 1;
}
