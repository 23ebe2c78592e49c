/*
 * Connects the BASIC interpreter's console to the device window, converting its Windows-1250 bytes
 * to and from Qt strings for ::PrintText, PrintNumberText and the input dialog. One file-level
 * flag carries breaks: BreakKeyWatch sets it on Ctrl+C through an application-wide event filter,
 * ReadLine looks at it without clearing it, and BreakRequested takes and clears it.
 */
#include "windows/window_console.h"

#include "foundation/cp1250.h"
#include "foundation/resource_localizer.h"
#include "foundation/string_ids.h"
#include "runtime/input_statement.h"
#include "runtime/print_statement.h"
#include "runtime/runtime_state.h"
#include "runtime/tform2.h"
#include "speech/speech_output.h"

#include <QApplication>
#include <QKeyEvent>

namespace {
bool g_break = false;
} // namespace

QString FromDeviceText(const std::string& text) {
    return FromCp1250(QByteArray::fromStdString(text));
}

std::string ToDeviceText(const QString& text) {
    QByteArray bytes = ToCp1250(text);
    // Each 0x1A byte in the encoded text is written as '?', the form the header gives for
    // characters the code page lacks.
    bytes.replace('\x1A', '?');
    return bytes.toStdString();
}

void RequestBasicBreak() {
    g_break = true;
}
// Reads and clears in one step: after one request the first call gives true and later calls false
// until the next request.
bool TakeBasicBreak() {
    const bool requested = g_break;
    g_break = false;
    return requested;
}
void ClearBasicBreak() {
    g_break = false;
}

void WindowConsole::PrintText(const std::string& text, PrintMode mode) {
    ::PrintText(FromDeviceText(text), mode);
}

void WindowConsole::PrintNumber(const std::string& text, PrintMode mode) {
    PrintNumberText(mode, FromDeviceText(text));
}

int WindowConsole::Column() const {
    return Runtime().scrcursor.GetColumn();
}

void WindowConsole::MoveToColumn(int column) {
    MoveCursorToColumn(column);
}

std::optional<std::string> WindowConsole::ReadLine(const std::string& prompt) {
    // The prompt is shown and spoken before the dialog opens; a request for
    // the further values of a line says the device's own "Enter data".
    if (prompt == "?")
        ::PrintText(Str(kStrEnterData), kPrintEndLine);
    else if (!prompt.empty())
        ::PrintText(FromDeviceText(prompt), kPrintEndLine);
    // A break that came before or while the prompt was printed skips the dialog; the flag stays
    // set, so the interpreter's next BreakRequested still stops the program.
    if (g_break) return std::nullopt;
    const std::optional<QString> line = AskForInputLine();
    if (!line) return std::nullopt;
    return ToDeviceText(*line);
}

bool WindowConsole::BreakRequested() {
    return TakeBasicBreak();
}

void WindowConsole::LetEventsRun() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

BreakKeyWatch::BreakKeyWatch() {
    ClearBasicBreak();
    qApp->installEventFilter(this);
}

BreakKeyWatch::~BreakKeyWatch() {
    qApp->removeEventFilter(this);
}

bool BreakKeyWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Ctrl+C and Ctrl+Shift+C count; any combination with Alt or Meta does not.
    const bool ctrlC = key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier) &&
                       !(key->modifiers() & (Qt::AltModifier | Qt::MetaModifier));
    if (!ctrlC || !qobject_cast<QWidget*>(watched)) return false;
    RequestBasicBreak();
    StopSpeech();
    // A program waiting in INPUT: the dialog closes without a line.
    if (TForm2* dialog = InputDialog(); dialog && dialog->isVisible()) dialog->reject();
    return true;
}
