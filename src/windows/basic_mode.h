#pragma once
// Program/BASIC: the mode in which a user types, hears, corrects, keeps and
// runs programs of their own. Each command line is typed in the input dialog;
// closing the dialog leaves the mode and keeps the program in memory.
#include <QString>

class Interpreter;
class RunHost;

// Runs the mode until the user closes the input dialog; the host's run menu
// items stay disabled meanwhile.
void RunBasicMode(RunHost& host);

// Performs one typed command line (tests drive the mode here); true when the
// ready prompt follows it (not after a stored line or an EDIT).
bool PerformModeLine(const QString& line);

// The program in memory, kept from one visit of the mode to the next.
Interpreter& BasicSession();
// Forgets the program and variables (tests).
void ResetBasicSession();

// Writes a program changed since it was last saved, loaded or cleared to
// "recovery.bas" (what a signal's end runs).
void KeepUnsavedBasicProgram();
// Once per start, on entering the mode: says how to bring back a program kept
// in "recovery.bas" by an earlier end.
void OfferRecoveredProgram();

// A line the next command prompt opens with (EDIT), and where its caret stands.
struct PendingEdit {
    QString text;
    int caret = 0;
};
PendingEdit TakePendingEdit();
