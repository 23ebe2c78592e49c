/*
 * Keeps one BASIC session, a window console and an interpreter over the RAM image, alive from one
 * visit of the mode to the next: CurrentSession creates it on first use and only ResetBasicSession
 * destroys it. RunBasicMode asks for one input line at a time and hands each line to
 * PerformModeLine, which parses it into a ModeCommand and dispatches it to helpers that report
 * back by speaking through Say. Numbered lines are stored from inside the input dialog's callback.
 * A signal exit keeper writes a changed program to recovery.bas, comparing the program's version
 * with the one recorded by the last save or load.
 */
#include "windows/basic_mode.h"

#include "basic/interpreter.h"
#include "basic/mode_command.h"
#include "basic/program/basic_errors.h"
#include "foundation/atomic_file.h"
#include "foundation/cp1250.h"
#include "foundation/errors.h"
#include "foundation/guard.h"
#include "foundation/ram_image.h"
#include "foundation/resource_localizer.h"
#include "foundation/signal_exit_keepers.h"
#include "foundation/string_ids.h"
#include "runtime/input_statement.h"
#include "runtime/print_statement.h"
#include "runtime/run_cycle.h"
#include "runtime/run_host.h"
#include "speech/sound_cues.h"
#include "speech/voice_preparation.h"
#include "windows/window_console.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {
// The click that confirms a stored line: short, no words, so typing a
// program stays quick.
constexpr double kStoredLineClick = 1;

// Where a program that was not saved is kept when a signal ends the program.
const QString kRecoveryName = QStringLiteral("recovery");

// The constructor registers a keeper that captures this, and the destructor removes it, so the
// keeper never runs on a destroyed session. Copying is deleted because a copy's keeper would still
// point at the original.
struct Session {
    Session() {
        keeper = AddSignalExitKeeper([this] { KeepUnsavedProgram(); });
    }
    ~Session() { RemoveSignalExitKeeper(keeper); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Writes nothing for an empty program, or when the version still equals the one MarkSaved
    // recorded. The stored text is converted from CP1250 to UTF-8 before the file is replaced.
    void KeepUnsavedProgram() {
        const ProgramStore& store = interpreter.Program();
        if (store.Empty() || store.Version() == savedVersion) return;
        try {
            ReplaceFileContents(kRecoveryName + QStringLiteral(".bas"),
                                FromCp1250(QByteArray::fromStdString(store.ToText())).toUtf8());
        } catch (const VeltraError&) {
            // Nothing more can be done while the program ends.
        }
    }

    WindowConsole console;
    // Declared after console on purpose: members are built in declaration order, and the
    // interpreter takes the console by reference.
    Interpreter interpreter{console, std::span<uint8_t>(RamImage().data(), RamImage().size())};
    // The program's version when it was last saved, loaded or cleared.
    unsigned savedVersion = 0;
    // Holds -1 until the constructor stores the id returned by AddSignalExitKeeper.
    int keeper = -1;
    // Set by the first OfferRecoveredProgram call, so the offer is made at most once for each
    // session object.
    bool recoveryOffered = false;
};
// Stays null until CurrentSession first runs.
std::unique_ptr<Session> g_session;
// Filled by Edit and emptied by TakePendingEdit.
PendingEdit g_pendingEdit;

Session& CurrentSession() {
    if (!g_session) g_session = std::make_unique<Session>();
    return *g_session;
}
// From now on KeepUnsavedProgram skips the program until it changes again.
void MarkSaved() {
    CurrentSession().savedVersion = CurrentSession().interpreter.Program().Version();
}

void Say(const QString& text) {
    PrintText(text, 0);
}

// A normal end says nothing. Stop, break and the end of input all share the break message for the
// line, and a failure speaks the error together with its line.
void ReportOutcome(const RunOutcome& outcome) {
    switch (outcome.kind) {
    case RunOutcome::Ended:
        return;
    case RunOutcome::Stopped:
    case RunOutcome::Broken:
    case RunOutcome::InputEnded:
        Say(FromDeviceText(BasicBreakMessage(outcome.line)));
        return;
    case RunOutcome::Failed:
        Say(FromDeviceText(BasicErrorMessage(outcome.error, outcome.line)));
        return;
    }
}

// Runs a program or statements with Ctrl+C armed as a break.
template <class F> void RunWithBreak(F run) {
    // The watch is built before run() starts and destroyed only after the outcome has been spoken.
    const BreakKeyWatch watch;
    ReportOutcome(run());
}

void StoreLine(const ModeCommand& command) {
    ProgramStore& store = BasicSession().Program();
    const QString number = QString::number(command.number);
    // A new line only clicks. A replaced or deleted line, or a deletion that finds no line, is
    // spoken with its number.
    switch (store.Store(command.number, command.text)) {
    case LineChange::Added:
        PlayClick(kStoredLineClick);
        return;
    case LineChange::Replaced:
        Say(Str(kStrBasicLineReplaced).arg(number));
        return;
    case LineChange::Deleted:
        Say(Str(kStrBasicLineDeleted).arg(number));
        return;
    case LineChange::NothingToDelete:
        Say(Str(kStrBasicNoSuchLine).arg(number));
        return;
    }
}

void List(const LineRange& range) {
    const BreakKeyWatch watch;
    const auto& lines = BasicSession().Program().Lines();
    for (auto it = lines.lower_bound(range.first); it != lines.end() && it->first <= range.last;
         ++it) {
        // Checked before each line, so Ctrl+C stops a long listing between lines.
        if (TakeBasicBreak()) return;
        Say(FromDeviceText(ProgramStore::Listed(it->first, it->second)));
    }
}

// The file a SAVE or LOAD names, or nothing after saying why not.
std::optional<QString> FileOf(const ModeCommand& command) {
    // An empty optional means the command's text names no usable file.
    const std::optional<std::string> name = ProgramFileName(command.text);
    if (!name) {
        Say(Str(kStrBasicBadFileName));
        return std::nullopt;
    }
    return FromDeviceText(*name);
}

void Save(const ModeCommand& command) {
    const std::optional<QString> file = FileOf(command);
    if (!file) return;
    const QByteArray content = FromDeviceText(BasicSession().Program().ToText()).toUtf8();
    try {
        ReplaceFileContents(*file, content);
    } catch (const VeltraError& error) {
        Say(error.message());
        return;
    }
    // Recorded only after the write succeeded, so a failed save still leaves the program counted
    // as unsaved for recovery.
    MarkSaved();
    Say(Str(kStrBasicSaved));
}

void Load(const ModeCommand& command) {
    const std::optional<QString> file = FileOf(command);
    if (!file) return;
    QFile in(*file);
    // A missing file and a file that cannot be opened get different messages, each followed by the
    // path.
    if (!in.exists()) {
        Say(FileErrorText(2) + QStringLiteral(" ") + *file);
        return;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        Say(FileErrorText(5) + QStringLiteral(" ") + *file);
        return;
    }
    QByteArray bytes = in.readAll();
    // A UTF-8 byte order mark at the start is dropped so it does not become part of the first
    // line.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    Interpreter& interpreter = BasicSession();
    // New runs first, so no old line or variable mixes with the loaded program.
    interpreter.New();
    interpreter.Program().FromText(ToDeviceText(QString::fromUtf8(bytes)));
    MarkSaved();
    Say(Str(kStrBasicLoaded));
}

void Files() {
    QStringList names =
        QDir::current().entryList({QStringLiteral("*.bas")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        Say(Str(kStrBasicNoPrograms));
        return;
    }
    const BreakKeyWatch watch;
    for (QString& name : names) {
        if (TakeBasicBreak()) return;
        // Removes the ".bas" extension that the filter guarantees.
        name.chop(4);
        Say(name);
    }
}

// EDIT: the next prompt opens with the line, the caret at its end or where
// the last error was found.
bool Edit(const ModeCommand& command) {
    Interpreter& interpreter = BasicSession();
    // Without a number, the line of the last error is used. If both are below 0, the Undefined
    // line error is spoken instead.
    const int number = command.number >= 0 ? command.number : interpreter.LastErrorLine();
    const std::string* text = number >= 0 ? interpreter.Program().Line(number) : nullptr;
    if (!text) {
        Say(number >= 0 ? Str(kStrBasicNoSuchLine).arg(number)
                        : FromDeviceText(BasicErrorName(BasicErrorCode::UndefinedLine)));
        // Returning true means the ready prompt follows, because no line is pending.
        return true;
    }
    const QString prefix = QString::number(number) + QLatin1Char(' ');
    g_pendingEdit.text = prefix + FromDeviceText(*text);
    g_pendingEdit.caret = static_cast<int>(g_pendingEdit.text.size());
    if (command.number < 0 && interpreter.LastErrorPosition() >= 0)
        g_pendingEdit.caret =
            std::min(static_cast<int>(prefix.size()) + interpreter.LastErrorPosition(),
                     static_cast<int>(g_pendingEdit.text.size()));
    // Returning false means no ready prompt, because the next prompt opens with the line itself.
    return false;
}

void SaySyntaxError() {
    Say(FromDeviceText(BasicErrorName(BasicErrorCode::Syntax)));
}
} // namespace

Interpreter& BasicSession() {
    return CurrentSession().interpreter;
}

void KeepUnsavedBasicProgram() {
    if (g_session) g_session->KeepUnsavedProgram();
}

void OfferRecoveredProgram() {
    Session& session = CurrentSession();
    if (session.recoveryOffered) return;
    // The flag is set before the file check, so the file is looked for only once per session.
    session.recoveryOffered = true;
    if (!QFile::exists(kRecoveryName + QStringLiteral(".bas"))) return;
    Say(Str(kStrBasicRecoveryOffer).arg(QStringLiteral("LOAD \"%1\"").arg(kRecoveryName)));
}

void ResetBasicSession() {
    // Destroying the session also removes its signal keeper.
    g_session.reset();
    g_pendingEdit = {};
}

PendingEdit TakePendingEdit() {
    // Clearing the edit after reading it means it fills exactly one prompt.
    PendingEdit edit = g_pendingEdit;
    g_pendingEdit = {};
    return edit;
}

bool PerformModeLine(const QString& line) {
    const ModeCommand command = ParseModeCommand(ToDeviceText(line));
    Interpreter& interpreter = BasicSession();
    switch (command.kind) {
    case ModeCommand::Nothing:
        // An empty line and a stored line return false, so no ready prompt follows them.
        return false;
    case ModeCommand::StoreLine:
        StoreLine(command);
        return false;
    case ModeCommand::BadLineNumber:
    case ModeCommand::Malformed:
        SaySyntaxError();
        break;
    case ModeCommand::Run:
        RunWithBreak([&] {
            return interpreter.Run(command.number >= 0 ? std::optional<int>(command.number)
                                                       : std::nullopt);
        });
        break;
    case ModeCommand::List:
        List(command.range);
        break;
    case ModeCommand::New:
        interpreter.New();
        break;
    case ModeCommand::Save:
        Save(command);
        break;
    case ModeCommand::Load:
        Load(command);
        break;
    case ModeCommand::Files:
        Files();
        break;
    case ModeCommand::Delete:
        // Speaks how many lines Delete removed.
        Say(Str(kStrBasicLinesDeleted).arg(interpreter.Program().Delete(command.range)));
        break;
    case ModeCommand::Renum:
        // When Renumber refuses the start and step, the program is left to Renumber and only the
        // error is spoken.
        if (!interpreter.Program().Renumber(command.number, command.step))
            Say(FromDeviceText(BasicErrorName(BasicErrorCode::IllegalQuantity)));
        break;
    case ModeCommand::Edit:
        return Edit(command);
    case ModeCommand::Cont:
        RunWithBreak([&] { return interpreter.Continue(); });
        break;
    case ModeCommand::Direct:
        RunWithBreak([&] { return interpreter.Direct(command.text); });
        break;
    }
    return true;
}

void RunBasicMode(RunHost& host) {
    // The lock lives for the whole mode, so the host's run menu stays locked until the dialog is
    // closed.
    const RunMenuLock lock(host);
    Guarded([&] {
        if (!host.UsesDesktopVoice()) PrepareVoiceForStart();
        MarkProgramStarted();
        ResetRuntime();
        OfferRecoveredProgram();
        Say(Str(kStrReady));
        for (;;) {
            const PendingEdit edit = TakePendingEdit();
            // Numbered lines are stored while the dialog stays open.
            const std::optional<QString> line =
                AskForInputLine(edit.text, edit.caret, [](const QString& typed) {
                    // Only a stored line is handled here. Any other line comes back from
                    // AskForInputLine as its result.
                    if (ParseModeCommand(ToDeviceText(typed)).kind != ModeCommand::StoreLine)
                        return false;
                    Guarded([&] { PerformModeLine(typed); });
                    return true;
                });
            // A closed dialog leaves the mode, and the session and its program stay in memory.
            if (!line) return;
            // An error in one command is shown and the mode goes on.
            bool ready = true;
            Guarded([&] { ready = PerformModeLine(*line); });
            if (ready) Say(Str(kStrReady));
        }
    });
}
