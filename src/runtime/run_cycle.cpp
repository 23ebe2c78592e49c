/*
 * Runs one Program/Start. RunStartCommand keeps the host's run menu disabled through RunMenuLock,
 * runs the built-in program under Guarded, and closes the data file afterwards. Before the program
 * starts, the voice is prepared unless the desktop voice is used, data.dta is opened if present,
 * the started flag is set and the runtime is reset.
 */
#include "runtime/run_cycle.h"

#include "foundation/guard.h"
#include "foundation/resource_localizer.h"
#include "foundation/string_ids.h"
#include "runtime/builtin_program.h"
#include "runtime/data_file.h"
#include "runtime/print_statement.h"
#include "runtime/run_host.h"
#include "runtime/runtime_state.h"
#include "speech/sound_cues.h"
#include "speech/voice_preparation.h"

namespace {
bool g_programstarted = false;

void RunProgram(RunHost& host, DataFile& datafile) {
    if (!host.UsesDesktopVoice()) PrepareVoiceForStart();
    datafile.OpenIfPresent();
    // Set before the program runs, so the flag stays set even when the program ends with an error.
    g_programstarted = true;
    ResetRuntime();
    BuiltInProgram();
    PrintText(Str(kStrReady), 0);
}
} // namespace

void RunStartCommand(RunHost& host) {
    const RunMenuLock lock(host);
    DataFile datafile;
    // An error ends the run here with its message; the menu must not stay
    // disabled, or the user could only quit.
    Guarded([&] { RunProgram(host, datafile); });
    // Reached after Guarded returns, so the file is closed after an error too.
    datafile.Close();
}

void ResetRuntime() {
    Runtime().pendinginput.clear();
    Runtime().scrcursor.SetColumn(0);
    ResetNoteMemory();
}

bool ProgramStarted() {
    return g_programstarted;
}
void MarkProgramStarted() {
    g_programstarted = true;
}
void SetProgramStartedForTesting() {
    g_programstarted = true;
}
void ResetProgramStarted() {
    g_programstarted = false;
}
